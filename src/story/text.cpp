#include "text.h"

#include <array>
#include <cstdint>

namespace yarnloom {
namespace {

// Bytes 0x80 to 0x9F; the five unassigned bytes map to the C1 control of the same value.
constexpr std::array<char32_t, 32> cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the valid UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t sequenceLength(std::string_view text, char32_t* codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *codePoint = value;
    return length;
}

// Advances over one character; an invalid byte counts as one character.
std::size_t nextCharLength(std::string_view text, char32_t* codePoint) {
    const std::size_t length = sequenceLength(text, codePoint);
    if (length == 0) {
        *codePoint = 0xFFFD;
        return 1;
    }
    return length;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    char32_t c = 0;
    while (!text.empty()) {
        text.remove_prefix(nextCharLength(text, &c));
        ++count;
    }
    return count;
}

std::string_view utf8CharAt(std::string_view text, std::size_t index) {
    char32_t c = 0;
    for (std::size_t i = 0; !text.empty(); ++i) {
        const std::size_t length = nextCharLength(text, &c);
        if (i == index) {
            return text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return {};
}

std::string_view utf8DropChars(std::string_view text, std::size_t count) {
    char32_t c = 0;
    for (std::size_t i = 0; i < count && !text.empty(); ++i) {
        text.remove_prefix(nextCharLength(text, &c));
    }
    return text;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char32_t c = 0;
    while (!utf8.empty()) {
        const std::size_t length = sequenceLength(utf8, &c);
        if (length == 0) {
            out += '?';
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(length);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (std::size_t i = 0; i < cp1252High.size(); ++i) {
            if (cp1252High[i] == c) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            appendUtf8(out, cp1252High[b - 0x80]);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

} // namespace yarnloom
