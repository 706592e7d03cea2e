#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "paths.h"
#include "story_text.h"

namespace yarnloom {

// True for a file name that Windows refuses: empty, or holding \ / : * ? " < > | or a control
// character. Such names are refused on every platform, so no name can reach another folder.
bool isRefusedFileName(std::string_view name);

// How a file's lines are stored: story files in the game's code page, dir.dat in the host's
// encoding for file names (the program's UTF-8 on Linux).
enum class FileEncoding { Cp1252, Host };

// Writes one file safely. The lines go to a temporary file in the target folder whose name the
// game does not pick up; commit() flushes it and renames it over folder + name. Until commit()
// has succeeded the previous file is untouched, and a SaveFile destroyed without a successful
// commit removes its temporary file. A missing folder is not created. Every failure throws
// FileError naming the target.
class SaveFile : public LineWriter {
public:
    SaveFile(std::string_view folder, std::string_view name, FileEncoding encoding);
    ~SaveFile() override;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void writeLine(std::string_view text) override;
    void commit();
    const std::string& target() const { return target_; }

private:
    void discard() noexcept;

    std::string target_;
    std::filesystem::path targetPath_;
    std::filesystem::path tempPath_;
    std::FILE* file_ = nullptr;
    FileEncoding encoding_;
};

// The whole content of a file. Throws FileError when it cannot be opened or read, or is a folder.
std::string readFileBytes(std::string_view path);

// Reads a story file's lines; the file is read whole when it is opened and closed at once.
class StoryFileReader : public TextLineReader {
public:
    explicit StoryFileReader(std::string_view path) : TextLineReader(readFileBytes(path)) {}
};

} // namespace yarnloom
