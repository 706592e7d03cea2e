#include "story.h"

#include "text.h"

namespace yarnloom {

void InitializeStory(Story& story) {
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            story.StoryLines(part, line).clear();
        }
    }
}

std::vector<int> MissingStoryLines(const Story& story, int part) {
    std::vector<int> missing;
    for (int line = 1; line <= 3; ++line) {
        // A cell of blanks reads back as the end of its part, so it counts as not filled.
        if (isBlank(story.StoryLines(part, line))) {
            missing.push_back(line);
        }
    }
    return missing;
}

// Tests the same lines as MissingStoryLines, so the two must change together.
bool CheckPartComplete(const StoryGrid& grid, int part) {
    for (int line = 1; line <= 3; ++line) {
        if (isBlank(grid(part, line))) {
            return false;
        }
    }
    return true;
}

bool CheckStoryComplete(const Story& story) {
    for (int part = 1; part <= PartCount; ++part) {
        if (!CheckPartComplete(story.StoryLines, part)) {
            return false;
        }
    }
    return true;
}

// Expects 1 to 4: only 1 wraps here, and only 4 in NextPart.
std::int16_t PreviousPart(std::int16_t part) {
    return part == 1 ? std::int16_t{4} : static_cast<std::int16_t>(part - 1);
}

std::int16_t NextPart(std::int16_t part) {
    return part == 4 ? std::int16_t{1} : static_cast<std::int16_t>(part + 1);
}

} // namespace yarnloom
