#include "draft_locks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <string>

#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace yarnloom {

#ifdef _WIN32

// A running copy holds its lock file open for writing and lets others only read it (QLockFile's
// way on Windows): asked for writing too, the file is refused while a copy holds it.
LockState probeLock(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return LockState::Missing;
    }
    if (!info.isFile() || info.isSymLink()) {
        return LockState::NotAFile;
    }
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION ? LockState::Held : LockState::NotAFile;
    }
    CloseHandle(file);
    return LockState::Free;
}

bool processMayRun(long long pid) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

#else

LockState probeLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat state {};
    if (::lstat(name.constData(), &state) != 0) {
        // No lock there, also where the locks folder is not a folder.
        return errno == ENOENT || errno == ENOTDIR ? LockState::Missing : LockState::NotAFile;
    }
    if (!S_ISREG(state.st_mode)) {
        return LockState::NotAFile;
    }
    const int file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return LockState::NotAFile;
    }
    LockState result = LockState::Free;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        result = errno == EWOULDBLOCK ? LockState::Held : LockState::NotAFile;
    }
    ::close(file); // lets go of the flock taken, if any
    return result;
}

bool processMayRun(long long pid) {
    if (pid <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

#endif

} // namespace yarnloom
