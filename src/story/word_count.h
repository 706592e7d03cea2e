#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "story.h"

namespace yarnloom {

// The words of a UTF-8 text as a word processor counts them: runs of characters between blanks
// (spaces, tabs, line breaks, no-break spaces) and dashes (en and em dash, or two hyphens), that
// hold at least one letter or digit. So "don't", "well-known", "18-hole" and "3.5" are one word
// each, "yes—no" two, and a lone "-" or "..." none. Any character beyond ASCII that is no blank,
// dash or punctuation counts as a letter, so accented words count as words.
std::size_t countWords(std::string_view text);

// The words of a part's six lines, and of the four parts of a story (title and author not
// counted: they are not spoken in the game).
std::size_t countPartWords(const StoryGrid& grid, int part);
std::size_t countStoryWords(const StoryGrid& grid);

// The words of each line of a story, as a count that follows the story as it is typed: a line is
// counted again only when its text changed since it was last counted, so a keystroke in a story
// of long lines counts one line, not all of them.
class WordTally {
public:
    // The words of line (1 to LinesPerPart) of part (1 to PartCount), whose text is text now.
    std::size_t words(int part, int line, std::string_view text);

private:
    struct Counted {
        std::string text;
        std::size_t words = 0;
    };
    std::array<Counted, PartCount * LinesPerPart> lines_{};
};

} // namespace yarnloom
