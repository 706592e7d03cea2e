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
    std::string SimGolfDir;
    std::array<std::string, ThemeCount> ThemeFolders;
    char Separator = NativeSeparator;
    std::string SpellDictionary;
};

} // namespace yarnloom
