#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "story/paths.h"

namespace yarnloom::testing {

// The whole content of a file; empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces a file with exactly these bytes.
inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("yarnloom-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the program takes it: UTF-8, ending in the system's separator ("\\" and a
    // drive letter on Windows).
    std::string folder() const {
        return utf8FromPath(path_) + static_cast<char>(std::filesystem::path::preferred_separator);
    }
    // Writes a file below the folder, making its folders, and gives its path in UTF-8.
    std::string file(const std::string& relative, const std::string& bytes = "") const {
        const std::filesystem::path target = path_ / pathFromUtf8(relative);
        std::filesystem::create_directories(target.parent_path());
        writeWholeFile(target, bytes);
        return utf8FromPath(target);
    }

private:
    std::filesystem::path path_;
};

} // namespace yarnloom::testing
