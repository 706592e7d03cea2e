#pragma once

// The rules a story should meet beyond opening, which the checker's --lint reports and the story
// library can show: one place, so that both find the same things. Every function here is pure
// (lintFileHash reads one file) and never throws for what a story holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes.h"
#include "story.h"
#include "story_text.h"

namespace yarnloom {

// The rules, in the order their findings are listed.
enum class LintRule {
    Incomplete,          // a part misses a line that saving needs (MissingStoryLines)
    DefaultText,         // the title or author is still "Enter Name Here", a line "<name here>"
    SameResponse,        // two responses of a part are the same text
    Untrimmed,           // a line the editor reads holds blanks that it trims away
    DuplicateTitle,      // another story in the same folder has the same title under other codes
    DiffersAcrossThemes, // the same file name in another theme folder holds other bytes
    CaseTwin,            // another file of the folder has the same name but for letter case
    RefusedName,         // saving again would make a file name that Windows refuses
    Spelling,            // a misspelled word
};

// The rule's id as reports write it: "incomplete", "default-text", "same-response", "untrimmed",
// "duplicate-title", "differs-across-themes", "case-twin", "refused-name", "spelling".
std::string_view lintRuleId(LintRule rule);

// One finding. Its place is a cell of the grid (part 1 to 4 and line 1 to 6 within it, as the
// editor's boxes count: 1 the statement, 2 the correct response, 3 to 6 the wrong responses) or,
// with part and line 0, the file as a whole: its title, author, a line outside the parts, its name
// or its folder. The message says what is wrong without repeating the place; where the finding is
// about one line of the file it names that line ("file line 5"). It is UTF-8 and may hold the
// story's own text unescaped: a caller that writes to a terminal escapes it.
struct LintFinding {
    LintRule rule = LintRule::Incomplete;
    int part = 0;
    int line = 0;
    std::string message;

    bool wholeFile() const { return part == 0; }
    bool operator==(const LintFinding&) const = default;
};

// A word a spell checker does not know, on a 1-based line of the story file, with suggestions.
struct LintMisspelling {
    std::int64_t fileLine = 0;
    std::string word;
    std::vector<std::string> suggest;
};

// The warning of a title that makes a file name Windows refuses; the checker writes it too.
inline constexpr std::string_view RefusedNameText =
    "the title makes a file name that Windows refuses, so the story cannot be saved again";

// The file name (without folder) that saving the story again would make, when Windows refuses it;
// empty when it is fine or when a position of choices has no code.
std::string refusedSaveName(const Story& story, const Choices& choices);

// The findings of one story that opened, by every rule that needs only this story:
// incomplete, default-text, same-response, untrimmed, refused-name and spelling.
//   story, choices: what OpenStoryFile gave.
//   lines:          what OpenStoryFile recorded of the file (its lines argument). The untrimmed
//                   rule reads them; a story that comes from elsewhere (the editor's own boxes)
//                   passes none and is not checked by that rule.
//   misspellings:   what a spell checker found in the same file, in file order; each becomes a
//                   spelling finding, placed in the cell its line went into (lines), else on the
//                   whole file. None leaves the rule out.
// Findings come in the order of the rules, and in file order within a rule. The two folder rules
// need the other stories: see lintFolders.
std::vector<LintFinding> lintStory(const Story& story, const Choices& choices,
                                   const std::vector<StoryFileLine>& lines,
                                   const std::vector<LintMisspelling>& misspellings = {});

// One story file for the folder rules. A theme folder is a folder whose parent is named "Themes"
// in any letter case (GAME/Themes/Standard); the folder above that is its game folder. Folders
// are compared after lexical normalisation ("./Themes/x" and "Themes/x" are one).
struct LintFolderEntry {
    std::string folder;   // the folder the file lies in, a UTF-8 path
    std::string fileName; // the file's name without folder
    std::string title;    // the title as read
    Choices codes{};      // the list positions its name's eight codes stand for
    // lintFileHash of the file. Only the entries lintEntriesToHash names are compared, and of
    // those only the ones that have it.
    std::optional<std::uint64_t> bytesHash;
};

// The entries whose bytes the differs-across-themes rule compares: those whose file name is also
// in another theme folder of the same game folder. A caller hashes only these, so a run over many
// folders reads each other file once.
std::vector<std::size_t> lintEntriesToHash(const std::vector<LintFolderEntry>& entries);

// The folder rules over entries from any number of folders and game folders; the result holds
// the findings of entries[i] at [i], all on the whole file:
//   duplicate-title:       one finding on the other files of the same folder that have the same
//                          title (exact comparison) under other codes;
//   differs-across-themes: one finding on the other theme folders of the same game folder whose
//                          file of the same name has another hash;
//   case-twin:             one finding on the other files of the same folder whose names differ
//                          from its own only in letter case (foldFileNameCase): on Windows, where
//                          the game runs, they are one file.
// A finding names the first three of those others in byte order and counts the rest ("and 12
// more"), so a folder of many alike stories gives short findings; the time taken grows with the
// number of entries, not with its square.
std::vector<std::vector<LintFinding>> lintFolders(const std::vector<LintFolderEntry>& entries);

// Puts findings from lintStory and lintFolders together into rule order, keeping the order of
// the findings within a rule.
void orderLintFindings(std::vector<LintFinding>& findings);

// The 64-bit FNV-1a hash of the bytes of the file at path (UTF-8), read as story files are read:
// only a regular file opens. Throws FileError when it cannot be opened or read.
std::uint64_t lintFileHash(std::string_view path);

} // namespace yarnloom
