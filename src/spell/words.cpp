#include "words.h"

#include <cstdint>

#include "story/text.h"

namespace yarnloom {
namespace {

// What a byte that is no valid UTF-8 stands for here: past every code point, so neither letter
// nor digit; it ends a word and is in none.
constexpr char32_t NotACharacter = 0x110000;

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1;
};

// One character, read as the story core reads UTF-8.
CodePoint decodeAt(std::string_view text, std::size_t at) {
    const Utf8Char c = decodeUtf8(text.substr(at));
    return {c.valid ? c.codePoint : NotACharacter, c.length};
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Letters of the scripts writers use; symbols, punctuation and spaces of Latin-1 and of the
// general punctuation, symbol and CJK punctuation blocks are not.
bool isLetter(char32_t c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    if (c < 0xC0) {
        return c == 0xAA || c == 0xB5 || c == 0xBA;
    }
    if (c == 0xD7 || c == 0xF7 || c == NotACharacter) {
        return false;
    }
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
        (c >= 0xFE00 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF20) ||
        (c >= 0xE000 && c <= 0xF8FF)) {
        return false;
    }
    return true;
}

bool isApostrophe(char32_t c) {
    return c == '\'' || c == 0x2019;
}

} // namespace

std::vector<WordSpan> SplitWords(std::string_view text) {
    std::vector<WordSpan> words;
    std::size_t at = 0;
    while (at < text.size()) {
        CodePoint c = decodeAt(text, at);
        if (!isLetter(c.value) && !isDigit(c.value)) {
            at += c.length;
            continue;
        }
        const std::size_t start = at;
        bool hasDigit = false;
        std::size_t end = at;
        while (end < text.size()) {
            c = decodeAt(text, end);
            if (isLetter(c.value) || isDigit(c.value)) {
                hasDigit = hasDigit || isDigit(c.value);
                end += c.length;
                continue;
            }
            // An apostrophe joins two letters; at the end of a word it is a closing quote.
            if (isApostrophe(c.value) && end > start && end + c.length < text.size() &&
                isLetter(decodeAt(text, end + c.length).value)) {
                end += c.length;
                continue;
            }
            break;
        }
        if (!hasDigit) {
            words.push_back({start, end - start});
        }
        at = end;
    }
    return words;
}

std::string NormaliseWord(std::string_view word) {
    static constexpr std::string_view Typographic = "\u2019";
    std::string result;
    result.reserve(word.size());
    for (std::size_t i = 0; i < word.size();) {
        if (word.substr(i, Typographic.size()) == Typographic) {
            result += '\'';
            i += Typographic.size();
        } else {
            result += word[i++];
        }
    }
    return result;
}

std::vector<std::string> ListLookupForms(std::string_view word) {
    std::vector<std::string> forms{std::string(word)};
    if (word.empty()) {
        return forms;
    }
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    bool restLower = true;
    bool restUpper = true;
    for (std::size_t i = 1; i < word.size(); ++i) {
        restLower = restLower && !isUpper(word[i]);
        restUpper = restUpper && !isLower(word[i]);
    }
    if (isUpper(word[0]) && (restLower || restUpper)) {
        std::string lower(word);
        for (char& c : lower) {
            if (isUpper(c)) {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        forms.push_back(std::move(lower));
        if (restUpper && word.size() > 1) {
            // "BIRDIE" also counts when the list has "Birdie".
            std::string capitalised = forms.back();
            capitalised[0] = word[0];
            forms.push_back(std::move(capitalised));
        }
    }
    return forms;
}

} // namespace yarnloom
