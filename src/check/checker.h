#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "story/attributes.h"
#include "story/errors.h"
#include "story/lint.h"
#include "story/story.h"
#include "story/story_text.h"

namespace yarnloom {

// Why a story file does not open, in the order the editor's open command meets them.
enum class CheckFailure {
    None,
    PastEnd,         // the text ends before the story is complete
    ShortAuthorLine, // the second line holds one or two characters
    NameCode,        // a name position holds no code of its attribute
    LineTooLong,     // a line is longer than any story line can be
};

// What opening one story file gives: the story read so far and, when reading succeeded, the
// decoded name.
struct CheckResult {
    std::string file; // as given or found, UTF-8
    CheckFailure failure = CheckFailure::None;
    std::int64_t line = 0; // read failures: the 1-based line where reading stopped
    int position = 0;      // name failures: the first name position (1 to 8) without a code
    std::string character; // name failures: the character there; empty when the name is shorter
    bool titleRead = false;
    bool authorRead = false;
    bool nameDecoded = false;
    Story story;
    Choices choices{};

    bool ok() const { return failure == CheckFailure::None; }
};

// Opens a story file as the editor does (OpenStoryFile) and reports how far it got. Throws
// OpenStoryError (its File step) when the file cannot be read at all. lines, when given, gets the
// lines the reading went through, for the lint.
CheckResult checkStoryFile(std::string_view path, std::vector<StoryFileLine>* lines = nullptr);

// The story files under path: path itself when it is no folder; otherwise every file below it,
// at any depth, whose name is a story file's (isStoryFileName: it ends in ".txt" in any letter
// case), sorted by path in byte order. Links to folders are not followed. Throws FileError when
// path does not exist or is a loop of links, or when it is a folder that cannot be listed. A
// sub-folder that cannot be listed is added to unlisted, named by its own path, and the rest is
// still searched; without unlisted it throws.
std::vector<std::string> findStoryFiles(std::string_view path,
                                        std::vector<FileError>* unlisted = nullptr);

// The file name (without folder) that saving this story again would make, when Windows refuses
// it: a title read from a file may hold characters no file name may. Empty when it is fine or the
// result is no story that opens.
std::string refusedSaveName(const CheckResult& result);

// The lint findings of a file's report: in JSON an array of {"rule", "part", "line", "message"},
// part and line null for the whole file; in text one line per finding, each after a line end and
// two blanks, "part P line L: RULE: MESSAGE" or "file: RULE: MESSAGE", the message escaped.
nlohmann::ordered_json lintJson(const std::vector<LintFinding>& findings);
std::string lintText(const std::vector<LintFinding>& findings);

// The result as one JSON object; keys in a fixed order (see the program's help).
nlohmann::ordered_json toJson(const CheckResult& result);

// The result as one line of text without line end; control characters in names and texts are
// written as escapes, so nothing reaches a terminal raw.
std::string toText(const CheckResult& result);

// The text of a failure without its place, e.g. "the file ends too early".
std::string failureText(CheckFailure failure);

// More to say about each file, after what the checker says (the spelling, for one).
class ReportAddition {
public:
    virtual ~ReportAddition() = default;
    // Adds keys after the checker's own.
    virtual void addJson(const CheckResult& result, nlohmann::ordered_json& json) const = 0;
    // Adds to the file's text, which may then run over several lines (no final line end).
    virtual void addText(const CheckResult& result, std::string& text) const = 0;
    // The misspelled words of the file, for the lint's spelling rule; asked for after addJson or
    // addText of the same result. None unless the addition proofreads.
    virtual std::vector<LintMisspelling> misspellings(const CheckResult& result) const;
};

struct CheckOptions {
    bool json = false;
    // Each report ends with the file's lint findings ("lint" in JSON, indented lines in text),
    // for the stories that open; the reports are written once every file has been read, since
    // the folder rules compare files.
    bool lint = false;
    const ReportAddition* addition = nullptr;
};

// Checks every path and writes one line per story file to out (more when addition adds lines),
// problems with the paths to err. A file that cannot be read or checked (even for want of memory)
// is reported on err and the run goes on. Returns the exit status: 2 when a path, folder or file
// could not be read, else 1 when a file does not open, else 0; the addition does not change it.
int runChecker(const std::vector<std::string>& paths, bool json, std::ostream& out,
               std::ostream& err, const ReportAddition* addition = nullptr);

// As above; with lint the exit status is 1 also when a file has a finding (the addition's
// misspellings among them), and 2 also when a file whose bytes the folder rules compare cannot be
// read again.
int runChecker(const std::vector<std::string>& paths, const CheckOptions& options,
               std::ostream& out, std::ostream& err);

} // namespace yarnloom
