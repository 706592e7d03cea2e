#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace yarnloom {

// The bytes of the regular file at path (UTF-8). Throws FileError when it cannot be opened or
// read, or holds more than limit bytes.
std::string ReadFileBytes(std::string_view path, std::size_t limit);

// True when the files at a and b hold the same bytes; false also when either cannot be read.
bool SameFileBytes(std::string_view a, std::string_view b);

// What a file held when it was read or written: its size and a hash of its bytes, to tell later
// whether it holds them still. The hash is the standard library's, good within one run.
struct FileFingerprint {
    std::uintmax_t size = 0;
    std::size_t hash = 0;
    bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of the regular file at path (UTF-8); none when it cannot be read or is too big
// to be a story.
std::optional<FileFingerprint> FingerprintFile(std::string_view path);

// Copies the regular file at from byte for byte to folder + name, through SaveFile: a file already
// there is replaced in one step, or left as it was when the copy fails. Throws FileError.
void CopyFileSafely(std::string_view from, std::string_view folder, std::string_view name);

// What a checked copy did.
enum class CopyOutcome {
    Copied,   // the target holds the source's bytes now
    Same,     // it held them already; nothing was written
    Declined, // it held other bytes and mayReplace said no; nothing was written
};

// Copies the regular file at from into folder (ending in a separator) under name, as the folder
// holds that name (existingFileName), deciding on the target as it is on the disk now, not as a
// listing saw it: a file there with the same bytes is left; one with other bytes is replaced only
// when mayReplace() says yes. The write then replaces only what was compared: a target that
// changed, appeared or went away since it was read fails with FileError ("The file changed while
// the copy waited") and is left as it is. Throws FileError, as CopyFileSafely.
CopyOutcome CopyFileChecked(std::string_view from, std::string_view folder, std::string_view name,
                            const std::function<bool()>& mayReplace);

} // namespace yarnloom
