// Spell checking: word splitting, the checker on a real Hunspell dictionary and on a tiny one,
// the game's words, the personal word list, the choice of dictionary and incremental checking.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "spell/dictionaries.h"
#include "spell/game_words.h"
#include "spell/spell_checker.h"
#include "spell/word_list.h"
#include "spell/words.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/story_text.h"
#include "story/text.h"
#include "support/files.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;

// The tiny dictionary's path without an ending: loadDictionary takes such a base path and not the
// name of one file. The fixtures folder comes from a macro that the build has to define.
const std::string Tiny = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";

// Gives the base path of a dictionary installed on the machine. RealDictionary below takes an
// empty path to mean that none was found.
std::string installed(const char* name) {
    return FindDictionary(name);
}

// Turns the spans back into text, so that a case can list its words as plain strings. Start and
// length count bytes, which is why substr can use them as they are, and each word is a copy that
// no longer depends on text.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    for (const WordSpan& span : SplitWords(text)) {
        out.emplace_back(text.substr(span.start, span.length));
    }
    return out;
}

struct SplitCase {
    std::string text;
    std::vector<std::string> words;
};

class SplitWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordsTest, FindsTheWordsToCheck) {
    EXPECT_EQ(words(GetParam().text), GetParam().words);
}

// In "18th" the letters after the digits give no word of their own, whereas the hyphen in "3-wood"
// parts the number from "wood", which is then checked. The apostrophe that ends "players'" is
// dropped because no letter follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitWordsTest,
    ::testing::Values(
        SplitCase{"", {}}, SplitCase{"   ", {}},
        SplitCase{"Looks like rain again.", {"Looks", "like", "rain", "again"}},
        // Apostrophes between letters stay in the word; quotes around it do not.
        SplitCase{"Don't 'quote' players' don\u2019t", {"Don't", "quote", "players", "don\u2019t"}},
        // Hyphens, slashes and dashes split; numbers are left out.
        SplitCase{"Sci-Fi Boring/Serious a\u2014b 18th 3-wood hole 9",
                  {"Sci", "Fi", "Boring", "Serious", "a", "b", "wood", "hole"}},
        SplitCase{"caf\u00e9 cr\u00e8me, na\u00efve", {"caf\u00e9", "cr\u00e8me", "na\u00efve"}},
        SplitCase{"\tTab\tand  blanks ", {"Tab", "and", "blanks"}}));

// The e acute takes two bytes, so the first word is 5 bytes long although it has 4 characters. The
// blank is byte 5 and "ok" starts at byte 6; counted in characters, it would start at 5.
TEST(SplitWords, SpansAreBytesOfTheUtf8Text) {
    const std::string text = "caf\u00e9 ok";
    const std::vector<WordSpan> spans = SplitWords(text);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], (WordSpan{0, 5}));
    EXPECT_EQ(spans[1], (WordSpan{6, 2}));
}

// The word splitter reads UTF-8 as the story core does (decodeUtf8): a byte that is no valid
// UTF-8 there is one character of its own, and here it ends a word and is in none.
struct Utf8Case {
    // Labels the case both in failure messages and, with its punctuation replaced, in the test's
    // name.
    const char* what;
    std::string text;
    std::size_t characters; // as the story core counts them
    std::vector<std::string> words;
};

// GoogleTest finds this through the namespace of Utf8Case, so it has to stay beside the type. It
// shows the label instead of the text, which may hold bytes that are not valid UTF-8.
void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.what;
}

class Utf8AgreementTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8AgreementTest, WordsHoldOnlyCharactersTheStoryCoreReadsAsValid) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(utf8Length(c.text), c.characters);
    EXPECT_EQ(words(c.text), c.words);
    // Every word starts and ends where a character of the story core does, and holds only valid
    // ones.
    std::vector<bool> validStart(c.text.size() + 1, false);
    // One entry more than there are bytes, because a word at the end of the text ends at
    // c.text.size(), and that place is looked up below too.
    std::vector<bool> boundary(c.text.size() + 1, false);
    boundary[c.text.size()] = true;
    // Steps from character to character as the story core reads them. Bytes inside a character
    // keep false in both lists. The loop ends only because decodeUtf8 gives a length of at least
    // 1, even for an invalid byte.
    for (std::size_t at = 0; at < c.text.size();) {
        const Utf8Char read = decodeUtf8(std::string_view(c.text).substr(at));
        boundary[at] = true;
        validStart[at] = read.valid;
        at += read.length;
    }
    for (const WordSpan& span : SplitWords(c.text)) {
        EXPECT_TRUE(boundary[span.start] && boundary[span.start + span.length]) << span.start;
        for (std::size_t at = span.start; at < span.start + span.length; ++at) {
            // A byte inside a character is no boundary and passes; a byte that starts a character
            // must start a valid one. In the overlong A case, bytes 2 and 3 are boundaries but not
            // valid, so the words can only be bytes 0 to 1 and 4 to 5.
            EXPECT_TRUE(!boundary[at] || validStart[at]) << "an invalid byte at " << at;
        }
    }
}

// The counts follow from the bytes: "go", two stray bytes and "on" make 6 characters, while the
// four bytes of U+10000 count as one and make 5. The text after each escape starts with "o"
// because a hex escape takes in all the hex digits that follow; a letter from a to f there would
// become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8AgreementTest,
    ::testing::Values(
        // No valid UTF-8: each byte one character, and no word holds it.
        Utf8Case{"overlong A", "go\xC1\x81on", 6, {"go", "on"}},
        Utf8Case{"overlong U+0000", "go\xE0\x80\x80on", 7, {"go", "on"}},
        Utf8Case{"surrogate U+D800", "go\xED\xA0\x80on", 7, {"go", "on"}},
        Utf8Case{"lead byte F8", "go\xF8on", 5, {"go", "on"}},
        Utf8Case{"five-byte form", "go\xF8\x88\x80\x80\x80on", 9, {"go", "on"}},
        Utf8Case{"past U+10FFFF", "go\xF4\x90\x80\x80on", 8, {"go", "on"}},
        Utf8Case{"stray continuation", "go\x80on", 5, {"go", "on"}},
        Utf8Case{"lead byte FF", "\xFF", 1, {}},
        Utf8Case{"cut short inside", "go\xC3on", 5, {"go", "on"}},
        Utf8Case{"cut short at the end", "go\xE2\x80", 4, {"go"}},
        // Valid: one character each; letters and apostrophes stay inside the word.
        Utf8Case{"e acute", "go\xC3\xA9on", 5, {"go\xC3\xA9on"}},
        Utf8Case{"U+10000", "go\xF0\x90\x80\x80on", 5, {"go\xF0\x90\x80\x80on"}},
        Utf8Case{"typographic apostrophe", "go\xE2\x80\x99on", 5, {"go\xE2\x80\x99on"}},
        Utf8Case{"em dash", "go\xE2\x80\x94on", 5, {"go", "on"}}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "five-byte
        // form" becomes "five_byte_form". Names must differ within the suite, so two labels that
        // differ only in punctuation would clash.
        std::string name;
        for (const char c : std::string(info.param.what)) {
            // The cast matters: isalnum is undefined for a negative value, and a plain char above
            // 0x7F may be negative.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Having no dictionary is a normal state, not an error: check and suggest return nothing, even for
// a text with two plain mistakes.
TEST(SpellChecker, WithoutADictionaryNothingIsFlagged) {
    SpellChecker checker;
    EXPECT_FALSE(checker.hasDictionary());
    EXPECT_TRUE(checker.check("Teh fariway is wet").empty());
    EXPECT_TRUE(checker.suggest("fariway", 5).empty());
}

TEST(SpellChecker, FlagsUnknownWordsWithTheirPlace) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    const std::string text = "Stay close to teh fariway";
    // Places count from the start of the text: "Stay close to " is 14 bytes long, so "teh" is at
    // 14, and "fariway" follows its 3 letters and a blank, at 18.
    EXPECT_EQ(checker.check(text), (std::vector<Misspelling>{{14, 3, "teh"}, {18, 7, "fariway"}}));
    const std::vector<std::string> suggestions = checker.suggest("fariway", 5);
    // Has to stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "fairway");
    // The second argument is an upper limit: fewer suggestions, or none, would be fine as well.
    EXPECT_LE(checker.suggest("e", 1).size(), 1u);
}

TEST(SpellChecker, AMissingDictionaryFailsAndKeepsTheOneBefore) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    EXPECT_THROW(checker.loadDictionary(Tiny + "-missing"), SpellError);
    EXPECT_TRUE(checker.hasDictionary());
    // hasDictionary alone would not show that the old dictionary still works; a word that it still
    // flags does.
    EXPECT_FALSE(checker.isCorrect("fariway"));
}

TEST(SpellChecker, PersonalAndIgnoredWordsCountAsRightInEveryCaseForm) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    // The test asks only that this number is a different one after the word lists have changed,
    // not how far it moves.
    const auto before = checker.generation();
    checker.setPersonalWords({"fariway"});
    checker.ignore("Teh");
    EXPECT_NE(checker.generation(), before);
    // A personal word in lower case also covers its capitalised and its all-capitals form, but not
    // mixed case such as "fAriway".
    EXPECT_TRUE(checker.isCorrect("fariway"));
    EXPECT_TRUE(checker.isCorrect("Fariway"));
    EXPECT_TRUE(checker.isCorrect("FARIWAY"));
    EXPECT_TRUE(checker.isCorrect("Teh"));
    EXPECT_FALSE(checker.isCorrect("teh")); // ignoring a capitalised word leaves the lower case
    EXPECT_FALSE(checker.isCorrect("fAriway"));
    EXPECT_EQ(checker.personalWords(), (std::vector<std::string>{"fariway"}));
    // Adding a listed word again does not make the list longer.
    checker.addPersonalWord("fariway");
    EXPECT_EQ(checker.personalWords().size(), 1u);
}

TEST(SpellChecker, GameWordsAndTheirPossessivesAreNeverFlagged) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    for (const char* word : {"birdie", "Bogey", "caddie", "putter", "tee", "mulligan", "Yarnloom",
                             "Kesmor's", "SimGolf", "Firaxis", "Outgoing", "Widowed", "Personality",
                             "Miscellaneous", "Don't", "Hmph"}) {
        EXPECT_TRUE(checker.isCorrect(word)) << word;
    }
    // A near miss of "bogey" is still flagged, so the game's words match as whole words and not by
    // likeness.
    EXPECT_FALSE(checker.isCorrect("bogie"));
}

// Runs once for each dictionary name given below, and needs those Hunspell dictionaries on the
// machine.
class RealDictionary : public ::testing::TestWithParam<const char*> {};

// The sample stories, the attributes and the signature are the game's own words.
TEST_P(RealDictionary, ExamplesAndAttributesAreClean) {
    const std::string path = installed(GetParam());
    // A machine without the dictionary fails the test instead of skipping it, and the message
    // names what to install.
    ASSERT_FALSE(path.empty()) << "hunspell-" << GetParam() << " is not installed";
    SpellChecker checker;
    checker.loadDictionary(path);
    for (const std::string& word : GameWords()) {
        EXPECT_TRUE(checker.isCorrect(word)) << word;
    }
    for (const auto& entry : fs::directory_iterator(YARNLOOM_SOURCE_DIR "/examples")) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        // In C++20 u8string returns char8_t characters, which do not convert to std::string, so
        // the UTF-8 bytes are copied over one by one for the reader.
        const std::u8string name = entry.path().u8string();
        StoryFileReader reader(std::string(name.begin(), name.end()));
        while (!reader.atEnd()) {
            const std::string line = reader.readLine();
            // Comparing with an empty list, instead of asking for empty(), makes a failure print
            // the words that were flagged.
            EXPECT_EQ(checker.check(line), std::vector<Misspelling>{}) << line;
        }
    }
    // Guards the checks above: a checker that flags nothing would pass them too.
    EXPECT_FALSE(checker.isCorrect("fariway"));
    const std::vector<std::string> suggestions = checker.suggest("fariway", 5);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "fairway");
    EXPECT_LE(suggestions.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Installed, RealDictionary, ::testing::Values("en_US", "en_GB"));

// A plain TEST can share this name with the fixture because the parameterised suite is registered
// as Installed/RealDictionary.
TEST(RealDictionary, BritishAndAmericanSpellingsFollowTheDictionary) {
    SpellChecker us;
    us.loadDictionary(installed("en_US"));
    SpellChecker gb;
    gb.loadDictionary(installed("en_GB"));
    EXPECT_TRUE(us.isCorrect("color"));
    EXPECT_FALSE(us.isCorrect("colour"));
    EXPECT_TRUE(gb.isCorrect("colour"));
    // The typographic apostrophe is accepted as well as the straight one, although the two are
    // different bytes.
    EXPECT_TRUE(us.isCorrect("don\u2019t"));
}

struct LocaleCase {
    const char* locale;
    const char* name;
};

class DictionaryName : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DictionaryName, FollowsTheLocaleElseAmerican) {
    EXPECT_EQ(DictionaryNameForLocale(GetParam().locale), GetParam().name);
}

// The encoding after the dot and the modifier after the @ are dropped. en_AU keeps its own name
// whether or not it is installed, as that is for FindDictionary to settle; German, C, POSIX and an
// empty locale give en_US.
INSTANTIATE_TEST_SUITE_P(
    Locales, DictionaryName,
    ::testing::Values(LocaleCase{"en_GB.UTF-8", "en_GB"}, LocaleCase{"en_GB@euro", "en_GB"},
                      LocaleCase{"en_GB", "en_GB"}, LocaleCase{"en_US.UTF-8", "en_US"},
                      LocaleCase{"en_AU.UTF-8", "en_AU"}, LocaleCase{"de_DE.UTF-8", "en_US"},
                      LocaleCase{"C.UTF-8", "en_US"}, LocaleCase{"POSIX", "en_US"},
                      LocaleCase{"", "en_US"}));

// This holds only on a machine that has en_US and en_GB but not en_AU.
TEST(FindDictionary, AnUninstalledOneFallsBackToAmerican) {
    EXPECT_EQ(FindDictionary("en_AU"), FindDictionary("en_US"));
    EXPECT_NE(FindDictionary("en_GB"), FindDictionary("en_US"));
    // The result has no ending, and both files of the pair have to be there for it to load.
    EXPECT_TRUE(fs::exists(FindDictionary("en_GB") + ".aff"));
    EXPECT_TRUE(fs::exists(FindDictionary("en_GB") + ".dic"));
}

using testing::readWholeFile;
using testing::TempFolder;
using testing::writeWholeFile;

TEST(WordList, WrittenOneWordALineAndReadBack) {
    TempFolder home;
    // PersonalWordListPath gets the folder without its final separator and adds the one it is
    // given, whereas home.folder() already ends with one.
    EXPECT_EQ(PersonalWordListPath(utf8FromPath(home.path()), '/'), home.folder() + "words.txt");
    // A list that does not exist yet reads as empty and is no error.
    EXPECT_TRUE(ReadWordList(home.folder() + "words.txt").empty());
    WriteWordList(home.folder(), {"fariway", "caf\u00e9", "Renée"});
    // The last word has its line end too.
    EXPECT_EQ(readWholeFile(home.path() / "words.txt"), "fariway\r\ncaf\u00e9\r\nRenée\r\n");
    EXPECT_EQ(ReadWordList(home.folder() + "words.txt"),
              (std::vector<std::string>{"fariway", "caf\u00e9", "Renée"}));
}

TEST(WordList, HandWrittenListsReadWithAnyLineEnds) {
    TempFolder home;
    // Mixes all three line ends: a lone line feed, a lone carriage return and the pair. The blank
    // line gives no word, and the blanks around "two" are cut off.
    home.file("words.txt", "one\n\n  two  \rthree\r\n");
    EXPECT_EQ(ReadWordList(home.folder() + "words.txt"),
              (std::vector<std::string>{"one", "two", "three"}));
}

TEST(WordList, AnEmptyListHasNoWords) {
    TempFolder home;
    home.file("words.txt", "");
    EXPECT_TRUE(ReadWordList(home.folder() + "words.txt").empty());
}

TEST(WordList, AMissingFolderFailsAndAFolderCannotBeRead) {
    TempFolder home;
    // WriteWordList does not create the folder it writes to.
    EXPECT_THROW(WriteWordList(home.folder() + "missing/", {"x"}), FileError);
    // Something that is there but cannot be read as a file has to throw. Only a missing file
    // counts as an empty list.
    fs::create_directories(home.path() / "words.txt");
    EXPECT_THROW(ReadWordList(home.folder() + "words.txt"), FileError);
}

TEST(LineSpelling, RechecksOnlyTheWordsThatChanged) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    LineSpelling line;
    EXPECT_EQ(line.update(checker, "Stay close to teh fog"),
              (std::vector<Misspelling>{{14, 3, "teh"}}));
    // lookups() counts for the latest update alone, not in total, so each count has to be read
    // before the next update.
    EXPECT_EQ(line.lookups(), 5u);
    // Typing at the end: only the new, growing word is looked up.
    EXPECT_EQ(line.update(checker, "Stay close to teh fog fai").size(), 2u);
    // The text now has two misspellings, "teh" and "fai", but "teh" keeps its earlier result and
    // only "fai" costs a lookup.
    EXPECT_EQ(line.lookups(), 1u);
    // A word fixed in the middle: one lookup; the later words keep their results.
    EXPECT_EQ(line.update(checker, "Stay close to the fog fai"),
              (std::vector<Misspelling>{{22, 3, "fai"}}));
    EXPECT_EQ(line.lookups(), 1u);
    // The same text again costs nothing.
    line.update(checker, "Stay close to the fog fai");
    EXPECT_EQ(line.lookups(), 0u);
    // A new personal word makes every result stale.
    checker.addPersonalWord("fai");
    EXPECT_TRUE(line.update(checker, "Stay close to the fog fai").empty());
    // The text has not changed, yet all six words are looked up again, because results from before
    // the new word can no longer be relied on.
    EXPECT_EQ(line.lookups(), 6u);
}

} // namespace
} // namespace yarnloom
