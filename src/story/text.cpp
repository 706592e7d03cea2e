/*
 * Converts, measures, cuts and escapes text, with decodeUtf8 as the one reader of UTF-8 and
 * appendUtf8 as the one writer. The loops over characters drop what they have read from the front
 * of a view, and they end because decodeUtf8 reports a length of at least 1 even for an invalid
 * byte. It reads the first byte unchecked, so they test for an empty view before calling it. Both
 * Windows-1252 directions share one table, indexed by byte one way and searched the other. Nothing
 * is kept between calls, and a returned view points into the caller's text, which must outlive it.
 */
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

// Does not check c; callers pass only what decodeUtf8 accepted, its folded form or a Windows-1252
// character. U+20AC takes the three-byte branch and gives E2 82 AC.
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

Utf8Char decodeUtf8(std::string_view text) {
    // Plain char may be signed, and a byte such as E2 would then be negative and pass for ASCII
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest code point that needs this many bytes; a smaller value is an overlong form.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    // Must come before the loop, which reads up to length bytes without a bounds check.
    if (text.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Only the lead byte is given up here: E2 41 42 reads as one invalid byte, then "A", then
        // "B".
        if ((byte(i) & 0xC0) != 0x80) {
            return {};
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // C1 81 gives 0x41, below the minimum 0x80; F4 90 80 80 gives 0x110000, past the last code
    // point; ED A0 80 gives the surrogate 0xD800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, length, true};
}

std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // For empty or all-blank text, substr would throw if given npos as its start.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string withoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, end - i));
        out += LineBreakSpace;
        // end is at a CR or LF, so this moves on by 1 or 2: CR LF gives one space, LF LF gives
        // two.
        i = end + lineBreakAt(text.substr(end));
    }
    return out;
}

std::string escapeControls(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char read = decodeUtf8(text);
        const char32_t c = read.codePoint;
        const std::size_t length = read.length;
        // Everything taken here is one byte long, so the front byte is the whole character.
        if (!read.valid || c < 0x20 || c == 0x7F) {
            const auto byte = static_cast<unsigned char>(text.front());
            if (byte == '\t' || byte == '\n' || byte == '\r') {
                out += byte == '\t' ? "\\t" : byte == '\n' ? "\\n" : "\\r";
            } else {
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            }
            text.remove_prefix(1);
        } else if (c >= 0x80 && c <= 0x9F) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        text.remove_prefix(decodeUtf8(text).length);
        ++count;
    }
    return count;
}

std::string_view utf8CharAt(std::string_view text, std::size_t index) {
    for (std::size_t i = 0; !text.empty(); ++i) {
        const std::size_t length = decodeUtf8(text).length;
        if (i == index) {
            return text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return {};
}

std::string_view utf8DropChars(std::string_view text, std::size_t count) {
    for (std::size_t i = 0; i < count && !text.empty(); ++i) {
        text.remove_prefix(decodeUtf8(text).length);
    }
    return text;
}

namespace {

// The length of the run of ASCII bytes at the start of text, which both conversions copy as is.
std::size_t asciiRun(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
    }
    return i;
}

// The Windows-1252 byte of c, or 0 when it holds none (c itself is never U+0000 here).
unsigned char cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        // The position gives the byte: U+20AC at 0 is 0x80, U+0178 at 31 is 0x9F.
        if (cp1252High[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
}

} // namespace

bool cp1252CanHold(char32_t c) {
    // cp1252Byte returns 0 for "none", which is also the byte of U+0000, hence the separate test.
    return c == 0 || cp1252Byte(c) != 0;
}

std::string foldFileNameCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char read = decodeUtf8(text);
        char32_t c = read.codePoint;
        if (!read.valid) {
            // Copied raw, since writing U+FFFD would fold names with different invalid bytes to
            // the same form.
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(read.length);
        // U+00D7 is the multiplication sign; adding 0x20 would turn it into the division sign
        // U+00F7.
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            c += 0x20;
        } else if (c == 0x160 || c == 0x152 || c == 0x17D) {
            c += 1; // Š, Œ, Ž
        } else if (c == 0x178) {
            c = 0xFF; // Ÿ
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t run = asciiRun(utf8);
        out.append(utf8.substr(0, run));
        utf8.remove_prefix(run);
        if (utf8.empty()) {
            break;
        }
        const Utf8Char read = decodeUtf8(utf8);
        // An invalid byte has length 1, so a sequence cut to E2 82 gives two question marks.
        utf8.remove_prefix(read.length);
        if (!read.valid) {
            out += '?';
            continue;
        }
        const unsigned char mapped = cp1252Byte(read.codePoint);
        out += mapped != 0 ? static_cast<char>(mapped) : '?';
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t run = asciiRun(bytes);
        out.append(bytes.substr(0, run));
        bytes.remove_prefix(run);
        if (bytes.empty()) {
            break;
        }
        const auto b = static_cast<unsigned char>(bytes.front());
        // asciiRun stopped here, so b is at least 0x80 and the index stays within 0 to 31.
        appendUtf8(out, b < 0xA0 ? cp1252High[b - 0x80] : char32_t{b});
        bytes.remove_prefix(1);
    }
    return out;
}

} // namespace yarnloom
