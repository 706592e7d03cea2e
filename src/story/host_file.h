#pragma once

// The few calls into the host's file system that reading and saving files need, one small function
// each, so that every platform's version stays short and the rules around them stay in files.cpp.

#include <cstddef>
#include <filesystem>

namespace yarnloom::host {

// An open file, or NoFile.
using FileHandle = int;
inline constexpr FileHandle NoFile = -1;

enum class OpenFailure { None, Missing, LinkLoop, NotRegular, Other };

// Opens path for reading without waiting (the open of a FIFO or a device never blocks) and then
// looks at the open file itself, so nothing can be swapped in between the check and the read: only
// a regular file stays open. On failure returns NoFile and says why.
FileHandle openRegularFile(const std::filesystem::path& path, OpenFailure& failure);

// The number of bytes read, 0 at the end of the file, -1 on a failure.
long long readFile(FileHandle file, char* buffer, std::size_t size);

// Writes all size bytes; false on a failure (a full disk, a size limit).
bool writeFile(FileHandle file, const char* bytes, std::size_t size);

// Puts the file's bytes on the disk.
bool flushFile(FileHandle file);
// True when the call that just failed (a write, a flush, a create) failed for want of room: the
// disk or the user's quota is full.
bool failedForWantOfRoom();

void closeFile(FileHandle file);

// What a save must keep of the file it replaces.
struct FileState {
    bool exists = false;
    bool ownerMayWrite = true; // the owner's write bit (the read-only attribute on Windows)
    unsigned mode = 0;         // permission bits, where the host has them
    long long owner = -1;      // user and group, where the host has them
    long long group = -1;
    bool regular = false;   // a regular file, not a folder or device
    long long size = 0;     // in bytes
    long long modified = 0; // the modification time, in the host's own units
};

// The state of the file at path, following links.
FileState fileState(const std::filesystem::path& path);

// Whether a save may write through the symbolic link at path. Not when the link lies in a folder
// that others may write (world-writable, or group-writable by a group the user is not alone in)
// and belongs to neither the user nor the folder's owner: anyone may have planted it there to
// steer the save to a file of their choosing, the case Linux's protected_symlinks guards against.
// Always true on Windows, where links need a privilege to make.
bool mayFollowLink(const std::filesystem::path& path);

// Who may write a folder, for the editor's own files: only the user (or root) should.
struct FolderTrust {
    bool exists = false;
    bool ownedByUserOrRoot = true;
    // Writable by others or by a group the user is not alone in; a sticky bit does not help here.
    bool othersMayWrite = false;
};

// The folder at path, following links. On Windows, where rights are the folder's access list,
// every folder that exists is trusted.
FolderTrust folderTrust(const std::filesystem::path& path);

// Creates a new, empty file for writing in folder that has no name yet, so a crash cannot leave it
// behind. NoFile where the host or the file system cannot do that.
FileHandle createUnnamedFile(const std::filesystem::path& folder);

// Gives a file made by createUnnamedFile the name path (in its folder); false when that fails or
// the name is taken.
bool nameUnnamedFile(FileHandle file, const std::filesystem::path& path);

// Creates path as a new, empty file for writing; NoFile when it exists or cannot be created, with
// exists telling the first case.
FileHandle createNewFile(const std::filesystem::path& path, bool& exists);

// Gives the new file the permission bits and, where the process may set them, the owner of the file
// it replaces.
void copyModeAndOwner(FileHandle file, const FileState& previous);

// Puts the file from in the place of to in one step, replacing to when it exists; false, with both
// files as they were, when that fails (on Windows also when another program holds to open without
// delete sharing).
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether the host can put a whole file system on the disk in one call (syncFileSystem).
bool syncsFileSystemAtOnce();

// Puts every written file and rename of the file system holding folder on the disk; false only
// when the disk reports a failure.
bool syncFileSystem(const std::filesystem::path& folder);

// Puts a rename in folder on the disk; false only when the disk reports a failure.
bool flushFolder(const std::filesystem::path& folder);

// Which file system holds path, so a batch flushes each one once; the same for every path where
// the host cannot tell (or syncFileSystem does nothing).
unsigned long long fileSystemOf(const std::filesystem::path& path);

} // namespace yarnloom::host
