#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"

namespace yarnloom {

class SpellChecker;

// A misspelled word of a story file: its 1-based line and up to three suggestions.
struct SpellingEntry {
    long long line = 0;
    std::string word;
    std::vector<std::string> suggest;
    bool operator==(const SpellingEntry&) const = default;
};

// The misspelled words of every line of the story file at path, in file order; the author line
// (a name) and the signature line are left out. Throws FileError when the file cannot be read.
std::vector<SpellingEntry> spellStoryFile(const SpellChecker& checker, std::string_view path);

// The personal word list the installed editor keeps:
// ${XDG_DATA_HOME:-$HOME/.local/share}/yarnloom/words.txt, where an XDG_DATA_HOME that is not an
// absolute path counts as unset; empty when neither variable is set.
std::string defaultWordListPath();

// Adds "spelling" to each file's report: in JSON an array of {"line", "word", "suggest"} after
// the checker's keys, in text one indented line per word below the file's line.
// For the lint, the same words as misspellings: those of the file just reported are handed over,
// so --lint with --spell proofreads each file once.
class SpellingReport : public ReportAddition {
public:
    explicit SpellingReport(const SpellChecker& checker) : checker_(checker) {}
    void addJson(const CheckResult& result, nlohmann::ordered_json& json) const override;
    void addText(const CheckResult& result, std::string& text) const override;
    std::vector<LintMisspelling> misspellings(const CheckResult& result) const override;

private:
    const std::vector<SpellingEntry>& entries(const CheckResult& result) const;
    const SpellChecker& checker_;
    mutable std::string lastFile_;
    mutable bool haveLast_ = false;
    mutable std::vector<SpellingEntry> lastEntries_;
};

} // namespace yarnloom
