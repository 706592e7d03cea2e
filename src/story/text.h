#pragma once

#include <string>
#include <string_view>

namespace yarnloom {

// Removes blanks (code 32 only) from both ends; tabs and other characters stay.
std::string trimBlanks(std::string_view text);

// The number of UTF-8 characters in text; a byte that is no valid sequence counts as one.
std::size_t utf8Length(std::string_view text);

// The character at 0-based character index, or an empty view when text is shorter.
std::string_view utf8CharAt(std::string_view text, std::size_t index);

// text without its first count characters.
std::string_view utf8DropChars(std::string_view text, std::size_t count);

// Windows-1252, the game's code page. A character it cannot hold is written as "?".
std::string utf8ToCp1252(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);

} // namespace yarnloom
