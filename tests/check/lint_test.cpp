// The lint rules of the story core: each rule on a story that breaks it and on one that comes
// close without breaking it, the folder rules on hand-made entries, and the file hash.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "story/errors.h"
#include "story/lint.h"
#include "story/open_story_file.h"
#include "support/files.h"

namespace yarnloom {

// Found by the failure messages beside LintFinding itself.
void PrintTo(const LintFinding& finding, std::ostream* os);
void PrintTo(const LintFinding& finding, std::ostream* os) {
    *os << lintRuleId(finding.rule) << " @" << finding.part << "/" << finding.line << ": "
        << finding.message;
}

namespace {

using yarnloom::testing::TempFolder;

// The worked example's 21 lines (tests/fixtures/rainy_day_chat.txt), line n at n - 1.
const std::vector<std::string> RainyDay = {
    " Rainy Day Chat",
    " - Course Crew",
    "",
    "Looks like rain again.",
    " Good thing we brought umbrellas.",
    " I hate rain.",
    "",
    "Shall we wait in the clubhouse?",
    " Yes, let us get a drink.",
    " No, I will play on.",
    " Maybe later.",
    "",
    "The coffee here is good.",
    " Best on the course.",
    " Too bitter for me.",
    "",
    "The sun is back out!",
    " Back to the first tee, then.",
    " I am staying here.",
    "",
    "*** Made with Kesmor's Yarnloom ***",
};

// Changes to the worked example: file line (1-based) to its new text, or to nothing to leave it
// out.
using Edits = std::map<int, std::optional<std::string>>;

std::string storyBytes(const Edits& edits) {
    std::string bytes;
    for (int n = 1; n <= static_cast<int>(RainyDay.size()); ++n) {
        const auto edit = edits.find(n);
        if (edit == edits.end()) {
            bytes += RainyDay[n - 1] + "\r\n";
        } else if (edit->second) {
            // This tests whether there is a text at all, not whether it is empty: an edit to ""
            // still writes a blank line, which the reader takes as a separator, while an edit to
            // nothing writes no line.
            bytes += *edit->second + "\r\n";
        }
    }
    return bytes;
}

// What one run of the reader and the rules gave, held by value so that it outlasts the folder the
// file was written to. The findings are computed once: a test that changes the opened story
// afterwards has to call lintStory again.
struct Linted {
    OpenedStory opened;
    std::vector<StoryFileLine> lines;
    std::vector<LintFinding> findings;
};

// Takes the same path as a real file: the bytes go to disk under the given name, the reader opens
// them, and the rules run on what it returns. The name matters as well as the bytes, since the
// choices come from its leading codes while the title comes from the text. An exception from the
// reader passes through, and the lines gathered so far are lost with it.
Linted lintFile(const std::string& name, const std::string& bytes,
                const std::vector<LintMisspelling>& misspellings = {}) {
    TempFolder dir;
    Linted linted;
    // The reader fills the lines through the pointer, so it must run before lintStory, which needs
    // them to place untrimmed blanks and misspellings.
    linted.opened = OpenStoryFile(dir.file(name, bytes), &linted.lines);
    linted.findings =
        lintStory(linted.opened.story, linted.opened.choices, linted.lines, misspellings);
    return linted;
}

std::vector<LintFinding> ofRule(const std::vector<LintFinding>& findings, LintRule rule) {
    std::vector<LintFinding> kept;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(kept),
                 [&](const LintFinding& finding) { return finding.rule == rule; });
    return kept;
}

// The shared end of most untrimmed messages. It is a plain pointer, so the text before it has to
// be wrapped in std::string: two character pointers cannot be joined with +.
constexpr const char* Trimmed = ": the editor opens it trimmed, so saving it again changes it";

// One row of the table below, filled by position, so the order of the fields is part of how rows
// are written. The last two have defaults; a row that gives its own file name must still write {}
// for the misspellings before it.
struct RuleCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* what;
    LintRule rule;
    Edits edits;
    std::vector<LintFinding> expected; // the findings of this rule; none for a near miss
    // The file line, the word and its suggestions, handed straight to lintStory. The word is
    // reported as given and need not occur in the line: the spelling case has "rian" on a line
    // that reads "rain".
    std::vector<LintMisspelling> misspellings = {};
    // Eight characters of codes, then the title. Cases that change the title mostly change this
    // too; refused_name keeps the default, because Windows would not let the test create a file
    // with ':' and '?' in its name.
    const char* name = "GMSOOFMNRainy Day Chat.txt";
};

// Without this overload GoogleTest would show a case as the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what;
}

class LintRuleCase : public ::testing::TestWithParam<RuleCase> {};

// Compares whole lists, so a missing finding, an extra one, a changed message or another order
// fails the case. An empty expected list asserts that the rule stays silent, whatever the other
// rules say about the same edits.
TEST_P(LintRuleCase, FindsExactlyWhatTheRuleSays) {
    const RuleCase& c = GetParam();
    const Linted linted = lintFile(c.name, storyBytes(c.edits), c.misspellings);
    EXPECT_EQ(ofRule(linted.findings, c.rule), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LintRuleCase,
    ::testing::Values(
        // incomplete: the save command's own check, placed on each missing line.
        RuleCase{"incomplete_first_wrong_response",
                 LintRule::Incomplete,
                 {{6, std::nullopt}},
                 {{LintRule::Incomplete, 1, 3,
                   "the part has no first wrong response, and the editor saves no story without "
                   "one"}}},
        RuleCase{"incomplete_two_lines_of_one_part",
                 LintRule::Incomplete,
                 {{14, std::nullopt}, {15, std::nullopt}},
                 {{LintRule::Incomplete, 3, 2,
                   "the part has no correct response, and the editor saves no story without one"},
                  {LintRule::Incomplete, 3, 3,
                   "the part has no first wrong response, and the editor saves no story without "
                   "one"}}},
        // Three lines in every part are all saving needs; part 1 has no second wrong response.
        RuleCase{"complete_with_three_lines", LintRule::Incomplete, {}, {}},

        // default-text: the start-up texts exactly.
        RuleCase{"default_title",
                 LintRule::DefaultText,
                 {{1, " Enter Name Here"}},
                 {{LintRule::DefaultText, 0, 0,
                   "the title is still the editor's start-up text \"Enter Name Here\""}},
                 {},
                 "GMSOOFMNEnter Name Here.txt"},
        RuleCase{"default_author_and_line",
                 LintRule::DefaultText,
                 {{2, " - Enter Name Here"}, {10, " <name here>"}},
                 {{LintRule::DefaultText, 0, 0,
                   "the author is still the editor's start-up text \"Enter Name Here\""},
                  {LintRule::DefaultText, 2, 3,
                   "wrong response 1 is still the placeholder \"<name here>\""}}},
        RuleCase{"default_texts_nearly",
                 LintRule::DefaultText,
                 {{1, " Enter name here"}, {2, " - Enter Name Here!"}, {4, "<name here> again"}},
                 {},
                 {},
                 "GMSOOFMNEnter name here.txt"},

        // same-response: exact texts, as the editor holds them after reading.
        RuleCase{"wrong_response_is_the_correct_one",
                 LintRule::SameResponse,
                 {{6, " Good thing we brought umbrellas."}},
                 {{LintRule::SameResponse, 1, 3,
                   "wrong response 1 is the same as the correct response"}}},
        RuleCase{
            "two_wrong_responses_alike_once_trimmed",
            LintRule::SameResponse,
            {{11, " No, I will play on.  "}},
            {{LintRule::SameResponse, 2, 4, "wrong response 2 is the same as wrong response 1"}}},
        RuleCase{
            "responses_nearly_alike",
            LintRule::SameResponse,
            {{6, " good thing we brought umbrellas."}, {10, " Shall we wait in the clubhouse?"}},
            {}},

        // untrimmed: blanks the reader takes away, beyond the one before titles and responses.
        RuleCase{"untrimmed_title",
                 LintRule::Untrimmed,
                 {{1, "  Rainy Day Chat"}},
                 {{LintRule::Untrimmed, 0, 0,
                   std::string("file line 1 (the title) holds 1 blank at its start beyond the one "
                               "the format puts there") +
                       Trimmed}}},
        RuleCase{"untrimmed_statement_response_and_separator",
                 LintRule::Untrimmed,
                 {{4, " Looks like rain again.  "},
                  {5, "   Good thing we brought umbrellas."},
                  {7, "  "}},
                 {{LintRule::Untrimmed, 1, 1,
                   std::string("file line 4 holds 1 blank at its start and 2 blanks at its end") +
                       Trimmed},
                  {LintRule::Untrimmed, 1, 2,
                   std::string("file line 5 holds 2 blanks at its start beyond the one the format "
                               "puts there") +
                       Trimmed},
                  {LintRule::Untrimmed, 0, 0,
                   "file line 7 holds only blanks, which the editor passes over, so saving the "
                   "story again changes it"}}},
        // The author line and the line after it are kept or dropped as they are, a tab is no
        // blank, a response without its blank is not trimmed, and the signature is never read.
        RuleCase{"untrimmed_nearly",
                 LintRule::Untrimmed,
                 {{2, " - Course Crew  "},
                  {3, "   "},
                  {4, "\tLooks like rain again."},
                  {5, "Good thing we brought umbrellas."},
                  {21, "*** Made with Kesmor's Yarnloom ***  "}},
                 {}},

        // refused-name: the name saving would make.
        RuleCase{"refused_name",
                 LintRule::RefusedName,
                 {{1, " Rainy: Day?"}},
                 {{LintRule::RefusedName, 0, 0,
                   "the title makes a file name that Windows refuses, so the story cannot be "
                   "saved again: \"GMSOOFMNRainy: Day?.txt\""}}},
        RuleCase{"name_beyond_ascii_is_fine",
                 LintRule::RefusedName,
                 {{1, " Caf\xc3\xa9 Chat"}},
                 {},
                 {},
                 "GMSOOFMNCaf\xc3\xa9 Chat.txt"},

        // spelling: each word in the cell its line went into, else on the whole file.
        RuleCase{"spelling",
                 LintRule::Spelling,
                 {},
                 {{LintRule::Spelling, 0, 0, "file line 1 (the title): \"Rainy\" (Rain, Brainy)"},
                  {LintRule::Spelling, 0, 0, "file line 2 (the author line): \"Crew\""},
                  {LintRule::Spelling, 1, 1, "\"rian\" (rain)"},
                  {LintRule::Spelling, 2, 4, "\"Maybe\" (May be)"},
                  {LintRule::Spelling, 0, 0, "file line 21: \"Kesmor's\""}},
                 {{1, "Rainy", {"Rain", "Brainy"}},
                  {2, "Crew", {}},
                  {4, "rian", {"rain"}},
                  {11, "Maybe", {"May be"}},
                  {21, "Kesmor's", {}}}},
        RuleCase{"no_misspellings", LintRule::Spelling, {}, {}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.what); });

// The baseline for the table above: with no filter on the rule, the unedited example gives
// nothing, so what a case finds comes from its edits or its misspellings.
TEST(LintStory, TheWorkedExampleIsClean) {
    EXPECT_EQ(lintFile("GMSOOFMNRainy Day Chat.txt", storyBytes({})).findings,
              std::vector<LintFinding>{});
}

TEST(LintStory, FindingsComeInRuleOrderThenFileOrder) {
    const Linted linted = lintFile("GMSOOFMNEnter Name Here.txt",
                                   storyBytes({{1, " Enter Name Here "},
                                               {6, std::nullopt},
                                               {10, " Yes, let us get a drink."},
                                               {19, " I am staying here. "}}),
                                   {{13, "coffe", {}}});
    // Only rule and part are compared, which is enough to show the order; the texts of the
    // messages are checked by the rule cases.
    std::vector<std::pair<LintRule, int>> order;
    for (const LintFinding& finding : linted.findings) {
        order.emplace_back(finding.rule, finding.part);
    }
    EXPECT_EQ(order, (std::vector<std::pair<LintRule, int>>{{LintRule::Incomplete, 1},
                                                            {LintRule::DefaultText, 0},
                                                            {LintRule::SameResponse, 2},
                                                            {LintRule::Untrimmed, 0},
                                                            {LintRule::Untrimmed, 4},
                                                            {LintRule::Spelling, 3}}));
}

// The editor's own story has no file lines: the rules that read the story still hold, untrimmed
// has nothing to look at, and a misspelling has only its line number.
TEST(LintStory, AStoryWithoutItsFileLines) {
    Linted linted = lintFile("GMSOOFMNRainy Day Chat.txt",
                             storyBytes({{4, " Looks like rain again. "}, {6, " I hate rain."}}));
    // Makes wrong response 1 of part 1 equal to the correct response in memory only, as an edit in
    // the editor would. The findings already in linted know nothing of it, hence the second call
    // to lintStory.
    linted.opened.story.StoryLines(1, 3) = linted.opened.story.StoryLines(1, 2);
    const std::vector<LintFinding> findings =
        lintStory(linted.opened.story, linted.opened.choices, {}, {{4, "rian", {}}});
    EXPECT_EQ(findings,
              (std::vector<LintFinding>{{LintRule::SameResponse, 1, 3,
                                         "wrong response 1 is the same as the correct response"},
                                        {LintRule::Spelling, 0, 0, "file line 4: \"rian\""}}));
}

TEST(LintRule, IdsAreTheReportsNames) {
    const std::vector<std::string_view> ids = {
        lintRuleId(LintRule::Incomplete),     lintRuleId(LintRule::DefaultText),
        lintRuleId(LintRule::SameResponse),   lintRuleId(LintRule::Untrimmed),
        lintRuleId(LintRule::DuplicateTitle), lintRuleId(LintRule::DiffersAcrossThemes),
        lintRuleId(LintRule::CaseTwin),       lintRuleId(LintRule::RefusedName),
        lintRuleId(LintRule::Spelling)};
    EXPECT_EQ(
        ids, (std::vector<std::string_view>{"incomplete", "default-text", "same-response",
                                            "untrimmed", "duplicate-title", "differs-across-themes",
                                            "case-twin", "refused-name", "spelling"}));
}

// The reader hands out every line it read, untrimmed, with where it went.
TEST(ReadStoryTextLines, EachLineWithItsRole) {
    using Role = StoryFileLine::Role;
    // The place of a line decides its role, not its leading blank: " I" is a statement and "J" a
    // response. The third line is unseen even though it holds text. Two blank lines before the
    // first statement do not use up a part, and a line of blanks only separates parts just as an
    // empty one does.
    const Linted linted =
        lintFile("GMSOOFMNRainy Day Chat.txt",
                 "  Title \r\n - Crew \r\n skipped\r\n\r\n  \r\nA\r\n B \r\n  \r\n"
                 "C\r\n D\r\n E\r\n F\r\n G\r\n H\r\n I\r\nJ\r\n K\r\n L\r\n\r\nLast\r\n");
    // Number, text, role, part and line within the part. Numbers start at 1 and count unseen and
    // blank lines too, so they match what a text editor shows. Roles other than Cell carry 0, 0.
    const std::vector<StoryFileLine> expected = {
        {1, "  Title ", Role::Title, 0, 0},
        {2, " - Crew ", Role::Author, 0, 0},
        {3, " skipped", Role::Unseen, 0, 0},
        {4, "", Role::Blank, 0, 0},
        {5, "  ", Role::Blank, 0, 0},
        {6, "A", Role::Cell, 1, 1},
        {7, " B ", Role::Cell, 1, 2},
        {8, "  ", Role::Blank, 0, 0},
        {9, "C", Role::Cell, 2, 1},
        {10, " D", Role::Cell, 2, 2},
        {11, " E", Role::Cell, 2, 3},
        {12, " F", Role::Cell, 2, 4},
        {13, " G", Role::Cell, 2, 5},
        {14, " H", Role::Cell, 2, 6},
        // Six lines end a part without a separator: the seventh is the next part's statement.
        {15, " I", Role::Cell, 3, 1},
        {16, "J", Role::Cell, 3, 2},
        {17, " K", Role::Cell, 3, 3},
        {18, " L", Role::Cell, 3, 4},
        {19, "", Role::Blank, 0, 0},
        {20, "Last", Role::Cell, 4, 1},
    };
    EXPECT_EQ(linted.lines, expected);
}

// The file ends after its author line, so there is no story to open. The test calls the reader
// directly because lintFile would lose its lines to the exception; here the vector belongs to the
// test and still holds what was added before the throw.
TEST(ReadStoryTextLines, AFailureKeepsTheLinesReadBeforeIt) {
    TempFolder dir;
    std::vector<StoryFileLine> lines;
    EXPECT_THROW(OpenStoryFile(dir.file("GMSOOFMNShort.txt", " Title\r\n -\r\n"), &lines),
                 OpenStoryError);
    EXPECT_EQ(lines, (std::vector<StoryFileLine>{{1, " Title", StoryFileLine::Role::Title, 0, 0},
                                                 {2, " -", StoryFileLine::Role::Author, 0, 0}}));
}

// The folder rules on entries as a caller makes them.
LintFolderEntry entry(std::string folder, std::string name, std::string title,
                      std::optional<std::uint64_t> hash = std::nullopt) {
    // The codes are read before the return, because the name is moved from there and would no
    // longer be reliable to decode. The title is taken as given and not checked against the name.
    // An entry without a hash stands for a file that has not been, or could not be, hashed.
    Choices codes = DecodeStoryFileName(name);
    return {std::move(folder), std::move(name), std::move(title), codes, hash};
}

// findings[i] belongs to entries[i]. The first three entries share a folder, although one spells
// it with a leading "./" and a closing slash. The fourth has the same title in another folder. The
// fifth is in the first folder under other codes, and only the small f keeps it apart, so titles
// are compared with their case.
TEST(LintFolders, DuplicateTitlesAreWithinOneFolderUnderOtherCodes) {
    const std::vector<LintFolderEntry> entries = {
        entry("G/Themes/Standard", "GMSOOFMNFog.txt", "Fog"),
        entry("./G/Themes/Standard/", "CFDPYMWGFog.txt", "Fog"),
        entry("G/Themes/Standard", "LMSAYFMNFog.txt", "Fog"),
        entry("G/Themes/Firaxis", "RSNSSOxTFog.txt", "Fog"),
        entry("G/Themes/Standard", "RSNSSOxTfog.txt", "fog"),
        // The same file met twice, through a folder given twice, is not its own duplicate.
        entry("G/Themes/Firaxis", "RSNSSOxTFog.txt", "Fog"),
    };
    const auto findings = lintFolders(entries);
    // Builds the complete list for an entry, so the comparisons below also fail if a second
    // finding turns up beside the duplicate.
    const auto duplicate = [](const std::string& names) {
        return std::vector<LintFinding>{
            {LintRule::DuplicateTitle, 0, 0,
             "the same title is in this folder under other codes: " + names}};
    };
    EXPECT_EQ(findings[0], duplicate("\"CFDPYMWGFog.txt\", \"LMSAYFMNFog.txt\""));
    EXPECT_EQ(findings[1], duplicate("\"GMSOOFMNFog.txt\", \"LMSAYFMNFog.txt\""));
    // The other files are listed by name, not in the order of the entries: CFDPYMWG comes before
    // GMSOOFMN here although it was added after it.
    EXPECT_EQ(findings[2], duplicate("\"CFDPYMWGFog.txt\", \"GMSOOFMNFog.txt\""));
    EXPECT_EQ(findings[3], std::vector<LintFinding>{});
    EXPECT_EQ(findings[4], std::vector<LintFinding>{});
    EXPECT_EQ(findings[5], std::vector<LintFinding>{});
}

// A title in a thousand files names three of the others and counts the rest.
TEST(LintFolders, AFindingNamesThreeOthersAndCountsTheRest) {
    std::vector<LintFolderEntry> entries;
    // Each code gets 200 of the 1000 files. Files under the same codes are not duplicates of each
    // other, which leaves 800 for any one of them: three named and 797 counted.
    const char* codes[] = {"GMSOOFMN", "CFDPYMWG", "MxxLxFSB", "RSNSSOxT", "LMSAYFMN"};
    for (int i = 0; i < 1000; ++i) {
        // Starting at 1000 keeps all numbers at four digits, so sorting by name also sorts by
        // number. The title is "Fog" throughout although the names differ, which shows that the
        // rule goes by the title field.
        entries.push_back(
            entry("Themes/Standard",
                  std::string(codes[i % 5]) + "Fog " + std::to_string(1000 + i) + ".txt", "Fog"));
    }
    const auto findings = lintFolders(entries);
    // An assertion that stops the test, since the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(findings[0].size(), 1u);
    // 800 files have other codes than the first; by name, the first three of them.
    EXPECT_EQ(findings[0][0].message, "the same title is in this folder under other codes: "
                                      "\"CFDPYMWGFog 1001.txt\", \"CFDPYMWGFog 1006.txt\", "
                                      "\"CFDPYMWGFog 1011.txt\" and 797 more");
    // For a file under CFDPYMWG its own group drops out, and the next codes by name are GMSOOFMN,
    // at i = 0, 5 and 10.
    EXPECT_EQ(findings[1][0].message, "the same title is in this folder under other codes: "
                                      "\"GMSOOFMNFog 1000.txt\", \"GMSOOFMNFog 1005.txt\", "
                                      "\"GMSOOFMNFog 1010.txt\" and 797 more");
}

TEST(LintFolders, SameNameAcrossThemeFoldersComparesHashes) {
    // The first four entries form one group: the same name in folders under the same Themes
    // folder, whose case does not matter. The others each miss one condition: another game folder,
    // a folder not under Themes, or a name that no second theme folder has.
    std::vector<LintFolderEntry> entries = {
        entry("Game/Themes/Standard", "GMSOOFMNFog.txt", "Fog"),
        entry("Game/THEMES/Firaxis", "GMSOOFMNFog.txt", "Fog"),
        entry("Game/Themes/The Sims", "GMSOOFMNFog.txt", "Fog"),
        entry("Game/Themes/More Stories", "GMSOOFMNFog.txt", "Fog"),
        entry("Other/Themes/Standard", "GMSOOFMNFog.txt", "Fog"),
        entry("Game/Backup", "GMSOOFMNFog.txt", "Fog"),
        entry("Game/Themes/Standard", "GMSOOFMNLone.txt", "Lone"),
        entry("Game/Themes/Firaxis", "GMSOOFMNOther.txt", "Other"),
    };
    // Asked before any hash is set: it picks the entries whose name has a counterpart in another
    // theme folder, so a caller need not read the other files at all.
    EXPECT_EQ(lintEntriesToHash(entries), (std::vector<std::size_t>{0, 1, 2, 3}));
    // Small made-up values will do, since hashes are only compared for equality. Entry 3 keeps
    // none.
    entries[0].bytesHash = 1;
    entries[1].bytesHash = 2;
    entries[2].bytesHash = 1;
    // A file that could not be hashed is compared with nothing.
    const auto findings = lintFolders(entries);
    EXPECT_EQ(findings[0], (std::vector<LintFinding>{{LintRule::DiffersAcrossThemes, 0, 0,
                                                      "the file of the same name in theme folder "
                                                      "\"Firaxis\" holds other bytes"}}));
    // Entry 1 differs from both others, so the message turns to the plural and names both folders.
    // Entry 3 is not named, as it has no hash to compare.
    EXPECT_EQ(findings[1], (std::vector<LintFinding>{{LintRule::DiffersAcrossThemes, 0, 0,
                                                      "the files of the same name in theme "
                                                      "folders \"Standard\", \"The Sims\" hold "
                                                      "other bytes"}}));
    // Entries 0 and 2 hold equal bytes, so neither names the other and both point only to
    // "Firaxis".
    EXPECT_EQ(findings[2], findings[0]);
    for (std::size_t i = 3; i < entries.size(); ++i) {
        EXPECT_EQ(findings[i], std::vector<LintFinding>{}) << i;
    }
}

// Names that differ only in letter case are one file on Windows: within one folder, not across
// folders, and not a file met twice.
TEST(LintFolders, CaseTwinsAreNamesOfOneFolderThatDifferOnlyInLetterCase) {
    const std::vector<LintFolderEntry> entries = {
        entry("G/Themes/The Sims", "LMSAYFMNTee Time.TXT", "Tee Time"),
        entry("G/Themes/The Sims", "LMSAYFMNTee Time.txt", "Tee Time"),
        entry("G/Themes/Firaxis", "LMSAYFMNTee Time.txt", "Tee Time"),
        entry("G/Themes/Firaxis", "LMSAYFMNTee Time.txt", "Tee Time"),
        entry("G/Themes/Standard", "GMSOOFMN\u00c9t\u00e9.txt", "\u00c9t\u00e9"),
        entry("G/Themes/Standard", "GMSOOFMN\u00e9T\u00c9.txt", "\u00e9T\u00c9"),
        entry("G/Themes/Standard", "GMSOOFMNETE.txt", "ETE"),
    };
    const auto findings = lintFolders(entries);
    const auto twin = [](const std::string& names) {
        return std::vector<LintFinding>{
            {LintRule::CaseTwin, 0, 0,
             "the name differs only in letter case from " + names +
                 " in this folder: on Windows, where the game runs, they are one file"}};
    };
    EXPECT_EQ(findings[0], twin("\"LMSAYFMNTee Time.txt\""));
    EXPECT_EQ(findings[1], twin("\"LMSAYFMNTee Time.TXT\""));
    EXPECT_EQ(findings[2], std::vector<LintFinding>{});
    EXPECT_EQ(findings[3], std::vector<LintFinding>{});
    // Accented capitals fold as Windows folds them; a letter without its accent is another one.
    EXPECT_EQ(findings[4], twin("\"GMSOOFMN\u00e9T\u00c9.txt\""));
    EXPECT_EQ(findings[5], twin("\"GMSOOFMN\u00c9t\u00e9.txt\""));
    EXPECT_EQ(findings[6], std::vector<LintFinding>{});
}

// The shared form gives each entry the findings lintFolders gives it, in the same order, each
// message held once: many alike files in one folder, a case twin and files across themes.
TEST(LintFolders, SharedFindingsAreLintFoldersWithEachMessageOnce) {
    std::vector<LintFolderEntry> entries = {
        entry("G/Themes/Standard", "LMSAYFMNFog.txt", "Fog", 1),
        entry("G/Themes/Standard", "LMSAYFMNfog.txt", "Fog"),
        entry("G/Themes/Firaxis", "LMSAYFMNFog.txt", "Fog", 2),
        entry("G/Themes/Standard", "GMSOOFMNAlone.txt", "Alone"),
    };
    const char* codes[] = {"GMSOOFMN", "CFDPYMWG", "MxxLxFSB", "RSNSSOxT"};
    for (int i = 0; i < 40; ++i) {
        entries.push_back(entry("G/Themes/Standard",
                                std::string(codes[i % 4]) + "Fog " + std::to_string(i) + ".txt",
                                "Fog"));
    }
    std::vector<LintFolderFile> files;
    for (const LintFolderEntry& each : entries) {
        files.push_back({each.folder, each.fileName, each.title, each.codes, each.bytesHash});
    }
    const auto expected = lintFolders(entries);
    const LintFolderFindings shared = lintFoldersShared(files);
    std::vector<std::vector<LintFinding>> got(entries.size());
    for (const LintFolderFindings::Found& found : shared.findings) {
        got[found.entry].push_back({found.rule, 0, 0, shared.messages[found.message]});
    }
    EXPECT_EQ(got, expected);
    // The duplicate titles of five codes say three texts: the three codes of ten files each see
    // the same others. Then two case twins and two across the themes.
    EXPECT_EQ(shared.messages.size(), 7u);
    EXPECT_EQ(expected[0].size(), 3u);
}

// The sort must be stable and look at the rule alone. The incomplete findings stay c, e although c
// is on part 2 and e on part 1; b follows, then a, d in the order they came.
TEST(LintFindings, OrderPutsRulesInOrderAndKeepsEachRulesOrder) {
    std::vector<LintFinding> findings = {{LintRule::Spelling, 1, 1, "a"},
                                         {LintRule::DuplicateTitle, 0, 0, "b"},
                                         {LintRule::Incomplete, 2, 1, "c"},
                                         {LintRule::Spelling, 0, 0, "d"},
                                         {LintRule::Incomplete, 1, 1, "e"}};
    orderLintFindings(findings);
    std::string messages;
    for (const LintFinding& finding : findings) {
        messages += finding.message;
    }
    EXPECT_EQ(messages, "cebad");
}

// The first two files have equal bytes under different names, so the name plays no part in the
// hash. The third differs only in its line breaks, so the bytes must be read in binary mode,
// without turning CRLF into LF.
TEST(LintFileHash, FollowsTheBytesAndFailsLikeTheReader) {
    TempFolder dir;
    const std::string crlf = dir.file("a.txt", "A\r\nB\r\n");
    const std::string same = dir.file("b.txt", "A\r\nB\r\n");
    const std::string lf = dir.file("c.txt", "A\nB\n");
    const std::string empty = dir.file("d.txt", "");
    EXPECT_EQ(lintFileHash(crlf), lintFileHash(same));
    EXPECT_NE(lintFileHash(crlf), lintFileHash(lf));
    // 64-bit FNV-1a: the empty file gives the offset basis.
    EXPECT_EQ(lintFileHash(empty), 14695981039346656037ULL);
    // A failure has to throw: returning the value for no bytes would make an unreadable file look
    // like an empty one. The folder is a case of its own, because some systems let a folder be
    // opened and fail only when it is read.
    EXPECT_THROW(lintFileHash(utf8FromPath(dir.path() / "missing.txt")), FileError);
    EXPECT_THROW(lintFileHash(utf8FromPath(dir.path())), FileError);
}

} // namespace
} // namespace yarnloom
