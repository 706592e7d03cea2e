#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "story.h"

namespace yarnloom {

class SearchQuery;

// Which bytes and pairs of bytes a folded text holds: most texts that cannot match a query are
// passed over on these alone, without reading the text. Small and of fixed size, so a pass over
// many stories can keep them side by side.
struct SearchBits {
    std::array<std::uint64_t, 4> bytes{}; // each byte that occurs: exact
    std::array<std::uint64_t, 8> pairs{}; // each pair of neighbouring bytes, hashed: may occur

    // False when the text cannot hold the query; true means it may. For a query of one
    // character (or none) true is sure.
    bool mayContain(const SearchQuery& query) const;
};

// What a search looks through in one story: its title, author and lines, folded to lower case
// once, so each keystroke of a search only compares bytes. The text is held in the game's code
// page, one byte a character, which every story file's text fits by its format.
class SearchText {
public:
    SearchText() = default;
    explicit SearchText(const Story& story);

    // True when the query's text occurs in the title, the author or one of the lines, in any
    // letter case. An empty query matches every story.
    bool contains(const SearchQuery& query) const;
    // The same for a folded text, once its bits are known to allow the query.
    static bool textContains(std::string_view folded, const SearchQuery& query);

    const SearchBits& bits() const { return bits_; }
    // The fields, each ended by a line feed, which no query holds. The text keeps its place while
    // any copy of this SearchText lives, so a list of many stories may keep the view beside
    // their bits.
    std::string_view folded() const { return {folded_.get(), size_}; }

private:
    // One block of the bytes alone, shared by the copies: 100,000 stories each hold one.
    std::shared_ptr<const char[]> folded_;
    std::size_t size_ = 0;
    SearchBits bits_;
};

// The text a writer types into the search box, folded as SearchText folds stories.
class SearchQuery {
public:
    SearchQuery() = default;
    explicit SearchQuery(std::string_view utf8);

    bool empty() const { return folded_.empty() && !impossible_; }
    bool impossible() const { return impossible_; }
    bool operator==(const SearchQuery& other) const {
        return folded_ == other.folded_ && impossible_ == other.impossible_;
    }
    // True when every story this query matches is also matched by before, so a search that only
    // grows needs to look only at what before matched.
    bool narrows(const SearchQuery& before) const;
    const std::string& folded() const { return folded_; }

private:
    std::string folded_;
    // A character that no story file can hold, or a line break: nothing matches.
    bool impossible_ = false;
    SearchBits bits_;

    friend struct SearchBits;
};

// text in lower case, in the game's code page (one byte a character): A to Z and the accented
// capitals of Windows-1252 become their small letters. A character the code page cannot hold
// becomes "?", as a story file would hold it.
std::string foldForSearch(std::string_view utf8);

} // namespace yarnloom
