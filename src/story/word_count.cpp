#include "word_count.h"

#include "text.h"

namespace yarnloom {
namespace {

enum class Kind { Gap, Letter, Other };

Kind kindOf(char32_t c) {
    if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f' ||
        c == 0x00A0 || c == 0x2013 || c == 0x2014 || c == 0x2015 || (c >= 0x2000 && c <= 0x200B) ||
        c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x3000) {
        return Kind::Gap;
    }
    if (c < 0x80) {
        const bool alnum =
            (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        return alnum ? Kind::Letter : Kind::Other;
    }
    // Punctuation and symbols of Latin-1 and of the general punctuation block, and the
    // characters no valid UTF-8 gives; everything else beyond ASCII is taken for a letter.
    if ((c >= 0x0080 && c <= 0x00BF && c != 0x00AA && c != 0x00B5 && c != 0x00BA && c != 0x00B2 &&
         c != 0x00B3 && c != 0x00B9) ||
        c == 0x00D7 || c == 0x00F7 || (c >= 0x2010 && c <= 0x206F) || c == 0xFFFD) {
        return Kind::Other;
    }
    return Kind::Letter;
}

} // namespace

std::size_t countWords(std::string_view text) {
    std::size_t words = 0;
    bool counted = false; // the run holds a letter or digit and was counted
    while (!text.empty()) {
        const Utf8Char c = decodeUtf8(text);
        Kind kind = kindOf(c.valid ? c.codePoint : 0xFFFD);
        // Two hyphens stand for a dash.
        if (text.starts_with("--")) {
            kind = Kind::Gap;
        }
        if (kind == Kind::Gap) {
            counted = false;
            text.remove_prefix(text.starts_with("--") ? 2 : c.length);
            continue;
        }
        if (kind == Kind::Letter && !counted) {
            ++words;
            counted = true;
        }
        text.remove_prefix(c.length);
    }
    return words;
}

std::size_t countPartWords(const StoryGrid& grid, int part) {
    std::size_t words = 0;
    for (int line = 1; line <= LinesPerPart; ++line) {
        words += countWords(grid(part, line));
    }
    return words;
}

std::size_t WordTally::words(int part, int line, std::string_view text) {
    Counted& counted = lines_.at(static_cast<std::size_t>((part - 1) * LinesPerPart + (line - 1)));
    if (counted.text != text) {
        counted.text = text;
        counted.words = countWords(text);
    }
    return counted.words;
}

std::size_t countStoryWords(const StoryGrid& grid) {
    std::size_t words = 0;
    for (int part = 1; part <= PartCount; ++part) {
        words += countPartWords(grid, part);
    }
    return words;
}

} // namespace yarnloom
