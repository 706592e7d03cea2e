#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "paths.h"
#include "story_text.h"

namespace yarnloom {

// True for a file name that Windows refuses: empty, or holding \ / : * ? " < > | or a control
// character. Such names are refused on every platform, so no name can reach another folder.
bool isRefusedFileName(std::string_view name);

// The file systems whose length rules NameTooLongReason follows.
enum class NameRules { Posix, Windows };
#ifdef _WIN32
inline constexpr NameRules HostNameRules = NameRules::Windows;
#else
inline constexpr NameRules HostNameRules = NameRules::Posix;
#endif

// Why folder + name (UTF-8) is too long to be written, or empty when it is not: on POSIX a name of
// more than 255 bytes, the limit of Linux's file systems; on Windows a name of more than 255
// UTF-16 characters, or a whole path of more than 259, past which programs that do not ask for
// long paths (the game among them) cannot open the file.
std::string NameTooLongReason(std::string_view folder, std::string_view name,
                              NameRules rules = HostNameRules);

// Whose file a save writes. A game file (a story, a copy, a pack) may be reached through links,
// which in the game folder are the user's business. The editor's own files (dir.dat, yarnloom.ini,
// drafts, their locks, words.txt) are never written through a link nor into a folder that belongs
// to another user, whatever its mode: there anyone else may have put the link or the file.
enum class Whose { GameFile, OwnFile };

// Throws FileError unless folder + name may be written as one of the editor's own files: a link
// ("Not written through a symbolic link"), a device, FIFO, socket or folder, or a folder that
// belongs to a user other than this one and root ("The folder belongs to another user").
void CheckOwnFileTarget(std::string_view folder, std::string_view name);

// Writes one file safely. The lines go to a temporary file in the target's folder that has no
// name where the host allows it (else a name the game does not pick up); commit() flushes it and
// renames it over the target, then flushes the folder. Until commit() has succeeded the previous
// file is untouched, and a SaveFile destroyed without a successful commit leaves no temporary file.
// The new file keeps the permission bits (and, where the process may set it, the owner) of the
// file it replaces; a target whose owner may not write it is not replaced; a target that is a
// symbolic link is written through to the file it points at, unless someone else may have planted
// the link (host::mayFollowLink): then the save fails as a write does. One of the editor's own
// files (Whose::OwnFile) is never written through a link. Only a regular file is replaced: a
// device, FIFO, socket or folder fails with FileError::notRegular. Temporary files of ours
// older than a day, left by a crash, are removed from the folder at its first save in a run. A
// missing folder is not created.
// Every failure throws FileError naming the target.
class SaveFile : public LineWriter {
public:
    // Named makes the temporary file with a name from the start, as on hosts without unnamed files.
    enum class Temporary { UnnamedWherePossible, Named };
    SaveFile(std::string_view folder, std::string_view name, FileEncoding encoding,
             Temporary temporary = Temporary::UnnamedWherePossible, Whose whose = Whose::GameFile);
    // One of the editor's own files (CheckOwnFileTarget).
    SaveFile(std::string_view folder, std::string_view name, FileEncoding encoding, Whose whose)
        : SaveFile(folder, name, encoding, Temporary::UnnamedWherePossible, whose) {}
    ~SaveFile() override;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void writeLine(std::string_view text) override;
    // Bytes exactly as given, for a file copied as it is.
    void writeBytes(std::string_view bytes);
    void commit();
    // commit(), running check once the new file is on the disk and just before it replaces the
    // target: a check that throws leaves the target as it was.
    void commit(const std::function<void()>& check);
    // For many files written as one batch (a pack's install): prepare() writes the rest and
    // closes the temporary file without waiting for the disk; replace() then renames it over the
    // target. Between the two the caller puts the whole batch on the disk at once
    // (SyncFileSystem), and after the renames the folders, so that each target is whole or as it
    // was after a crash, as with commit(), for two waits for the disk in all rather than two a
    // file. Where the host cannot put a file system on the disk at once (Windows), prepare()
    // flushes the file itself.
    void prepare();
    void replace();
    const std::string& target() const { return target_; }
    // The folder the file is renamed into: the target's, or that of the file its links lead to.
    const std::filesystem::path& folderWritten() const { return folder_; }

private:
    void close(bool flush);
    void writePending();
    void discard() noexcept;

    std::string target_;
    std::filesystem::path finalPath_; // the target with its links followed
    std::filesystem::path folder_;
    std::filesystem::path tempPath_; // empty while the temporary file has no name
    int file_ = -1;
    std::string pending_; // written lines not yet handed to the file
    FileEncoding encoding_;
};

// Puts every file written on the file system that holds folder (UTF-8) on the disk, and the
// renames done in it: the step between a batch's SaveFile::prepare() and replace(), and after.
// Nothing where the host cannot (SaveFile::prepare() then flushed each file). Throws FileError.
void SyncFileSystem(std::string_view folder);

// One file of SaveFilesAtOnce: its folder (ending in the separator), name and bytes.
struct BatchFile {
    std::string_view folder;
    std::string_view name;
    std::string_view bytes;
};

// Writes many game files as one batch, each as SaveFile writes it: every temporary file first,
// then each file system they are on put on the disk once, then the renames in the order given,
// then each folder flushed. After a crash each target is whole or as it was, as with one
// SaveFile each, for a few waits for the disk in all rather than two a file. replaced(i) is
// called as soon as files[i] is in place. Throws FileError naming the file that failed: the files
// renamed before it stay renamed (the caller puts them back), the others are as they were and no
// temporary file is left.
void SaveFilesAtOnce(const std::vector<BatchFile>& files,
                     const std::function<void(std::size_t)>& replaced);

// Opens path for reading as the program opens every file it reads: only a regular file opens (a
// folder, FIFO or device fails at once, without waiting). Returns the host's open file, which the
// caller closes (host::closeFile). Throws FileError: "Not a regular file", "A loop of symbolic
// links" or "Cannot open the file".
int OpenRegularFileForReading(std::string_view path);

// The lines of a file, read as they are needed: memory stays bounded by the longest line. Only a
// regular file opens (a folder, FIFO or device fails at once, without waiting); the file stays open
// until the reader goes. Throws FileError when it cannot be opened or read.
class FileLineReader : public BufferedLineReader {
public:
    FileLineReader(std::string_view path, FileEncoding encoding, Limits limits = {});
    ~FileLineReader() override;
    FileLineReader(const FileLineReader&) = delete;
    FileLineReader& operator=(const FileLineReader&) = delete;

protected:
    std::size_t readBytes(char* buffer, std::size_t size) override;

private:
    std::string path_;
    int file_;
};

// Reads a story file's lines, in the game's code page.
class StoryFileReader : public FileLineReader {
public:
    explicit StoryFileReader(std::string_view path) : FileLineReader(path, FileEncoding::Cp1252) {}
};

// Names of the temporary files a save makes when the host gives it no unnamed file.
bool isTemporaryFileName(std::string_view name);

// The name under which folder (a UTF-8 path, ending in a separator or not) holds the file name,
// letter case aside (foldFileNameCase): name itself where a file has exactly that name, else the
// first in byte order of the files whose name differs from it only in case, else name. On
// Windows, where the game runs, those names are one file, so a save writes over it by its own
// name instead of adding a twin beside it. A folder that cannot be listed gives name.
std::string existingFileName(std::string_view folder, std::string_view name);

} // namespace yarnloom
