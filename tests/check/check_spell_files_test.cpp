// yarnloom-check --spell on the files it is given besides the stories: a --dictionary that is no
// regular file or too large is a usage failure at once, named in one line, and a personal word
// list of a million words is read whole.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "story/paths.h"
#include "support/files.h"
#include "support/run_program.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::readWholeFile;
using testing::TempFolder;

const std::string Tiny = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";
const std::string Story = std::string(YARNLOOM_FIXTURES) + "/spell/GMSOOFMNFariway Fog.txt";

// Before the bound a FIFO hung the program and /dev/zero filled the memory; timeout ends such a
// run, so it fails as a status instead of stopping the suite.
ProgramRun check(const TempFolder& dir, const std::vector<std::string>& args) {
    return testing::runProgram(dir.path(), YARNLOOM_CHECK_PROGRAM, args, {"timeout", "60"});
}

TEST(CheckSpellFiles, ADictionaryFileThatIsNoRegularFileOrTooLargeIsAUsageFailure) {
    struct Case {
        const char* what;
        const char* ending;
        const char* why;
    };
    const Case cases[] = {
        {"a FIFO as .aff", ".aff", "is not a regular file"},
        {"a FIFO as .dic", ".dic", "is not a regular file"},
        {"/dev/zero as .dic", ".dic", "is not a regular file"},
        {"a .dic of 65 MiB", ".dic", "is larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder dir;
        const fs::path base = dir.path() / "en_XX";
        for (const char* ending : {".aff", ".dic"}) {
            fs::copy_file(Tiny + ending, base.string() + ending);
        }
        const fs::path bad = base.string() + c.ending;
        fs::remove(bad);
        if (std::string(c.what).starts_with("a FIFO")) {
            ASSERT_EQ(::mkfifo(bad.c_str(), 0600), 0);
        } else if (std::string(c.what).starts_with("/dev/zero")) {
            fs::create_symlink("/dev/zero", bad);
        } else {
            testing::writeWholeFile(bad, readWholeFile(Tiny + c.ending));
            fs::resize_file(bad, std::uintmax_t{65} << 20);
        }
        const ProgramRun run = check(dir, {"--spell", "--dictionary", base.string(), Story});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "yarnloom-check: Cannot load the dictionary " + base.string() + ": " +
                               bad.string() + " " + c.why + "\n");
    }
}

// 200,000 words took the program most of a minute, a million far longer: each word was looked for
// in all the words before it.
TEST(CheckSpellFiles, AMillionPersonalWordsAreAllKnown) {
    const TempFolder dir;
    const fs::path list = dir.path() / "words.txt";
    std::vector<std::string> words;
    {
        std::ofstream out(list, std::ios::binary);
        for (long i = 0; i < 1'000'000; ++i) {
            std::string word = "Zq";
            for (long n = i + 26 * 26 * 26 * 26; n > 0; n /= 26) {
                word += static_cast<char>('a' + n % 26);
            }
            out << word << "\r\n";
            if (i == 0 || i == 500'000 || i == 999'999) {
                words.push_back(word);
            }
        }
        // The story's misspellings but one, last.
        out << "fariway\r\nTeh\r\nCrew\r\nwaitng\r\n";
    }
    std::string text = readWholeFile(Story);
    text.replace(text.find("fariway."), 8,
                 "fariway, " + words[0] + " " + words[1] + " " + words[2] + ".");
    const std::string story = utf8FromPath(dir.path() / "GMSOOFMNFariway Fog.txt");
    testing::writeWholeFile(pathFromUtf8(story), text);

    const ProgramRun run =
        check(dir, {"--spell", "--dictionary", Tiny, "--words", list.string(), story});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), "  line 8: \"beginns\" (begins)\n");
}

} // namespace
} // namespace yarnloom
