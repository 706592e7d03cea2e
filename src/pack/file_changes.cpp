/*
 * Applies file changes one by one and keeps, for each, what it takes to reverse it. An operation
 * reads the old state before it touches the disk and adds its entry to undo_ once the change is
 * made, so the list holds the changes in the order they happened. rollBack() walks that list
 * backwards. The destructor calls it too, so an exception that leaves the owner's scope before
 * done() puts the files back.
 */
#include "file_changes.h"

#include <system_error>

#include "story/errors.h"
#include "story/file_copy.h"
#include "story/files.h"
#include "story/paths.h"

namespace yarnloom {

namespace {

// Above any story and any pack's record.
constexpr std::size_t MaxKeptBytes = std::size_t{64} << 20;

// symlink_status does not follow a link, so a link whose target is gone still counts as present
// and is not recorded as "nothing was there".
std::optional<std::string> bytesIfAny(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return std::nullopt;
    }
    return ReadFileBytes(utf8FromPath(path), MaxKeptBytes);
}

// parent_path() drops the last separator and SaveFile gets folder and name apart, so the separator
// is added again.
void writeBack(const std::filesystem::path& path, const std::string& bytes) {
    std::string folder = utf8FromPath(path.parent_path());
    folder += static_cast<char>(std::filesystem::path::preferred_separator);
    SaveFile out(folder, utf8FromPath(path.filename()), FileEncoding::Host);
    out.writeBytes(bytes);
    out.commit();
}

} // namespace

FileChanges::~FileChanges() {
    rollBack();
}

void FileChanges::write(std::string_view folder, std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = pathFromUtf8(std::string(folder) + std::string(name));
    Undo undo{path, bytesIfAny(path)};
    SaveFile out(folder, name, FileEncoding::Host);
    out.writeBytes(bytes);
    out.commit();
    // Recorded after commit(): had the write thrown, rollBack() would have no entry for a file
    // that was not replaced.
    undo_.push_back(std::move(undo));
}

void FileChanges::writeAll(const std::vector<Write>& files) {
    std::vector<Undo> undos;
    std::vector<BatchFile> batch;
    undos.reserve(files.size());
    batch.reserve(files.size());
    // All old contents are read before the batch starts, so a path listed twice has its original
    // bytes in both entries.
    for (const Write& file : files) {
        const std::filesystem::path path = pathFromUtf8(file.folder + file.name);
        undos.push_back({path, bytesIfAny(path)});
        batch.push_back({file.folder, file.name, *file.bytes});
    }
    SaveFilesAtOnce(batch, [&](std::size_t i) { undo_.push_back(std::move(undos[i])); });
}

void FileChanges::remove(std::string_view path) {
    const std::filesystem::path file = pathFromUtf8(path);
    Undo undo{file, bytesIfAny(file)};
    if (!undo.bytes) {
        return;
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) {
        throw FileError("Cannot remove the file", std::string(path));
    }
    undo_.push_back(std::move(undo));
}

void FileChanges::makeFolders(std::string_view path) {
    std::filesystem::path folder = pathFromUtf8(path);
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path at = folder; !at.empty() && at != at.root_path();
         at = at.parent_path()) {
        if (std::filesystem::exists(at, error)) {
            break;
        }
        missing.push_back(at);
    }
    // Created from the top down. With only a there, a/b/c gathers c then b, makes b then c, and
    // rollBack() removes c before b.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!std::filesystem::create_directory(*it, error) && error) {
            throw FileError("Cannot create the folder", utf8FromPath(*it));
        }
        undo_.push_back({*it, std::nullopt, true});
    }
}

void FileChanges::removeFolderIfEmpty(std::string_view path) {
    const std::filesystem::path folder = pathFromUtf8(path);
    std::error_code error;
    if (std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error) &&
        !error && std::filesystem::remove(folder, error)) {
        undo_.push_back({folder, std::nullopt, true, true});
    }
}

void FileChanges::rollBack() noexcept {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        std::error_code ignored;
        try {
            // A removed folder has folder set too, so this test comes first; the next branch would
            // remove the folder instead of making it again.
            if (it->removedFolder) {
                std::filesystem::create_directory(it->path, ignored);
            } else if (it->folder) {
                std::filesystem::remove(it->path, ignored); // only when still empty
            } else if (it->bytes) {
                writeBack(it->path, *it->bytes);
            } else {
                std::filesystem::remove(it->path, ignored);
            }
        } catch (const Error&) {
            // What cannot be put back stays as it is; the rest is still put back.
        }
    }
    undo_.clear();
}

} // namespace yarnloom
