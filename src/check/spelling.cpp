#include "spelling.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "spell/spell_checker.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/story_text.h"

namespace yarnloom {

namespace {

constexpr std::size_t SuggestionCount = 3;
constexpr long long AuthorLine = 2;

} // namespace

std::vector<SpellingEntry> spellStoryFile(const SpellChecker& checker, std::string_view path) {
    std::vector<SpellingEntry> entries;
    StoryFileReader reader(path);
    long long line = 0;
    // A word misspelled again gets the suggestions it got before: suggesting is the slow part.
    std::unordered_map<std::string, std::vector<std::string>> suggested;
    while (!reader.atEnd()) {
        const std::string text = reader.readLine();
        ++line;
        // The author line holds a name, which no dictionary knows.
        if (text == Signature || line == AuthorLine) {
            continue;
        }
        for (Misspelling& misspelling : checker.check(text)) {
            auto [known, isNew] = suggested.try_emplace(misspelling.word);
            if (isNew) {
                known->second = checker.suggest(misspelling.word, SuggestionCount);
            }
            entries.push_back({line, std::move(misspelling.word), known->second});
        }
    }
    return entries;
}

std::string defaultWordListPath() {
    // As the XDG rules say, an empty or relative XDG_DATA_HOME counts as unset.
    const char* data = std::getenv("XDG_DATA_HOME");
    // For example, "/data" gives "/data/yarnloom/words.txt", while "data" falls through to HOME.
    if (data != nullptr && *data == '/') {
        return std::string(data) + "/yarnloom/words.txt";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/yarnloom/words.txt";
    }
    return {};
}

// The returned reference is to the shared member, so its contents last only until the next call of
// entries or misspellings.
const std::vector<SpellingEntry>& SpellingReport::entries(const CheckResult& result) const {
    try {
        lastEntries_ = spellStoryFile(checker_, result.file);
    } catch (const Error&) {
        // The file was read a moment ago; one that has gone since has nothing to proofread.
        lastEntries_.clear();
    }
    lastFile_ = result.file;
    haveLast_ = true;
    return lastEntries_;
}

std::vector<LintMisspelling> SpellingReport::misspellings(const CheckResult& result) const {
    if (!haveLast_ || lastFile_ != result.file) {
        entries(result);
    }
    // Taken once: a file met again later is proofread again.
    haveLast_ = false;
    std::vector<LintMisspelling> words;
    for (SpellingEntry& entry : lastEntries_) {
        words.push_back({entry.line, std::move(entry.word), std::move(entry.suggest)});
    }
    // The entries have been moved from, so the emptied shells are dropped.
    lastEntries_.clear();
    return words;
}

void SpellingReport::addJson(const CheckResult& result, nlohmann::ordered_json& json) const {
    nlohmann::ordered_json spelling = nlohmann::ordered_json::array();
    for (const SpellingEntry& entry : entries(result)) {
        nlohmann::ordered_json item;
        item["line"] = entry.line;
        item["word"] = entry.word;
        item["suggest"] = entry.suggest;
        spelling.push_back(std::move(item));
    }
    json["spelling"] = std::move(spelling);
}

void SpellingReport::addText(const CheckResult& result, std::string& text) const {
    for (const SpellingEntry& entry : entries(result)) {
        text += "\n  line " + std::to_string(entry.line) + ": \"" + entry.word + "\"";
        if (!entry.suggest.empty()) {
            text += " (";
            for (std::size_t i = 0; i < entry.suggest.size(); ++i) {
                text += (i > 0 ? ", " : "") + entry.suggest[i];
            }
            text += ")";
        }
    }
}

} // namespace yarnloom
