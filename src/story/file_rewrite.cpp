#include "file_rewrite.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "errors.h"
#include "file_copy.h"
#include "files.h"
#include "host_file.h"
#include "paths.h"

namespace yarnloom {
namespace {

// True when the file at path holds exactly bytes (none: there is no file). A file that cannot be
// read holds nothing we know.
bool holds(const std::string& path, const std::optional<std::string>& bytes) {
    const host::FileState state = host::fileState(pathFromUtf8(path));
    if (!state.exists) {
        return !bytes;
    }
    if (!bytes || !state.regular || state.size != static_cast<long long>(bytes->size())) {
        return false;
    }
    try {
        return ReadFileBytes(path, bytes->size()) == *bytes;
    } catch (const FileError&) {
        return false;
    }
}

void put(const std::string& folder, const std::string& name,
         const std::optional<std::string>& bytes, const FileRewrite::Remove& remove) {
    if (bytes) {
        SaveFile file(folder, name, FileEncoding::Cp1252);
        file.writeBytes(*bytes);
        file.commit();
    } else if (host::fileState(pathFromUtf8(folder + name)).exists) {
        remove(folder + name);
    }
}

} // namespace

void FileRewrite::deleteFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::remove(pathFromUtf8(path), error) && error) {
        throw FileError("Cannot remove the file", path);
    }
}

void FileRewrite::add(std::string folder, std::string name, std::optional<std::string> before,
                      std::optional<std::string> after) {
    files_.push_back({std::move(folder), std::move(name), std::move(before), std::move(after)});
    files_.back().group = files_.size();
}

void FileRewrite::addRename(const std::string& folder, std::string from, std::string to,
                            std::string before, std::string after) {
    add(folder, std::move(to), std::nullopt, std::move(after));
    add(folder, std::move(from), std::move(before), std::nullopt);
    files_.back().group = files_[files_.size() - 2].group;
    files_.back().renamed = files_[files_.size() - 2].renamed = true;
}

FileRewrite::Outcome FileRewrite::apply(const Remove& remove) {
    return run(true, remove);
}

FileRewrite::Outcome FileRewrite::undo(const Remove& remove) {
    return run(false, remove);
}

FileRewrite::Outcome FileRewrite::run(bool forward, const Remove& remove) {
    const auto from = [forward](const File& file) -> const std::optional<std::string>& {
        return forward ? file.before : file.after;
    };
    const auto to = [forward](const File& file) -> const std::optional<std::string>& {
        return forward ? file.after : file.before;
    };
    Outcome outcome;
    std::vector<File*> due;
    for (File& file : files_) {
        if (file.dropped || file.applied == forward) {
            continue;
        }
        const std::string path = file.folder + file.name;
        if (holds(path, to(file))) {
            file.applied = forward; // nothing to write
        } else if (!holds(path, from(file))) {
            file.dropped = true;
            outcome.skipped.push_back(path);
        } else {
            due.push_back(&file);
        }
    }
    // A file skipped takes the others of its group with it.
    std::set<std::size_t> droppedGroups;
    for (const File& file : files_) {
        if (file.dropped) {
            droppedGroups.insert(file.group);
        }
    }
    std::erase_if(due, [&](File* file) {
        if (!droppedGroups.contains(file->group)) {
            return false;
        }
        file->dropped = true;
        outcome.skipped.push_back(file->folder + file->name);
        return true;
    });
    // A failure among the writes then leaves no file removed.
    std::stable_partition(due.begin(), due.end(),
                          [&to](const File* file) { return to(*file).has_value(); });
    // The writes as one batch, so a step of many files waits for the disk a few times in all.
    std::vector<BatchFile> writes;
    for (const File* file : due) {
        if (const std::optional<std::string>& bytes = to(*file)) {
            writes.push_back({file->folder, file->name, *bytes});
        }
    }
    std::size_t done = 0;
    try {
        SaveFilesAtOnce(writes, [&done](std::size_t i) { done = i + 1; });
        for (; done < due.size(); ++done) {
            put(due[done]->folder, due[done]->name, to(*due[done]), remove);
        }
    } catch (const Error&) {
        while (done-- > 0) {
            try {
                put(due[done]->folder, due[done]->name, from(*due[done]), deleteFile);
            } catch (const Error&) {
                // The failure thrown on says what went wrong first; this file stays as the step
                // left it, still readable.
            }
        }
        throw;
    }
    for (File* file : due) {
        file->applied = forward;
        outcome.changed.push_back(file->folder + file->name);
    }
    // A rename's two files: the one written now is where the other, taken away, went.
    std::map<std::size_t, std::pair<std::string, std::string>> renames;
    for (const File* file : due) {
        if (file->renamed) {
            auto& [gone, made] = renames[file->group];
            (to(*file) ? made : gone) = file->folder + file->name;
        }
    }
    for (auto& [group, rename] : renames) {
        if (!rename.first.empty() && !rename.second.empty()) {
            outcome.moved.push_back(std::move(rename));
        }
    }
    return outcome;
}

} // namespace yarnloom
