#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yarnloom {

// One word of a text: where it starts and how long it is, in bytes of the UTF-8 text.
struct WordSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const WordSpan&) const = default;
};

// The words of a UTF-8 text that a spell checker should look at: runs of letters, with an
// apostrophe (' or U+2019) between two letters kept inside the word ("don't"). Hyphens, dashes,
// blanks and punctuation end a word. Runs holding a digit ("18th", "3-wood") are left out, since
// no dictionary knows scores and clubs by number. The text is read as decodeUtf8 (story/text.h)
// reads it: a byte that is no valid UTF-8 there ends a word and is in none.
std::vector<WordSpan> SplitWords(std::string_view text);

// The word as a dictionary spells it: the typographic apostrophe U+2019 becomes '.
std::string NormaliseWord(std::string_view word);

// The forms under which a word of a word list also counts as spelled right: the word itself, and
// for a capitalised or all-capital word the lower-case form ("Birdie" and "BIRDIE" for
// "birdie"), as dictionaries treat their lower-case entries. ASCII letters only change case.
std::vector<std::string> ListLookupForms(std::string_view word);

} // namespace yarnloom
