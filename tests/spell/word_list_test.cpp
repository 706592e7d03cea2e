// The personal word list as the checker keeps it (a hash set: each word once, every case form, a
// million words whole) and as Add to Dictionary changes its file: read again, so another running
// copy's words stay, and never rewritten when it cannot be read.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "spell/spell_checker.h"
#include "spell/word_list.h"
#include "story/errors.h"
#include "story/line_reader.h"
#include "support/files.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::TempFolder;

const std::string Tiny = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";

// count different words of letters only, none of them English.
std::vector<std::string> madeUpWords(long count) {
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        std::string word = "zq";
        for (long n = i + 26 * 26 * 26 * 26; n > 0; n /= 26) {
            word += static_cast<char>('a' + n % 26);
        }
        words.push_back(std::move(word));
    }
    return words;
}

TEST(PersonalWords, EachWordOnceNormalisedInListOrder) {
    PersonalWords words({"fariway", "Renée", "", "fariway", "don\u2019t", "don't", "Fariway"});
    EXPECT_EQ(words.words(), (std::vector<std::string>{"fariway", "Renée", "don't", "Fariway"}));
    EXPECT_EQ(words.size(), 4u);
    EXPECT_TRUE(words.contains("don't"));
    EXPECT_FALSE(words.contains("don\u2019t")); // looked up in the form the checker normalises to
    EXPECT_FALSE(words.add("Renée"));
    EXPECT_FALSE(words.add(""));
    EXPECT_TRUE(words.add("bogeyman"));
    EXPECT_EQ(words.words().back(), "bogeyman");
    // Moved whole into a checker, as the editor's loading thread hands it over.
    PersonalWords moved = std::move(words);
    EXPECT_EQ(moved.words().size(), 5u);
    EXPECT_TRUE(moved.contains("bogeyman"));
}

TEST(PersonalWords, AMillionWordsAreAllKnownAndTheOthersStillFlagged) {
    const std::vector<std::string> list = madeUpWords(1'000'000);
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    checker.usePersonalWords(PersonalWords(list));
    EXPECT_EQ(checker.personalWords().size(), list.size());
    for (const std::string& word : {list.front(), list[list.size() / 2], list.back()}) {
        EXPECT_TRUE(checker.isCorrect(word)) << word;
    }
    EXPECT_FALSE(checker.isCorrect("zqzz"));
    EXPECT_FALSE(checker.isCorrect("fariway"));
    // setPersonalWords replaces the list; the old words are flagged again.
    checker.setPersonalWords({"fariway"});
    EXPECT_TRUE(checker.isCorrect("Fariway"));
    EXPECT_FALSE(checker.isCorrect(list.back()));
}

TEST(AddToWordList, TheListIsReadAgainSoWordsAddedMeanwhileStay) {
    TempFolder home;
    // What another copy wrote after this one had read the list.
    home.file("words.txt", "fariway\r\nbogeyman\r\n");
    EXPECT_EQ(AddToWordList(home.folder(), "Kesmorian"),
              (std::vector<std::string>{"fariway", "bogeyman", "Kesmorian"}));
    EXPECT_EQ(readWholeFile(home.path() / "words.txt"), "fariway\r\nbogeyman\r\nKesmorian\r\n");
    // A missing list is made with the one word, normalised as the checker keeps it.
    fs::remove(home.path() / "words.txt");
    EXPECT_EQ(AddToWordList(home.folder(), "don\u2019t"), (std::vector<std::string>{"don't"}));
    EXPECT_EQ(readWholeFile(home.path() / "words.txt"), "don't\r\n");
}

TEST(AddToWordList, AWordAlreadyListedLeavesTheFileAsItIs) {
    TempFolder home;
    const std::string bytes = "  fariway \nbogeyman";
    home.file("words.txt", bytes);
    EXPECT_EQ(AddToWordList(home.folder(), "fariway"),
              (std::vector<std::string>{"fariway", "bogeyman"}));
    EXPECT_EQ(readWholeFile(home.path() / "words.txt"), bytes);
}

// The list the writer kept is worth more than the one word: it stays byte for byte.
TEST(AddToWordList, AListThatCannotBeReadIsNeverRewritten) {
    TempFolder home;
    std::string longLine;
    for (int i = 0; i < 1000; ++i) {
        longLine += "word" + std::to_string(i) + "\r\n";
    }
    longLine += std::string(MaxLineBytes + 1, 'x') + "\r\n";
    for (int i = 0; i < 4; ++i) {
        longLine += "after" + std::to_string(i) + "\r\n";
    }
    struct Case {
        const char* what;
        std::string bytes; // empty: a FIFO
    };
    const Case cases[] = {{"1,005 lines, one over the reader's bound", longLine}, {"a FIFO", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path list = home.path() / "words.txt";
        fs::remove(list);
        if (c.bytes.empty()) {
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
            EXPECT_THROW(AddToWordList(home.folder(), "fariway"), FileError);
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(list)));
        } else {
            home.file("words.txt", c.bytes);
            EXPECT_THROW(AddToWordList(home.folder(), "fariway"), ReadError);
            EXPECT_EQ(readWholeFile(list), c.bytes);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
}

TEST(AddToWordList, AFailingWriteLeavesThePreviousList) {
    TempFolder home;
    EXPECT_THROW(AddToWordList(home.folder() + "missing/", "fariway"), FileError);
    EXPECT_FALSE(fs::exists(home.path() / "missing"));
}

} // namespace
} // namespace yarnloom
