#pragma once

#include <array>
#include <string>

#include "settings/settings.h"

namespace yarnloom {

// The folders and choices the whole editor works with, one value that Main holds and hands to
// each window: the home folder (set once at start), the game folder (after each SaveDirectory
// empty or ending in the separator), the four theme folders relative to it, the path separator
// (the host's, though tests may run the other style) and the spell checker's dictionary, its path
// without ending (empty: no spell checking).
struct EditorSettings {
    std::string AppDir;
    // The folder whose Art sub-folder holds the pictures, where it is not AppDir: the start folder
    // when the home moved because that one cannot be written (ChooseHomeFolder).
    std::string ProgramDir;
    std::string SimGolfDir;
    std::array<std::string, ThemeCount> ThemeFolders;
    char Separator = NativeSeparator;
    std::string SpellDictionary;
};

// The folder holding the pictures' Art folder.
inline const std::string& PicturesHome(const EditorSettings& settings) {
    return settings.ProgramDir.empty() ? settings.AppDir : settings.ProgramDir;
}

} // namespace yarnloom
