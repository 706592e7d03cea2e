/*
 * Gives Windows and POSIX the same set of file functions, so callers need no platform branches of
 * their own. A new file starts in createUnnamedFile or createNewFile, takes its bytes and rights
 * through the open handle, and reaches its final name through nameUnnamedFile or replaceFile; the
 * flush functions then make bytes and names last. Failures come back as NoFile, false or a
 * negative count. The functions share no state but errno, which failedForWantOfRoom reads, so it
 * has to be asked before another call changes it.
 */
#include "host_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace yarnloom::host {

#ifdef _WIN32

FileHandle openRegularFile(const std::filesystem::path& path, OpenFailure& failure) {
    int file = -1;
    // Binary mode hands over CR LF and Ctrl-Z as they stand; text mode would translate line ends
    // and stop at a Ctrl-Z. _SH_DENYNO lets other programs go on reading and writing the file
    // meanwhile.
    if (_wsopen_s(&file, path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0) != 0) {
        failure = errno == ENOENT ? OpenFailure::Missing : OpenFailure::Other;
        return NoFile;
    }
    struct _stat64 state {};
    // A file whose state cannot be read counts as not regular too.
    if (_fstat64(file, &state) != 0 || (state.st_mode & _S_IFMT) != _S_IFREG) {
        _close(file);
        failure = OpenFailure::NotRegular;
        return NoFile;
    }
    failure = OpenFailure::None;
    return file;
}

long long readFile(FileHandle file, char* buffer, std::size_t size) {
    // _read counts in int, so one call asks for at most 1 GiB. A larger request comes back short,
    // and the caller has to read on until it gets 0.
    const unsigned int chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    return _read(file, buffer, chunk);
}

bool writeFile(FileHandle file, const char* bytes, std::size_t size) {
    while (size > 0) {
        // _write has the same int limit: 2.5 GiB go out as 1, 1 and 0.5 GiB.
        const unsigned int chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
        const int written = _write(file, bytes, chunk);
        // Zero counts as a failure as well, since a write without progress would keep this loop
        // running forever.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool flushFile(FileHandle file) {
    return _commit(file) == 0;
}

void closeFile(FileHandle file) {
    _close(file);
}

FileState fileState(const std::filesystem::path& path) {
    // When the lookup fails, the defaults stand: exists is false while ownerMayWrite stays true,
    // so exists has to be looked at first.
    FileState result;
    struct _stat64 state {};
    if (_wstat64(path.c_str(), &state) == 0) {
        result.exists = true;
        result.ownerMayWrite = (state.st_mode & _S_IWRITE) != 0;
        result.regular = (state.st_mode & _S_IFMT) == _S_IFREG;
        result.size = state.st_size;
        // Whole seconds here, nanoseconds in the POSIX version: compare the value only with others
        // from the same host.
        result.modified = state.st_mtime;
    }
    return result;
}

bool mayFollowLink(const std::filesystem::path&) {
    return true;
}

FolderTrust folderTrust(const std::filesystem::path& path) {
    FolderTrust trust;
    struct _stat64 state {};
    trust.exists = _wstat64(path.c_str(), &state) == 0;
    return trust;
}

FileHandle createUnnamedFile(const std::filesystem::path&) {
    return NoFile;
}

bool nameUnnamedFile(FileHandle, const std::filesystem::path&) {
    return false;
}

FileHandle createNewFile(const std::filesystem::path& path, bool& exists) {
    int file = -1;
    // _O_EXCL makes the call fail when the name is taken, so an existing file is never emptied.
    // _SH_DENYWR keeps other programs from opening the new file for writing while this handle is
    // open.
    const errno_t error = _wsopen_s(&file, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                    _SH_DENYWR, _S_IREAD | _S_IWRITE);
    exists = error == EEXIST;
    return error == 0 ? file : NoFile;
}

// Windows files carry their rights in the folder's access list, which the new file inherits.
void copyModeAndOwner(FileHandle, const FileState&) {}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Write-through: the move is on the disk when the call returns. No MOVEFILE_COPY_ALLOWED: the
    // temporary file lies beside the target, and a copy would not replace it in one step.
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A rename is on the disk when MoveFileEx with MOVEFILE_WRITE_THROUGH returns.
bool flushFolder(const std::filesystem::path&) {
    return true;
}

// Flushing a whole volume needs administrator rights: each file is flushed itself.
bool syncsFileSystemAtOnce() {
    return false;
}

bool syncFileSystem(const std::filesystem::path&) {
    return true;
}

unsigned long long fileSystemOf(const std::filesystem::path&) {
    return 0;
}

#else

FileHandle openRegularFile(const std::filesystem::path& path, OpenFailure& failure) {
    // O_NOCTTY keeps a terminal at this path from becoming the controlling one, and O_CLOEXEC
    // keeps the handle out of programs started later. O_NONBLOCK may stay set, as it does not
    // change reads of a regular file.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        // ENOTDIR means that a part of the path before the last is no folder, as in a.txt/b, so
        // the file cannot exist.
        failure = errno == ENOENT || errno == ENOTDIR ? OpenFailure::Missing
                  : errno == ELOOP                    ? OpenFailure::LinkLoop
                                                      : OpenFailure::Other;
        return NoFile;
    }
    struct stat state {};
    if (::fstat(file, &state) != 0 || !S_ISREG(state.st_mode)) {
        ::close(file);
        failure = OpenFailure::NotRegular;
        return NoFile;
    }
    failure = OpenFailure::None;
    return file;
}

long long readFile(FileHandle file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(file, buffer, size);
        // A signal may interrupt the call before any byte has arrived; that is no failure, so the
        // read starts again. A short count goes to the caller as it is.
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

bool writeFile(FileHandle file, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        // This test comes before the one for failures, which would take the -1 of an interrupted
        // call for an error. Nothing was written then, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // One call may take only some of the bytes: when 60 of 100 are written, the next round
        // starts 60 bytes further on with 40 left.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool flushFile(FileHandle file) {
    return ::fsync(file) == 0;
}

void closeFile(FileHandle file) {
    ::close(file);
}

FileState fileState(const std::filesystem::path& path) {
    FileState result;
    struct stat state {};
    if (::stat(path.c_str(), &state) == 0) {
        result.exists = true;
        result.ownerMayWrite = (state.st_mode & S_IWUSR) != 0;
        // Keeps the permission, set-user, set-group and sticky bits and drops the file type, which
        // leaves a value that copyModeAndOwner can hand to fchmod.
        result.mode = state.st_mode & 07777;
        result.owner = state.st_uid;
        result.group = state.st_gid;
        result.regular = S_ISREG(state.st_mode);
        result.size = static_cast<long long>(state.st_size);
        // One number in nanoseconds, so two saves within a second still differ where the file
        // system records it: 2 s and 5 ns give 2000000005.
        result.modified = static_cast<long long>(state.st_mtim.tv_sec) * 1'000'000'000 +
                          static_cast<long long>(state.st_mtim.tv_nsec);
    }
    return result;
}

namespace {

// Whether user is the only one in group: its only listed member, if any, and no other account has
// it as its own group. A group or account that cannot be looked up counts as shared.
bool aloneInGroup(gid_t group, uid_t user) {
    // Both lookups and the walk below put their strings here, each over the last. An entry that
    // does not fit makes its lookup fail, and the group then counts as shared.
    std::vector<char> buffer(16384);
    struct passwd account {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &account, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return false;
    }
    // Copied, because pw_name points into the buffer that getgrgid_r is about to fill.
    const std::string name = account.pw_name;
    struct group entry {};
    struct group* groupFound = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &groupFound) != 0 ||
        groupFound == nullptr) {
        return false;
    }
    // This list usually leaves out accounts that have the group as their own, so an empty list
    // proves nothing yet and the walk over all accounts has to follow.
    for (char** member = entry.gr_mem; *member != nullptr; ++member) {
        if (name != *member) {
            return false;
        }
    }
    bool alone = true;
    ::setpwent();
    for (;;) {
        struct passwd* other = nullptr;
        if (::getpwent_r(&account, buffer.data(), buffer.size(), &other) != 0 || other == nullptr) {
            break;
        }
        // Accounts are compared by user number, so a second name for the same user does not count
        // as another person.
        if (account.pw_gid == group && account.pw_uid != user) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

} // namespace

bool mayFollowLink(const std::filesystem::path& path) {
    struct stat link {};
    // lstat looks at the link itself; stat would give the owner of the file it points to.
    if (::lstat(path.c_str(), &link) != 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    if (link.st_uid == user) {
        return true;
    }
    const std::filesystem::path parent = path.parent_path();
    struct stat folder {};
    // A bare file name has an empty parent path, which stat would refuse, so the current folder
    // stands in for it.
    if (::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) {
        return false;
    }
    if (link.st_uid == folder.st_uid) {
        return true;
    }
    // The group is examined only when the group bit decides, since that may walk all accounts. A
    // folder with mode 0775 passes if the user is alone in its group; one with 0777 does not.
    const bool othersMayWrite =
        (folder.st_mode & S_IWOTH) != 0 ||
        ((folder.st_mode & S_IWGRP) != 0 && !aloneInGroup(folder.st_gid, user));
    return !othersMayWrite;
}

FolderTrust folderTrust(const std::filesystem::path& path) {
    FolderTrust trust;
    struct stat folder {};
    if (::stat(path.c_str(), &folder) != 0) {
        // Only exists tells of this failure: the other fields keep their favourable defaults.
        return trust;
    }
    const uid_t user = ::geteuid();
    trust.exists = true;
    trust.ownedByUserOrRoot = folder.st_uid == user || folder.st_uid == 0;
    trust.othersMayWrite = (folder.st_mode & S_IWOTH) != 0 ||
                           ((folder.st_mode & S_IWGRP) != 0 && !aloneInGroup(folder.st_gid, user));
    return trust;
}

#ifdef O_TMPFILE
FileHandle createUnnamedFile(const std::filesystem::path& folder) {
    // Naming the file later goes through /proc; without it the file could never be named.
    if (::access("/proc/self/fd", X_OK) != 0) {
        return NoFile;
    }
    // The umask narrows 0666 as for any new file. O_EXCL must not be added: with O_TMPFILE it
    // forbids giving the file a name later.
    const int file = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return file < 0 ? NoFile : file;
}

bool nameUnnamedFile(FileHandle file, const std::filesystem::path& path) {
    const std::string link = "/proc/self/fd/" + std::to_string(file);
    // The entry for handle 7, /proc/self/fd/7, is itself a symbolic link, and AT_SYMLINK_FOLLOW
    // makes linkat name the open file behind it. The handle therefore has to be open still. linkat
    // does not replace an existing file.
    return ::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
#else
FileHandle createUnnamedFile(const std::filesystem::path&) {
    return NoFile;
}

bool nameUnnamedFile(FileHandle, const std::filesystem::path&) {
    return false;
}
#endif

FileHandle createNewFile(const std::filesystem::path& path, bool& exists) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // errno means something only after a failed open; after a success it may still hold an older
    // error.
    exists = file < 0 && errno == EEXIST;
    return file < 0 ? NoFile : file;
}

void copyModeAndOwner(FileHandle file, const FileState& previous) {
    // Without a previous file the mode is the default 0, which would take every right from the new
    // file.
    if (!previous.exists) {
        return;
    }
    // Only a privileged process may give a file away; for others the owner stays theirs.
    struct stat state {};
    if (::fstat(file, &state) == 0 && (static_cast<long long>(state.st_uid) != previous.owner ||
                                       static_cast<long long>(state.st_gid) != previous.group)) {
        [[maybe_unused]] const int ignored =
            ::fchown(file, static_cast<uid_t>(previous.owner), static_cast<gid_t>(previous.group));
    }
    // After the owner, since a change of owner clears the set-user and set-group bits.
    ::fchmod(file, static_cast<mode_t>(previous.mode));
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Both paths have to be on the same file system, or rename fails.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool syncsFileSystemAtOnce() {
    return true;
}

bool syncFileSystem(const std::filesystem::path& folder) {
#ifdef __linux__
    // syncfs accepts any open handle on the file system, so the folder serves. If it cannot be
    // opened, sync below covers all file systems but reports no error.
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        const bool failed = ::syncfs(handle) != 0 && (errno == EIO || errno == ENOSPC);
        ::close(handle);
        return !failed;
    }
#else
    (void)folder;
#endif
    ::sync();
    return true;
}

bool flushFolder(const std::filesystem::path& folder) {
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return true; // a folder we may write but not read; the rename stands all the same
    }
    // Some file systems refuse fsync on a folder, for instance with EINVAL. Only an input/output
    // error or a full disk counts as a failure.
    const bool failed = ::fsync(handle) != 0 && (errno == EIO || errno == ENOSPC);
    ::close(handle);
    return !failed;
}

unsigned long long fileSystemOf(const std::filesystem::path& path) {
    struct stat state {};
    // Paths that cannot be looked up share the number 0 and so fall into one group.
    return ::stat(path.c_str(), &state) == 0 ? static_cast<unsigned long long>(state.st_dev) : 0;
}

#endif

// Call this straight after the failure: even closeFile may change errno.
bool failedForWantOfRoom() {
#ifdef EDQUOT
    return errno == ENOSPC || errno == EDQUOT;
#else
    return errno == ENOSPC;
#endif
}

} // namespace yarnloom::host
