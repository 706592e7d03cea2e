/*
 * Checks how the eight choices made for a story become the first eight characters of its file name
 * and are read back from there. A choice is a position in one of the Attributes tables;
 * ComposeStoryFileName writes the code at each position, then the title and the ending, and
 * DecodeStoryFileName looks the codes up again. That way back needs codes that differ within a
 * table, which the first test makes sure of. Decoding marks a place without a matching code with
 * -1, a value that composing refuses. Which files count as stories at all is a separate question,
 * settled by the ending alone.
 */
#include <gtest/gtest.h>

#include "story/attributes.h"
#include "story/errors.h"

using namespace yarnloom;

namespace {

// The list positions of the named items, in name-position order.
Choices positionsOf(const std::array<std::string_view, 8>& items) {
    Choices choices{};
    for (int n = 0; n < AttributeCount; ++n) {
        // Stands for "not found" until an item matches, so that a misspelt item in a test case is
        // reported below and does not pass as position 0.
        choices[n] = -1;
        for (std::size_t p = 0; p < Attributes[n].table.size(); ++p) {
            if (Attributes[n].table[p].item == items[n]) {
                choices[n] = static_cast<std::int16_t>(p);
            }
        }
        // Records the failure but goes on, so the caller may still get a -1 in the result.
        EXPECT_NE(choices[n], -1) << items[n];
    }
    return choices;
}

} // namespace

TEST(CodeTables, EachTableHasDistinctCodesAndEndsOnItsStartItem) {
    for (const Attribute& attribute : Attributes) {
        for (std::size_t p = 0; p < attribute.table.size(); ++p) {
            for (std::size_t q = p + 1; q < attribute.table.size(); ++q) {
                // Codes need to differ only within one table. Across tables they repeat: M is
                // Mystery in the first place and Male in the second.
                EXPECT_NE(attribute.table[p].code, attribute.table[q].code) << attribute.list;
            }
            EXPECT_EQ(attribute.table[p].code.size(), 1u);
        }
        // The code x stands for the start item in each table, which is why an untouched set of
        // choices gives "xxxxxxxx".
        EXPECT_EQ(attribute.table[attribute.startPosition()].code, "x");
    }
    EXPECT_EQ(StyleCodes[StartChoices()[0]].item, "Miscellaneous");
    EXPECT_EQ(GenderCodes[StartChoices()[1]].item, "Don't Care");
}

struct NameCase {
    std::array<std::string_view, 8> items;
    std::string title;
    std::string name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, ComposeAndDecodeBothWays) {
    const NameCase& c = GetParam();
    const Choices positions = positionsOf(c.items);
    EXPECT_EQ(ComposeStoryFileName(positions, c.title), c.name);
    EXPECT_EQ(DecodeStoryFileName(c.name), positions);
}

// What a letter means depends on its place: the first four of MMMMSMMM are Mystery, Male, Married
// and Messy. The title goes in unchanged, blanks included, and gets the ending even if it seems to
// have one: "  padded.txt " becomes "  padded.txt .txt".
INSTANTIATE_TEST_SUITE_P(
    Examples, FileNames,
    ::testing::Values(NameCase{{"Golf", "Male", "Single", "Outgoing", "Character 1 Older", "Female",
                                "Married", "Nice"},
                               "Lost Ball",
                               "GMSOOFMNLost Ball.txt"},
                      NameCase{{"Mystery", "Male", "Married", "Messy", "Same Age Characters",
                                "Male", "Married", "Messy"},
                               "x",
                               "MMMMSMMMx.txt"},
                      NameCase{{"Miscellaneous", "Don't Care", "Don't Care", "Don't Care",
                                "Don't Care", "Don't Care", "Don't Care", "Don't Care"},
                               "Enter Name Here",
                               "xxxxxxxxEnter Name Here.txt"},
                      NameCase{{"Sci-Fi", "Opposite To Opponent", "Widowed", "Neat",
                                "Character 2 Older", "Same As Opponent", "Not Married",
                                "Boring/Serious"},
                               "  padded.txt ",
                               "SOWTYSNB  padded.txt .txt"}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        return "Name" + std::to_string(info.index);
    });

TEST(ComposeStoryFileName, EmptyTitleGivesTheCodesAndTheExtension) {
    EXPECT_EQ(ComposeStoryFileName(StartChoices(), ""), "xxxxxxxx.txt");
}

// What the chooser lists and yarnloom-check reads: the ending alone decides, in any letter case.
TEST(IsStoryFileName, TakesTheEndingInAnyLetterCaseAndNothingElse) {
    for (const char* name : {"GMSOOFMNLost Ball.txt", "notes.TXT", "a.Txt", "b.tXt", ".txt",
                             "\xC3\xA9mile.TXT", "x.txt.txt"}) {
        EXPECT_TRUE(isStoryFileName(name)) << name;
    }
    // The ending has to be the very last four characters, so a blank after it is enough to refuse
    // a name. The last name has a full-width t, which looks like the letter but is a different
    // character.
    for (const char* name : {"", "txt", "a.tx", "a.txt.bak", "a.txt ", "a txt", "a_txt", "a.doc",
                             "a.t\xC3\xA9t", "a.\xEF\xBD\x94xt"}) {
        EXPECT_FALSE(isStoryFileName(name)) << name;
    }
    EXPECT_TRUE(isStoryFileName(ComposeStoryFileName(StartChoices(), "Any Title")));
}

TEST(ComposeStoryFileName, EveryPositionOutsideItsTableFails) {
    // The sizes are written out by hand, so adding or removing an item in a table has to be
    // followed here.
    const std::array<int, 8> sizes{11, 5, 6, 11, 4, 5, 6, 11};
    for (int n = 0; n < AttributeCount; ++n) {
        // Tries the nearest value outside each end. For the first table, with 11 items, -1 and 11
        // have to throw while 10, the last item, still works.
        for (const int bad : {-1, sizes[n]}) {
            Choices choices = StartChoices();
            choices[n] = static_cast<std::int16_t>(bad);
            EXPECT_THROW(ComposeStoryFileName(choices, "T"), ComposeError)
                << "position " << n + 1 << " value " << bad;
        }
        Choices last = StartChoices();
        last[n] = static_cast<std::int16_t>(sizes[n] - 1);
        EXPECT_NO_THROW(ComposeStoryFileName(last, "T"));
    }
}

TEST(DecodeStoryFileName, EveryItemOfEveryListRoundTrips) {
    for (int n = 0; n < AttributeCount; ++n) {
        for (std::size_t p = 0; p < Attributes[n].table.size(); ++p) {
            // Only one list leaves its start item at a time, so a failure points to a single
            // table.
            Choices choices = StartChoices();
            choices[n] = static_cast<std::int16_t>(p);
            EXPECT_EQ(DecodeStoryFileName(ComposeStoryFileName(choices, "T")), choices);
        }
    }
}

struct DecodeCase {
    std::string name;
    Choices expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Undecodable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Undecodable, LeavesMinusOneWhereNoCodeMatches) {
    EXPECT_EQ(DecodeStoryFileName(GetParam().name), GetParam().expected);
}

// Each place is decoded by itself, and the ending is not needed. In "abc.txt" the dot and the
// ending fall into places 4 to 7, and the x in place 6 is a real code there, hence the single 4.
// Places count characters and not bytes: é fails alone, and the seven x after it keep their
// places.
INSTANTIATE_TEST_SUITE_P(
    Names, Undecodable,
    ::testing::Values(
        DecodeCase{"gMSOOFMNLost Ball.txt", {-1, 0, 1, 0, 0, 1, 0, 6}}, // lower-case g
        DecodeCase{"xxxxxxxX.txt", {10, 4, 5, 10, 3, 4, 5, -1}},        // upper-case X
        DecodeCase{"abc.txt", {-1, -1, -1, -1, -1, 4, -1, -1}},         // short: the 8th is missing
        DecodeCase{"xxxx", {10, 4, 5, 10, -1, -1, -1, -1}},
        DecodeCase{"", {-1, -1, -1, -1, -1, -1, -1, -1}},
        DecodeCase{"éxxxxxxx.txt", {-1, 4, 5, 10, 3, 4, 5, 10}}, // one character, two bytes
        DecodeCase{"TMMMMMMM.txt", {-1, 0, 0, 9, -1, 0, 0, 9}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        return "Name" + std::to_string(info.index);
    });
