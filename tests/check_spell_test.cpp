// yarnloom-check --spell: the misspelled words of each story with their lines and suggestions, in
// text and in JSON, from the chosen dictionary and word list, and an exit status that misspellings
// leave alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/checker.h"
#include "check/spelling.h"
#include "spell/spell_checker.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace yarnloom {
namespace {

namespace fs = std::filesystem;

// A base path without an extension, which serves both loadDictionary and the program's
// --dictionary option; one test appends "-missing" to it to name a dictionary that is not there.
const std::string Tiny = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";
const std::string Story = std::string(YARNLOOM_FIXTURES) + "/spell/GMSOOFMNFariway Fog.txt";

// The result of one check, in the same shape whether it ran inside the test or as the built
// program, so that the expectations read alike.
struct Output {
    int status;
    std::string out;
    std::string err;
};

// Runs the checker within the test process and collects both streams as strings. The dictionary
// and any personal words must be in the spell checker before this call, because the whole check
// happens here.
Output check(const SpellChecker& checker, bool json, const std::vector<std::string>& paths) {
    std::ostringstream out;
    std::ostringstream err;
    const SpellingReport report(checker);
    const int status = runChecker(paths, json, out, err, &report);
    return {status, out.str(), err.str()};
}

TEST(CheckSpell, TextListsEachWordIndentedBelowItsFile) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    const Output run = check(checker, false, {Story});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Story + ": ok: \"Fariway Fog\" by \"Teh Crew\" \u2014 Golf, Male, Single, "
                               "Outgoing, Character 1 Older, Female, Married, Nice\n"
                               "  line 1: \"Fariway\" (Fairway)\n"
                               "  line 2: \"Teh\" (The)\n"
                               "  line 2: \"Crew\"\n"
                               "  line 4: \"fariway\" (fairway)\n"
                               "  line 6: \"waitng\" (waiting)\n"
                               "  line 8: \"beginns\" (begins)\n");
}

TEST(CheckSpell, JsonPutsSpellingAfterTheCheckersKeys) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    // These two words account for the difference from the text listing: six misspellings there,
    // four here.
    checker.setPersonalWords({"Crew", "waitng"});
    const Output run = check(checker, true, {Story});
    EXPECT_EQ(run.status, 0);
    // ordered_json keeps the keys as they were written. Plain nlohmann::json would sort them by
    // name, and the order checked below would be lost.
    const auto object = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "ok", "title", "author", "choices", "items",
                                              "parts", "spelling"}));
    // Comparing the dumped text also fixes the order of the keys inside each entry: line, word,
    // suggest.
    EXPECT_EQ(object.at("spelling").dump(), R"([{"line":1,"word":"Fariway","suggest":["Fairway"]},)"
                                            R"({"line":2,"word":"Teh","suggest":["The"]},)"
                                            R"({"line":4,"word":"fariway","suggest":["fairway"]},)"
                                            R"({"line":8,"word":"beginns","suggest":["begins"]}])");
}

// The status 1 and the false "ok" come from the story's own failure. Proofreading neither hides
// them nor is skipped because of them.
TEST(CheckSpell, FailedFilesAreProofreadTooAndKeepTheirStatus) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    const std::string threeParts =
        std::string(YARNLOOM_FIXTURES) + "/check/GMSOOFMNThree Parts.txt";
    const Output run = check(checker, true, {threeParts});
    EXPECT_EQ(run.status, 1);
    const auto object = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(object.at("ok"), false);
    // An array is enough here: the test does not depend on which words of this story are unknown
    // to the dictionary.
    EXPECT_TRUE(object.at("spelling").is_array());
    EXPECT_EQ(object.items().begin().key(), "file");
    EXPECT_EQ((--object.end()).key(), "spelling");
}

// Runs the built program with the arguments, each quoted for the shell, in a folder of its own.
struct Program {
    fs::path folder;
    Program() {
        std::random_device seed;
        // The random number gives each Program its own folder, so the output files of tests
        // running side by side do not mix.
        folder = fs::temp_directory_path() / ("yarnloom-check-spell-" + std::to_string(seed()));
        fs::create_directories(folder);
    }
    ~Program() {
        // The overload that takes an error code reports a failure without throwing, which matters
        // because an exception leaving a destructor ends the process.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static std::string readAll(const fs::path& path) {
        // Binary mode keeps line endings as the program wrote them.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Goes through the shell, so every argument is quoted, but the environment is put in front as
    // it stands: it must be shell assignments such as NAME='value' that the caller has already
    // quoted.
    Output run(const std::vector<std::string>& args, const std::string& environment = "") const {
        const auto quote = [](const std::string& arg) {
            std::string quoted = "'";
            for (const char c : arg) {
                // A single quote cannot stand inside single quotes, so it closes them, adds an
                // escaped quote and opens them again: it's becomes 'it'\''s'.
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            }
            return quoted + "'";
        };
        std::string command = environment + " " + quote(YARNLOOM_CHECK_PROGRAM);
        for (const std::string& arg : args) {
            command += " " + quote(arg);
        }
        // Both streams go to files in the folder, which a second run by the same Program would
        // overwrite.
        command +=
            " >" + quote((folder / "out").string()) + " 2>" + quote((folder / "err").string());
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so 1 would not arrive as 1 without
        // this unpacking. Anything but a normal exit becomes -1, which no test expects.
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return {status, readAll(folder / "out"), readAll(folder / "err")};
    }
};

#ifndef _WIN32
TEST(CheckSpellProgram, DictionaryAndWordListFromTheirOptions) {
    const Program program;
    // The temporary stream is destroyed at the end of this statement, which flushes the list to
    // disk before the program starts. Its lines end in CRLF, and the words must match without the
    // carriage return.
    std::ofstream(program.folder / "words.txt", std::ios::binary) << "Crew\r\nfariway\r\n";
    const Output run = program.run({"--spell", "--dictionary", Tiny, "--words",
                                    (program.folder / "words.txt").string(), Story});
    EXPECT_EQ(run.status, 0) << run.err;
    // The personal "fariway" covers "Fariway" too, as a dictionary's lower-case words do.
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), "  line 2: \"Teh\" (The)\n"
                                                      "  line 6: \"waitng\" (waiting)\n"
                                                      "  line 8: \"beginns\" (begins)\n");
}

// Without --words the editor's own list is used, and without --dictionary the locale's.
TEST(CheckSpellProgram, DefaultsAreTheInstalledEditorsListAndTheLocalesDictionary) {
    const Program program;
    fs::create_directories(program.folder / "data" / "yarnloom");
    std::ofstream(program.folder / "data" / "yarnloom" / "words.txt") << "waitng\n";
    // XDG_DATA_HOME leads the program to the list written above instead of the user's own, and
    // LC_ALL fixes the locale that selects the dictionary.
    const std::string environment =
        "XDG_DATA_HOME='" + (program.folder / "data").string() + "' LC_ALL=en_GB.UTF-8";
    const Output run = program.run({"--spell", "--json", Story}, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> words;
    const auto object = nlohmann::json::parse(run.out);
    for (const auto& entry : object.at("spelling")) {
        words.push_back(entry.at("word"));
    }
    // The suggestions are left out of the comparison, so they may vary with the dictionary found.
    // "Crew" is missing although the list does not hold it, so another dictionary than the tiny
    // one is at work.
    EXPECT_EQ(words, (std::vector<std::string>{"Fariway", "Teh", "fariway", "beginns"}));
}

TEST(CheckSpellProgram, AMissingDictionaryIsAUsageFailure) {
    const Program program;
    const Output run = program.run({"--spell", "--dictionary", Tiny + "-missing", Story});
    // Status 2 sets a wrong call apart from the 1 of a failed story, and standard output stays
    // empty because no story is reported.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("tiny-missing"), std::string::npos) << run.err;
}

TEST(CheckSpellProgram, WithoutSpellTheOutputIsAsBefore) {
    const Program program;
    // A dictionary alone does not turn proofreading on, nor is the option refused.
    const Output run = program.run({"--dictionary", Tiny, Story});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("line 1"), std::string::npos);
    // A single newline means that the verdict is the whole output.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}
#endif

} // namespace
} // namespace yarnloom
