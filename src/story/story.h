#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yarnloom {

inline constexpr int PartCount = 4;
inline constexpr int LinesPerPart = 6;
// How many theme folders of the game a story can be saved into (settings/ names them).
inline constexpr int ThemeCount = 4;

// What each line of a part is, line 1 to 6, as the editor's labels and the steps name them.
inline constexpr std::array<std::string_view, LinesPerPart> LineNames{
    "Statement",        "Correct Response", "Wrong Response 1",
    "Wrong Response 2", "Wrong Response 3", "Wrong Response 4"};

// The 4 x 6 texts of a story, addressed as (part, line), both counted from 1. Line 1 is the
// statement, line 2 the correct response, lines 3 to 6 the wrong responses 1 to 4.
class StoryGrid {
public:
    std::string& operator()(int part, int line) { return cells_.at(index(part, line)); }
    const std::string& operator()(int part, int line) const { return cells_.at(index(part, line)); }
    bool operator==(const StoryGrid&) const = default;

private:
    // Out-of-range indexes map past the end, so at() throws std::out_of_range.
    static std::size_t index(int part, int line) {
        if (part < 1 || part > PartCount || line < 1 || line > LinesPerPart) {
            return PartCount * LinesPerPart;
        }
        return static_cast<std::size_t>((part - 1) * LinesPerPart + (line - 1));
    }
    std::array<std::string, PartCount * LinesPerPart> cells_{};
};

// One story as the file holds it. Texts are UTF-8.
struct Story {
    StoryGrid StoryLines;
    std::string StoryTitle;
    std::string AuthorName;
    bool operator==(const Story&) const = default;
};

// Every cell becomes the empty string; title and author are left alone.
void InitializeStory(Story& story);

// The lines of part (1 to 4) that saving needs, its statement, correct response and first wrong
// response, that hold no text, in order; empty when the part has them all. A cell of blanks only
// counts as empty: the file could not hold it in its place.
std::vector<int> MissingStoryLines(const Story& story, int part);

// True when part (1 to 4) misses no line that saving needs: the same rule, on a grid.
bool CheckPartComplete(const StoryGrid& grid, int part);

// True when no part misses a line that saving needs (CheckPartComplete).
bool CheckStoryComplete(const Story& story);

// The arrows' arithmetic: 1 <- 4 and 4 -> 1.
std::int16_t PreviousPart(std::int16_t part);
std::int16_t NextPart(std::int16_t part);

} // namespace yarnloom
