#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"
#include "story/attributes.h"
#include "story/story.h"

namespace yarnloom {

enum class ChooserModes { OpenMode, FolderMode };

// The program-wide values both windows share. Main makes the one instance; tests make their own.
// The story itself (StoryLines, StoryTitle, AuthorName) is the Story base, so the story reader and
// writer work on it directly.
struct Global : Story {
    std::int16_t CurrentPart = 1;
    std::string StoryFileName;
    Choices LoadedChoices{-1, -1, -1, -1, -1, -1, -1, -1};
    std::string AppDir;
    std::string SimGolfDir;
    std::array<std::string, ThemeCount> ThemeFolders;
    ChooserModes ChooserMode = ChooserModes::OpenMode;
    // The path separator; the host's, but tests may run the program with the other style.
    char Separator = NativeSeparator;
    // The spell checker's dictionary, its path without ending; empty: no spell checking.
    std::string SpellDictionary;
};

} // namespace yarnloom
