#include "settings.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "story/errors.h"
#include "story/files.h"
#include "story/host_file.h"
#include "story/paths.h"

namespace yarnloom {

std::array<std::string, ThemeCount> ThemeFolderNames(char sep) {
    std::array<std::string, ThemeCount> folders;
    for (std::size_t k = 0; k < folders.size(); ++k) {
        folders[k] = std::string("Themes") + sep + std::string(Themes[k].folder) + sep;
    }
    return folders;
}

std::string NormaliseGameFolder(std::string text, char sep) {
    if (!text.empty() && text.back() != sep) {
        text += sep;
    }
    return text;
}

#ifndef _WIN32
// Windows has its own, in current_directory_windows.cpp.
std::string CurrentDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : utf8FromPath(path);
}

std::string FallbackHomeFolder() {
    return {};
}
#endif

namespace {

// Whether a new file can be made in folder: one is made under a name of its own and removed.
bool canMakeFileIn(const std::string& folder, char sep) {
    const std::filesystem::path probe = pathFromUtf8(folder + sep + ".yarnloom-write-probe");
    bool exists = false;
    const host::FileHandle file = host::createNewFile(probe, exists);
    if (file == host::NoFile) {
        // One left by a copy that ended before removing it still shows the folder takes files.
        return exists;
    }
    host::closeFile(file);
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return true;
}

} // namespace

HomeFolder ChooseHomeFolder(const std::string& startFolder, const std::string& fallback, char sep) {
    if (fallback.empty() || canMakeFileIn(startFolder, sep)) {
        return {startFolder};
    }
    std::error_code error;
    const bool made = std::filesystem::create_directories(pathFromUtf8(fallback), error);
    if (error || !canMakeFileIn(fallback, sep)) {
        return {startFolder};
    }
    return {fallback, true, made};
}

std::string DirDatPath(std::string_view appDir, char sep) {
    return std::string(appDir) + sep + "dir.dat";
}

std::string EditorIniPath(std::string_view appDir, char sep) {
    return std::string(appDir) + sep + "yarnloom.ini";
}

std::string ArtPath(std::string_view appDir, char sep, std::string_view name) {
    return std::string(appDir) + sep + "Art" + sep + std::string(name);
}

std::string ParseDirDatField(std::string_view content) {
    const auto start = content.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    // Something other than a blank is known to follow, so front() below has a character to read.
    content.remove_prefix(start);
    if (content.front() == '"') {
        content.remove_prefix(1);
        const auto close = content.find('"');
        // Without a closing quote the value runs to the end of the line.
        return std::string(content.substr(
            0, close != std::string_view::npos ? close : content.find_first_of("\r\n")));
    }
    // Without a comma or line end the count is npos and substr keeps the whole rest.
    return std::string(content.substr(0, content.find_first_of(",\r\n")));
}

std::string DirDatLine(std::string_view simGolfDir) {
    // Unquoted, "/golf, old/" would read back as "/golf".
    const bool readsBackCut = simGolfDir.find(',') != std::string_view::npos ||
                              (!simGolfDir.empty() && simGolfDir.front() == ' ');
    if (readsBackCut && simGolfDir.find('"') == std::string_view::npos) {
        return '"' + std::string(simGolfDir) + '"';
    }
    return std::string(simGolfDir);
}

std::string ReadDirDat(std::string_view path) {
    try {
        // Only the first line is read, so a huge file costs no more than one bounded line.
        FileLineReader file(path, FileEncoding::Host);
        return ParseDirDatField(file.readLine());
    } catch (const std::exception&) {
        return {};
    }
}

void WriteDirDat(std::string_view appDir, char sep, std::string_view simGolfDir) {
    SaveFile file(std::string(appDir) + sep, "dir.dat", FileEncoding::Host, Whose::OwnFile);
    file.writeLine(DirDatLine(simGolfDir));
    file.commit();
}

} // namespace yarnloom
