#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace yarnloom {

// Every failure the story core and the settings report; commands catch this one type at their top.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file or folder could not be opened, created, written or replaced.
class FileError : public Error {
public:
    FileError(const std::string& message, std::string path)
        : Error(message + ": " + path), path_(std::move(path)) {}
    // A device, FIFO, socket or folder where a file was to be written: said with the path first,
    // since the path is the news.
    static FileError notRegular(const std::string& path) {
        return FileError(path + " is not a regular file", path, 0);
    }
    // The disk (or the user's quota) had no room for it.
    static FileError diskFull(const std::string& path) {
        FileError error(std::string(DiskFullText) + ": " + path, path, 0);
        error.diskFull_ = true;
        return error;
    }
    static constexpr const char* DiskFullText = "The disk is full";
    const std::string& path() const { return path_; }
    bool isDiskFull() const { return diskFull_; }

private:
    FileError(const std::string& text, std::string path, int)
        : Error(text), path_(std::move(path)) {}
    std::string path_;
    bool diskFull_ = false;
};

// Reading story text stopped; lineNumber() is the 1-based line of the file where it happened.
class ReadError : public Error {
public:
    enum class Kind { PastEnd, InvalidAuthorLine, LineTooLong };
    ReadError(Kind kind, std::int64_t lineNumber, const std::string& message)
        : Error(message), kind_(kind), lineNumber_(lineNumber) {}
    Kind kind() const { return kind_; }
    std::int64_t lineNumber() const { return lineNumber_; }

private:
    Kind kind_;
    std::int64_t lineNumber_;
};

// A list position that has no code in its table.
class ComposeError : public Error {
public:
    using Error::Error;
};

} // namespace yarnloom
