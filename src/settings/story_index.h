#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings.h"

namespace yarnloom {

// The theme folder's own name, as Themes holds it, for theme 0 to 3 in check-box order.
std::string ThemeName(int theme);
// Every theme's name in check-box order, joined by ", ", as a help text lists them.
std::string ThemeNameList();

// The full path of theme folder theme (0 to 3) of the game folder, ending in sep; empty when the
// game folder is empty, as a relative path would read whatever folder the program runs in.
std::string ThemeFolderPath(std::string_view simGolfDir, char sep, int theme);

// One copy of a story file as a listing saw it: enough to tell that the file changed since.
struct StoryFileStamp {
    std::int64_t size = 0;
    std::int64_t modified = 0; // the file system's modification time, in its own ticks
    bool operator==(const StoryFileStamp&) const = default;
};

// Where the theme folders hold one story file name, and each copy's stamp.
struct StoryCopies {
    std::array<std::optional<StoryFileStamp>, ThemeCount> inTheme;

    // The first theme in check-box order that holds the name; -1 when none does.
    int first() const;
    bool operator==(const StoryCopies&) const = default;
};

// The story files of a game folder's four theme folders: each file name with where it is,
// sorted by name in byte order.
struct ThemeListing {
    std::vector<std::pair<std::string, StoryCopies>> stories;
    // False for a theme folder that is missing or cannot be listed.
    std::array<bool, ThemeCount> listed{};

    // The copies of name, or nullptr when no theme folder holds it.
    const StoryCopies* find(std::string_view name) const;
    // How many files the listing holds, copies counted one by one.
    std::size_t fileCount() const;
};

// Lists the four theme folders of simGolfDir: every file or link to a file whose name is a story
// file's (isStoryFileName). Folders that are missing or cannot be read count as empty. Never
// throws but for running out of memory.
ThemeListing ListThemeFolders(std::string_view simGolfDir, char sep);

// What changed from one listing to the next, name by name, each list in byte order.
struct ListingChanges {
    std::vector<std::string> added;   // names that are new
    std::vector<std::string> changed; // the copy a reader sees first changed, or is another one
    std::vector<std::string> moved;   // the first copy is the same, but another copy came, went or
                                      // changed
    std::vector<std::string> removed; // names no theme folder holds any more
    bool empty() const {
        return added.empty() && changed.empty() && moved.empty() && removed.empty();
    }
};
ListingChanges CompareListings(const ThemeListing& before, const ThemeListing& after);

} // namespace yarnloom
