#pragma once

#include <string>
#include <string_view>

namespace yarnloom {

// Removes blanks (code 32 only) from both ends; tabs and other characters stay.
std::string trimBlanks(std::string_view text);

// True when text is empty or holds blanks (code 32) only.
bool isBlank(std::string_view text);

// A story file holds each text on one line, so a line break inside a text (CR LF, a lone CR or a
// lone LF) becomes one LineBreakSpace: in what is written, and in what the boxes take in.
inline constexpr char LineBreakSpace = ' ';

// The length of the line break at the start of text: 2 for CR LF, 1 for a lone CR or LF, 0 for
// none. For UTF-8 (char) and UTF-16 (char16_t) text alike, since CR and LF are one unit in both
// and never part of another character.
template <typename Char> constexpr std::size_t lineBreakAt(std::basic_string_view<Char> text) {
    if (text.empty() || (text[0] != Char('\r') && text[0] != Char('\n'))) {
        return 0;
    }
    return text[0] == Char('\r') && text.size() > 1 && text[1] == Char('\n') ? 2 : 1;
}

// text with each line break in it (as lineBreakAt finds them) turned into one LineBreakSpace.
std::string withoutLineBreaks(std::string_view text);

// One character read from the start of a UTF-8 text.
struct Utf8Char {
    char32_t codePoint = 0xFFFD; // U+FFFD when the byte starts no valid sequence
    std::size_t length = 1;      // the bytes it takes: 1 to 4, always 1 when not valid
    bool valid = false;
};

// Reads the character at the start of text, which must not be empty. Strict UTF-8, the one rule
// every reader of UTF-8 in the program follows: a sequence is valid only whole (not cut short by
// the end of text), in its shortest form and for U+0000 to U+10FFFF outside the surrogates
// U+D800 to U+DFFF. Any other byte is one invalid character of length 1, so the next read starts
// at the next byte: a stray continuation byte (80 to BF), a lead byte that never starts a
// sequence (C0, C1, F5 to FF), and the lead byte of an overlong form (C1 81, E0 80 80), of a
// surrogate (ED A0 80), of a value past U+10FFFF (F4 90 80 80) or of a cut sequence.
Utf8Char decodeUtf8(std::string_view text);

// The number of UTF-8 characters in text, as decodeUtf8 reads them: a byte that is no valid
// sequence counts as one.
std::size_t utf8Length(std::string_view text);

// The character at 0-based character index, or an empty view when text is shorter.
std::string_view utf8CharAt(std::string_view text, std::size_t index);

// text without its first count characters.
std::string_view utf8DropChars(std::string_view text, std::size_t count);

// text with every control character written as an escape, so that it shows as one line and sends
// nothing to a terminal: \t, \n and \r, \xNN for the other controls below U+0080 (DEL included)
// and for bytes that are no UTF-8, \uNNNN for the controls U+0080 to U+009F.
std::string escapeControls(std::string_view text);

// Windows-1252, the game's code page. A character it cannot hold is written as "?".
std::string utf8ToCp1252(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);

// True for a character that Windows-1252 holds, so it reads back as itself: U+0000 to U+007F,
// U+00A0 to U+00FF, the 27 characters of bytes 80 to 9F and the five C1 controls that stand for
// its unassigned bytes.
bool cp1252CanHold(char32_t c);

// text with its capital letters made small, as far as Windows' file names ignore letter case for
// the letters a story file name can hold: A to Z, the capitals of U+00C0 to U+00DE (not U+00D7)
// and the four capitals of Windows-1252's bytes 80 to 9F (Š, Œ, Ž, Ÿ). Two names with the same
// folded form are one file on Windows. Bytes that are no UTF-8 stay as they are.
std::string foldFileNameCase(std::string_view text);

} // namespace yarnloom
