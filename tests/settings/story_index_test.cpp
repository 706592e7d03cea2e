// The index of a game folder's theme folders: which story file names are where, and what changed
// from one listing to the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/story_index.h"
#include "support/files.h"

using namespace yarnloom;
using yarnloom::testing::TempFolder;

namespace {

const std::string FixtureGame = std::string(YARNLOOM_FIXTURES) + "/library";

// The themes that hold a name, as the table's column shows them.
std::string themesOf(const StoryCopies& copies) {
    std::string themes;
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (copies.inTheme[static_cast<std::size_t>(theme)]) {
            themes += (themes.empty() ? "" : ", ") + ThemeName(theme);
        }
    }
    return themes;
}

StoryCopies copiesIn(std::initializer_list<std::pair<int, StoryFileStamp>> themes) {
    StoryCopies copies;
    for (const auto& [theme, stamp] : themes) {
        copies.inTheme[static_cast<std::size_t>(theme)] = stamp;
    }
    return copies;
}

} // namespace

TEST(StoryIndex, ThemeNamesAndFoldersFollowTheCheckBoxes) {
    EXPECT_EQ(ThemeName(0), "Standard");
    EXPECT_EQ(ThemeName(1), "Firaxis");
    EXPECT_EQ(ThemeName(2), "More Stories");
    EXPECT_EQ(ThemeName(3), "The Sims");
    EXPECT_EQ(ThemeFolderPath("/games/SimGolf", '/', 2), "/games/SimGolf/Themes/More Stories/");
    EXPECT_EQ(ThemeFolderPath("C:\\SimGolf\\", '\\', 3), "C:\\SimGolf\\Themes\\The Sims\\");
    // No game folder is no folder at all, not the folder the program runs in.
    EXPECT_EQ(ThemeFolderPath("", '/', 0), "");
}

TEST(StoryIndex, ListsEveryStoryFileNameWithTheThemesThatHoldIt) {
    const ThemeListing listing = ListThemeFolders(FixtureGame, NativeSeparator);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& [name, copies] : listing.stories) {
        found.emplace_back(name, themesOf(copies));
    }
    // In byte order; notes.md and the folder Old.txt are no story files, the .TXT file is.
    const std::vector<std::pair<std::string, std::string>> wanted = {
        {"CFDPYMWGDouble Bogey Blues.txt", "Standard, More Stories"},
        {"GMSOOFMNLost Ball.txt", "Standard, Firaxis"},
        {"GMSOOFMNThree Parts.txt", "Standard"},
        {"GMSOXFXNWrong Age.txt", "Standard"},
        {"LMSAYFMNLost Ball.txt", "Standard"},
        {"LMSAYFMNTee Time.TXT", "The Sims"},
        {"MxxLxFSBThe Missing Putter.txt", "Firaxis"},
        {"RSNSSOxTFog on the Fairway.txt", "Standard"},
    };
    EXPECT_EQ(found, wanted);
    EXPECT_EQ(listing.fileCount(), 10u);
    EXPECT_EQ(listing.listed, (std::array<bool, ThemeCount>{true, true, true, true}));
    const StoryCopies* lost = listing.find("GMSOOFMNLost Ball.txt");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->first(), 0);
    EXPECT_EQ(lost->inTheme[0]->size, 634);
    EXPECT_EQ(listing.find("GMSOOFMNLost"), nullptr);
    EXPECT_EQ(listing.find("notes.md"), nullptr);
}

TEST(StoryIndex, MissingFoldersAndNoGameFolderListNothing) {
    TempFolder game;
    game.file("Themes/Firaxis/GMSOOFMNOnly.txt", "x");
    const ThemeListing listing = ListThemeFolders(utf8FromPath(game.path()), NativeSeparator);
    ASSERT_EQ(listing.stories.size(), 1u);
    EXPECT_EQ(listing.stories[0].second.first(), 1);
    EXPECT_EQ(listing.listed, (std::array<bool, ThemeCount>{false, true, false, false}));

    const ThemeListing none = ListThemeFolders("", NativeSeparator);
    EXPECT_TRUE(none.stories.empty());
    EXPECT_EQ(none.listed, (std::array<bool, ThemeCount>{}));
}

TEST(StoryIndex, ComparingListingsSaysWhatToReadAgain) {
    const StoryFileStamp a{10, 1};
    const StoryFileStamp b{10, 2}; // the same size, written again
    ThemeListing before;
    before.stories = {
        {"A.txt", copiesIn({{0, a}})}, {"B.txt", copiesIn({{0, a}, {1, a}})},
        {"C.txt", copiesIn({{1, a}})}, {"D.txt", copiesIn({{0, a}})},
        {"E.txt", copiesIn({{2, a}})},
    };
    ThemeListing after;
    after.stories = {
        {"A.txt", copiesIn({{0, b}})},         // its copy changed
        {"B.txt", copiesIn({{0, a}, {1, b}})}, // a copy the table does not show changed
        {"C.txt", copiesIn({{0, a}, {1, a}})}, // a copy came before the one shown
        {"E.txt", copiesIn({{2, a}, {3, a}})}, // a copy came after it
        {"F.txt", copiesIn({{3, a}})},
    };
    const ListingChanges changes = CompareListings(before, after);
    EXPECT_EQ(changes.added, std::vector<std::string>({"F.txt"}));
    EXPECT_EQ(changes.changed, std::vector<std::string>({"A.txt", "C.txt"}));
    EXPECT_EQ(changes.moved, std::vector<std::string>({"B.txt", "E.txt"}));
    EXPECT_EQ(changes.removed, std::vector<std::string>({"D.txt"}));
    EXPECT_TRUE(CompareListings(after, after).empty());
    EXPECT_EQ(CompareListings({}, after).added.size(), 5u);
}
