// Comma-separated values as the lines' CSV writes and reads them, and the word counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/csv.h"
#include "story/word_count.h"

namespace yarnloom {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct RowCase {
    std::vector<std::string> cells;
    std::string written;
};

class CsvRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(CsvRowTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csvRow(GetParam().cells), GetParam().written);
    // Whatever is written reads back as the same cells.
    EXPECT_EQ(parseCsv(GetParam().written), Rows{GetParam().cells});
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CsvRowTest,
    ::testing::Values(RowCase{{"a", "b c", "d"}, "a,b c,d\r\n"},
                      RowCase{{"one, two", "x"}, "\"one, two\",x\r\n"},
                      RowCase{{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
                      RowCase{{"two\r\nlines", "lf\nonly"}, "\"two\r\nlines\",\"lf\nonly\"\r\n"},
                      RowCase{{"x", "", ""}, "x,,\r\n"}, RowCase{{"", "y"}, ",y\r\n"},
                      RowCase{{"caf\xC3\xA9 cr\xC3\xA8me", " blank "},
                              "caf\xC3\xA9 cr\xC3\xA8me, blank \r\n"},
                      RowCase{{"semi;colon", "tab\t"}, "\"semi;colon\",\"tab\t\"\r\n"}));

struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
};

class CsvParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParseTest, ReadsAsSpreadsheetsSave) {
    EXPECT_EQ(parseCsv(GetParam().text), GetParam().rows) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvParseTest,
    ::testing::Values(
        ParseCase{"bom and crlf", "\xEF\xBB\xBFId,Text\r\na,b\r\n", {{"Id", "Text"}, {"a", "b"}}},
        ParseCase{"no bom, lf, no final line end", "Id,Text\na,b", {{"Id", "Text"}, {"a", "b"}}},
        ParseCase{"lone cr", "Id,Text\ra,b\r", {{"Id", "Text"}, {"a", "b"}}},
        ParseCase{"semicolons",
                  "Id;Text;New Text\na;b, c;\n",
                  {{"Id", "Text", "New Text"}, {"a", "b, c", ""}}},
        ParseCase{"tabs", "Id\tText\na\tb;c\n", {{"Id", "Text"}, {"a", "b;c"}}},
        ParseCase{"a tie is a comma", "a;b,c\n", {{"a;b", "c"}}},
        ParseCase{"separators in quotes do not count", "\"x;y;z\",b\n", {{"x;y;z", "b"}}},
        ParseCase{
            "line break in a quoted cell", "a,\"1\n2\"\r\nb,c\r\n", {{"a", "1\n2"}, {"b", "c"}}},
        ParseCase{"empty lines are no rows", "a\r\n\r\n\nb\r\n", {{"a"}, {"b"}}},
        ParseCase{"a quoted empty cell is a row", "\"\"\r\n", {{""}}},
        ParseCase{"trailing empty cells", "a,,\r\n,\r\n", {{"a", "", ""}, {"", ""}}},
        ParseCase{"a quote inside an unquoted cell", "a\"b,c\n", {{"a\"b", "c"}}},
        ParseCase{"nothing", "", {}}, ParseCase{"only a bom", "\xEF\xBB\xBF", {}}));

TEST(CsvParseTest, RefusesBrokenQuotesWithTheirLine) {
    try {
        parseCsv("a,b\r\nc,\"open\r\nstill open\r\n");
        FAIL() << "an open quote parsed";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.lineNumber(), 2);
    }
    try {
        parseCsv("a\n\"closed\"x,b\n");
        FAIL() << "text after a closing quote parsed";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.lineNumber(), 2);
    }
}

struct WordCase {
    std::string text;
    std::size_t words;
};

class WordCountTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordCountTest, CountsAsAWordProcessor) {
    EXPECT_EQ(countWords(GetParam().text), GetParam().words) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WordCountTest,
    ::testing::Values(WordCase{"", 0}, WordCase{"   ", 0}, WordCase{"Fore!", 1},
                      WordCase{"Looks like rain again.", 4},
                      // Apostrophes, straight and typographic, keep a word whole.
                      WordCase{"Don't you dare.", 3}, WordCase{"Let\xE2\x80\x99s go", 2},
                      WordCase{"'Tis the players' lounge", 4},
                      // Hyphens join; dashes, and two hyphens, part.
                      WordCase{"a well-known 18-hole course", 4}, WordCase{"yes\xE2\x80\x94no", 2},
                      WordCase{"wait \xE2\x80\x93 what", 2}, WordCase{"wait--what", 2},
                      WordCase{" - ", 0},
                      // Numbers are words, with their points and commas.
                      WordCase{"Par 72, 3.5 km, 1,000 balls", 6}, WordCase{"18th", 1},
                      // Accented letters, and words that are only letters beyond ASCII.
                      WordCase{"caf\xC3\xA9 cr\xC3\xA8me", 2}, WordCase{"\xC3\xA9t\xC3\xA9", 1},
                      WordCase{"\xC3\x85"
                               "ngstr\xC3\xB6m",
                               1},
                      // Punctuation alone is no word; no-break spaces and tabs part words.
                      WordCase{"... ?! \xE2\x80\xA6", 0}, WordCase{"one\xC2\xA0two\tthree", 3},
                      WordCase{"\xC2\xBFQu\xC3\xA9?", 1}));

TEST(WordCountTest, PartsAndStoriesAddTheirLines) {
    StoryGrid grid;
    grid(1, 1) = "Looks like rain again.";
    grid(1, 2) = "Good thing.";
    grid(1, 6) = "No.";
    grid(4, 3) = "I hate rain.";
    EXPECT_EQ(countPartWords(grid, 1), 7u);
    EXPECT_EQ(countPartWords(grid, 2), 0u);
    EXPECT_EQ(countPartWords(grid, 4), 3u);
    EXPECT_EQ(countStoryWords(grid), 10u);
}

// A line's count follows its text, also a change that keeps its length, and each line is its
// own: the same text in another line is counted there.
TEST(WordCountTest, ATallyFollowsEachLinesText) {
    WordTally tally;
    const struct {
        int part;
        int line;
        const char* text;
        std::size_t words;
    } steps[] = {
        {1, 1, "", 0},
        {1, 1, "Looks like rain again.", 4},
        {1, 1, "Looks like rain again.", 4},
        {1, 1, "Looks-like rain again.", 3}, // one byte overtyped
        {4, 6, "Looks like rain again.", 4},
        {4, 6, "", 0},
        {1, 1, "Looks-like rain again.", 3},
        {2, 3, "No.", 1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(tally.words(step.part, step.line, step.text), step.words)
            << step.part << "," << step.line << ": " << step.text;
    }
}

} // namespace
} // namespace yarnloom
