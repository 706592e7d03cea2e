#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "attributes.h"
#include "lint.h"
#include "open_story_file.h"
#include "story_search.h"

namespace yarnloom {

// What a list of many stories shows of one story file, read once: enough to show, sort, filter
// and search it without opening the file again.
struct StorySummary {
    bool opens = false;
    std::string failure; // why the file does not open, in words; empty when it opens
    std::string title;   // as far as the file was read
    std::string author;
    Choices choices{-1, -1, -1, -1, -1, -1, -1, -1}; // -1 where the name holds no code
    SearchText search;
    std::size_t words =
        0; // the words of the story's lines (countStoryWords), as far as it was read
    // The lint findings of the rules that need only this story (lintStory), without spelling;
    // none for a file that does not open.
    std::vector<LintFinding> findings;
};

// Opens the story file at path (through OpenStoryFile) and sums it up. A file that does not open
// is summed up too, with what was read of it and why it stopped; this never throws but for
// running out of memory.
StorySummary summarizeStoryFile(std::string_view path);

// Why opening stopped, in words, with the place: "the file ends too early (line 4)".
std::string openFailureText(const OpenStoryError& error);

// The item text of the attribute at 0-based index attribute for a list position; empty for -1 or
// any position outside its table.
std::string_view attributeWord(int attribute, int position);

} // namespace yarnloom
