/*
 * Checks find and replace over a story file, from matching words in one text to rewriting files on
 * disk. A matcher turns a text into match offsets; a preview runs it over the raw bytes of one
 * story and yields a list of field changes, each with a tick or a reason for refusal. The ticks
 * then decide the replaced bytes and the target name, and a rewrite step built from such previews
 * is applied and undone. Expected results are mostly compared as whole byte strings, so a change
 * outside the matched words fails too.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "story/story_replace.h"
#include "story/story_text.h"
#include "support/files.h"

using namespace yarnloom;
namespace fs = std::filesystem;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;

namespace {

// One search and the places it must find, in text order; an empty list means no match.
struct MatchCase {
    const char* find;
    const char* text;
    bool matchCase;
    bool wholeWord;
    std::vector<std::pair<std::size_t, std::size_t>> found; // start, length in UTF-8 bytes
};

const fs::path Firaxis = fs::path(YARNLOOM_FIXTURES) / "library" / "Themes" / "Firaxis";
// Eight characters, then the title. A replaced title changes the name only from the ninth
// character on.
const char* const Missing = "MxxLxFSBThe Missing Putter.txt";

// Matches whole words and ignores case. The story comes in as bytes, so the folder matters only
// where a test needs files in it.
FileReplace preview(const std::string& bytes, const char* find, const char* replace,
                    const std::string& name = Missing, const std::string& folder = "/nowhere/") {
    return previewReplace(folder, name, bytes, PlainMatcher(find, replace, false, true));
}

} // namespace

// An apostrophe, a hyphen and an underscore end a word, while a digit or an accented letter
// continues it. Matches do not overlap: "aa" in "aaaaa" is found at 0 and 2, and the last "a" is
// left over.
TEST(PlainMatcher, FindsTheWordsAsTheCodePageHoldsThem) {
    const std::vector<MatchCase> cases = {
        {"putter", "Putter putters putter's", false, true, {{0, 6}, {15, 6}}},
        {"putter", "Putter putters putter's", false, false, {{0, 6}, {7, 6}, {15, 6}}},
        {"putter", "Putter putters putter's", true, true, {{15, 6}}},
        {"putter", "mini-putter_9", false, true, {{5, 6}}}, // "_" is no letter
        {"putter", "putter9 Aputter", false, true, {}},
        // Accented capitals fold as the library's search folds them; offsets count UTF-8 bytes.
        {"café", "CAFÉ and Café", false, true, {{0, 5}, {10, 5}}},
        {"Café", "CAFÉ and Café", true, true, {{10, 5}}},
        {"é", "caféé", false, true, {}}, // the letter before it is a letter
        {"aa", "aaaaa", false, false, {{0, 2}, {2, 2}}},
        {"", "anything", false, false, {}},
        {"ā", "ā", false, false, {}}, // no story file holds it
        {"ab", "xAB", false, false, {{1, 2}}},
    };
    for (const MatchCase& c : cases) {
        const std::vector<TextMatch> got =
            PlainMatcher(c.find, "X", c.matchCase, c.wholeWord).matches(c.text);
        std::vector<std::pair<std::size_t, std::size_t>> places;
        for (const TextMatch& match : got) {
            places.emplace_back(match.start, match.length);
            // The replacement stays as typed, even where the match was capitalised.
            EXPECT_EQ(match.replacement, "X");
        }
        EXPECT_EQ(places, c.found)
            << c.find << " in " << c.text << " case " << c.matchCase << " word " << c.wholeWord;
    }
}

TEST(StoryReplace, ChangesOnlyTheMatchedWordsAndRenamesWithTheTitle) {
    const std::string bytes = readWholeFile(Firaxis / Missing);
    const FileReplace file = preview(bytes, "putter", "wedge");
    // The title's change comes first, then the line's; the indexes below rely on that order.
    ASSERT_EQ(file.changes.size(), 2u);
    EXPECT_EQ(file.changes[0].field, StoryField{StoryField::Kind::Title});
    EXPECT_EQ(file.changes[0].before, "The Missing Putter");
    EXPECT_EQ(file.changes[0].after, "The Missing wedge");
    EXPECT_EQ(file.changes[1].field, (StoryField{StoryField::Kind::Line, 1, 1}));
    EXPECT_EQ(fieldName(file.changes[1].field), "Statement");
    EXPECT_EQ(file.changes[1].after, "Has anyone seen my wedge?");
    // "Has anyone seen my " is 19 bytes long, so the match starts at 19.
    EXPECT_EQ(file.changes[1].matches, (std::vector<TextMatch>{{19, 6, "wedge"}}));
    EXPECT_EQ(file.renamedTo, "MxxLxFSBThe Missing wedge.txt");
    EXPECT_EQ(file.targetName(), "MxxLxFSBThe Missing wedge.txt");

    // Edits the raw bytes by hand, with a neighbouring word in each search so that the right place
    // is hit.
    std::string expected = bytes;
    expected.replace(expected.find("my putter"), 9, "my wedge");
    expected.replace(expected.find("Missing Putter"), 14, "Missing wedge");
    EXPECT_EQ(file.replacedBytes(), expected);

    // Without the title's tick the name stays and the title too.
    FileReplace kept = file;
    kept.changes[0].ticked = false;
    EXPECT_EQ(kept.targetName(), Missing);
    EXPECT_EQ(kept.tickedChanges(), 1);
    expected = bytes;
    expected.replace(expected.find("my putter"), 9, "my wedge");
    EXPECT_EQ(kept.replacedBytes(), expected);
    // The file's own tick overrules those of its changes: the statement is still ticked, yet none
    // count.
    kept.ticked = false;
    EXPECT_EQ(kept.tickedChanges(), 0);
}

TEST(StoryReplace, KeepsEveryOtherByteOfTheLine) {
    // A lone LF, blanks around the texts, a Windows-1252 byte and no line end at the end.
    const std::string bytes = "  Tee\xe9  \n - Zo\xeb tee\r\n\rTee off \r tee\r\n\r\n"
                              "B\n C\n\nD\n E\n\nF\n G\n\n*** sig";
    const FileReplace file = preview(bytes, "tee", "Green\xc3\xa9", "LMSAYFMNTee\xc3\xa9.txt");
    ASSERT_EQ(file.changes.size(), 3u) << "Tee\xe9 holds no whole word tee";
    EXPECT_EQ(fieldName(file.changes[0].field), "Author");
    EXPECT_EQ(file.changes[0].before, "Zo\xc3\xab tee");
    // The two UTF-8 bytes of the typed é go back as the single byte E9, and lone CR, lone LF and
    // CR LF each stay where they were.
    EXPECT_EQ(file.replacedBytes(), "  Tee\xe9  \n - Zo\xeb Green\xe9\r\n\rGreen\xe9 off \r "
                                    "Green\xe9\r\n\r\nB\n C\n\nD\n E\n\nF\n G\n\n*** sig");
    // The author and two lines changed but the title did not, so there is no new name.
    EXPECT_TRUE(file.renamedTo.empty());
}

TEST(StoryReplace, RefusesWhatWouldBreakTheStoryAndSaysWhy) {
    TempFolder dir;
    // Takes the name that replacing "Putter" with "Shoe" would lead to.
    dir.file("MxxLxFSBThe Missing Shoe.txt", "taken");
    const std::string bytes = readWholeFile(Firaxis / Missing);
    struct Refused {
        const char* find;
        std::string replace;
        const char* field;
        std::string why;
    };
    // Blanks alone count as empty. The overlong title is the 12 characters of "The Missing " plus
    // a replacement already at the limit.
    const std::vector<Refused> cases = {
        {"Has anyone seen my putter?", "", "Statement", "would be empty, and a part needs it"},
        {"Use your driver instead.", "  ", "Wrong Response 2",
         "would be empty, which ends its part early"},
        {"The Missing Putter", "", "Title", "would be empty"},
        {"Putter", "Shoe", "Title",
         "would rename the file to MxxLxFSBThe Missing Shoe.txt, which is already there"},
        {"Putter", "Shoe?", "Title", "would give a file name Windows refuses"},
        {"Putter", std::string(MaxFieldChars, 'x'), "Title",
         "would be longer than " + std::to_string(MaxFieldChars) + " characters"},
        {"Putter", "\xc4\x81", "Title", "would hold a character a story file cannot"},
    };
    for (const Refused& c : cases) {
        // Case must match here, so "Putter" hits the title and not the "putter" in the statement,
        // which keeps the title's change at index 0.
        const FileReplace file = previewReplace(dir.folder(), Missing, bytes,
                                                PlainMatcher(c.find, c.replace, true, true));
        ASSERT_FALSE(file.changes.empty()) << c.find;
        const FieldChange& change = file.changes[0];
        EXPECT_EQ(fieldName(change.field), c.field) << c.find;
        EXPECT_EQ(change.refusal, c.why) << c.find;
        // A refused change starts unticked, so the file keeps its bytes and its name.
        EXPECT_FALSE(change.ticked);
        EXPECT_EQ(file.tickedChanges(), 0);
        EXPECT_EQ(file.replacedBytes(), bytes);
        EXPECT_EQ(file.targetName(), Missing);
    }
}

TEST(StoryReplace, AFileThatIsNoStoryOrHoldsNoMatchHasNoChanges) {
    // The word "one" is there, but the text cannot be read as a story, so no change is offered.
    EXPECT_TRUE(preview("one line only\r\n", "one", "two").changes.empty());
    EXPECT_TRUE(preview(readWholeFile(Firaxis / Missing), "caddie", "Caddie").changes.empty());
    EXPECT_TRUE(preview(readWholeFile(Firaxis / Missing), "golf", "tennis").changes.empty());
}

TEST(StoryReplace, TheStepRewritesRenamesAndGoesBackByteForByte) {
    TempFolder dir;
    const std::string bytes = readWholeFile(Firaxis / Missing);
    dir.file(Missing, bytes);
    dir.file("Other.txt", "not a story");
    std::vector<FileReplace> files = {preview(bytes, "putter", "wedge", Missing, dir.folder())};
    FileRewrite step = rewriteOf(files);
    // A single renamed story makes two entries in the step.
    EXPECT_EQ(step.size(), 2u);
    const FileRewrite::Outcome outcome = step.apply();
    EXPECT_EQ(outcome.changed.size(), 2u);
    EXPECT_FALSE(fs::exists(dir.path() / Missing));
    EXPECT_EQ(readWholeFile(dir.path() / "MxxLxFSBThe Missing wedge.txt"),
              files[0].replacedBytes());
    // Undo must restore the old name with its exact bytes and also remove the new name.
    step.undo();
    EXPECT_EQ(readWholeFile(dir.path() / Missing), bytes);
    EXPECT_FALSE(fs::exists(dir.path() / "MxxLxFSBThe Missing wedge.txt"));

    // Ticks are read when the step is built, so clearing one after the preview is enough to leave
    // the file out.
    files[0].ticked = false;
    EXPECT_TRUE(rewriteOf(files).empty());
}
