#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "story/story.h"

using namespace yarnloom;

namespace {

// Statement, correct response and first wrong response of every part filled.
Story minimalCompleteStory() {
    Story story;
    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 3; ++line) {
            // Built and appended rather than concatenated or assigned from a literal: GCC 12 at
            // -O2 sees a false overlap there and stops on -Werror=restrict.
            std::string text("p");
            text += std::to_string(part);
            text += 'l';
            text += std::to_string(line);
            story.StoryLines(part, line) = std::move(text);
        }
    }
    return story;
}

} // namespace

TEST(StoryGrid, StartsEmptyAndRejectsCellsOutsideIt) {
    Story story;
    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 6; ++line) {
            EXPECT_EQ(story.StoryLines(part, line), "");
        }
    }
    EXPECT_THROW(story.StoryLines(0, 1), std::out_of_range);
    EXPECT_THROW(story.StoryLines(5, 1), std::out_of_range);
    EXPECT_THROW(story.StoryLines(1, 7), std::out_of_range);
}

TEST(InitializeStory, ClearsEveryCellButNotTitleOrAuthor) {
    Story story = minimalCompleteStory();
    story.StoryLines(4, 6) = "last";
    story.StoryTitle = "Title";
    story.AuthorName = "Author";
    InitializeStory(story);
    EXPECT_EQ(story.StoryLines, StoryGrid{});
    EXPECT_EQ(story.StoryTitle, "Title");
    EXPECT_EQ(story.AuthorName, "Author");
}

TEST(CheckStoryComplete, NeedsTheFirstThreeLinesOfEveryPart) {
    EXPECT_TRUE(CheckStoryComplete(minimalCompleteStory()));
    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 3; ++line) {
            // Built anew each round so that exactly one cell is missing; a story carried over
            // would pile up gaps and hide a line that is not checked.
            Story story = minimalCompleteStory();
            story.StoryLines(part, line) = "";
            EXPECT_FALSE(CheckStoryComplete(story)) << "part " << part << " line " << line;
        }
    }
    EXPECT_FALSE(CheckStoryComplete(Story{}));
}

// A cell of blanks would be written as a line the reader takes for the end of its part, so it
// counts as empty; any other character, a tab included, fills it.
TEST(CheckStoryComplete, BlanksOnlyCountAsEmptyAndLaterResponsesAreNotLookedAt) {
    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 3; ++line) {
            for (const char* blanks : {" ", "     "}) {
                Story story = minimalCompleteStory();
                story.StoryLines(part, line) = blanks;
                EXPECT_FALSE(CheckStoryComplete(story)) << "part " << part << " line " << line;
            }
        }
    }
    Story story = minimalCompleteStory();
    story.StoryLines(2, 3) = std::string("\t"); // not from the literal: see minimalCompleteStory
    story.StoryLines(1, 2) = "  padded  ";
    story.StoryLines(3, 5) = "gap before me";
    story.StoryLines(4, 4) = "   ";
    EXPECT_TRUE(CheckStoryComplete(story));
}

// The lines behind CheckStoryComplete, part by part, so the lint can say where.
TEST(MissingStoryLines, NamesTheEmptyLinesSavingNeedsInEachPart) {
    Story story = minimalCompleteStory();
    for (int part = 1; part <= 4; ++part) {
        EXPECT_EQ(MissingStoryLines(story, part), std::vector<int>{}) << part;
    }
    story.StoryLines(2, 1) = "";
    story.StoryLines(2, 3) = "  ";
    story.StoryLines(2, 4) = "";
    story.StoryLines(4, 2) = "";
    EXPECT_EQ(MissingStoryLines(story, 1), std::vector<int>{});
    EXPECT_EQ(MissingStoryLines(story, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(MissingStoryLines(story, 4), std::vector<int>{2});
    EXPECT_EQ(MissingStoryLines(Story{}, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(MissingStoryLines(story, 5), std::out_of_range);
}

TEST(PartArithmetic, WrapsAroundBothWays) {
    EXPECT_EQ(PreviousPart(1), 4);
    EXPECT_EQ(PreviousPart(4), 3);
    EXPECT_EQ(PreviousPart(2), 1);
    EXPECT_EQ(NextPart(4), 1);
    EXPECT_EQ(NextPart(1), 2);
    EXPECT_EQ(NextPart(3), 4);
    // Four steps either way go round the whole ring and end where they began: from 2, forward
    // gives 3, 4, 1, 2 and back gives 1, 4, 3, 2.
    for (std::int16_t start = 1; start <= 4; ++start) {
        std::int16_t forward = start;
        std::int16_t back = start;
        for (int step = 0; step < 4; ++step) {
            forward = NextPart(forward);
            back = PreviousPart(back);
        }
        EXPECT_EQ(forward, start);
        EXPECT_EQ(back, start);
    }
}
