#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yarnloom {

// A set of file changes made one by one that can be put back as they were, byte for byte, when a
// later one fails: each write goes through SaveFile, and what it replaced (or that nothing was
// there) is kept until the set is done.
class FileChanges {
public:
    FileChanges() = default;
    FileChanges(const FileChanges&) = delete;
    FileChanges& operator=(const FileChanges&) = delete;
    // Puts everything back unless done() was called.
    ~FileChanges();

    // Writes bytes to folder + name (folder ends in a separator) safely. Throws FileError.
    void write(std::string_view folder, std::string_view name, std::string_view bytes);
    // One file of writeAll: its folder (ending in a separator), name and bytes.
    struct Write {
        std::string folder;
        std::string name;
        const std::string* bytes = nullptr;
    };
    // Writes the files as write() does, as one batch (SaveFilesAtOnce), so many files cost a
    // few waits for the disk rather than two each. Throws FileError; the files renamed before a
    // failure are put back by rollBack() as the others.
    void writeAll(const std::vector<Write>& files);
    // Removes the file at path (UTF-8); nothing when there is none. Throws FileError.
    void remove(std::string_view path);
    // Makes the folder at path (UTF-8) and the missing ones above it. Throws FileError.
    void makeFolders(std::string_view path);
    // Removes the folder at path when it is empty, as the last step of a set that emptied it.
    void removeFolderIfEmpty(std::string_view path);

    // Keeps the changes.
    void done() { undo_.clear(); }
    // Puts back every change made so far, the last first; what cannot be put back is skipped.
    void rollBack() noexcept;

private:
    struct Undo {
        std::filesystem::path path;
        std::optional<std::string> bytes; // the file as it was; none: there was none
        bool folder = false;              // a folder this set made, or removed when empty
        bool removedFolder = false;
    };
    std::vector<Undo> undo_;
};

} // namespace yarnloom
