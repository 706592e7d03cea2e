/*
 * Reads regular files in chunks, and builds comparing, fingerprinting and copying on that.
 * OpenFile holds each handle for the length of a call, so a thrown FileError closes it too. Copies
 * go through SaveFile and take effect at commit, after all bytes are written. CopyFileChecked
 * relies on its order: read source and target, compare, ask, write, then read the target once more
 * before the commit.
 */
#include "file_copy.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "errors.h"
#include "files.h"
#include "host_file.h"
#include "paths.h"

namespace yarnloom {
namespace {

// An open regular file, closed when it goes.
class OpenFile {
public:
    explicit OpenFile(std::string_view path)
        : path_(path), file_(OpenRegularFileForReading(path)) {}
    ~OpenFile() { host::closeFile(file_); }
    // A copy would close the same handle a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Up to size bytes; 0 at the end.
    std::size_t read(char* buffer, std::size_t size) {
        // A negative count is a failure. A short count is not the end of the file; only 0 is, so
        // callers read on until they get it.
        const long long count = host::readFile(file_, buffer, size);
        if (count < 0) {
            throw FileError("Cannot read the file", path_);
        }
        return static_cast<std::size_t>(count);
    }

private:
    std::string path_;
    host::FileHandle file_ = host::NoFile;
};

constexpr std::size_t ChunkBytes = 64 * 1024;

// Far above any story the editor opens.
constexpr std::size_t StoryLimit = 64 * 1024 * 1024;

// The bytes of the file at path, or none when nothing is there.
std::optional<std::string> bytesIfThere(const std::string& path) {
    host::OpenFailure failure = host::OpenFailure::None;
    // This open only tells a missing file from other failures. Its handle is closed again, and
    // ReadFileBytes opens the file anew and throws when it cannot be read.
    const host::FileHandle file = host::openRegularFile(pathFromUtf8(path), failure);
    if (failure == host::OpenFailure::Missing) {
        return std::nullopt;
    }
    if (file != host::NoFile) {
        host::closeFile(file);
    }
    return ReadFileBytes(path, StoryLimit);
}

} // namespace

std::string ReadFileBytes(std::string_view path, std::size_t limit) {
    OpenFile file(path);
    std::string bytes;
    std::array<char, ChunkBytes> buffer{};
    while (const std::size_t count = file.read(buffer.data(), buffer.size())) {
        // Checked before the append, so bytes never grows past limit; a file of exactly limit
        // bytes is accepted.
        if (bytes.size() + count > limit) {
            throw FileError("The file is too big", std::string(path));
        }
        bytes.append(buffer.data(), count);
    }
    return bytes;
}

bool SameFileBytes(std::string_view a, std::string_view b) {
    try {
        OpenFile first(a);
        OpenFile second(b);
        std::array<char, ChunkBytes> one{};
        std::array<char, ChunkBytes> two{};
        while (true) {
            const std::size_t count = first.read(one.data(), one.size());
            std::size_t got = 0;
            // A read may return fewer bytes than asked; fill the second buffer to the same length.
            while (got < count) {
                const std::size_t more = second.read(two.data() + got, count - got);
                if (more == 0) {
                    return false;
                }
                got += more;
            }
            if (count == 0) {
                // The first file has ended, so one more byte from the second decides. With 3 and 5
                // bytes, the first round compares 3 and this read then finds a fourth, so the
                // answer is false.
                return second.read(two.data(), 1) == 0;
            }
            if (!std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(count),
                            two.begin())) {
                return false;
            }
        }
    } catch (const FileError&) {
        return false;
    }
}

std::optional<FileFingerprint> FingerprintFile(std::string_view path) {
    // A bigger file is simply never recognised.
    try {
        const std::string bytes = ReadFileBytes(path, StoryLimit);
        return FileFingerprint{bytes.size(), std::hash<std::string_view>{}(bytes)};
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void CopyFileSafely(std::string_view from, std::string_view folder, std::string_view name) {
    // Opened before the target, so a source that cannot be opened throws before any writing
    // starts.
    OpenFile source(from);
    SaveFile target(folder, name, FileEncoding::Cp1252);
    std::array<char, ChunkBytes> buffer{};
    while (const std::size_t count = source.read(buffer.data(), buffer.size())) {
        target.writeBytes(std::string_view(buffer.data(), count));
    }
    target.commit();
}

CopyOutcome CopyFileChecked(std::string_view from, std::string_view folder, std::string_view name,
                            const std::function<bool()>& mayReplace) {
    // Read whole before anything is asked, so the bytes written are the ones compared, even if the
    // source changes while the question is open.
    const std::string source = ReadFileBytes(from, StoryLimit);
    const std::string targetName = existingFileName(folder, name);
    const std::string target = std::string(folder) + targetName;
    const std::optional<std::string> found = bytesIfThere(target);
    if (found && *found == source) {
        return CopyOutcome::Same;
    }
    // mayReplace is called only for a target with other bytes; a missing target is written without
    // asking.
    if (found && !mayReplace()) {
        return CopyOutcome::Declined;
    }
    SaveFile file(folder, targetName, FileEncoding::Cp1252);
    file.writeBytes(source);
    // Whatever came in the meantime (a question can stay open for long) is another file.
    file.commit([&] {
        // Comparing the optionals covers every case: both empty is unchanged, one empty means the
        // file appeared or went away, and otherwise the bytes decide.
        if (bytesIfThere(target) != found) {
            throw FileError("The file changed while the copy waited", target);
        }
    });
    return CopyOutcome::Copied;
}

} // namespace yarnloom
