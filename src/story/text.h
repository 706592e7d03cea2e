#pragma once

#include <string>
#include <string_view>

namespace yarnloom {

// Removes blanks (code 32 only) from both ends; tabs and other characters stay.
std::string trimBlanks(std::string_view text);

// True when text is empty or holds blanks (code 32) only.
bool isBlank(std::string_view text);

// text with each line break in it (CR LF, a lone CR or a lone LF) turned into one space.
std::string withoutLineBreaks(std::string_view text);

// The number of UTF-8 characters in text; a byte that is no valid sequence counts as one.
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

} // namespace yarnloom
