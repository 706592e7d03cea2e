// The lines of the stories of a game folder, out to a CSV and back, as the command line and the
// library export and import them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "check/checker.h"
#include "settings/lines_stories.h"
#include "story/csv.h"
#include "support/files.h"

namespace yarnloom {
namespace {

const std::string Fixtures = YARNLOOM_FIXTURES;

std::vector<std::string> libraryFiles(const std::string& gameFolder) {
    return findStoryFiles(gameFolder);
}

TEST(LinesStoriesTest, NamesHeldByManyThemesAreOneStoryReadFromTheFirstInCheckBoxOrder) {
    const GatheredStories gathered = gatherStories(libraryFiles(Fixtures + "/library"));
    std::vector<std::string> names;
    for (const LinesCsvStory& story : gathered.stories) {
        names.push_back(story.fileName + " [" +
                        (story.themes.empty() ? std::string() : story.themes.front()) + "+" +
                        std::to_string(story.themes.size()) + "]");
    }
    // In the order the names first occur among the files, which come sorted by path.
    EXPECT_EQ(names, (std::vector<std::string>{"GMSOOFMNLost Ball.txt [Standard+2]",
                                               "MxxLxFSBThe Missing Putter.txt [Firaxis+1]",
                                               "CFDPYMWGDouble Bogey Blues.txt [Standard+2]",
                                               "LMSAYFMNLost Ball.txt [Standard+1]",
                                               "RSNSSOxTFog on the Fairway.txt [Standard+1]",
                                               "LMSAYFMNTee Time.TXT [The Sims+1]",
                                               // In a folder of a theme folder, so in no theme.
                                               "GMSOOFMNInside.txt [+0]"}));
    const auto blues =
        std::find_if(gathered.stories.begin(), gathered.stories.end(), [](const LinesCsvStory& s) {
            return s.fileName == "CFDPYMWGDouble Bogey Blues.txt";
        });
    // Standard's copy, not More Stories' (which differs in this line).
    EXPECT_EQ(blues->story.StoryLines(2, 4), "Coffee is for quitters.");
    EXPECT_EQ(blues->themes, (std::vector<std::string>{"Standard", "More Stories"}));
    EXPECT_FALSE(gathered.unopened.empty());
}

TEST(LinesStoriesTest, TheFixtureFolderMakesTheSameCsvAfterAReadingBack) {
    const std::string csv = linesCsv(gatherStories(libraryFiles(Fixtures + "/library")).stories);
    const auto rows = parseCsv(csv);
    std::string again(Utf8Bom);
    for (const auto& row : rows) {
        again += csvRow(row);
    }
    EXPECT_EQ(again, csv);
    // One row per line that holds text, after the captions.
    std::size_t lines = 0;
    for (const LinesCsvStory& story : gatherStories(libraryFiles(Fixtures + "/library")).stories) {
        for (int part = 1; part <= PartCount; ++part) {
            for (int line = 1; line <= LinesPerPart; ++line) {
                lines += !story.story.StoryLines(part, line).empty();
            }
        }
    }
    EXPECT_EQ(rows.size(), lines + 1);
}

// The CSV of tests/fixtures/library as a spreadsheet program in a German locale saves it after a
// reviewer changed two cells of "New Text": semicolons, LF line ends, no byte-order mark, quotes
// only where a cell needs them.
TEST(LinesStoriesTest, ASpreadsheetsSavedCsvAppliesItsTwoChangesAndNothingElse) {
    testing::TempFolder game;
    std::filesystem::copy(Fixtures + "/library", game.path(),
                          std::filesystem::copy_options::recursive);
    const std::vector<std::string> files = libraryFiles(game.folder());
    std::vector<std::string> before;
    for (const std::string& file : files) {
        before.push_back(testing::readWholeFile(pathFromUtf8(file)));
    }
    const GatheredStories gathered = gatherStories(files);
    const CurrentStory current = [&](std::string_view name) -> const Story* {
        for (const LinesCsvStory& story : gathered.stories) {
            if (story.fileName == name) {
                return &story.story;
            }
        }
        return nullptr;
    };
    const std::string saved =
        testing::readWholeFile(pathFromUtf8(Fixtures + "/lines/reviewed-semicolons.csv"));
    ASSERT_FALSE(saved.empty());
    const LinesReview review = reviewLinesCsv(saved, current);
    EXPECT_TRUE(review.refused.empty());
    ASSERT_EQ(review.changes.size(), 2u);
    EXPECT_EQ(review.changes[0].address, (LineAddress{"GMSOOFMNLost Ball.txt", 2, 3}));
    EXPECT_EQ(review.changes[0].newText, "Go for the green, straight through the branches.");
    EXPECT_EQ(review.changes[1].address, (LineAddress{"CFDPYMWGDouble Bogey Blues.txt", 2, 1}));
    EXPECT_EQ(review.changes[1].newText, "Let me buy you a caf\xC3\xA9 au lait at the turn.");

    const std::string standard = game.folder() + "Themes/Standard/";
    const std::string lost = standard + "GMSOOFMNLost Ball.txt";
    const std::string blues = standard + "CFDPYMWGDouble Bogey Blues.txt";
    const std::string lostBefore = applyReviewedLines(lost, {review.changes[0]});
    const std::string bluesBefore = applyReviewedLines(blues, {review.changes[1]});
    std::string lostAfter = lostBefore;
    const std::string oldLost = " Go for the green through the branches.\r\n";
    lostAfter.replace(lostAfter.find(oldLost), oldLost.size(),
                      " Go for the green, straight through the branches.\r\n");
    EXPECT_EQ(testing::readWholeFile(pathFromUtf8(lost)), lostAfter);
    std::string bluesAfter = bluesBefore;
    const std::string oldBlues = "Let me buy you a caf\xE9 cr\xE8me at the turn.\r\n";
    bluesAfter.replace(bluesAfter.find(oldBlues), oldBlues.size(),
                       "Let me buy you a caf\xE9 au lait at the turn.\r\n");
    EXPECT_EQ(testing::readWholeFile(pathFromUtf8(blues)), bluesAfter);
    for (std::size_t n = 0; n < files.size(); ++n) {
        // By the file, not the spelling: the listing's paths use the host's separator.
        const std::filesystem::path file = pathFromUtf8(files[n]);
        if (!std::filesystem::equivalent(file, pathFromUtf8(lost)) &&
            !std::filesystem::equivalent(file, pathFromUtf8(blues))) {
            EXPECT_EQ(testing::readWholeFile(pathFromUtf8(files[n])), before[n]) << files[n];
        }
    }
    // The bytes given back put the files back as they were.
    writeFileBytes(lost, lostBefore);
    writeFileBytes(blues, bluesBefore);
    for (std::size_t n = 0; n < files.size(); ++n) {
        EXPECT_EQ(testing::readWholeFile(pathFromUtf8(files[n])), before[n]) << files[n];
    }
}

} // namespace
} // namespace yarnloom
