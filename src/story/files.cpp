#include "files.h"

#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include "errors.h"
#include "text.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace yarnloom {

bool isRefusedFileName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    for (const char ch : name) {
        if (static_cast<unsigned char>(ch) < 0x20 ||
            std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

namespace {

std::FILE* openNew(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

// A name beside the target that does not end in .txt, so the game never lists a half-written file.
std::string temporaryName(std::mt19937_64& random) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string name = ".yarnloom-";
    std::uint64_t value = random();
    for (int i = 0; i < 12; ++i, value >>= 4) {
        name += digits[value & 0xF];
    }
    return name + ".tmp";
}

} // namespace

SaveFile::SaveFile(std::string_view folder, std::string_view name, FileEncoding encoding)
    : target_(std::string(folder) + std::string(name)), targetPath_(pathFromUtf8(target_)),
      encoding_(encoding) {
    if (isRefusedFileName(name)) {
        throw FileError("A file of this name cannot be created", target_);
    }
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
        tempPath_ = pathFromUtf8(std::string(folder) + temporaryName(random));
        file_ = openNew(tempPath_);
        if (file_ == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file_ == nullptr) {
        throw FileError("Cannot create the file", target_);
    }
}

SaveFile::~SaveFile() {
    discard();
}

void SaveFile::discard() noexcept {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tempPath_, ignored);
        tempPath_.clear();
    }
}

void SaveFile::writeLine(std::string_view text) {
    if (file_ == nullptr) {
        throw FileError("The file is already closed", target_);
    }
    std::string bytes = encoding_ == FileEncoding::Cp1252 ? utf8ToCp1252(text) : std::string(text);
    bytes += "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        throw FileError("Cannot write the file", target_);
    }
}

void SaveFile::commit() {
    if (file_ == nullptr) {
        throw FileError("The file is already closed", target_);
    }
    bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
#if defined(__unix__) || defined(__APPLE__)
    ok = ok && ::fsync(::fileno(file_)) == 0;
#endif
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok) {
        throw FileError("Cannot write the file", target_);
    }
    std::error_code error;
    std::filesystem::rename(tempPath_, targetPath_, error);
    if (error) {
        throw FileError("Cannot replace the file", target_);
    }
    tempPath_.clear();
}

std::string readFileBytes(std::string_view path) {
    const std::filesystem::path fsPath = pathFromUtf8(path);
    std::error_code error;
    // Only regular files: a folder cannot be read, and a pipe or device could block for ever.
    const auto status = std::filesystem::status(fsPath, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw FileError("Not a regular file", std::string(path));
    }
#ifdef _WIN32
    std::FILE* file = _wfopen(fsPath.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(fsPath.c_str(), "rb");
#endif
    if (file == nullptr) {
        throw FileError("Cannot open the file", std::string(path));
    }
    std::string bytes;
    char buffer[8192];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        throw FileError("Cannot read the file", std::string(path));
    }
    return bytes;
}

} // namespace yarnloom
