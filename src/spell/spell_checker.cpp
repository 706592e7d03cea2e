/*
 * Decides whether words are spelled right, asking the word lists first and a nuspell dictionary
 * second. Reading a dictionary and building PersonalWords are kept apart from putting them to use,
 * so the slow part can run away from the checker. Changes to the dictionary or the lists raise the
 * generation number, and LineSpelling compares that number to know when its remembered results no
 * longer hold.
 */
#include "spell_checker.h"

#include <nuspell/dictionary.hxx>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "spell/game_words.h"
#include "story/files.h"
#include "story/host_file.h"

namespace yarnloom {

namespace {

// Far above any Hunspell dictionary (en_US is under 1 MiB); a bound, so that a device such as
// /dev/zero named as a dictionary cannot fill the memory.
constexpr std::size_t MaxDictionaryFileBytes = std::size_t{64} << 20;

// The bytes of one of a dictionary's files. Only a regular file is read (a FIFO would never end),
// and only up to the bound.
std::string readDictionaryFile(const std::string& path, const std::string& dictionary) {
    // Makes the error without throwing it, so that the read loop can close the file first.
    const auto refuse = [&](const std::string& why) {
        return SpellError("Cannot load the dictionary " + dictionary + ": " + path + " " + why);
    };
    host::OpenFailure failure = host::OpenFailure::None;
    const host::FileHandle file = host::openRegularFile(pathFromUtf8(path), failure);
    // Tested before the handle, so that a path of the wrong kind gets its own message.
    if (failure == host::OpenFailure::NotRegular) {
        throw refuse("is not a regular file");
    }
    if (file == host::NoFile) {
        throw refuse("cannot be opened");
    }
    std::string bytes;
    std::size_t size = 0;
    for (;;) {
        // The buffer starts at 64 KiB and doubles as it fills: after 65536 bytes it becomes
        // 131072. It stops one byte past the bound, so a file of exactly 64 MiB passes and a
        // longer one is noticed. It is larger than size on each round, so a count of zero means
        // the end of the file and not a full buffer.
        bytes.resize(
            std::min(MaxDictionaryFileBytes + 1, std::max(size * 2, std::size_t{1} << 16)));
        const long long count = host::readFile(file, bytes.data() + size, bytes.size() - size);
        if (count <= 0) {
            host::closeFile(file);
            if (count < 0) {
                throw refuse("cannot be read");
            }
            break;
        }
        size += static_cast<std::size_t>(count);
        if (size > MaxDictionaryFileBytes) {
            host::closeFile(file);
            throw refuse("is larger than 64 MiB");
        }
    }
    // Cuts off the unused rest of the buffer, which would otherwise reach the parser as null
    // bytes.
    bytes.resize(size);
    return bytes;
}

} // namespace

// Defined here so that the header needs no nuspell include.
struct SpellChecker::Dictionary {
    nuspell::Dictionary nuspell;
};

PersonalWords::PersonalWords(const std::vector<std::string>& words) {
    set_.reserve(words.size());
    order_.reserve(words.size());
    for (const std::string& word : words) {
        add(word);
    }
}

bool PersonalWords::add(std::string_view word) {
    std::string normalised = NormaliseWord(word);
    if (normalised.empty()) {
        return false;
    }
    const auto [at, added] = set_.insert(std::move(normalised));
    if (added) {
        // The list order is kept as addresses of the set's own strings, so a word is stored once.
        // Nothing may be erased from set_ while order_ points into it.
        order_.push_back(&*at);
    }
    return added;
}

std::vector<std::string> PersonalWords::words() const {
    std::vector<std::string> words;
    words.reserve(order_.size());
    for (const std::string* word : order_) {
        words.push_back(*word);
    }
    return words;
}

SpellChecker::SpellChecker() {
    for (const std::string& word : GameWords()) {
        // Unlike personal and ignored words, these go in without NormaliseWord, so game words must
        // already be written in normalised form to be found.
        listed_.insert(word);
    }
}

SpellChecker::~SpellChecker() = default;

std::shared_ptr<const SpellChecker::Dictionary>
SpellChecker::readDictionary(const std::string& pathWithoutEnding) {
    auto loaded = std::make_shared<Dictionary>();
    std::istringstream aff(readDictionaryFile(pathWithoutEnding + ".aff", pathWithoutEnding));
    std::istringstream dic(readDictionaryFile(pathWithoutEnding + ".dic", pathWithoutEnding));
    // Only the parser is inside the try: readDictionaryFile throws a SpellError that already names
    // the dictionary and the file.
    try {
        loaded->nuspell.load_aff_dic(aff, dic);
    } catch (const std::exception& error) {
        throw SpellError("Cannot load the dictionary " + pathWithoutEnding + ": " + error.what());
    }
    return loaded;
}

// A null pointer takes the dictionary away, after which isCorrect accepts any word.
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
    usePersonalWords(PersonalWords(words));
}

void SpellChecker::usePersonalWords(PersonalWords words) {
    personal_ = std::move(words);
    ++generation_;
}

void SpellChecker::addPersonalWord(std::string_view word) {
    // A word that is already there changes no result, so cached results stay valid.
    if (personal_.add(word)) {
        ++generation_;
    }
}

void SpellChecker::ignore(std::string_view word) {
    // Ignored words share the set with the game's words. Nothing takes a word out again, so they
    // last as long as the checker.
    listed_.insert(NormaliseWord(word));
    ++generation_;
}

bool SpellChecker::inLists(std::string_view word) const {
    for (const std::string& form : ListLookupForms(word)) {
        if (listed_.contains(form) || personal_.contains(form)) {
            return true;
        }
    }
    // The possessive of a listed word ("Kesmor's"), which no list spells out.
    if (word.size() > 2 && (word.ends_with("'s") || word.ends_with("'S"))) {
        // The size test leaves at least one byte of the word, and each call is two bytes shorter,
        // so the recursion ends.
        return inLists(word.substr(0, word.size() - 2));
    }
    return false;
}

bool SpellChecker::isCorrect(std::string_view word) const {
    const std::string normalised = NormaliseWord(word);
    // The lists come first, so a listed word is right even when the dictionary does not know it.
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
        // The word is reported as it stands in text, not normalised, so start and length fit what
        // the writer sees.
        const std::string_view word = text.substr(span.start, span.length);
        if (!isCorrect(word)) {
            misspellings.push_back({span.start, span.length, std::string(word)});
        }
    }
    return misspellings;
}

const std::vector<Misspelling>& LineSpelling::update(const SpellChecker& checker,
                                                     std::string_view text) {
    // The starting value has all bits set, which differs from a new checker's small count, so the
    // first update begins with nothing remembered. Only the number is compared, so a LineSpelling
    // must stay with one checker.
    if (generation_ != checker.generation()) {
        known_.clear();
        generation_ = checker.generation();
    }
    lookups_ = 0;
    misspellings_.clear();
    // Holds the words of this text alone and replaces known_ at the end, so words deleted from the
    // line are forgotten and the map does not grow with editing.
    std::unordered_map<std::string, bool> now;
    for (const WordSpan& span : SplitWords(text)) {
        std::string word(text.substr(span.start, span.length));
        bool right = false;
        // Looking here first means a word repeated in the line is asked about once. Changing "good
        // puttt" to "good putt" takes "good" from known_ and asks the checker about "putt" alone,
        // so lookups_ is 1.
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
            // Moving word is fine at this point, as the maps hold their own copies.
            misspellings_.push_back({span.start, span.length, std::move(word)});
        }
    }
    known_ = std::move(now);
    // The caller gets a reference to the member, whose contents the next update replaces.
    return misspellings_;
}

} // namespace yarnloom
