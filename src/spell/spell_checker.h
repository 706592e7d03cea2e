#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spell/words.h"
#include "story/errors.h"

namespace yarnloom {

// A dictionary could not be found or read.
class SpellError : public Error {
public:
    using Error::Error;
};

// A word the checker does not know, where it stands in the text (bytes of UTF-8).
struct Misspelling {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string word;
    bool operator==(const Misspelling&) const = default;
};

// The writer's personal words, ready for a checker: normalised, each once, in list order, looked up
// in a hash set. Making one is what loading a list costs, so any thread may make one for a checker
// to take later.
class PersonalWords {
public:
    PersonalWords() = default;
    explicit PersonalWords(const std::vector<std::string>& words);
    PersonalWords(PersonalWords&&) noexcept = default;
    PersonalWords& operator=(PersonalWords&&) noexcept = default;
    PersonalWords(const PersonalWords&) = delete;
    PersonalWords& operator=(const PersonalWords&) = delete;

    // False when the word is there already or nothing is left of it once normalised.
    bool add(std::string_view word);
    bool contains(const std::string& normalised) const { return set_.contains(normalised); }
    std::size_t size() const { return order_.size(); }
    std::vector<std::string> words() const;

private:
    std::unordered_set<std::string> set_;
    // Into set_, whose elements stay where they are when it grows or is moved.
    std::vector<const std::string*> order_;
};

// Checks words against a Hunspell dictionary and three word lists: the game's own words (always
// on), the writer's personal words and the words ignored in this run. Without a dictionary only
// the lists are known and nothing is flagged, so the editor flags nothing until its dictionary
// has loaded.
class SpellChecker {
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // A dictionary as read from its files.
    struct Dictionary;
    // Reads the .aff/.dic pair named by its path without the ending. It touches no checker, so
    // any thread may read one for a checker to use later. Throws SpellError.
    static std::shared_ptr<const Dictionary> readDictionary(const std::string& pathWithoutEnding);
    void useDictionary(std::shared_ptr<const Dictionary> dictionary);
    // Reads and uses the dictionary at once. Throws SpellError; the dictionary used before stays
    // then.
    void loadDictionary(const std::string& pathWithoutEnding);
    bool hasDictionary() const;

    // Replaces the personal words.
    void setPersonalWords(const std::vector<std::string>& words);
    void usePersonalWords(PersonalWords words);
    void addPersonalWord(std::string_view word);
    std::vector<std::string> personalWords() const { return personal_.words(); }
    void ignore(std::string_view word);

    bool isCorrect(std::string_view word) const;
    // Up to max suggestions for a word, best first; none without a dictionary.
    std::vector<std::string> suggest(std::string_view word, std::size_t max) const;
    // Every word of text that is not spelled right, in text order.
    std::vector<Misspelling> check(std::string_view text) const;

    // Changes whenever what counts as right changes (a dictionary, a list), so cached results
    // know they are stale.
    std::uint64_t generation() const { return generation_; }

private:
    bool inLists(std::string_view word) const;

    std::shared_ptr<const Dictionary> dictionary_;
    std::unordered_set<std::string> listed_; // game and ignored words
    PersonalWords personal_;
    std::uint64_t generation_ = 0;
};

// The misspellings of one line of text as it is edited. Each update looks up only the words
// that were not in the line before: a word's result depends on nothing but its letters, so the
// results of unchanged words are taken over.
class LineSpelling {
public:
    const std::vector<Misspelling>& update(const SpellChecker& checker, std::string_view text);
    const std::vector<Misspelling>& misspellings() const { return misspellings_; }
    // How many words the last update looked up in the checker.
    std::size_t lookups() const { return lookups_; }

private:
    std::unordered_map<std::string, bool> known_; // the words of the line and their results
    std::vector<Misspelling> misspellings_;
    std::uint64_t generation_ = ~std::uint64_t{0};
    std::size_t lookups_ = 0;
};

} // namespace yarnloom
