/*
 * These calls convert names between UTF-8 and UTF-16 and carry a file through creation, flushing
 * and replacement. createNewFile hands out an open stream, flushToDisk forces its data out while
 * it is still open, and replaceFile works on the paths.
 */
#include "windows_files.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace yarnloom::windows {

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures, the second fills. Since size is given, length counts no
    // terminating zero. A size of 0 would be an error to Windows, hence the early return for empty
    // text.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::FILE* createNewFile(const std::filesystem::path& path) {
    // CreateFileW rather than fopen's "x" mode, which not every C runtime on Windows knows.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return nullptr;
    }
    // On success the descriptor owns the handle, so from here _close releases both; only the
    // failure branch may call CloseHandle.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
    }
    return file;
}

bool flushToDisk(std::FILE* file) {
    // Must come first: FlushFileBuffers knows nothing of bytes still in the stream's own buffer.
    if (std::fflush(file) != 0) {
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

// A stream from createNewFile shares its file with nobody, so from must be closed before it can be
// moved.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // No MOVEFILE_COPY_ALLOWED: the temporary file lies beside the target, and a copy would not
    // replace it in one step.
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace yarnloom::windows
