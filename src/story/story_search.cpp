#include "story_search.h"

#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text.h"

namespace yarnloom {
namespace {

// Windows-1252 lower case: ASCII, the Latin-1 capitals (not the multiplication sign), and the
// four capitals of bytes 80 to 9F.
constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
    }
    for (int b = 'A'; b <= 'Z'; ++b) {
        table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b + 32);
    }
    // DF (sharp s) is already a small letter, so the range stops at DE. D7 is the multiplication
    // sign and keeps the identity set above; C9 becomes E9.
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7) {
            table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b + 32);
        }
    }
    table[0x8A] = 0x9A; // S with caron
    table[0x8C] = 0x9C; // OE
    table[0x8E] = 0x9E; // Z with caron
    table[0x9F] = 0xFF; // Y with diaeresis
    return table;
}
constexpr std::array<unsigned char, 256> LowerTable = makeLowerTable();

void lowerInPlace(std::string& bytes) {
    for (char& c : bytes) {
        // char may be signed, so without the inner cast a byte such as C9 would give a wrong
        // index.
        c = static_cast<char>(LowerTable[static_cast<unsigned char>(c)]);
    }
}

// One of 512 bits for a pair of adjacent bytes.
unsigned pairBit(unsigned char a, unsigned char b) {
    // For "ab", 97 * 31 = 3007 and 98 * 7 = 686; their XOR is 2321, and the low nine bits give
    // 273: word 4, bit 17 of pairs.
    return ((static_cast<unsigned>(a) * 31U) ^ (static_cast<unsigned>(b) * 7U)) & 511U;
}

void summarise(const std::string& folded, SearchBits& bits) {
    const auto* data = reinterpret_cast<const unsigned char*>(folded.data());
    for (std::size_t i = 0; i < folded.size(); ++i) {
        bits.bytes[data[i] >> 6] |= std::uint64_t{1} << (data[i] & 63U);
        if (i + 1 < folded.size()) {
            const unsigned bit = pairBit(data[i], data[i + 1]);
            bits.pairs[bit >> 6] |= std::uint64_t{1} << (bit & 63U);
        }
    }
}

// Where needle (two bytes or more) first occurs in text, or npos. Sixteen places are tried at
// once by their first and last byte, and only where both match is the rest compared: a common
// first letter then costs no call per occurrence, as it does in std::string_view::find.
std::size_t findText(std::string_view text, std::string_view needle) {
    const std::size_t n = needle.size();
    if (n > text.size()) {
        return std::string_view::npos;
    }
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    for (; at + n - 1 + 16 <= text.size(); at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i ends =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + n - 1));
        auto both = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (both != 0) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(both));
            if (std::memcmp(text.data() + at + bit + 1, needle.data() + 1, n - 2) == 0) {
                return at + bit;
            }
            both &= both - 1;
        }
    }
#endif
    const std::size_t found = text.substr(at).find(needle);
    return found == std::string_view::npos ? found : at + found;
}

} // namespace

std::string foldForSearch(std::string_view utf8) {
    std::string folded = utf8ToCp1252(utf8);
    lowerInPlace(folded);
    return folded;
}

SearchText::SearchText(const Story& story) {
    std::string fields;
    fields.reserve(512);
    const auto add = [&](const std::string& text) {
        fields += text;
        fields += '\n';
    };
    add(story.StoryTitle);
    add(story.AuthorName);
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            if (!story.StoryLines(part, line).empty()) {
                add(story.StoryLines(part, line));
            }
        }
    }
    const std::string folded = foldForSearch(fields);
    summarise(folded, bits_);
    auto block = std::make_shared_for_overwrite<char[]>(folded.size());
    std::memcpy(block.get(), folded.data(), folded.size());
    folded_ = std::move(block);
    size_ = folded.size();
}

SearchQuery::SearchQuery(std::string_view utf8) {
    folded_ = utf8ToCp1252(utf8);
    // What the code page cannot hold became "?": such a query can match no story.
    impossible_ =
        cp1252ToUtf8(folded_) != utf8 || folded_.find_first_of("\r\n") != std::string::npos;
    // Lowering must follow the round-trip test above: a query "Ab" lowered first would no longer
    // equal its own input and would count as impossible.
    lowerInPlace(folded_);
    summarise(folded_, bits_);
}

bool SearchQuery::narrows(const SearchQuery& before) const {
    if (impossible_) {
        return true;
    }
    // A text that holds "cat" also holds "ca", so "cat" narrows "ca". An empty earlier query is
    // found in everything; an impossible one matched nothing, so its results cannot serve a
    // possible query.
    return !before.impossible_ && folded_.find(before.folded_) != std::string::npos;
}

bool SearchBits::mayContain(const SearchQuery& query) const {
    if (query.impossible_) {
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if ((query.bits_.bytes[i] & ~bytes[i]) != 0) {
            return false;
        }
    }
    if (query.folded_.size() <= 1) {
        return true;
    }
    // Passing here is no proof: "abxbc" has both pairs of "abc" but not the word, and two pairs
    // may share a bit.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if ((query.bits_.pairs[i] & ~pairs[i]) != 0) {
            return false;
        }
    }
    return true;
}

bool SearchText::contains(const SearchQuery& query) const {
    return bits_.mayContain(query) && textContains(folded(), query);
}

bool SearchText::textContains(std::string_view folded, const SearchQuery& query) {
    const std::string& needle = query.folded();
    if (needle.size() <= 1) {
        return true; // the set of bytes is exact
    }
    return findText(folded, needle) != std::string_view::npos;
}

} // namespace yarnloom
