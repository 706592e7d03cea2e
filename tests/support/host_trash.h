#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace yarnloom::testing {

// Whether the desktop's trash takes files here. Windows' recycle bin does; Wine's shell has none
// to move a file to (QFile::moveToTrash fails there with "Not implemented").
inline bool trashTakesFilesHere() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
#else
    return true;
#endif
}

} // namespace yarnloom::testing

// Skips a test that needs the trash where there is none.
#define YARNLOOM_SKIP_WITHOUT_TRASH()                                                              \
    if (!::yarnloom::testing::trashTakesFilesHere()) {                                             \
        GTEST_SKIP() << "Wine has no recycle bin to move a file to";                               \
    }
