#include "paths.h"

#ifdef _WIN32
#include "windows_text.h"
#endif

namespace yarnloom {

// On Windows through the Win32 conversions, which turn a byte that is no UTF-8 into U+FFFD where
// the standard library's would throw.
std::filesystem::path pathFromUtf8(std::string_view path) {
#ifdef _WIN32
    return std::filesystem::path(windows::wideFromUtf8(path));
#else
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#endif
}

std::string utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return windows::utf8FromWide(path.native());
#else
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#endif
}

} // namespace yarnloom
