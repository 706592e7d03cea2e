#include "spell_checker.h"

#include <nuspell/dictionary.hxx>

#include <algorithm>
#include <filesystem>

#include "spell/game_words.h"
#include "story/files.h"

namespace yarnloom {

struct SpellChecker::Dictionary {
    nuspell::Dictionary nuspell;
};

SpellChecker::SpellChecker() {
    for (const std::string& word : GameWords()) {
        listed_.insert(word);
    }
}

SpellChecker::~SpellChecker() = default;

std::shared_ptr<const SpellChecker::Dictionary>
SpellChecker::readDictionary(const std::string& pathWithoutEnding) {
    auto loaded = std::make_shared<Dictionary>();
    try {
        loaded->nuspell.load_aff_dic(pathFromUtf8(pathWithoutEnding + ".aff"));
    } catch (const std::exception& error) {
        throw SpellError("Cannot load the dictionary " + pathWithoutEnding + ": " + error.what());
    }
    return loaded;
}

void SpellChecker::useDictionary(std::shared_ptr<const Dictionary> dictionary) {
    dictionary_ = std::move(dictionary);
    ++generation_;
}

void SpellChecker::loadDictionary(const std::string& pathWithoutEnding) {
    useDictionary(readDictionary(pathWithoutEnding));
}

bool SpellChecker::hasDictionary() const {
    return dictionary_ != nullptr;
}

void SpellChecker::setPersonalWords(const std::vector<std::string>& words) {
    personal_.clear();
    for (const std::string& word : words) {
        addPersonalWord(word);
    }
    ++generation_;
}

void SpellChecker::addPersonalWord(std::string_view word) {
    const std::string normalised = NormaliseWord(word);
    if (normalised.empty() ||
        std::find(personal_.begin(), personal_.end(), normalised) != personal_.end()) {
        return;
    }
    personal_.push_back(normalised);
    listed_.insert(normalised);
    ++generation_;
}

void SpellChecker::ignore(std::string_view word) {
    listed_.insert(NormaliseWord(word));
    ++generation_;
}

bool SpellChecker::inLists(std::string_view word) const {
    for (const std::string& form : ListLookupForms(word)) {
        if (listed_.contains(form)) {
            return true;
        }
    }
    // The possessive of a listed word ("Kesmor's"), which no list spells out.
    if (word.size() > 2 && (word.ends_with("'s") || word.ends_with("'S"))) {
        return inLists(word.substr(0, word.size() - 2));
    }
    return false;
}

bool SpellChecker::isCorrect(std::string_view word) const {
    const std::string normalised = NormaliseWord(word);
    if (!dictionary_ || inLists(normalised)) {
        return true;
    }
    return dictionary_->nuspell.spell(normalised);
}

std::vector<std::string> SpellChecker::suggest(std::string_view word, std::size_t max) const {
    std::vector<std::string> suggestions;
    if (dictionary_) {
        dictionary_->nuspell.suggest(NormaliseWord(word), suggestions);
    }
    if (suggestions.size() > max) {
        suggestions.resize(max);
    }
    return suggestions;
}

std::vector<Misspelling> SpellChecker::check(std::string_view text) const {
    std::vector<Misspelling> misspellings;
    for (const WordSpan& span : SplitWords(text)) {
        const std::string_view word = text.substr(span.start, span.length);
        if (!isCorrect(word)) {
            misspellings.push_back({span.start, span.length, std::string(word)});
        }
    }
    return misspellings;
}

const std::vector<Misspelling>& LineSpelling::update(const SpellChecker& checker,
                                                     std::string_view text) {
    if (generation_ != checker.generation()) {
        known_.clear();
        generation_ = checker.generation();
    }
    lookups_ = 0;
    misspellings_.clear();
    std::unordered_map<std::string, bool> now;
    for (const WordSpan& span : SplitWords(text)) {
        std::string word(text.substr(span.start, span.length));
        bool right = false;
        if (const auto found = now.find(word); found != now.end()) {
            right = found->second;
        } else if (const auto before = known_.find(word); before != known_.end()) {
            right = before->second;
            now.emplace(word, right);
        } else {
            right = checker.isCorrect(word);
            ++lookups_;
            now.emplace(word, right);
        }
        if (!right) {
            misspellings_.push_back({span.start, span.length, std::move(word)});
        }
    }
    known_ = std::move(now);
    return misspellings_;
}

} // namespace yarnloom
