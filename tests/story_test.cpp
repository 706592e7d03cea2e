/*
 * Checks that each cell of a new story's four-by-six grid is empty.
 */
#include <gtest/gtest.h>

#include "story/story.h"

using namespace yarnloom;

TEST(StoryGrid, StartsEmpty) {
    Story story;
    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 6; ++line) {
            EXPECT_EQ(story.StoryLines(part, line), "");
        }
    }
}
