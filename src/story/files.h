#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "paths.h"
#include "story_text.h"

namespace yarnloom {

// True for a file name that Windows refuses: empty, or holding \ / : * ? " < > | or a control
// character. Such names are refused on every platform, so no name can reach another folder.
bool isRefusedFileName(std::string_view name);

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
