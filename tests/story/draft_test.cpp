// Drafts of unsaved stories: the file's exact text, every field back as it was, what the reader
// refuses, and keeping, removing and moving aside the draft in the home folder.

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "story/draft.h"
#include "story/errors.h"
#include "story/paths.h"
#include "support/files.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;

// A draft whose fields hold what a lossy format would lose: blanks at both ends, empty cells
// between filled ones, backslashes, control characters, a line break and non-ASCII text.
Draft awkwardDraft() {
    Draft draft;
    draft.savedAt = "2026-12-22T05:31:07Z";
    draft.title = "  Fog \\ on the Fairway ";
    draft.author = " ";
    // The -1 is a choice that is not made. A draft has to keep it, although no file name can be
    // composed from it.
    draft.choices = {8, 2, 2, 1, 2, 3, 5, -1};
    draft.part = 3;
    // Cells count from 1, as part and line, the same way the file labels them.
    draft.grid(1, 1) = "Caf\u00e9 cr\u00e8me?";
    draft.grid(1, 2) = "\tTab first";
    draft.grid(1, 4) = "";
    draft.grid(1, 5) = "after a gap  ";
    draft.grid(2, 1) = "line\r\nbreak\x01\x7f";
    // This is a backslash followed by the letter n. It has to come back as those two characters
    // and must not turn into a line break.
    draft.grid(4, 6) = "last: cell \\n not a break";
    draft.boxes = {"typed, not committed ", "", "\\", " two", "", "  "};
    return draft;
}

TEST(DraftText, EveryFieldComesBackExactly) {
    const Draft draft = awkwardDraft();
    EXPECT_EQ(ParseDraft(DraftText(draft)), draft);
    // The default draft is the other extreme: all its texts are empty, and it has no ticks.
    EXPECT_EQ(ParseDraft(DraftText(Draft{})), Draft{});
}

TEST(DraftText, OneEscapedFieldALine) {
    const std::string text = DraftText(awkwardDraft());
    // One blank after the colon belongs to the format and the rest to the field. The title starts
    // with two blanks of its own, so three follow the colon; the author is a single blank, so
    // there are two.
    EXPECT_EQ(text.substr(0, text.find("cell 1.1")), "Yarnloom draft 1\r\n"
                                                     "saved: 2026-12-22T05:31:07Z\r\n"
                                                     "title:   Fog \\\\ on the Fairway \r\n"
                                                     "author:  \r\n"
                                                     "choices: 8 2 2 1 2 3 5 -1\r\n"
                                                     "part: 3\r\n");
    // A line break inside a field is written as escapes, which keeps the field on one line. Other
    // control characters become \x and two hex digits, with capital letters.
    EXPECT_NE(text.find("\r\ncell 2.1: line\\r\\nbreak\\x01\\x7F\r\n"), std::string::npos);
    // Doubling the backslash is what tells the typed characters \n from an escaped line break when
    // the draft is read.
    EXPECT_NE(text.find("\r\ncell 4.6: last: cell \\\\n not a break\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nbox 6:   \r\n"), std::string::npos);
    // The last line has its line end too. The reader insists on it, so a file that was cut short
    // shows.
    EXPECT_TRUE(text.ends_with("box 6:   \r\n"));
}

TEST(DraftText, TheTicksFollowThePartAndComeBack) {
    Draft draft = awkwardDraft();
    draft.ticks = {{true, false, true, false}};
    const std::string text = DraftText(draft);
    EXPECT_NE(text.find("\r\npart: 3\r\nticks: 1 0 1 0\r\ncell 1.1: "), std::string::npos);
    EXPECT_EQ(ParseDraft(text), draft);
    // Four unticked boxes are not the same as no ticks at all: the line is still written, and the
    // value is still there after reading.
    draft.ticks = {{false, false, false, false}};
    EXPECT_EQ(ParseDraft(DraftText(draft)), draft);
}

// A draft kept before the ticks were kept, byte for byte: it still reads back, without ticks.
TEST(ParseDraft, ADraftWithoutTicksReadsBackWithout) {
    std::string text = "Yarnloom draft 1\r\n"
                       "saved: 2026-12-20T10:00:00Z\r\n"
                       "title: Old\r\n"
                       "author: Ann\r\n"
                       "choices: 8 0 5 10 3 4 5 10\r\n"
                       "part: 2\r\n";
    // The file lists all cells in order, the empty ones too, and an empty field keeps the blank
    // after its colon.
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            text += "cell " + std::to_string(part) + "." + std::to_string(line) + ": ";
            text += part == 1 && line == 1 ? "First\r\n" : "\r\n";
        }
    }
    for (int k = 1; k <= LinesPerPart; ++k) {
        text += "box " + std::to_string(k) + ": \r\n";
    }
    const Draft draft = ParseDraft(text);
    EXPECT_EQ(draft.title, "Old");
    EXPECT_EQ(draft.part, 2);
    EXPECT_EQ(draft.grid(1, 1), "First");
    EXPECT_FALSE(draft.ticks.has_value());
    // Writing the old draft again gives the same bytes, so reading it has not added a ticks line.
    EXPECT_EQ(DraftText(draft), text);
}

TEST(ParseDraft, TakesLoneLineFeedsAndAFieldWithoutItsBlank) {
    std::string text = DraftText(Draft{});
    std::string plain;
    for (const char c : text) {
        if (c != '\r') {
            plain += c;
        }
    }
    // Dropping the carriage returns loses nothing of a field, as those inside fields are written
    // as escapes.
    EXPECT_EQ(ParseDraft(plain), Draft{});
    const std::size_t title = plain.find("title: ");
    // The 7 is the length of "title: " with its blank. The title is empty, so without the blank it
    // still reads as empty.
    plain.replace(title, 7, "title:");
    EXPECT_EQ(ParseDraft(plain), Draft{});
}

// Changes the first place where from occurs. If it is not there, the test is marked as failed and
// replace then throws out_of_range, so a case whose text no longer fits the format cannot pass
// unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

class ParseDraftRefuses : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ParseDraftRefuses, AnythingItDidNotWrite) {
    const std::string good = DraftText(awkwardDraft());
    // An empty first string stands for an empty file, since there is nothing in it to search for.
    const std::string bad = GetParam().first.empty()
                                ? std::string()
                                : replaced(good, GetParam().first, GetParam().second);
    EXPECT_THROW(ParseDraft(bad), DraftError);
}

// Most cases sit just past a limit: part 5 of 4, position 11 in a list that ends at 10, -2 where
// -1 is the lowest, seven or nine choices instead of eight. The others break an escape (one hex
// digit, an unknown letter, a backslash at the end of the line) or the order of lines: a last line
// without its end, box 6 missing or given twice, a box 7, a line without a colon.
INSTANTIATE_TEST_SUITE_P(
    Faults, ParseDraftRefuses,
    ::testing::Values(std::pair<std::string, std::string>{"", ""},
                      std::pair<std::string, std::string>{"Yarnloom draft 1", "Yarnloom draft 2"},
                      std::pair<std::string, std::string>{"part: 3", "part: 5"},
                      std::pair<std::string, std::string>{"part: 3", "part: three"},
                      std::pair<std::string, std::string>{"8 2 2 1 2 3 5 -1", "11 2 2 1 2 3 5 -1"},
                      std::pair<std::string, std::string>{"8 2 2 1 2 3 5 -1", "8 2 2 1 2 3 5"},
                      std::pair<std::string, std::string>{"8 2 2 1 2 3 5 -1", "8 2 2 1 2 3 5 -1 0"},
                      std::pair<std::string, std::string>{"8 2 2 1 2 3 5 -1", "8 2 2 1 2 3 5 -2"},
                      std::pair<std::string, std::string>{"\\x01", "\\x0"},
                      std::pair<std::string, std::string>{"\\x01", "\\q"},
                      std::pair<std::string, std::string>{"box 6:   \r\n", "box 6:   \\\r\n"},
                      std::pair<std::string, std::string>{"box 6:   \r\n", "box 6:   "},
                      std::pair<std::string, std::string>{"box 6:   \r\n", ""},
                      std::pair<std::string, std::string>{"box 6:   \r\n", "box 6:\r\nbox 6:\r\n"},
                      std::pair<std::string, std::string>{"box 6:   \r\n", "box 6:\r\nbox 7:\r\n"},
                      std::pair<std::string, std::string>{"box 6:   \r\n",
                                                          "box 6:\r\nno field\r\n"}));

// The same refusals hold for a draft with ticks, and ticks other than four 0s and 1s are refused.
class ParseDraftRefusesTicks : public ParseDraftRefuses {};

// This suite has its own cases, as deriving from the other fixture does not bring that one's tests
// or values along. An empty first string would be no use here: replaced would find it at 0 and
// change nothing.
TEST_P(ParseDraftRefusesTicks, AnythingItDidNotWrite) {
    Draft ticked = awkwardDraft();
    ticked.ticks = {{true, false, true, false}};
    const std::string bad = replaced(DraftText(ticked), GetParam().first, GetParam().second);
    EXPECT_THROW(ParseDraft(bad), DraftError);
}

// Leaving the line out is the only way to say "no ticks", so an empty one is refused, unlike an
// empty title. So are three or five values, a 2, a -1, a word and a second ticks line.
INSTANTIATE_TEST_SUITE_P(
    Faults, ParseDraftRefusesTicks,
    ::testing::Values(std::pair<std::string, std::string>{"part: 3", "part: 5"},
                      std::pair<std::string, std::string>{"box 6:   \r\n", ""},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0", "ticks: 1 0 1"},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0", "ticks: 1 0 1 0 1"},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0", "ticks: 1 0 2 0"},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0", "ticks: 1 0 -1 0"},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0", "ticks: yes"},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0", "ticks: "},
                      std::pair<std::string, std::string>{"ticks: 1 0 1 0",
                                                          "ticks: 1 0 1 0\r\nticks: 1 0 1 0"}));

using testing::readWholeFile;
using testing::TempFolder;

// A home folder of its own: the program names it without its final separator.
std::string homeDir(const TempFolder& home) {
    return utf8FromPath(home.path());
}

// The draft file of earlier versions in a home folder, through the operations on any draft file.
std::string drafts(const TempFolder& home) {
    return DraftFolder(homeDir(home), '/');
}
void KeepDraft(const TempFolder& home, const Draft& draft) {
    KeepDraftFile(drafts(home), DraftFileName, draft);
}
bool HasDraft(const TempFolder& home) {
    return fs::is_regular_file(home.path() / "drafts" / "draft.txt");
}
Draft LoadDraft(const TempFolder& home) {
    return LoadDraftFile(drafts(home) + std::string(DraftFileName));
}
void RemoveDraft(const TempFolder& home) {
    RemoveDraftFile(drafts(home) + std::string(DraftFileName));
}
std::string DiscardDraft(const TempFolder& home, std::string_view stamp) {
    return DiscardDraftFile(drafts(home), DraftFileName, stamp);
}
std::string KeepDiscardedDraft(const TempFolder& home, const Draft& draft, std::string_view stamp) {
    return KeepDiscardedDraftFile(drafts(home), draft, stamp);
}

TEST(KeepDraft, CreatesTheFolderAndWritesTheDraftText) {
    TempFolder home;
    EXPECT_EQ(DraftFolder(homeDir(home), '/'), homeDir(home) + "/drafts/");
    EXPECT_EQ(DraftFolder("C:\\Yarnloom", '\\'), "C:\\Yarnloom\\drafts\\");
    EXPECT_FALSE(HasDraft(home));
    const Draft draft = awkwardDraft();
    KeepDraft(home, draft);
    EXPECT_TRUE(HasDraft(home));
    EXPECT_EQ(readWholeFile(home.path() / "drafts" / "draft.txt"), DraftText(draft));
    EXPECT_EQ(LoadDraft(home), draft);
    // Only the draft is in the folder: the safe write leaves no temporary file.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(home.path() / "drafts"), fs::directory_iterator()), 1);

    Draft later = draft;
    later.boxes[0] = "changed";
    KeepDraft(home, later);
    EXPECT_EQ(LoadDraft(home), later);
}

TEST(KeepDraft, AFolderThatCannotBeCreatedFails) {
    TempFolder home;
    home.file("drafts", "a file where the folder should be");
    EXPECT_THROW(KeepDraft(home, Draft{}), FileError);
}

TEST(LoadDraft, AMissingOrBrokenDraftFails) {
    TempFolder home;
    EXPECT_THROW(LoadDraft(home), FileError);
    home.file("drafts/draft.txt", "Yarnloom draft 1\r\nti");
    EXPECT_THROW(LoadDraft(home), DraftError);
    home.file("drafts/draft.txt", "");
    EXPECT_THROW(LoadDraft(home), DraftError);
    std::filesystem::remove(home.path() / "drafts" / "draft.txt");
    std::filesystem::create_directories(home.path() / "drafts" / "draft.txt");
    EXPECT_THROW(LoadDraft(home), FileError);
}

TEST(RemoveDraft, RemovesItAndANoDraftIsFine) {
    TempFolder home;
    RemoveDraft(home);
    KeepDraft(home, Draft{});
    RemoveDraft(home);
    EXPECT_FALSE(HasDraft(home));
}

TEST(DiscardDraft, MovesItAsideUnderAFreeName) {
    TempFolder home;
    const Draft draft = awkwardDraft();
    KeepDraft(home, draft);
    EXPECT_EQ(DiscardDraft(home, "20261222-053107"), "discarded-20261222-053107.txt");
    EXPECT_FALSE(HasDraft(home));
    KeepDraft(home, Draft{});
    EXPECT_EQ(DiscardDraft(home, "20261222-053107"), "discarded-20261222-053107-2.txt");
    EXPECT_EQ(readWholeFile(home.path() / "drafts" / "discarded-20261222-053107.txt"),
              DraftText(draft));
    EXPECT_EQ(readWholeFile(home.path() / "drafts" / "discarded-20261222-053107-2.txt"),
              DraftText(Draft{}));
    EXPECT_THROW(DiscardDraft(home, "20261222-053107"), FileError);
}

TEST(KeepDiscardedDraft, WritesANewFileUnderAFreeNameAndLeavesTheDraftAlone) {
    TempFolder home;
    Draft current = awkwardDraft();
    current.ticks = {{false, true, false, true}};
    // No drafts folder yet: it is made.
    EXPECT_EQ(KeepDiscardedDraft(home, current, "20261222-053107"),
              "discarded-20261222-053107.txt");
    EXPECT_EQ(ParseDraft(readWholeFile(home.path() / "drafts" / "discarded-20261222-053107.txt")),
              current);

    KeepDraft(home, Draft{});
    EXPECT_EQ(KeepDiscardedDraft(home, Draft{}, "20261222-053107"),
              "discarded-20261222-053107-2.txt");
    EXPECT_EQ(readWholeFile(home.path() / "drafts" / "discarded-20261222-053107-2.txt"),
              DraftText(Draft{}));
    EXPECT_EQ(readWholeFile(home.path() / "drafts" / "discarded-20261222-053107.txt"),
              DraftText(current));
    EXPECT_TRUE(HasDraft(home));
    // Only the three files: no temporary file is left beside them.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(home.path() / "drafts"), fs::directory_iterator()), 3);
    // The same stamp shared with a moved-aside draft takes the next free name.
    EXPECT_EQ(DiscardDraft(home, "20261222-053107"), "discarded-20261222-053107-3.txt");
}

TEST(KeepDiscardedDraft, AFolderThatCannotBeCreatedFails) {
    TempFolder home;
    home.file("drafts", "a file where the folder should be");
    EXPECT_THROW(KeepDiscardedDraft(home, Draft{}, "20261222-053107"), FileError);
}

TEST(DraftTime, StampsHaveTheirShape) {
    const std::string saved = DraftTimeNow();
    // The form is that of "2026-12-22T05:31:07Z", 20 characters. The length has to be certain
    // before single characters are looked at, so this check stops the test.
    ASSERT_EQ(saved.size(), 20u);
    EXPECT_EQ(saved[4], '-');
    EXPECT_EQ(saved[10], 'T');
    EXPECT_EQ(saved.back(), 'Z');
    const std::string stamp = DraftStampNow();
    // The form is that of "20261222-053107": eight digits, a dash at index 8 and six digits. It
    // has no colons, which Windows does not allow in file names.
    ASSERT_EQ(stamp.size(), 15u);
    EXPECT_EQ(stamp[8], '-');
}

// Every draft the writer writes reads back: a box holding the longest line a story file can
// hold, all of it characters the draft escapes, makes a line four times as long.
TEST(LoadDraftFile, ReadsTheLongestLineTheWriterWrites) {
    TempFolder home;
    Draft draft;
    // Each of these characters is written as the four characters \x01, so the line grows to four
    // times MaxLineBytes, plus its label.
    draft.boxes[0] = std::string(MaxLineBytes, '\x01');
    // A second long field, this time of plain letters that need no escape.
    draft.grid(2, 3) = std::string(2'000'000, 'a');
    const std::string folder = homeDir(home) + "/drafts/";
    // Takes the folder with its final separator and makes it if needed: nothing has created drafts
    // before this call.
    KeepDraftFile(folder, "draft-1.txt", draft);
    EXPECT_EQ(LoadDraftFile(folder + "draft-1.txt"), draft);
    // Past what any draft holds, a line is refused before it fills memory.
    home.file("drafts/draft-2.txt",
              "Yarnloom draft 1\r\ntitle: " + std::string(MaxDraftLineBytes, 'x') + "\r\n");
    // The label "title: " alone puts the line over the limit. The error is ReadError and not
    // DraftError, because the reading of the line fails before its content is judged.
    EXPECT_THROW(LoadDraftFile(folder + "draft-2.txt"), ReadError);
}

TEST(DraftFileNames, ListsEachCopysDraftNewestFirst) {
    TempFolder home;
    const std::string folder = homeDir(home) + "/drafts/";
    EXPECT_TRUE(DraftFileNames(folder).empty());
    KeepDraftFile(folder, "draft-old.txt", Draft{});
    KeepDraftFile(folder, "draft-new.txt", Draft{});
    fs::last_write_time(home.path() / "drafts" / "draft-old.txt",
                        fs::last_write_time(home.path() / "drafts" / "draft-new.txt") -
                            std::chrono::hours(1));
    home.file("drafts/discarded-20261222-053107.txt", "");
    home.file("drafts/notes.txt", "");
    EXPECT_EQ(DraftFileNames(folder), (std::vector<std::string>{"draft-new.txt", "draft-old.txt"}));
    // The ones let go of, by their own prefix.
    EXPECT_EQ(DraftFileNames(folder, "discarded-"),
              (std::vector<std::string>{"discarded-20261222-053107.txt"}));
}

#if defined(__unix__)
// A FIFO, a folder, or a link to either, named as a draft is no draft of ours: it is never listed,
// so no start waits on it or offers it.
TEST(DraftFileNames, OnlyRegularFilesAreDrafts) {
    TempFolder home;
    const std::string folder = homeDir(home) + "/drafts/";
    KeepDraftFile(folder, "draft-kept.txt", Draft{});
    ASSERT_EQ(mkfifo((folder + "draft-fifo.txt").c_str(), 0600), 0);
    fs::create_directory(folder + "draft-folder.txt");
    fs::create_symlink(folder + "draft-fifo.txt", folder + "draft-link.txt");
    EXPECT_EQ(DraftFileNames(folder), std::vector<std::string>{"draft-kept.txt"});
}
#endif

} // namespace
} // namespace yarnloom
