// What the story library needs of the story core: a story summed up in one reading, the search,
// the coverage counts and copying a file as it is.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "story/coverage.h"
#include "story/errors.h"
#include "story/file_copy.h"
#include "story/story_search.h"
#include "story/story_summary.h"
#include "support/files.h"

using namespace yarnloom;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;

namespace {

// Checks text search, the summary of a story file, the coverage grid and file copying against
// small inputs with known answers. Search tests build a Story in memory, turn it into a SearchText
// and put SearchQuery objects to it. Summary tests read fixture files, and the choices they expect
// follow from the eight letters that open the file name. The coverage tests feed the same kind of
// eight numbers to a grid of two attributes.
std::string libraryFixture(const std::string& relative) {
    return std::string(YARNLOOM_FIXTURES) + "/library/Themes/" + relative;
}

Story storyWith(std::string title, std::string author, std::string line) {
    Story story;
    story.StoryTitle = std::move(title);
    story.AuthorName = std::move(author);
    story.StoryLines(3, 4) = std::move(line);
    return story;
}

} // namespace

TEST(StorySearch, FindsTheTextInTitleAuthorOrAnyLineInAnyLetterCase) {
    // The literal breaks off after the accent because a hex escape takes in the hex digits that
    // follow: \xA9e would be read as one escape.
    const Story story = storyWith("Double Bogey Blues",
                                  "Ren\xC3\xA9"
                                  "e Marchand",
                                  "Let me buy you a caf\xC3\xA9 cr\xC3\xA8me.");
    const SearchText text(story);
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"bogey", true},
        {"DOUBLE BOGEY", true},
        {"ren\xC3\xA9"
         "e",
         true}, // accented small letters
        {"REN\xC3\x89"
         "E",
         true}, // and their capitals
        {"CAF\xC3\x89 CR\xC3\x88ME", true},
        {"cafe", false}, // an accent is a letter of its own
        {"marchand", true},
        {"blues\nren", false}, // a line break never matches: fields stay apart
        {"bluesren", false},
        {"me.", true},
        {"golf", false},
        {"\xE2\x9C\x93", false}, // a character no story file can hold
        {"?", false},            // nor does the "?" it would be written as
    };
    for (const auto& [query, wanted] : cases) {
        EXPECT_EQ(text.contains(SearchQuery(query)), wanted) << query;
    }
}

// The text is looked through many places at a time: a word at any place of a long line is found,
// at its start, across any boundary and at its very end, and a word whose first and last letters
// match there but not its middle is not.
TEST(StorySearch, FindsAWordAtEveryPlaceOfALongLine) {
    for (const std::string word :
         {"fw", "fog", "fairway", "a fairway of forty-one letters, nine"}) {
        SCOPED_TRACE(word);
        std::string nearMiss = word;
        // Changing the second letter spoils only the middle when there is one: fog becomes fZg. In
        // fw the second letter is also the last, so that word stays as it is.
        if (word.size() > 2) {
            nearMiss[1] = 'Z';
        }
        for (std::size_t at = 0; at < 70; ++at) {
            std::string line(at, 'x');
            const Story found = storyWith("T", "A", line + word);
            EXPECT_TRUE(SearchText(found).contains(SearchQuery(word))) << at;
            // The line ends right after the word: the fields end in a line feed, nothing more.
            const Story missed = storyWith("T", "A", line + nearMiss + std::string(at % 17, 'y'));
            // The near miss is followed by 0 to 16 letters, for example 3 when at is 20, so its
            // distance from the end varies. The two-letter word must still be found, as its near
            // miss was left unchanged.
            EXPECT_EQ(SearchText(missed).contains(SearchQuery(word)), word.size() == 2) << at;
        }
    }
}

// A query narrows another when whatever it matches, the other matches too, so an older result can
// be searched again instead of the whole. The older text may lie anywhere in the newer one: abogey
// holds bog from its second letter.
TEST(StorySearch, AQueryThatOnlyGrowsNarrowsTheOneBefore) {
    EXPECT_TRUE(SearchQuery("bog").narrows(SearchQuery("bo")));
    EXPECT_TRUE(SearchQuery("abogey").narrows(SearchQuery("bog")));
    EXPECT_TRUE(SearchQuery("bo").narrows(SearchQuery("")));
    // A shortened query can match more than before: bottle holds bo but not bog.
    EXPECT_FALSE(SearchQuery("bo").narrows(SearchQuery("bog")));
    EXPECT_FALSE(SearchQuery("fog").narrows(SearchQuery("bog")));
    // What matches nothing narrows everything; after it, only another such query does.
    EXPECT_TRUE(SearchQuery("\xE2\x9C\x93").narrows(SearchQuery("bog")));
    // The query before matched nothing, so its empty result cannot tell which stories hold bog.
    EXPECT_FALSE(SearchQuery("bog").narrows(SearchQuery("\xE2\x9C\x93")));
    EXPECT_TRUE(SearchQuery("").empty());
    EXPECT_FALSE(SearchQuery("\xE2\x9C\x93").empty());
    // Were the check mark folded to a plain question mark, the two would be equal and it would
    // find lines that ask something.
    EXPECT_FALSE(SearchQuery("?") == SearchQuery("\xE2\x9C\x93"));
}

TEST(StorySearch, FoldsToSmallLettersOfTheCodePage) {
    // UTF-8 goes in and one byte per character comes out. In Windows-1252 É goes from C9 to E9,
    // but Ÿ from 9F to FF, so no single offset fits. The multiplication sign D7 lies among the
    // capitals yet must stay: adding 20 hex would make it the division sign.
    EXPECT_EQ(foldForSearch("Ab\xC3\x89\xC3\x97\xC5\xA0\xC5\xB8"), "ab\xE9\xD7\x9A\xFF");
}

TEST(StorySummary, AStoryThatOpensGivesItsTitleAuthorWordsAndText) {
    // Each of the eight letters is read by its position: G gives 3, M 0, S 1, O 0, O 0, F 1, M 0
    // and N 6. The M is Male in position 2 and Married in position 7.
    const StorySummary summary =
        summarizeStoryFile(libraryFixture("Standard/GMSOOFMNLost Ball.txt"));
    EXPECT_TRUE(summary.opens);
    EXPECT_EQ(summary.failure, "");
    EXPECT_EQ(summary.title, "Lost Ball");
    EXPECT_EQ(summary.author, "Yarnloom Crew");
    EXPECT_EQ(summary.choices, (Choices{3, 0, 1, 0, 0, 1, 0, 6}));
    EXPECT_TRUE(summary.search.contains(SearchQuery("big oak")));
    EXPECT_FALSE(summary.search.contains(SearchQuery("Kesmor"))); // the signature is no line
}

TEST(StorySummary, AFileThatDoesNotOpenSaysWhyAndKeepsWhatWasRead) {
    // In the second file letters 5 and 7 are both X and become -1, but the failure names only the
    // first. It counts positions from 1, while the choices count from 0.
    const struct {
        const char* file;
        const char* failure;
        const char* title;
        Choices choices;
    } cases[] = {
        {"Standard/GMSOOFMNThree Parts.txt",
         "the file ends too early (line 16)",
         "Three Parts",
         {3, 0, 1, 0, 0, 1, 0, 6}},
        {"Standard/GMSOXFXNWrong Age.txt",
         "the file name does not decode (name position 5: 'X' is no Character Ages code)",
         "Wrong Age",
         {3, 0, 1, 0, -1, 1, -1, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const StorySummary summary = summarizeStoryFile(libraryFixture(c.file));
        EXPECT_FALSE(summary.opens);
        EXPECT_EQ(summary.failure, c.failure);
        EXPECT_EQ(summary.title, c.title);
        EXPECT_EQ(summary.choices, c.choices);
    }
    const StorySummary missing = summarizeStoryFile(libraryFixture("Standard/GMSOOFMNGone.txt"));
    EXPECT_FALSE(missing.opens);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(missing.failure.rfind("the file cannot be read: Cannot open the file: ", 0), 0u);
    // The choices are filled without a file to read, because they come from the name alone.
    EXPECT_EQ(missing.choices, (Choices{3, 0, 1, 0, 0, 1, 0, 6}));
}

TEST(StorySummary, AttributeWordsAreTheListsItems) {
    EXPECT_EQ(attributeWord(0, 8), "Romance");
    EXPECT_EQ(attributeWord(3, 1), "Shy");
    EXPECT_EQ(attributeWord(4, 3), "Don't Care");
    EXPECT_EQ(attributeWord(7, 8), "Neat");
    // The -1 of a letter that does not decode gives an empty word, and so does an index past the
    // end: ages have items 0 to 3, attributes run from 0 to 7.
    EXPECT_EQ(attributeWord(0, -1), "");
    EXPECT_EQ(attributeWord(4, 4), "");
    EXPECT_EQ(attributeWord(8, 0), "");
}

TEST(Coverage, TheGridHoldsTheValuesACharacterCanHave) {
    Coverage coverage(0, 3); // Story Style by Character 1 Personality
    // Miscellaneous is the last of the 11 rows. Don't Care, item 10 of the personalities, gets no
    // column of its own, which leaves 10 columns and 110 cells.
    EXPECT_EQ(coverage.rows(), 11);
    EXPECT_EQ(coverage.columns(), 10);
    EXPECT_EQ(coverage.emptyCells(), 110);
    coverage.add({8, 0, 0, 1, 0, 0, 0, 0});  // Romance, Shy
    coverage.add({8, 4, 5, 1, 3, 4, 5, 10}); // Romance, Shy
    coverage.add({3, 0, 0, -1, 0, 0, 0, 0}); // no code at position 4: not counted
    EXPECT_EQ(coverage.count(8, 1), 2);
    EXPECT_EQ(coverage.count(3, 1), 0);
    // Both counted stories fell into the same cell, so only one of the 110 is filled.
    EXPECT_EQ(coverage.emptyCells(), 109);
    EXPECT_THROW(coverage.count(11, 0), std::out_of_range);
    EXPECT_THROW(coverage.count(0, 10), std::out_of_range);
    EXPECT_THROW(Coverage(0, 8), std::out_of_range);

    Coverage ages(4, 1); // 3 ages by 2 genders
    EXPECT_EQ(ages.rows(), 3);
    EXPECT_EQ(ages.columns(), 2);
    EXPECT_EQ(coverageValueCount(2), 5); // Married to Widowed
}

// One story in a grid: the cells it counts in, as "row item/column item".
struct CoverageCase {
    const char* what;
    int rowAttribute;
    int columnAttribute;
    Choices choices;
    std::set<std::string> cells;
};

// A story counts in the cells left once its gender rules are worked out. Same As an opponent who
// may be either leaves Male/Male and Female/Female. The opponent's gender is used even when no
// axis shows it: Same As a male opponent gives Golf/Male. Same As against Opposite To leaves no
// pair, so a grid of genders gets nothing, while style by personality still counts the story.
TEST(Coverage, DontCareAndTheOpponentRulesCountUnderEveryValueTheyStandFor) {
    // Gender positions: 0 Male, 1 Female, 2 Same As Opponent, 3 Opposite To Opponent, 4 Don't Care.
    const std::vector<CoverageCase> cases = {
        {"Don't Care as character 1's gender",
         1,
         5,
         {0, 4, 0, 0, 0, 0, 0, 0},
         {"Male/Male", "Female/Male"}},
        {"Don't Care as both genders",
         1,
         5,
         {0, 4, 0, 0, 0, 4, 0, 0},
         {"Male/Male", "Male/Female", "Female/Male", "Female/Female"}},
        {"Same As a female opponent", 1, 5, {0, 2, 0, 0, 0, 1, 0, 0}, {"Female/Female"}},
        {"Same As an opponent who does not care",
         1,
         5,
         {0, 2, 0, 0, 0, 4, 0, 0},
         {"Male/Male", "Female/Female"}},
        {"Opposite To an opponent who does not care",
         1,
         5,
         {0, 3, 0, 0, 0, 4, 0, 0},
         {"Male/Female", "Female/Male"}},
        {"Opposite To a male opponent", 5, 1, {0, 0, 0, 0, 0, 3, 0, 0}, {"Female/Male"}},
        {"both Same As: either pair alike",
         1,
         5,
         {0, 2, 0, 0, 0, 2, 0, 0},
         {"Male/Male", "Female/Female"}},
        {"Same As against Opposite To: no pair fits", 1, 5, {0, 2, 0, 0, 0, 3, 0, 0}, {}},
        {"Same As a male opponent, by style", 0, 1, {3, 2, 0, 0, 0, 0, 0, 0}, {"Golf/Male"}},
        {"Opposite To a gender the name lacks, by age",
         4,
         5,
         {0, 0, 0, 0, 2, 3, 0, 0},
         {"Same Age Characters/Female"}},
        {"Don't Care as the personality",
         0,
         3,
         {8, 0, 0, 10, 0, 0, 0, 0},
         {"Romance/Outgoing", "Romance/Shy", "Romance/Active", "Romance/Lazy", "Romance/Playful",
          "Romance/Boring/Serious", "Romance/Nice", "Romance/Grouchy", "Romance/Neat",
          "Romance/Messy"}},
        {"Don't Care as the status and the ages",
         2,
         4,
         {0, 0, 5, 0, 3, 0, 0, 0},
         {"Married/Character 1 Older", "Married/Character 2 Older", "Married/Same Age Characters",
          "Single/Character 1 Older", "Single/Character 2 Older", "Single/Same Age Characters",
          "Not Married/Character 1 Older", "Not Married/Character 2 Older",
          "Not Married/Same Age Characters", "Divorced/Character 1 Older",
          "Divorced/Character 2 Older", "Divorced/Same Age Characters", "Widowed/Character 1 Older",
          "Widowed/Character 2 Older", "Widowed/Same Age Characters"}},
        {"genders that cannot both hold count where the grid shows no gender",
         0,
         3,
         {8, 2, 0, 1, 0, 3, 0, 0},
         {"Romance/Shy"}},
        {"Miscellaneous is a style of its own",
         0,
         2,
         {10, 0, 1, 0, 0, 0, 0, 0},
         {"Miscellaneous/Single"}},
        {"no code at character 1's gender", 1, 5, {0, -1, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const CoverageCase& each : cases) {
        Coverage coverage(each.rowAttribute, each.columnAttribute);
        coverage.add(each.choices);
        // Row r of the grid is item r of the attribute's table, so one index gives both the count
        // and its caption.
        const CodeTable rows = Attributes[static_cast<std::size_t>(each.rowAttribute)].table;
        const CodeTable columns = Attributes[static_cast<std::size_t>(each.columnAttribute)].table;
        std::set<std::string> counted;
        for (int r = 0; r < coverage.rows(); ++r) {
            for (int c = 0; c < coverage.columns(); ++c) {
                const int n = coverage.count(r, c);
                EXPECT_LE(n, 1) << each.what;
                if (n == 1) {
                    counted.insert(std::string(rows[static_cast<std::size_t>(r)].item) + "/" +
                                   std::string(columns[static_cast<std::size_t>(c)].item));
                }
            }
        }
        EXPECT_EQ(counted, each.cells) << each.what;
        // The grid's own tally must agree with the cells: two genders by two genders with two
        // cells filled leaves 2 empty.
        EXPECT_EQ(coverage.emptyCells(),
                  coverage.rows() * coverage.columns() - static_cast<int>(each.cells.size()))
            << each.what;
    }
}

TEST(FileCopy, CopiesTheBytesAsTheyAreAndReplacesOnlyInOneStep) {
    TempFolder folder;
    // Bytes a reader would change: a lone LF, blanks at the end, no signature, a byte 0x81.
    const std::string bytes = " Odd\n - A\r\n\r\nx  \r\n\x81\r\n";
    const std::string from = folder.file("a/GMSOOFMNOdd.txt", bytes);
    // Writing this file is what puts folder b in place; the copy does not create a missing target
    // folder but throws.
    folder.file("b/keep");
    const std::string target =
        folder.folder() + "b" + static_cast<char>(std::filesystem::path::preferred_separator);
    CopyFileSafely(from, target, "GMSOOFMNOdd.txt");
    EXPECT_EQ(readWholeFile(folder.path() / "b" / "GMSOOFMNOdd.txt"), bytes);
    EXPECT_TRUE(SameFileBytes(from, target + "GMSOOFMNOdd.txt"));

    // Over a different file: replaced whole.
    folder.file("b/GMSOOFMNOther.txt", std::string(100'000, 'z'));
    // The old file is far longer than the new bytes, so overwriting it without cutting it would
    // leave a tail of z.
    CopyFileSafely(from, target, "GMSOOFMNOther.txt");
    EXPECT_EQ(readWholeFile(folder.path() / "b" / "GMSOOFMNOther.txt"), bytes);

    // A missing source or folder fails and leaves nothing behind.
    EXPECT_THROW(CopyFileSafely(from + "-gone", target, "GMSOOFMNNone.txt"), FileError);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "b" / "GMSOOFMNNone.txt"));
    EXPECT_THROW(CopyFileSafely(from, folder.folder() + "missing/", "GMSOOFMNOdd.txt"), FileError);
}

TEST(FileCopy, SameBytesComparesWholeFiles) {
    TempFolder folder;
    const std::string big(200'000, 'q');
    const std::string a = folder.file("a.txt", big);
    const std::string b = folder.file("b.txt", big);
    // This file starts with the whole of a.txt, so only its one extra byte tells them apart,
    // whichever comes first.
    const std::string c = folder.file("c.txt", big + "r");
    std::string changed = big;
    // The length is unchanged and the first 150,000 bytes match, so a comparison has to read that
    // far to see the difference.
    changed[150'000] = 'r';
    const std::string d = folder.file("d.txt", changed);
    EXPECT_TRUE(SameFileBytes(a, b));
    EXPECT_FALSE(SameFileBytes(a, c));
    EXPECT_FALSE(SameFileBytes(c, a));
    EXPECT_FALSE(SameFileBytes(a, d));
    EXPECT_FALSE(SameFileBytes(a, a + "-gone"));
    // The second argument limits the size: 200,001 bytes fit in 300,000 and come back whole, while
    // a limit of 1000 makes the call throw instead of returning a cut text.
    EXPECT_EQ(ReadFileBytes(c, 300'000), big + "r");
    EXPECT_THROW(ReadFileBytes(c, 1000), FileError);
}
