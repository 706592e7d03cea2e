/*
 * Checks how a story is turned into the bytes of its text file and how such bytes are turned back
 * into a story. The file runs from top to bottom as a title line, an author line if there is an
 * author, a blank line, four parts each closed by a blank line, and a signature. Single tests
 * cover writing and round trips through two small helpers, while two parameterized suites feed the
 * reader hand-made bytes, one for input it accepts and one for input it refuses. The reader works
 * line by line, so many cases show how one odd line moves the texts after it.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "story/errors.h"
#include "story/story_text.h"
#include "support/worked_example.h"

using namespace yarnloom;

namespace {

using yarnloom::testing::fixtureBytes;
using yarnloom::testing::rainyDayChat;

std::string written(const Story& story) {
    TextLineWriter out;
    WriteStoryText(story, out);
    return out.bytes();
}

// Reads into a fresh story, so nothing in the result can be left over from an earlier one. A
// ReadError passes through to the test; the failure suite calls ReadStoryText itself because it
// needs the story as it stands after the throw.
Story read(const std::string& bytes) {
    Story story;
    TextLineReader in(bytes);
    ReadStoryText(story, in);
    return story;
}

// Four minimal parts, as a file without author holds them.
const std::string fourParts = "S1\r\n R1\r\n W1\r\n\r\nS2\r\n R2\r\n W2\r\n\r\n"
                              "S3\r\n R3\r\n W3\r\n\r\nS4\r\n R4\r\n W4\r\n\r\n";

} // namespace

TEST(StoryText, WritesTheWorkedExampleByteForByte) {
    EXPECT_EQ(written(rainyDayChat()), fixtureBytes("rainy_day_chat.txt"));
}

TEST(StoryText, ReadsTheWorkedExampleBack) {
    EXPECT_EQ(read(fixtureBytes("rainy_day_chat.txt")), rainyDayChat());
}

TEST(StoryText, WritesWithoutAuthorLineAndClosesUpEmptyResponses) {
    Story story;
    // Title and author are set to empty on purpose, so the expected bytes do not depend on what a
    // new story starts with.
    story.StoryTitle = "";
    story.AuthorName = "";
    for (int part = 1; part <= 4; ++part) {
        story.StoryLines(part, 1) = "S";
        story.StoryLines(part, 2) = "R";
    }
    story.StoryLines(1, 5) = "third wrong"; // wrong response 2 left empty
    story.StoryLines(2, 1) = "   ";         // blanks are not empty: written unchanged
    EXPECT_EQ(written(story), " \r\n\r\n"
                              "S\r\n R\r\n third wrong\r\n\r\n"
                              "   \r\n R\r\n\r\n"
                              "S\r\n R\r\n\r\n"
                              "S\r\n R\r\n\r\n"
                              "*** Made with Kesmor's Yarnloom ***\r\n");
}

TEST(StoryText, AuthorOfBlanksIsWrittenAndComesBackExactly) {
    Story story = rainyDayChat();
    story.AuthorName = "  Ann  ";
    story.StoryTitle = "  Padded  ";
    // The author line is written as the three characters " - " and then the name, and the reader
    // drops just those three, so blanks around the name survive. The title is trimmed on reading,
    // since its own leading space cannot be told from blanks the user typed.
    const Story back = read(written(story));
    EXPECT_EQ(back.AuthorName, "  Ann  ");
    EXPECT_EQ(back.StoryTitle, "Padded");
}

// A response of blanks would read back as the end of its part and shift up to 15 cells into the
// wrong boxes and parts; it is left out as an empty one is.
TEST(StoryText, BlankOnlyResponsesAreLeftOutAsEmptyOnesAre) {
    Story story = rainyDayChat();
    story.StoryLines(1, 4) = "   ";
    story.StoryLines(1, 5) = "Third wrong.";
    story.StoryLines(3, 6) = " ";
    // The same story with truly empty cells in place of the blank ones; equal bytes show that the
    // writer makes no difference between the two for responses.
    Story same = story;
    same.StoryLines(1, 4) = "";
    same.StoryLines(3, 6) = "";
    EXPECT_EQ(written(story), written(same));

    Story expected = rainyDayChat();
    expected.StoryLines(1, 4) = "Third wrong."; // closed up, as an empty cell's gap is
    EXPECT_EQ(read(written(story)), expected);
}

// A line break inside a text would split its line and shift every part after it.
TEST(StoryText, LineBreaksInsideTextsAreWrittenAsSpaces) {
    Story story = rainyDayChat();
    story.StoryTitle = "Two\r\nLines";
    story.AuthorName = "Course\nCrew";
    story.StoryLines(2, 1) = "Shall we\rwait?";
    story.StoryLines(4, 3) = "I am\n\nstaying.";
    const std::string bytes = written(story);
    // Each written line ends in one CR and one LF, so both counts equal the number of lines. A
    // break let through from a text would raise at least one of them.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 21);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 21);
    Story expected = rainyDayChat();
    expected.StoryTitle = "Two Lines";
    expected.AuthorName = "Course Crew";
    expected.StoryLines(2, 1) = "Shall we wait?";
    // Each break becomes one space, so the two line feeds leave two spaces here, while the CR LF
    // pair in the title counts as one break and leaves one.
    expected.StoryLines(4, 3) = "I am  staying.";
    EXPECT_EQ(read(bytes), expected);
}

TEST(StoryText, WritesWindows1252AndReadsItBack) {
    Story story = rainyDayChat();
    story.StoryTitle = "Café €5 \xe2\x98\x83"; // the snowman has no Windows-1252 byte
    story.AuthorName = "Zoë";
    const std::string bytes = written(story);
    // Twelve bytes, since é and the euro sign take one byte each in Windows-1252. The literal is
    // split after \x80 because a hex escape takes in every hex digit that follows, and the 5 would
    // become part of it.
    EXPECT_EQ(bytes.substr(0, 12), " Caf\xe9 \x80"
                                   "5 ?\r\n");
    EXPECT_EQ(bytes.substr(12, 8), " - Zo\xeb\r\n");
    const Story back = read(bytes);
    // The replaced character stays a question mark: what Windows-1252 cannot hold is lost on
    // writing and cannot be recovered by reading.
    EXPECT_EQ(back.StoryTitle, "Café €5 ?");
    EXPECT_EQ(back.AuthorName, "Zoë");
}

TEST(StoryText, UnassignedBytesReadAsTheirControlCharacters) {
    // Windows-1252 assigns no character to these five bytes. Each is read as the code point of the
    // same value, so 0x81 becomes U+0081, rather than being dropped or refused.
    const Story story = read(" \x81\x8d\x8f\x90\x9d\r\n\r\n" + fourParts);
    EXPECT_EQ(story.StoryTitle, "\u0081\u008d\u008f\u0090\u009d");
}

// What reading leaves in the story: the title, the author and the grid as rows of six cells.
struct ReadCase {
    // Also becomes the end of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    std::string bytes;
    std::string title;
    std::string author;
    std::vector<std::vector<std::string>> parts; // only the rows given are checked
};

// GoogleTest finds this overload by the argument's type and then shows the short name instead of
// dumping the fields.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadStoryTextCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadStoryTextCases, LeavesTheExpectedStory) {
    const ReadCase& c = GetParam();
    const Story story = read(c.bytes);
    EXPECT_EQ(story.StoryTitle, c.title);
    EXPECT_EQ(story.AuthorName, c.author);
    for (std::size_t part = 0; part < c.parts.size(); ++part) {
        std::vector<std::string> row;
        for (int line = 1; line <= 6; ++line) {
            // Rows in the case count from 0, parts from 1. All six cells are collected, so a text
            // that landed in a later cell by mistake fails the comparison too.
            row.push_back(story.StoryLines(static_cast<int>(part) + 1, line));
        }
        EXPECT_EQ(row, c.parts[part]) << "part " << part + 1;
    }
}

// The second line decides much: if empty there is no author, otherwise its first three characters
// are dropped and the line after it is thrown away. So STATEMENT gives the author TEMENT, " R" is
// lost and W becomes the statement of part 1. Before a statement, blank lines are skipped; after
// it, a blank line ends the part, and so does the sixth cell, which is why a seventh line opens
// the next part.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadStoryTextCases,
    ::testing::Values(
        ReadCase{"NoAuthor",
                 " Title \r\n\r\n" + fourParts,
                 "Title",
                 "",
                 {{"S1", "R1", "W1", "", "", ""}, {"S2", "R2", "W2", "", "", ""}}},
        ReadCase{"ThreeCharacterAuthorLineIsAnEmptyAuthor",
                 " T\r\n - \r\n\r\n" + fourParts,
                 "T",
                 "",
                 {{"S1", "R1", "W1", "", "", ""}}},
        ReadCase{"AuthorLineLosesAnyThreeCharacters",
                 " T\r\nabcAnn \r\nthrown away\r\n" + fourParts,
                 "T",
                 "Ann ",
                 {{"S1", "R1", "W1", "", "", ""}}},
        ReadCase{"StatementRightAfterTitleIsTakenAsAuthor",
                 " T\r\nSTATEMENT\r\n R\r\n W\r\n\r\n" + fourParts,
                 "T",
                 "TEMENT",
                 {{"W", "", "", "", "", ""}, {"S1", "R1", "W1", "", "", ""}}},
        ReadCase{"BlankLinesBeforeAStatementAreSkipped",
                 " T\r\n\r\n\r\n   \r\n\r\n" + fourParts,
                 "T",
                 "",
                 {{"S1", "R1", "W1", "", "", ""}}},
        ReadCase{"StatementOfBlanksIsSkipped",
                 " T\r\n\r\n   \r\n R0\r\n\r\n" + fourParts,
                 "T",
                 "",
                 {{"R0", "", "", "", "", ""}, {"S1", "R1", "W1", "", "", ""}}},
        ReadCase{"BlankResponseEndsItsPart",
                 " T\r\n\r\nS1\r\n R1\r\n  \r\n W1\r\n\r\n" + fourParts,
                 "T",
                 "",
                 {{"S1", "R1", "", "", "", ""},
                  {"W1", "", "", "", "", ""},
                  {"S1", "R1", "W1", "", "", ""},
                  {"S2", "R2", "W2", "", "", ""}}},
        ReadCase{"SeventhLineBecomesTheNextStatement",
                 " T\r\n\r\nA\r\n B\r\n C\r\n D\r\n E\r\n F\r\nG\r\n H\r\n\r\n" + fourParts,
                 "T",
                 "",
                 {{"A", "B", "C", "D", "E", "F"}, {"G", "H", "", "", "", ""}}},
        ReadCase{"TabIsNoBlank",
                 " T\r\n\r\n\t\r\n R\r\n\r\n" + fourParts,
                 "T",
                 "",
                 {{"\t", "R", "", "", "", ""}}},
        ReadCase{"EndsRightAfterPartFourWithoutSignature",
                 " T\r\n\r\nS1\r\n R1\r\n\r\nS2\r\n\r\nS3\r\n\r\nS4\r\n R4",
                 "T",
                 "",
                 {{"S1", "R1", "", "", "", ""},
                  {"S2", "", "", "", "", ""},
                  {"S3", "", "", "", "", ""},
                  {"S4", "R4", "", "", "", ""}}},
        ReadCase{"LoneLineFeedsAndCarriageReturnsEndLines",
                 " T\n\nS1\n R1\rS2\r\rS3\n\nS4\r\n\nS5\n",
                 "T",
                 "",
                 {{"S1", "R1", "S2", "", "", ""},
                  {"S3", "", "", "", "", ""},
                  {"S4", "", "", "", "", ""},
                  {"S5", "", "", "", "", ""}}},
        ReadCase{"SignatureAfterThreeBlocksIsTakenAsPartFour",
                 " T\r\n\r\nS1\r\n\r\nS2\r\n\r\nS3\r\n\r\n*** Made with Kesmor's Yarnloom ***\r\n",
                 "T",
                 "",
                 {{"S1", "", "", "", "", ""},
                  {"S2", "", "", "", "", ""},
                  {"S3", "", "", "", "", ""},
                  {"*** Made with Kesmor's Yarnloom ***", "", "", "", "", ""}}},
        ReadCase{"NothingAfterPartFourIsRead",
                 " T\r\n\r\n" + fourParts + "\x81garbage\r\n",
                 "T",
                 "",
                 {{"S1", "R1", "W1", "", "", ""}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// A failure goes straight back with the line where it happened; what was read before stays set.
struct FailCase {
    const char* name;
    std::string bytes;
    ReadError::Kind kind;
    // Counts from 1. For input that ends too early it is the line that was wanted, one past the
    // last line there is.
    int line;
    std::string title;
    std::string author;
    std::vector<std::string> statements; // line 1 of parts 1 to 4 afterwards
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadStoryTextFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(ReadStoryTextFailures, StopsAtTheFailingLine) {
    const FailCase& c = GetParam();
    // Starts from a filled story, so the checks below can tell what the reader had already
    // replaced from what it had not yet touched.
    Story story = rainyDayChat();
    TextLineReader in(c.bytes);
    try {
        ReadStoryText(story, in);
        // FAIL returns from the test at once, so the story is compared only when the reader did
        // throw.
        FAIL() << "no failure";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.lineNumber(), c.line);
    }
    EXPECT_EQ(story.StoryTitle, c.title);
    EXPECT_EQ(story.AuthorName, c.author);
    std::vector<std::string> statements;
    for (int part = 1; part <= 4; ++part) {
        statements.push_back(story.StoryLines(part, 1));
    }
    EXPECT_EQ(statements, c.statements);
}

// The statements of the worked example, expected unchanged when reading fails before the grid is
// cleared.
const std::vector<std::string> rainyStatements{"Looks like rain again.",
                                               "Shall we wait in the clubhouse?",
                                               "The coffee here is good.", "The sun is back out!"};

INSTANTIATE_TEST_SUITE_P(
    Reader, ReadStoryTextFailures,
    ::testing::Values(FailCase{"EmptyFileFailsBeforeTheGridIsCleared", "", ReadError::Kind::PastEnd,
                               1, "Rainy Day Chat", "Course Crew", rainyStatements},
                      FailCase{"EndsBeforeSecondLine",
                               " New\r\n",
                               ReadError::Kind::PastEnd,
                               2,
                               "New",
                               "Course Crew",
                               {"", "", "", ""}},
                      FailCase{"EndsBeforeTheLineAfterTheAuthor",
                               " New\r\n - Ann\r\n",
                               ReadError::Kind::PastEnd,
                               3,
                               "New",
                               "Ann",
                               {"", "", "", ""}},
                      FailCase{"SecondLineOfTwoCharacters",
                               " New\r\n -\r\n\r\n" + fourParts,
                               ReadError::Kind::InvalidAuthorLine,
                               2,
                               "New",
                               "Course Crew",
                               {"", "", "", ""}},
                      FailCase{"SecondLineOfOneCharacter",
                               " New\r\nx\r\n",
                               ReadError::Kind::InvalidAuthorLine,
                               2,
                               "New",
                               "Course Crew",
                               {"", "", "", ""}},
                      FailCase{"ThreePartBlocks",
                               " New\r\n\r\nS1\r\n R1\r\n\r\nS2\r\n R2\r\n\r\nS3\r\n R3\r\n\r\n",
                               ReadError::Kind::PastEnd,
                               12,
                               "New",
                               "",
                               {"S1", "S2", "S3", ""}},
                      FailCase{"EndsRightAfterPartThree",
                               " New\r\n\r\nS1\r\n\r\nS2\r\n\r\nS3",
                               ReadError::Kind::PastEnd,
                               8,
                               "New",
                               "",
                               {"S1", "S2", "S3", ""}}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return info.param.name; });

// What the boxes hold (MaxFieldChars) is written as lines the reader takes back, each of its own
// widest lead-in: the title's and responses' " ", the author's " - ". A text longer than a box
// holds is refused as a line too long, not cut.
TEST(StoryText, TextsAsLongAsABoxHoldsAreWrittenAndReadBackWhole) {
    Story story;
    story.StoryTitle = std::string(MaxFieldChars, 't');
    story.AuthorName = std::string(MaxFieldChars, 'a');
    for (int part = 1; part <= 4; ++part) {
        story.StoryLines(part, 1) = std::string(MaxFieldChars, 's');
        // In UTF-8 this text is one byte longer than MaxFieldChars, but é shrinks to one byte when
        // written, so it still fits. The limit therefore applies to characters as written, not to
        // the size of the string in memory.
        story.StoryLines(part, 2) = std::string(MaxFieldChars - 1, 'r') + "\xc3\xa9"; // é: 1 byte
    }
    const std::string bytes = written(story);
    // The title line takes one leading space, MaxFieldChars letters and two bytes of line end, so
    // the author line starts at offset MaxFieldChars + 3.
    EXPECT_EQ(bytes.find(std::string(" - ") + story.AuthorName + "\r\n"),
              MaxFieldChars + 3); // the title line, then the author line of MaxLineBytes
    EXPECT_EQ(read(bytes), story);
}

TEST(StoryText, ATitleOrStoryTextLongerThanABoxHoldsIsALineTooLong) {
    const std::string tooLong(MaxFieldChars + 1, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"the title", " " + tooLong + "\r\n\r\n" + fourParts, 1},
        {"a statement", " T\r\n\r\n" + tooLong + "\r\n R1\r\n\r\n" + fourParts, 3},
        {"a response", " T\r\n - A\r\n\r\nS1\r\n R1\r\n " + tooLong + "\r\n\r\n" + fourParts, 6},
        // Blanks around it are trimmed first: the text itself is what must fit.
        {"a response with blanks around it",
         " T\r\n\r\n" + fourParts.substr(0, fourParts.size() - 2) + " " + tooLong + " \r\n", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Story story;
        TextLineReader in(c.bytes);
        try {
            ReadStoryText(story, in);
            // Unlike FAIL this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadError::Kind::LineTooLong);
            EXPECT_EQ(error.lineNumber(), c.line);
            EXPECT_EQ(std::string(error.what()), "Line " + std::to_string(c.line) + " is too long");
        }
    }
    // Within the bound once trimmed.
    EXPECT_EQ(read(" " + std::string(MaxFieldChars, 't') + "  \r\n\r\n" + fourParts).StoryTitle,
              std::string(MaxFieldChars, 't'));
}
