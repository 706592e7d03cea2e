#pragma once

// Text for the Win32 calls, compiled on Windows only. The program keeps text as UTF-8; Windows
// takes file names, the current directory and the command line as UTF-16.

#include <string>
#include <string_view>

namespace yarnloom::windows {

// UTF-8 to UTF-16 and back. Bytes that are no UTF-8 become U+FFFD instead of failing, so a
// stray byte (from a hand-edited dir.dat, say) gives a name that does not exist, not a crash.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

} // namespace yarnloom::windows
