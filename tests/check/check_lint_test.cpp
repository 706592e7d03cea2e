// yarnloom-check --lint: the findings in each file's report, in JSON (parsed back) and in text,
// the folder rules on a small game folder (tests/fixtures/lint), the exit status, and the output
// without --lint left as it was.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/checker.h"
#include "story/paths.h"
#include "support/files.h"
#include "support/run_program.h"
#ifdef YARNLOOM_CHECK_SPELL
#include "check/spelling.h"
#include "spell/spell_checker.h"
#endif

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using yarnloom::testing::ProgramRun;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;

const std::string LintTree = std::string(YARNLOOM_FIXTURES) + "/lint";
const std::string TeeTime = std::string(YARNLOOM_FIXTURES) + "/check/LMSAYFMNTee Time.txt";
const std::string ThreeParts = std::string(YARNLOOM_FIXTURES) + "/check/GMSOOFMNThree Parts.txt";

struct Output {
    int status;
    std::string out;
    std::string err;
};

Output check(const std::vector<std::string>& paths, const CheckOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runChecker(paths, options, out, err);
    return {status, out.str(), err.str()};
}

ProgramRun runProgram(const TempFolder& dir, const std::vector<std::string>& args) {
    return yarnloom::testing::runProgram(dir.path(), YARNLOOM_CHECK_PROGRAM, args);
}

std::vector<nlohmann::ordered_json> jsonLines(const std::string& out) {
    std::vector<nlohmann::ordered_json> objects;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::ordered_json::parse(line));
    }
    return objects;
}

std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// A file of the tree by its folder and name: "Standard/GMSOOFMNFog.txt", "Other/GMSOOFMNFog.txt".
std::string shortName(const std::string& file) {
    const fs::path path = pathFromUtf8(file);
    return utf8FromPath(path.parent_path().filename()) + "/" + utf8FromPath(path.filename());
}

const std::string Duplicate = "the same title is in this folder under other codes: ";
const std::string OneTheme = "the file of the same name in theme folder ";

// What the program writes with --lint --json on the tree, parsed back with nlohmann-json: each
// line an object whose keys are the checker's and then "lint", the folder rules on every file.
TEST(CheckLintProgram, JsonOfTheFixtureTree) {
    TempFolder dir;
    const ProgramRun run = runProgram(dir, {"--lint", "--json", LintTree});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    std::map<std::string, nlohmann::ordered_json> lint;
    for (const nlohmann::ordered_json& object : jsonLines(run.out)) {
        EXPECT_EQ(keysOf(object),
                  (std::vector<std::string>{"file", "ok", "title", "author", "choices", "items",
                                            "parts", "words", "lint"}));
        lint[shortName(object.at("file"))] = object.at("lint");
    }
    const auto finding = [](const std::string& rule, const std::string& message) {
        return nlohmann::ordered_json::array(
            {{{"rule", rule}, {"part", nullptr}, {"line", nullptr}, {"message", message}}});
    };
    const std::map<std::string, nlohmann::ordered_json> expected = {
        {"Standard/GMSOOFMNLost Ball.txt",
         finding("duplicate-title", Duplicate + "\"CFDPYMWGLost Ball.txt\"")},
        {"Standard/CFDPYMWGLost Ball.txt",
         finding("duplicate-title", Duplicate + "\"GMSOOFMNLost Ball.txt\"")},
        // The same bytes under the same name in another theme, and the same title in another
        // folder, are fine.
        {"Firaxis/GMSOOFMNLost Ball.txt", nlohmann::ordered_json::array()},
        {"Standard/GMSOOFMNFog.txt",
         finding("differs-across-themes", OneTheme + "\"Firaxis\" holds other bytes")},
        // Only its line ends differ.
        {"Firaxis/GMSOOFMNFog.txt",
         finding("differs-across-themes", "the files of the same name in theme folders "
                                          "\"Standard\", \"The Sims\" hold other bytes")},
        {"The Sims/GMSOOFMNFog.txt",
         finding("differs-across-themes", OneTheme + "\"Firaxis\" holds other bytes")},
        // Not in a theme folder.
        {"Other/GMSOOFMNFog.txt", nlohmann::ordered_json::array()},
    };
    EXPECT_EQ(lint, expected);
}

// A finding in a cell has its part and line; text lines are indented under the file's line, and
// a message holding a control character is escaped like the rest of the report.
TEST(CheckLint, TextAndJsonOfACellAndAWholeFileFinding) {
    TempFolder dir;
    const std::string story =
        dir.file("GMSOOFMNBad.txt", " Bad\x1bTitle\r\n\r\nA\r\n B\r\n C\r\n\r\n"
                                    "D\r\n E\r\n E\r\n\r\nF\r\n G\r\n H\r\n\r\n"
                                    "I\r\n J\r\n K\r\n\r\n");
    const Output text = check({story}, {false, true, nullptr});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out,
              toText(checkStoryFile(story)) +
                  "\n  part 2 line 3: same-response: wrong response 1 is the same as the "
                  "correct response"
                  "\n  file: refused-name: the title makes a file name that Windows "
                  "refuses, so the story cannot be saved again: \"GMSOOFMNBad\\x1bTitle.txt\"\n");

    const Output json = check({story}, {true, true, nullptr});
    EXPECT_EQ(json.status, 1);
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json.out);
    EXPECT_EQ(object.at("lint").dump(),
              R"([{"rule":"same-response","part":2,"line":3,"message":"wrong response 1 is the )"
              R"(same as the correct response"},{"rule":"refused-name","part":null,"line":null,)"
              R"("message":"the title makes a file name that Windows refuses, so the story )"
              R"(cannot be saved again: \"GMSOOFMNBad\u001bTitle.txt\""}])");
    // The line is the checker's own object with the lint put after its last key, as the JSON
    // library writes it.
    std::vector<StoryFileLine> lines;
    const CheckResult result = checkStoryFile(story, &lines);
    nlohmann::ordered_json expected = toJson(result);
    expected["lint"] = lintJson(lintStory(result.story, result.choices, lines));
    EXPECT_EQ(json.out, expected.dump() + "\n");
}

struct StatusCase {
    const char* what;
    std::vector<std::string> args; // "@" stands for the temporary folder's missing.txt
    int status;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.what;
}

class CheckLintStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CheckLintStatus, OneForAnyFindingTwoForWhatCannotBeRead) {
    TempFolder dir;
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        args.push_back(arg == "@" ? utf8FromPath(dir.path() / "missing.txt") : arg);
    }
    const ProgramRun run = runProgram(dir, args);
    EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
}

const std::string Fog = LintTree + "/Game/Themes/Standard/GMSOOFMNFog.txt";

INSTANTIATE_TEST_SUITE_P(
    Runs, CheckLintStatus,
    ::testing::Values(StatusCase{"clean", {"--lint", TeeTime}, 0},
                      StatusCase{"clean_json", {"--lint", "--json", TeeTime, Fog}, 0},
                      StatusCase{"finding", {"--lint", TeeTime, LintTree}, 1},
                      StatusCase{"file_that_does_not_open", {"--lint", TeeTime, ThreeParts}, 1},
                      StatusCase{"missing_path", {"--lint", TeeTime, "@"}, 2},
                      StatusCase{"missing_path_and_finding", {"--lint", "@", LintTree}, 2},
                      StatusCase{"no_path", {"--lint"}, 2},
                      // Without --lint the findings change nothing.
                      StatusCase{"tree_without_lint", {LintTree}, 0},
                      StatusCase{"tree_without_lint_json", {"--json", LintTree}, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.what); });

TEST(CheckLintProgram, AFileThatDoesNotOpenHasNoFindings) {
    TempFolder dir;
    const ProgramRun run = runProgram(dir, {"--lint", "--json", ThreeParts});
    EXPECT_EQ(run.status, 1);
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(object.at("ok"), false);
    EXPECT_EQ(keysOf(object).back(), "lint");
    EXPECT_EQ(object.at("lint"), nlohmann::ordered_json::array());
}

TEST(CheckLintProgram, WithoutLintTheOutputIsAsBefore) {
    TempFolder dir;
    for (const bool json : {false, true}) {
        std::vector<std::string> args{LintTree};
        if (json) {
            args.insert(args.begin(), "--json");
        }
        const ProgramRun run = runProgram(dir, args);
        EXPECT_EQ(run.status, 0);
        std::string expected;
        for (const std::string& file : findStoryFiles(LintTree)) {
            expected +=
                (json ? toJson(checkStoryFile(file)).dump() : toText(checkStoryFile(file))) + "\n";
        }
        EXPECT_EQ(run.out, expected);
    }
}

#if defined(YARNLOOM_CHECK_SPELL) && !defined(_WIN32)
// With --spell too, each misspelled word is also a spelling finding, placed in the cell its line
// went into; the spelling key stays as it was, before the lint. The text says each word once, as
// its finding. The author line is a name and is not proofread.
TEST(CheckLintSpell, MisspellingsBecomeFindingsToo) {
    SpellChecker checker;
    checker.loadDictionary(std::string(YARNLOOM_FIXTURES) + "/spell/tiny");
    const std::string story = std::string(YARNLOOM_FIXTURES) + "/spell/GMSOOFMNFariway Fog.txt";
    const SpellingReport report(checker);
    const Output json = check({story}, {true, true, &report});
    EXPECT_EQ(json.status, 1);
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json.out);
    EXPECT_EQ(keysOf(object),
              (std::vector<std::string>{"file", "ok", "title", "author", "choices", "items",
                                        "parts", "words", "spelling", "lint"}));
    EXPECT_EQ(object.at("spelling").size(), 4u);
    std::vector<std::string> lint;
    for (const auto& finding : object.at("lint")) {
        lint.push_back(finding.at("rule").get<std::string>() + " " + finding.at("part").dump() +
                       " " + finding.at("line").dump() + " " +
                       finding.at("message").get<std::string>());
    }
    EXPECT_EQ(lint, (std::vector<std::string>{
                        "spelling null null file line 1 (the title): \"Fariway\" (Fairway)",
                        "spelling 1 1 \"fariway\" (fairway)", "spelling 1 3 \"waitng\" (waiting)",
                        "spelling 2 1 \"beginns\" (begins)"}));

    const Output text = check({story}, {false, true, &report});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("Married, Nice\n"
                            "  file: spelling: file line 1 (the title): \"Fariway\" (Fairway)\n"
                            "  part 1 line 1: spelling: \"fariway\" (fairway)\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("  line 8: "), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Teh\" ("), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n  part 2 line 1: spelling: \"beginns\" (begins)\n"),
              std::string::npos)
        << text.out;
}
#endif

} // namespace
} // namespace yarnloom
