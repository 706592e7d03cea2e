// The story core's text rules: how UTF-8 is read, and what a line break is.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "story/text.h"

namespace yarnloom {
namespace {

struct DecodeCase {
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, ReadsOneCharacterStrictly) {
    const Utf8Char read = decodeUtf8(GetParam().bytes);
    EXPECT_EQ(read.codePoint, GetParam().codePoint);
    EXPECT_EQ(read.length, GetParam().length);
    EXPECT_EQ(read.valid, GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    ::testing::Values(
        // The shortest form of each length, and the ends of the range; what follows is not read.
        DecodeCase{std::string("\0z", 2), 0, 1, true}, DecodeCase{"\x7F", 0x7F, 1, true},
        DecodeCase{"\xC2\x80z", 0x80, 2, true}, DecodeCase{"\xDF\xBF", 0x7FF, 2, true},
        DecodeCase{"\xE0\xA0\x80", 0x800, 3, true}, DecodeCase{"\xED\x9F\xBF", 0xD7FF, 3, true},
        DecodeCase{"\xEE\x80\x80", 0xE000, 3, true}, DecodeCase{"\xEF\xBF\xBD", 0xFFFD, 3, true},
        DecodeCase{"\xF0\x90\x80\x80", 0x10000, 4, true},
        DecodeCase{"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        // No valid sequence: the first byte alone, as U+FFFD.
        DecodeCase{"\xC1\x81", 0xFFFD, 1, false}, DecodeCase{"\xC0\x80", 0xFFFD, 1, false},
        DecodeCase{"\xE0\x80\x80", 0xFFFD, 1, false},
        DecodeCase{"\xF0\x8F\xBF\xBF", 0xFFFD, 1, false},
        DecodeCase{"\xED\xA0\x80", 0xFFFD, 1, false}, DecodeCase{"\xED\xBF\xBF", 0xFFFD, 1, false},
        DecodeCase{"\xF4\x90\x80\x80", 0xFFFD, 1, false},
        DecodeCase{"\xF5\x80\x80\x80", 0xFFFD, 1, false},
        DecodeCase{"\xF8\x88\x80\x80\x80", 0xFFFD, 1, false}, DecodeCase{"\xFF", 0xFFFD, 1, false},
        DecodeCase{"\x80", 0xFFFD, 1, false}, DecodeCase{"\xBF\xBF", 0xFFFD, 1, false},
        DecodeCase{"\xE2\x80", 0xFFFD, 1, false}, DecodeCase{"\xE2\x80z", 0xFFFD, 1, false},
        DecodeCase{"\xC3z", 0xFFFD, 1, false}));

// Each invalid byte counts as one character wherever characters are counted, taken or dropped.
TEST(Utf8Text, CountsTakesAndDropsCharactersAsTheDecoderReadsThem) {
    const std::string text = "a\xC1\x81\xC3\xA9\xED\xA0\x80z";
    EXPECT_EQ(utf8Length(text), 8u);
    EXPECT_EQ(utf8CharAt(text, 1), "\xC1");
    EXPECT_EQ(utf8CharAt(text, 3), "\xC3\xA9");
    EXPECT_EQ(utf8CharAt(text, 7), "z");
    EXPECT_EQ(utf8CharAt(text, 8), "");
    EXPECT_EQ(utf8DropChars(text, 4), "\xED\xA0\x80z");
    EXPECT_EQ(utf8ToCp1252(text), "a??\xE9???z");
}

struct LineBreakCase {
    std::u16string text;
    std::size_t length;
};

class LineBreakTest : public ::testing::TestWithParam<LineBreakCase> {};

// The writer reads UTF-8 and the boxes' validator UTF-16: one rule for both.
TEST_P(LineBreakTest, IsCrLfOrALoneCrOrLfInUtf8AndUtf16Alike) {
    const std::u16string& wide = GetParam().text;
    const std::string narrow(wide.begin(), wide.end()); // ASCII only
    EXPECT_EQ(lineBreakAt(std::u16string_view(wide)), GetParam().length);
    EXPECT_EQ(lineBreakAt(std::string_view(narrow)), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Starts, LineBreakTest,
                         ::testing::Values(LineBreakCase{u"", 0}, LineBreakCase{u"a\n", 0},
                                           LineBreakCase{u" \r\n", 0}, LineBreakCase{u"\r", 1},
                                           LineBreakCase{u"\n", 1}, LineBreakCase{u"\r\n", 2},
                                           LineBreakCase{u"\r\nx", 2}, LineBreakCase{u"\n\r", 1},
                                           LineBreakCase{u"\r\r\n", 1}, LineBreakCase{u"\n\n", 1}));

TEST(WithoutLineBreaks, TurnsEachLineBreakIntoOneSpace) {
    EXPECT_EQ(withoutLineBreaks("one\r\ntwo\nthree\rfour"), "one two three four");
    EXPECT_EQ(withoutLineBreaks("\n\r\r\n\r\r\n"), "     ");
    EXPECT_EQ(withoutLineBreaks("none"), "none");
    EXPECT_EQ(withoutLineBreaks(""), "");
}

TEST(FoldFileNameCase, MakesTheCapitalsAStoryFileNameCanHoldSmall) {
    const std::pair<std::string, std::string> cases[] = {
        {"LMSAYFMNTee Time.TXT", "lmsayfmntee time.txt"},
        {"\u00c9T\u00c9 \u00c0 ZO\u00cb", "\u00e9t\u00e9 \u00e0 zo\u00eb"},
        {"\u00d7\u00df\u00de", "\u00d7\u00df\u00fe"}, // the sign stays, as does the small sharp s
        {"\u0160\u0152\u017d\u0178", "\u0161\u0153\u017e\u00ff"},
        {"\u0394 \xff x", "\u0394 \xff x"}, // other letters and bytes that are no UTF-8 stay
        {"", ""},
    };
    for (const auto& [name, folded] : cases) {
        EXPECT_EQ(foldFileNameCase(name), folded) << name;
    }
}

} // namespace
} // namespace yarnloom
