// The home folder on Windows, straight from the Win32 current directory: a full path with
// backslashes and a drive letter, with no final backslash except at a drive's root ("C:\"); and
// the one under %LOCALAPPDATA% that stands in for it where it cannot be written.

#include <cstdlib>
#include <string>

#include <windows.h>

#include "settings.h"
#include "story/windows_text.h"

namespace yarnloom {

std::string CurrentDirectory() {
    // The size asked for first includes the final null; the second call returns the length
    // without it, or more when the directory changed in between.
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    while (!path.empty()) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return windows::utf8FromWide(path);
        }
        path.resize(length);
    }
    return {};
}

std::string FallbackHomeFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == L'\0') {
        return {};
    }
    return windows::utf8FromWide(local) + "\\Yarnloom";
}

} // namespace yarnloom
