#pragma once

#include <cstddef>
#include <cstdint>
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

} // namespace yarnloom
