#pragma once

// The Win32 side of the story core's files, compiled on Windows only. The program keeps text as
// UTF-8; Windows takes file names as UTF-16, so every name crosses here.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace yarnloom::windows {

// UTF-8 to UTF-16 and back. Bytes that are no UTF-8 become U+FFFD instead of failing, so a
// stray byte (from a hand-edited dir.dat, say) gives a name that does not exist, not a crash.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// Creates path, which must not exist yet, for writing in binary mode. Returns nullptr with errno
// EEXIST when it exists, another errno value for any other failure.
std::FILE* createNewFile(const std::filesystem::path& path);

// Flushes the C library's buffer and then the system's, so the data is on the disk.
bool flushToDisk(std::FILE* file);

// Puts from in the place of to in one step, replacing to when it exists, and returns only once
// the move is on the disk. Fails, leaving both files as they were, when to is open in another
// program without delete sharing, read-only or a folder.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace yarnloom::windows
