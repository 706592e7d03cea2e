#pragma once

#include <array>
#include <string>
#include <string_view>

#include "story/story.h"

namespace yarnloom {

// The separator of the host's paths: "\" on Windows, "/" elsewhere. Pure functions below take
// it as a parameter so both styles are tested everywhere.
#ifdef _WIN32
inline constexpr char NativeSeparator = '\\';
#else
inline constexpr char NativeSeparator = '/';
#endif

// The game's theme folders a story is saved into, in check-box order: the one table of them.
struct Theme {
    std::string_view name;   // as the writer reads it, in boxes and lists
    std::string_view folder; // its folder under the game folder's Themes folder
    std::string_view iniKey; // its "Save To" tick in yarnloom.ini (INI keys keep no blanks)
    int checkBox;            // its "Save To" box, chkFolder(k)
};

inline constexpr std::array<Theme, ThemeCount> Themes{{
    {"Standard", "Standard", "SaveTo/Standard", 1},
    {"Firaxis", "Firaxis", "SaveTo/Firaxis", 2},
    {"More Stories", "More Stories", "SaveTo/MoreStories", 3},
    {"The Sims", "The Sims", "SaveTo/TheSims", 4},
}};

// The theme folders relative to the game folder, in check-box order, each ending in sep:
// Themes<sep><folder><sep>.
std::array<std::string, ThemeCount> ThemeFolderNames(char sep);

// The game folder as stored: text unchanged, with one sep appended when it is not empty and does
// not already end in sep.
std::string NormaliseGameFolder(std::string text, char sep);

// The process's current directory, UTF-8, without a final separator except at a root.
std::string CurrentDirectory();

// Where the editor keeps what it writes (dir.dat, yarnloom.ini, drafts, its word list): the folder
// it was started in when a file can be made there; else fallback (made when missing), when a file
// can be made there; else the start folder all the same, whose writes then fail as they come.
struct HomeFolder {
    std::string AppDir;
    bool Moved = false; // AppDir is the fallback
    bool Made = false;  // the fallback was made now: the first start that moved
};
HomeFolder ChooseHomeFolder(const std::string& startFolder, const std::string& fallback, char sep);

// Where the home goes when the start folder cannot be written: %LOCALAPPDATA%\Yarnloom on
// Windows (a program unpacked under Program Files); none (empty) elsewhere.
std::string FallbackHomeFolder();

// appDir + sep + "dir.dat".
std::string DirDatPath(std::string_view appDir, char sep);

// What the editor alone remembers between runs (INI): appDir + sep + "yarnloom.ini".
std::string EditorIniPath(std::string_view appDir, char sep);

// A picture of the program: appDir + sep + "Art" + sep + name.
std::string ArtPath(std::string_view appDir, char sep, std::string_view name);

// The game folder as dir.dat holds it: spaces at the start skipped; a value in double quotes
// runs to the next double quote; otherwise to the first comma or the end of the first line.
std::string ParseDirDatField(std::string_view content);

// The line dir.dat holds for simGolfDir: the value itself, or, when it holds a comma or starts with
// a blank (which the field would cut or drop) and holds no double quote, the value between double
// quotes, which the field takes whole. A value with a double quote cannot be held; it is kept as
// is.
std::string DirDatLine(std::string_view simGolfDir);

// The start-up read: the field of the first line of dir.dat at path. A missing, empty or unreadable
// file, or a first line too long for a folder, gives the empty string, as on a first start.
std::string ReadDirDat(std::string_view path);

// Replaces dir.dat at appDir with one line, DirDatLine(simGolfDir) then CR LF, written safely.
// Throws FileError when it cannot be written; the previous file is then untouched.
void WriteDirDat(std::string_view appDir, char sep, std::string_view simGolfDir);

} // namespace yarnloom
