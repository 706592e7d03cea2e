/*
 * Builds a pack as a zip held wholly in memory and then saves it to disk. WritePack turns each
 * source into an archive path, its bytes and a manifest line, and PackZipBytes streams the
 * manifest and those files through libarchive into a string. Failures along the way surface as
 * exceptions, so the target is opened for saving only once the whole zip exists. A separate check
 * opens and lints a story to say why it is unusable; WritePack does not call it.
 */
#include "pack_writer.h"

#include <memory>
#include <set>

#include <archive.h>
#include <archive_entry.h>

#include "sha256.h"
#include "story/file_copy.h"
#include "story/files.h"
#include "story/lint.h"
#include "story/open_story_file.h"
#include "story/paths.h"

namespace yarnloom {

namespace {

// 1980-01-01, the first day a zip's dates can hold.
constexpr time_t PackFileTime = 315532800;

// libarchive's write callback: target is the string given to archive_write_open2, and returning
// the full size reports that every byte was taken.
la_ssize_t appendToString(archive*, void* target, const void* bytes, size_t size) {
    static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), size);
    return static_cast<la_ssize_t>(size);
}

// libarchive's statuses fall as they get worse, so a warning passes and only a failed or fatal
// status throws.
void check(archive* writer, int status) {
    if (status < ARCHIVE_WARN) {
        const char* text = archive_error_string(writer);
        throw PackError(std::string("the pack cannot be made: ") +
                        (text != nullptr ? text : "unknown failure"));
    }
}

void addFile(archive* writer, archive_entry* entry, const std::string& path,
             const std::string& bytes) {
    // One entry object serves every file, so what the previous file set is cleared first.
    archive_entry_clear(entry);
    archive_entry_set_pathname_utf8(entry, path.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry, PackFileTime, 0);
    check(writer, archive_write_header(writer, entry));
    // A short count or a negative error both differ from the size, and the fatal status makes
    // check throw.
    if (!bytes.empty() && archive_write_data(writer, bytes.data(), bytes.size()) !=
                              static_cast<la_ssize_t>(bytes.size())) {
        check(writer, ARCHIVE_FATAL);
    }
}

} // namespace

std::string unusableStoryReason(std::string_view path) {
    std::vector<StoryFileLine> lines;
    OpenedStory opened;
    try {
        opened = OpenStoryFile(path, &lines);
    } catch (const OpenStoryError& error) {
        return std::string("does not open: ") + error.what();
    }
    // The first finding under either rule decides; findings of other rules do not make a story
    // unusable.
    for (const LintFinding& finding : lintStory(opened.story, opened.choices, lines)) {
        if (finding.rule == LintRule::Incomplete || finding.rule == LintRule::RefusedName) {
            return std::string(lintRuleId(finding.rule)) + ": " + finding.message;
        }
    }
    return {};
}

std::string PackZipBytes(const PackManifest& manifest, const std::vector<PackArchiveFile>& files) {
    std::string bytes;
    // Declared after bytes so that it is destroyed first: freeing an unclosed writer may still
    // call appendToString on that string.
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(),
                                                                   &archive_write_free);
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                        &archive_entry_free);
    if (!writer || !entry) {
        throw PackError("the pack cannot be made: out of memory");
    }
    check(writer.get(), archive_write_set_format_zip(writer.get()));
    check(writer.get(), archive_write_set_options(writer.get(), "zip:compression=deflate"));
    // Bytes go out as they come: no padding to blocks, which a zip does not want.
    check(writer.get(), archive_write_set_bytes_in_last_block(writer.get(), 1));
    check(writer.get(),
          archive_write_open2(writer.get(), &bytes, nullptr, appendToString, nullptr, nullptr));
    addFile(writer.get(), entry.get(), std::string(PackManifestName), PackManifestJson(manifest));
    for (const PackArchiveFile& file : files) {
        addFile(writer.get(), entry.get(), file.path, file.bytes);
    }
    // Closing writes the zip's central directory, so bytes is complete only after this.
    check(writer.get(), archive_write_close(writer.get()));
    return bytes;
}

PackManifest WritePack(std::string_view packPath, const PackInfo& info,
                       const std::vector<PackSource>& sources) {
    if (const std::string problem = packInfoProblem(info); !problem.empty()) {
        throw PackError(problem);
    }
    PackManifest manifest;
    manifest.info = info;
    std::vector<PackArchiveFile> files;
    std::set<std::string> seen;
    for (const PackSource& source : sources) {
        if (source.theme < 0 || source.theme >= 4) {
            throw PackError("no theme folder for " + source.path);
        }
        PackArchiveFile file;
        // Only the file name survives, so a/x.txt and b/x.txt under one theme get the same path
        // and the second is refused below.
        file.path = packStoryPath(source.theme, utf8FromPath(pathFromUtf8(source.path).filename()));
        if (!seen.insert(foldedPackPath(file.path)).second) {
            throw PackError("the pack would hold " + file.path + " twice");
        }
        file.bytes = ReadFileBytes(source.path, MaxPackEntryBytes);
        // Size and hash come from the very bytes that go into the zip, and must be taken before
        // file is moved away.
        manifest.files.push_back({file.path, file.bytes.size(), sha256Hex(file.bytes)});
        files.push_back(std::move(file));
    }
    const std::string bytes = PackZipBytes(manifest, files);
    const std::filesystem::path target = pathFromUtf8(packPath);
    std::string folder = utf8FromPath(target.parent_path());
    // A bare file name has no parent; adding a separator to it would point at the root.
    if (!folder.empty()) {
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    SaveFile out(folder, utf8FromPath(target.filename()), FileEncoding::Host);
    out.writeBytes(bytes);
    out.commit();
    return manifest;
}

} // namespace yarnloom
