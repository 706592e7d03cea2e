// yarnloom-check --spell in-process: the misspelled words of each story with their lines and
// suggestions, in text and in JSON, and an exit status that misspellings leave alone. The program's
// options are tested with the program in check_test.cpp.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/checker.h"
#include "check/spelling.h"
#include "spell/spell_checker.h"

namespace yarnloom {
namespace {

// Loads a small fixture dictionary into a SpellChecker and runs the story checker in this process,
// then compares the exit status and the output as text or as parsed JSON. Each test fills its own
// SpellChecker first and hands it to check(), which wraps it in a report and gathers both streams.
// The expected words and line numbers are tied to the fixture story, so an edit there has to be
// matched here.
const std::string Tiny = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";
const std::string Story = std::string(YARNLOOM_FIXTURES) + "/spell/GMSOOFMNFariway Fog.txt";

struct Output {
    int status;
    std::string out;
    std::string err;
};

// The report is a local passed by address, so it serves only this one call, and the streams are
// read after runChecker returns.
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
                               "  line 4: \"fariway\" (fairway)\n"
                               "  line 6: \"waitng\" (waiting)\n"
                               "  line 8: \"beginns\" (begins)\n");
}

TEST(CheckSpell, JsonPutsSpellingAfterTheCheckersKeys) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    checker.setPersonalWords({"Crew", "waitng"});
    const Output run = check(checker, true, {Story});
    EXPECT_EQ(run.status, 0);
    const auto object = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    // ordered_json keeps the keys as they were written; plain json would sort them and hide where
    // "spelling" stands.
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "ok", "title", "author", "choices", "items",
                                              "parts", "words", "spelling"}));
    EXPECT_EQ(object.at("spelling").dump(), R"([{"line":1,"word":"Fariway","suggest":["Fairway"]},)"
                                            R"({"line":4,"word":"fariway","suggest":["fairway"]},)"
                                            R"({"line":8,"word":"beginns","suggest":["begins"]}])");
}

TEST(CheckSpell, FailedFilesAreProofreadTooAndKeepTheirStatus) {
    SpellChecker checker;
    checker.loadDictionary(Tiny);
    const std::string threeParts =
        std::string(YARNLOOM_FIXTURES) + "/check/GMSOOFMNThree Parts.txt";
    const Output run = check(checker, true, {threeParts});
    // The 1 comes from the story's missing fourth part, not from its spelling.
    EXPECT_EQ(run.status, 1);
    const auto object = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(object.at("ok"), false);
    EXPECT_TRUE(object.at("spelling").is_array());
    EXPECT_EQ(object.items().begin().key(), "file");
    EXPECT_EQ((--object.end()).key(), "spelling");
}

} // namespace
} // namespace yarnloom
