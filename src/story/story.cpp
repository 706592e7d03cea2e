#include "story.h"

namespace yarnloom {

void InitializeStory(Story& story) {
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            story.StoryLines(part, line).clear();
        }
    }
}

bool CheckStoryComplete(const Story& story) {
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= 3; ++line) {
            if (story.StoryLines(part, line).empty()) {
                return false;
            }
        }
    }
    return true;
}

std::int16_t PreviousPart(std::int16_t part) {
    return part == 1 ? std::int16_t{4} : static_cast<std::int16_t>(part - 1);
}

std::int16_t NextPart(std::int16_t part) {
    return part == 4 ? std::int16_t{1} : static_cast<std::int16_t>(part + 1);
}

} // namespace yarnloom
