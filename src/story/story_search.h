#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "story.h"

namespace yarnloom {

class SearchQuery;

// What a search looks through in one story: its title, author and lines, folded to lower case
// once, so each keystroke of a search only compares bytes. The text is held in the game's code
// page, one byte a character, which every story file's text fits by its format. Two small
// summaries let most stories that cannot match be passed over without reading their text.
class SearchText {
public:
    SearchText() = default;
    explicit SearchText(const Story& story);

    // True when the query's text occurs in the title, the author or one of the lines, in any
    // letter case. An empty query matches every story.
    bool contains(const SearchQuery& query) const;

    const std::string& folded() const { return folded_; }

private:
    std::string folded_; // the fields, each ended by a line feed, which no query holds
    std::uint64_t bytes_ = 0;
    std::array<std::uint64_t, 8> pairs_{};

    friend class SearchQuery;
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
    std::uint64_t bytes_ = 0;
    std::array<std::uint64_t, 8> pairs_{};

    friend class SearchText;
};

// text in lower case, in the game's code page (one byte a character): A to Z and the accented
// capitals of Windows-1252 become their small letters. A character the code page cannot hold
// becomes "?", as a story file would hold it.
std::string foldForSearch(std::string_view utf8);

} // namespace yarnloom
