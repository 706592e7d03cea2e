// The files a dictionary is read from: only regular files of at most 64 MiB, so that a FIFO never
// hangs the reader and a device such as /dev/zero never fills the memory; the refusal names the
// file and why.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "spell/spell_checker.h"
#include "story/paths.h"
#include "support/files.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::TempFolder;

const std::string Tiny = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";

enum class Kind { Fifo, DevZero, Folder, Sparse65MiB, Missing };

struct Case {
    const char* what;
    const char* ending; // the file that is not a good one; the other is the tiny dictionary's
    Kind kind;
    const char* why;
};

// A dictionary "dict" in folder whose ending file is of the given kind.
std::string plant(const TempFolder& folder, const Case& c) {
    const fs::path base = folder.path() / "dict";
    for (const char* ending : {".aff", ".dic"}) {
        fs::copy_file(Tiny + ending, base.string() + ending);
    }
    const fs::path bad = base.string() + c.ending;
    fs::remove(bad);
    switch (c.kind) {
    case Kind::Fifo:
        EXPECT_EQ(::mkfifo(bad.c_str(), 0600), 0);
        break;
    case Kind::DevZero:
        fs::create_symlink("/dev/zero", bad);
        break;
    case Kind::Folder:
        fs::create_directory(bad);
        break;
    case Kind::Sparse65MiB:
        // The tiny dictionary's own words, then holes up to 65 MiB.
        testing::writeWholeFile(bad, readWholeFile(Tiny + c.ending));
        fs::resize_file(bad, std::uintmax_t{65} << 20);
        break;
    case Kind::Missing:
        break;
    }
    return utf8FromPath(base);
}

TEST(DictionaryFiles, OnlyRegularFilesOfAtMost64MiBAreRead) {
    const Case cases[] = {
        {"a FIFO as .aff", ".aff", Kind::Fifo, "is not a regular file"},
        {"a FIFO as .dic", ".dic", Kind::Fifo, "is not a regular file"},
        {"a link to /dev/zero as .dic", ".dic", Kind::DevZero, "is not a regular file"},
        {"a link to /dev/zero as .aff", ".aff", Kind::DevZero, "is not a regular file"},
        {"a folder as .dic", ".dic", Kind::Folder, "is not a regular file"},
        {"a .dic of 65 MiB", ".dic", Kind::Sparse65MiB, "is larger than 64 MiB"},
        {"a .aff of 65 MiB", ".aff", Kind::Sparse65MiB, "is larger than 64 MiB"},
        {"no .dic", ".dic", Kind::Missing, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const std::string dictionary = plant(folder, c);
        SpellChecker checker;
        try {
            checker.loadDictionary(dictionary);
            ADD_FAILURE() << "loaded";
        } catch (const SpellError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot load the dictionary " + dictionary + ": " +
                                                     dictionary + c.ending + " " + c.why);
        }
        EXPECT_FALSE(checker.hasDictionary());
    }
}

// A dictionary's own files, and a link to them, load as before.
TEST(DictionaryFiles, ARegularDictionaryAndALinkToOneLoad) {
    const TempFolder folder;
    fs::create_symlink(Tiny + ".aff", folder.path() / "linked.aff");
    fs::create_symlink(Tiny + ".dic", folder.path() / "linked.dic");
    for (const std::string& dictionary : {Tiny, utf8FromPath(folder.path() / "linked")}) {
        SCOPED_TRACE(dictionary);
        SpellChecker checker;
        checker.loadDictionary(dictionary);
        EXPECT_TRUE(checker.isCorrect("fairway"));
        EXPECT_FALSE(checker.isCorrect("fariway"));
        EXPECT_EQ(checker.suggest("fariway", 3), (std::vector<std::string>{"fairway"}));
    }
}

} // namespace
} // namespace yarnloom
