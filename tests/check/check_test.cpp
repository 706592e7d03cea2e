// The story checker: opening files as the editor does, its JSON and text lines, the folder search,
// and the yarnloom-check program's exit status and output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/checker.h"
#include "check/json_path.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/story_text.h"
#include "support/files.h"
#include "support/run_program.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using yarnloom::testing::ProgramRun;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

// Tests the checker at three depths: checkStoryFile with toText and toJson, runChecker on string
// streams, and the built program run with its output caught. Tables of cases drive the failure,
// text, name and exit status tests, and several program tests take their expected output from the
// in-process functions, so a fault shared by both shows only in the tables. Fixed stories come
// from the fixtures and examples folders, while odd names, unreadable files and folder trees are
// made in a temporary folder. Paths travel as UTF-8 strings and are converted where the filesystem
// needs them.
std::string fixture(const std::string& name) {
    return std::string(YARNLOOM_FIXTURES) + "/check/" + name;
}

const std::string ExamplesDir = std::string(YARNLOOM_SOURCE_DIR) + "/examples";

// The expected object as text, with @FILE@ standing for the file's path.
std::string expectedJson(const std::string& text, const std::string& file) {
    std::string result = text;
    const std::string placeholder = "@FILE@";
    // The path goes in as a dumped JSON string, with its quotes and escapes, so the text must hold
    // the bare placeholder. Only the first one is replaced, and a text without it makes replace
    // throw std::out_of_range.
    result.replace(result.find(placeholder), placeholder.size(), nlohmann::json(file).dump());
    return nlohmann::ordered_json::parse(result).dump();
}

TEST(CheckExamples, EveryExampleOpensAndIsWrittenAsTheEditorWritesIt) {
    const std::vector<std::string> files = findStoryFiles(ExamplesDir);
    // The bounds are on the number of files found, so a sixth example, or fewer than three, fails
    // here until they are changed.
    ASSERT_GE(files.size(), 3u);
    ASSERT_LE(files.size(), 5u);
    // These two gather over all the files: at least one example must lack an author and at least
    // one must hold a byte above 0x7F, or the round trip would not cover those cases.
    bool withoutAuthor = false;
    bool withHighByte = false;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const CheckResult result = checkStoryFile(file);
        ASSERT_TRUE(result.ok()) << toText(result);
        // Writing the story read back gives the file's bytes, and its name is the composed one.
        TextLineWriter writer;
        WriteStoryText(result.story, writer);
        const std::string bytes = readWholeFile(pathFromUtf8(file));
        EXPECT_EQ(writer.bytes(), bytes);
        EXPECT_EQ(ComposeStoryFileName(result.choices, result.story.StoryTitle),
                  utf8FromPath(pathFromUtf8(file).filename()));
        EXPECT_TRUE(CheckStoryComplete(result.story));
        withoutAuthor = withoutAuthor || result.story.AuthorName.empty();
        for (const char c : bytes) {
            // Where char is signed, a byte such as 0xEB is -21 and would never reach 0x80 without
            // the cast.
            withHighByte = withHighByte || static_cast<unsigned char>(c) >= 0x80;
        }
    }
    EXPECT_TRUE(withoutAuthor);
    EXPECT_TRUE(withHighByte);
}

// The eight letters LMSAYFMN each give one choice and the item of the same place, and a letter's
// meaning depends on its position: the first M is "Male" and the second is "Married". The 17 words
// are those of the parts alone, 3 + 6 + 4 + 4; title and author are not counted.
TEST(CheckJson, GoodFileGivesTitleAuthorChoicesItemsPartsAndWords) {
    const std::string file = fixture("LMSAYFMNTee Time.txt");
    EXPECT_EQ(toJson(checkStoryFile(file)).dump(), expectedJson(R"({
        "file": @FILE@, "ok": true, "title": "Tee Time", "author": "Zo\u00eb",
        "choices": [5, 0, 1, 2, 1, 1, 0, 6],
        "items": ["Life", "Male", "Single", "Active", "Character 2 Older", "Female", "Married",
                  "Nice"],
        "parts": [["Ready?", "Yes.", "No.", "", "", ""],
                  ["Driver?", "Iron.", "Wood.", "Putter.", "Wedge.", "Hybrid."],
                  ["Nice shot!", "Thanks.", "Lucky.", "", "", ""],
                  ["Done.", "Good game.", "Again?", "", "", ""]], "words": 17})",
                                                                file));
}

// The fixture is a bare file name in the check folder, and json is a text for expectedJson,
// placeholder included.
struct FailureCase {
    const char* fixture;
    const char* json;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be printed as raw bytes instead of by name.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.fixture;
}

class CheckJsonFailure : public ::testing::TestWithParam<FailureCase> {};

// The whole dump is compared, so a key that a case leaves out must be absent from the output too,
// not merely null or empty.
TEST_P(CheckJsonFailure, KeepsWhatWasReadBeforeTheFailure) {
    const std::string file = fixture(GetParam().fixture);
    const CheckResult result = checkStoryFile(file);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(toJson(result).dump(), expectedJson(GetParam().json, file));
}

// A failure while reading the text gives a line and a null position; a failure in the name gives
// the reverse. Parts come as four rows of six cells, with cells not read left empty. A code that
// does not decode is -1 in "choices" and null in "items": in GMSOXFXN that is places 5 and 7,
// though "position" names just the 5.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckJsonFailure,
    ::testing::Values(
        // Fifteen lines; part 4's statement is looked for past the end.
        FailureCase{"GMSOOFMNThree Parts.txt", R"({
            "file": @FILE@, "ok": false, "error": "the file ends too early",
            "reason": "past_end", "line": 16, "position": null,
            "title": "Three Parts", "author": "Crew",
            "parts": [["A", "B", "C", "", "", ""], ["D", "E", "F", "", "", ""],
                      ["G", "H", "I", "", "", ""], ["", "", "", "", "", ""]],
            "words": 9})"},
        // " -" is too short to lose three characters: no author, the grid already cleared.
        FailureCase{"GMSOOFMNShort Author.txt", R"({
            "file": @FILE@, "ok": false,
            "error": "the author line is shorter than three characters",
            "reason": "short_author_line", "line": 2, "position": null,
            "title": "Short Author",
            "parts": [["", "", "", "", "", ""], ["", "", "", "", "", ""],
                      ["", "", "", "", "", ""], ["", "", "", "", "", ""]],
            "words": 0})"},
        // Nothing was read, so nothing but the failure is reported.
        FailureCase{"GMSOOFMNEmpty.txt", R"({
            "file": @FILE@, "ok": false, "error": "the file ends too early",
            "reason": "past_end", "line": 1, "position": null})"},
        // The first of the two X's is reported; the whole story was read.
        FailureCase{"GMSOXFXNWrong Age.txt", R"({
            "file": @FILE@, "ok": false, "error": "the file name does not decode",
            "reason": "name_code", "line": null, "position": 5, "character": "X",
            "title": "Wrong Age", "author": "",
            "choices": [3, 0, 1, 0, -1, 1, -1, 6],
            "items": ["Golf", "Male", "Single", "Outgoing", null, "Female", null, "Nice"],
            "parts": [["Fore!", "Sorry.", "Duck.", "", "", ""],
                      ["Close one.", "Too close.", "Missed me.", "", "", ""],
                      ["Water ahead.", "Lay up.", "Go for it.", "", "", ""],
                      ["On the green.", "Two putts.", "Three putts.", "", "", ""]],
            "words": 23})"}));

// The file is a full path, because the cases come from two folders; line is what follows the path
// and ": ".
struct TextCase {
    std::string file;
    std::string line;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.file;
}

class CheckText : public ::testing::TestWithParam<TextCase> {};

// toText gives the line without its newline, which is why the program tests add "\n" when they
// compare.
TEST_P(CheckText, OneLinePerFile) {
    EXPECT_EQ(toText(checkStoryFile(GetParam().file)), GetParam().file + ": " + GetParam().line);
}

// Codes depend on case: the small x in seventh place of the RSNSSOxT example is "Don't Care",
// while the capital X in the same place of the Wrong Age fixture decodes to nothing.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckText,
    ::testing::Values(
        TextCase{fixture("LMSAYFMNTee Time.txt"),
                 "ok: \"Tee Time\" by \"Zo\u00eb\" \u2014 Life, Male, Single, Active, Character 2 "
                 "Older, Female, Married, Nice"},
        TextCase{ExamplesDir + "/RSNSSOxTFog on the Fairway.txt",
                 "ok: \"Fog on the Fairway\", no author \u2014 Romance, Same As Opponent, Not "
                 "Married, Shy, Same Age Characters, Opposite To Opponent, Don't Care, Neat"},
        TextCase{fixture("GMSOOFMNThree Parts.txt"), "error: the file ends too early (line 16)"},
        TextCase{fixture("GMSOOFMNShort Author.txt"),
                 "error: the author line is shorter than three characters (line 2)"},
        TextCase{fixture("GMSOOFMNEmpty.txt"), "error: the file ends too early (line 1)"},
        TextCase{fixture("GMSOXFXNWrong Age.txt"),
                 "error: the file name does not decode (name position 5: 'X' is no Character "
                 "Ages code)"}));

// Positions count from 1, which leaves 0 free to mean that the name decodes. The character stays
// empty when the name ends before the position.
struct NameCase {
    std::string name;
    int position; // 0 when the name decodes
    std::string character;
    std::string detail;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckName : public ::testing::TestWithParam<NameCase> {};

// The same good text under other names: only the name alone decides, not the folder.
TEST_P(CheckName, FirstPositionWithoutCodeIsReported) {
    TempFolder dir;
    // The folder looks like a story name with an X in fifth place, so decoding it instead of the
    // file's own name would make even the good case fail at 5.
    const std::string file = dir.file("GMSOXFXN folder/" + GetParam().name,
                                      readWholeFile(fixture("LMSAYFMNTee Time.txt")));
    const CheckResult result = checkStoryFile(file);
    EXPECT_EQ(result.position, GetParam().position);
    EXPECT_EQ(result.character, GetParam().character);
    EXPECT_EQ(result.ok(), GetParam().position == 0);
    // The title is taken from the text, so it is the same under each name and is there even when
    // the name fails.
    EXPECT_EQ(result.story.StoryTitle, "Tee Time");
    if (!result.ok()) {
        EXPECT_EQ(toText(result),
                  file + ": error: the file name does not decode (" + GetParam().detail + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CheckName,
    ::testing::Values(NameCase{"LMSAYFMNAnother Title.txt", 0, "", ""},
                      NameCase{"gMSAYFMNTee Time.txt", 1, "g",
                               "name position 1: 'g' is no Story Style code"},
                      NameCase{"LMSA\u00e9FMNTee Time.txt", 5, "\u00e9",
                               "name position 5: '\u00e9' is no Character Ages code"},
                      NameCase{"LMSAYFMXTee Time.txt", 8, "X",
                               "name position 8: 'X' is no Character 2 Personality code"},
                      NameCase{"LMSAYFM", 8, "", "name position 8: the name is too short"}));

// "sub/c.txt.bak" and "notes.md" have the wrong ending, and "txt" has no dot, so they are left
// out. A folder called "folder.txt" is searched like any other and is not listed itself. Byte
// order puts "Z" (0x5A) before "a" (0x61), and "a-b.txt" before "a.Txt" because "-" is 0x2D and
// "." is 0x2E.
TEST(FindStoryFiles, SearchesFoldersInByteOrderForTxtInAnyCase) {
    TempFolder dir;
    for (const char* name : {"b.txt", "Z.TXT", "a.Txt", "sub/c.txt", "sub/deeper/d.tXt",
                             "sub/c.txt.bak", "notes.md", "txt", "folder.txt/e.txt", "a-b.txt"}) {
        dir.file(name);
    }
#ifndef _WIN32
    // Windows lets only administrators make links, and the game's folders hold none.
    fs::create_directory_symlink(dir.path() / "sub", dir.path() / "link");
#endif
    const std::string root = utf8FromPath(dir.path());
    // Found files are joined with the system's separator: "\\" on Windows.
    const std::string s(1, static_cast<char>(fs::path::preferred_separator));
    // Upper case sorts before lower case and "-" before "/"; the linked folder is not entered.
    EXPECT_EQ(findStoryFiles(root),
              (std::vector<std::string>{
                  root + s + "Z.TXT", root + s + "a-b.txt", root + s + "a.Txt", root + s + "b.txt",
                  root + s + "folder.txt" + s + "e.txt", root + s + "sub" + s + "c.txt",
                  root + s + "sub" + s + "deeper" + s + "d.tXt"}));
}

TEST(FindStoryFiles, FileIsItselfWhateverItsNameAndMissingPathFails) {
    TempFolder dir;
    const std::string file = dir.file("story.bak");
    EXPECT_EQ(findStoryFiles(file), std::vector<std::string>{file});
    EXPECT_THROW(findStoryFiles(utf8FromPath(dir.path() / "missing")), FileError);
    // The same story.bak that was accepted when named directly is passed over when its folder is
    // searched, and finding nothing is an empty result, not an exception.
    EXPECT_TRUE(findStoryFiles(utf8FromPath(dir.path())).empty());
}

// linesOut counts one line for each story that could be opened, whether it passed or failed. Paths
// that could not be read show up only as anyErr.
struct StatusCase {
    const char* what;
    std::vector<std::string> paths; // "@" stands for the temporary folder
    int status;
    int linesOut;
    bool anyErr;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.what;
}

class RunChecker : public ::testing::TestWithParam<StatusCase> {};

#ifdef _WIN32
// A file another program holds open without sharing: listed, but it cannot be read.
class LockedFile {
public:
    // A share mode of 0 makes other opens of the file fail for as long as this handle is held.
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so that is what locked()
    // and the destructor compare with.
    explicit LockedFile(const std::string& path)
        : handle_(CreateFileW(pathFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~LockedFile() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    // A copy would close the same handle a second time.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool locked() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
#endif

// Each case gets the same tree: one good story, one empty one that fails, and one that is listed
// but cannot be read. The parameter decides which of them the checker is given.
TEST_P(RunChecker, ExitStatusAndWhatIsReported) {
    TempFolder dir;
    dir.file("good/LMSAYFMNTee Time.txt", readWholeFile(fixture("LMSAYFMNTee Time.txt")));
    dir.file("bad/GMSOOFMNEmpty.txt");
#ifdef _WIN32
    // Links need an administrator on Windows; a locked file is what cannot be read there.
    const LockedFile unreadable(dir.file("broken/LMSAYFMNGone.txt", "text"));
    // Without the lock the file would simply be read and the "unreadable" case would fail for a
    // misleading reason. The lock is declared after dir, so it is released before dir is
    // destroyed.
    ASSERT_TRUE(unreadable.locked());
#else
    fs::create_directories(dir.path() / "broken");
    // The link's target is never created, so the folder search meets a .txt entry whose opening
    // fails.
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "broken" / "LMSAYFMNGone.txt");
#endif
    std::vector<std::string> paths;
    for (const std::string& path : GetParam().paths) {
        paths.push_back(path == "@" ? utf8FromPath(dir.path()) : utf8FromPath(dir.path() / path));
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runChecker(paths, false, out, err), GetParam().status);
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), GetParam().linesOut) << text;
    EXPECT_EQ(!err.str().empty(), GetParam().anyErr) << err.str();
}

// The status is the worst one met: 0 when all stories pass, 1 when a story fails, 2 when a path is
// missing or unreadable. In "missing first" the run goes on after the missing path and prints two
// lines, and the later 1 from "bad" does not replace the 2.
INSTANTIATE_TEST_SUITE_P(
    Paths, RunChecker,
    ::testing::Values(StatusCase{"good", {"good/LMSAYFMNTee Time.txt"}, 0, 1, false},
                      StatusCase{"good folder", {"good"}, 0, 1, false},
                      StatusCase{"bad", {"good", "bad"}, 1, 2, false},
                      StatusCase{"missing", {"missing.txt"}, 2, 0, true},
                      StatusCase{"missing first", {"missing", "good", "bad"}, 2, 2, true},
                      StatusCase{"unreadable", {"broken"}, 2, 0, true},
                      StatusCase{"whole tree", {"@"}, 2, 2, true}),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and wants them
        // unique, so a new case needs its own text in what.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

#ifndef _WIN32
// A POSIX file name need not be UTF-8; the JSON line stays valid and the story still opens.
TEST(RunCheckerJson, FileNameThatIsNoUtf8IsReplacedInTheOutput) {
    TempFolder dir;
    dir.file("LMSAYFMN\xff.txt", readWholeFile(fixture("LMSAYFMNTee Time.txt")));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runChecker({utf8FromPath(dir.path())}, true, out, err), 0);
    // The parser throws on bytes that are not valid UTF-8, so a raw 0xFF in the line would already
    // fail here.
    const nlohmann::json object = nlohmann::json::parse(out.str());
    EXPECT_EQ(object.at("file"), utf8FromPath(dir.path()) + "/LMSAYFMN\uFFFD.txt");
    EXPECT_EQ(object.at("title"), "Tee Time");
}

// Besides its readable form, a path that is no UTF-8 gives its bytes in base64 ("file_bytes"),
// with the lint too, so a reader can map the line back to the file; a UTF-8 path has none.
TEST(RunCheckerJson, AFileNameThatIsNoUtf8KeepsItsBytesInBase64) {
    TempFolder dir;
    const std::string name = "GMSOOFMN\xff\xfe.txt";
    dir.file(name, readWholeFile(fixture("LMSAYFMNTee Time.txt")));
    dir.file("GMSOOFMNTee Time.txt", readWholeFile(fixture("LMSAYFMNTee Time.txt")));
    const std::string folder = utf8FromPath(dir.path());
    for (const bool lint : {false, true}) {
        std::ostringstream out;
        std::ostringstream err;
        runChecker({folder}, CheckOptions{true, lint, nullptr}, out, err);
        std::istringstream lines(out.str());
        // Keyed by the readable path, so the order of the two lines does not matter. Two names
        // that became equal through replacement would share one entry, which the size check below
        // catches.
        std::map<std::string, nlohmann::json> byFile;
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json object = nlohmann::json::parse(line);
            byFile[object.at("file").get<std::string>()] = object;
        }
        ASSERT_EQ(byFile.size(), 2u) << out.str();
        const nlohmann::json& odd = byFile.at(folder + "/GMSOOFMN\uFFFD\uFFFD.txt");
        // The base64 covers the whole path with the folder, taken from the original bytes and not
        // from the form with U+FFFD.
        EXPECT_EQ(odd.at("file_bytes"), base64(folder + "/" + name)) << lint;
        EXPECT_EQ(odd.at("title"), "Tee Time");
        EXPECT_EQ(odd.contains("lint"), lint);
        EXPECT_FALSE(byFile.at(folder + "/GMSOOFMNTee Time.txt").contains("file_bytes"));
    }
}
#endif

// One byte left over gives "==" and two give "=". The last pair tests high bytes and the "/"
// digit: 2F 61 FF becomes "L2H/", and the remaining FE becomes "/g==".
TEST(Base64, FollowsTheRfcVectors) {
    for (const auto& [bytes, text] :
         std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                          {"f", "Zg=="},
                                                          {"fo", "Zm8="},
                                                          {"foo", "Zm9v"},
                                                          {"foob", "Zm9vYg=="},
                                                          {"fooba", "Zm9vYmE="},
                                                          {"foobar", "Zm9vYmFy"},
                                                          {"/a\xff\xfe", "L2H//g=="}}) {
        EXPECT_EQ(base64(bytes), text) << bytes;
    }
}

// Runs the built yarnloom-check, its output caught in files of dir.
ProgramRun runProgram(const TempFolder& dir, const std::vector<std::string>& args) {
    return yarnloom::testing::runProgram(dir.path(), YARNLOOM_CHECK_PROGRAM, args);
}

TEST(CheckProgram, UsageErrorsEndWithTwo) {
    TempFolder dir;
    // No arguments, an unknown option before a good file, and an option without a path. The empty
    // standard output shows that the good file is not checked once an option is refused.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--bogus", fixture("LMSAYFMNTee Time.txt")}, {"--json"}}) {
        const ProgramRun run = runProgram(dir, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(CheckProgram, HelpAndVersion) {
    TempFolder dir;
    const ProgramRun version = runProgram(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("yarnloom-check ") + YARNLOOM_VERSION + "\n");
    const ProgramRun help = runProgram(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    // Only fragments of the help are looked for, so its wording can change as long as these three
    // stay.
    EXPECT_NE(help.out.find("--json"), std::string::npos);
    EXPECT_NE(help.out.find("byte order"), std::string::npos);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

TEST(CheckProgram, StatusFollowsTheWorstFile) {
    TempFolder dir;
    const std::string good = fixture("LMSAYFMNTee Time.txt");
    const std::string bad = fixture("GMSOOFMNThree Parts.txt");
    const std::string missing = utf8FromPath(dir.path() / "missing.txt");

    const ProgramRun ok = runProgram(dir, {good});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, toText(checkStoryFile(good)) + "\n");

    const ProgramRun failed = runProgram(dir, {good, bad});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, toText(checkStoryFile(good)) + "\n" + toText(checkStoryFile(bad)) + "\n");
    EXPECT_EQ(failed.err, "");

    // The missing path comes first on purpose: the failing story after it must still be reported,
    // and its 1 must not lower the 2.
    const ProgramRun unreadable = runProgram(dir, {missing, bad});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.out, toText(checkStoryFile(bad)) + "\n");
    EXPECT_NE(unreadable.err.find(missing), std::string::npos);
}

TEST(CheckProgram, JsonLinesForAFolderInNameOrder) {
    TempFolder dir;
    const ProgramRun run = runProgram(dir, {"--json", std::string(YARNLOOM_FIXTURES) + "/check"});
    // Four of the five fixtures fail, hence the 1. A story added to that folder must be added to
    // the list below as well.
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.out);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        // Only the last part of each path is kept, since the fixtures folder lies elsewhere on
        // each machine.
        names.push_back(
            utf8FromPath(pathFromUtf8(object.at("file").get<std::string>()).filename()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"GMSOOFMNEmpty.txt", "GMSOOFMNShort Author.txt",
                                               "GMSOOFMNThree Parts.txt", "GMSOXFXNWrong Age.txt",
                                               "LMSAYFMNTee Time.txt"}));
}

// Names beyond ASCII reach the program and come back in UTF-8, and every line ends in a bare LF,
// on Windows too. A PATH beginning with a slash is a PATH there, not an option.
TEST(CheckProgram, PathsAndLinesAreTheSameOnEverySystem) {
    TempFolder dir;
    // The folder's apostrophe, space and accented letters also have to survive being passed on a
    // command line.
    const std::string story = dir.file("Zo\u00eb's \u00c7a va/LMSAYFMNTee Time.txt",
                                       readWholeFile(fixture("LMSAYFMNTee Time.txt")));
    const ProgramRun text = runProgram(dir, {story});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, toText(checkStoryFile(story)) + "\n");
    const ProgramRun json = runProgram(dir, {"--json", story});
    EXPECT_EQ(json.out, toJson(checkStoryFile(story)).dump() + "\n");
    EXPECT_EQ(json.out.find('\r'), std::string::npos);

    const ProgramRun slash = runProgram(dir, {"/no such folder"});
    EXPECT_EQ(slash.status, 2);
    EXPECT_EQ(slash.out, "");
    EXPECT_EQ(slash.err, "yarnloom-check: No such file or folder: /no such folder\n");
}

TEST(CheckProgram, ExamplesAllOpen) {
    TempFolder dir;
    const ProgramRun run = runProgram(dir, {ExamplesDir});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // One line per story found, failed ones included, so the count shows that none was skipped.
    // The cast matches the signed result of std::count.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
              static_cast<long>(findStoryFiles(ExamplesDir).size()));
}

#if defined(YARNLOOM_CHECK_SPELL) && !defined(_WIN32)
// --spell through the program: the options, the defaults from the environment and a status that
// misspellings leave alone. The fixture's misspellings are listed in check_spell_test.cpp.
const std::string SpellFixture = std::string(YARNLOOM_FIXTURES) + "/spell/GMSOOFMNFariway Fog.txt";
const std::string TinyDictionary = std::string(YARNLOOM_FIXTURES) + "/spell/tiny";

TEST(CheckSpellProgram, DictionaryAndWordListFromTheirOptions) {
    TempFolder dir;
    const std::string words = dir.file("words.txt", "Crew\r\nfariway\r\n");
    const ProgramRun run = runProgram(
        dir, {"--spell", "--dictionary", TinyDictionary, "--words", words, SpellFixture});
    EXPECT_EQ(run.status, 0) << run.err;
    // The personal "fariway" covers "Fariway" too, as a dictionary's lower-case words do.
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), "  line 6: \"waitng\" (waiting)\n"
                                                      "  line 8: \"beginns\" (begins)\n");
}

// Without --words the installed editor's list is used, and without --dictionary the locale's.
TEST(CheckSpellProgram, DefaultsAreTheInstalledEditorsListAndTheLocalesDictionary) {
    TempFolder dir;
    dir.file("data/yarnloom/words.txt", "waitng\n");
    // env sets the variables for this run alone and leaves the test process as it was. The data
    // folder holds just the word list, so the dictionary has to be found elsewhere for en_GB.
    const ProgramRun run = yarnloom::testing::runProgram(
        dir.path(), YARNLOOM_CHECK_PROGRAM, {"--spell", "--json", SpellFixture},
        {"env", "XDG_DATA_HOME=" + utf8FromPath(dir.path() / "data"), "LC_ALL=en_GB.UTF-8"});
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json object = nlohmann::json::parse(run.out);
    std::vector<std::string> words;
    for (const auto& entry : object.at("spelling")) {
        words.push_back(entry.at("word"));
    }
    // "waitng" is absent because the word list was read. Suggestions are not compared, as they
    // depend on the dictionary found.
    EXPECT_EQ(words, (std::vector<std::string>{"Fariway", "fariway", "beginns"}));
}

TEST(CheckSpellProgram, AMissingDictionaryIsAUsageFailure) {
    TempFolder dir;
    const ProgramRun run =
        runProgram(dir, {"--spell", "--dictionary", TinyDictionary + "-missing", SpellFixture});
    EXPECT_EQ(run.status, 2);
    // Nothing is printed for the story, so the dictionary has to be loaded before the first result
    // is written.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("tiny-missing"), std::string::npos) << run.err;
}

TEST(CheckSpellProgram, MisspellingsLeaveTheStatusAndWithoutSpellTheOutputIsAsBefore) {
    TempFolder dir;
    const std::string threeParts =
        std::string(YARNLOOM_FIXTURES) + "/check/GMSOOFMNThree Parts.txt";
    EXPECT_EQ(runProgram(dir, {"--spell", "--dictionary", TinyDictionary, threeParts}).status, 1);
    // --dictionary without --spell is accepted and changes nothing: the output is the plain line
    // with no words below it.
    const ProgramRun plain = runProgram(dir, {"--dictionary", TinyDictionary, SpellFixture});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, toText(checkStoryFile(SpellFixture)) + "\n");
}
#endif

} // namespace
} // namespace yarnloom
