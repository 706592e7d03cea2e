// Opening a story file: the text into a fresh story, then the name; which step stopped, and what
// the steps before it gave.

#include <gtest/gtest.h>

#include <string>

#include "story/open_story_file.h"

using namespace yarnloom;

namespace {

std::string checkFixture(const std::string& name) {
    // The macro is a string literal, so it is made a std::string first; two literals cannot be
    // joined with +. An empty name gives the path of the folder itself.
    return std::string(YARNLOOM_FIXTURES) + "/check/" + name;
}

// Fields that do not belong to the step that stopped are expected to be 0 or empty, while the
// title is compared for every step.
struct FailureCase {
    std::string path;
    OpenStoryError::Step step;
    int line;      // Text: where reading stopped
    int linesRead; // Text
    int position;  // Name
    std::string character;
    std::string title; // of the story read so far
};

class OpenStoryFileFailures : public ::testing::TestWithParam<FailureCase> {};

} // namespace

TEST(OpenStoryFile, ReadsTheTextAndDecodesTheBareName) {
    const OpenedStory opened =
        OpenStoryFile(std::string(YARNLOOM_SOURCE_DIR) + "/examples/GMSOOFMNLost Ball.txt");
    EXPECT_EQ(opened.story.StoryTitle, "Lost Ball");
    EXPECT_EQ(opened.story.StoryLines(4, 6), "I would have made birdie.");
    // The eight letters before "Lost Ball" give the eight choices in the same order, each as a
    // position in its own list.
    EXPECT_EQ(opened.choices, (Choices{3, 0, 1, 0, 0, 1, 0, 6}));
}

TEST_P(OpenStoryFileFailures, SaysWhichStepStoppedAndKeepsWhatWasRead) {
    const FailureCase& c = GetParam();
    try {
        OpenStoryFile(c.path);
        FAIL() << "opened " << c.path;
    } catch (const OpenStoryError& error) {
        EXPECT_EQ(error.step(), c.step);
        EXPECT_EQ(error.lineNumber(), c.line);
        EXPECT_EQ(error.linesRead(), c.linesRead);
        EXPECT_EQ(error.position(), c.position);
        EXPECT_EQ(error.character(), c.character);
        EXPECT_EQ(error.story().StoryTitle, c.title);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OpenStoryFileFailures,
    ::testing::Values(
        FailureCase{checkFixture("missing.txt"), OpenStoryError::Step::File, 0, 0, 0, "", ""},
        FailureCase{checkFixture(""), OpenStoryError::Step::File, 0, 0, 0, "", ""},
        FailureCase{checkFixture("GMSOOFMNThree Parts.txt"), OpenStoryError::Step::Text, 16, 15, 0,
                    "", "Three Parts"},
        FailureCase{checkFixture("GMSOOFMNShort Author.txt"), OpenStoryError::Step::Text, 2, 2, 0,
                    "", "Short Author"},
        FailureCase{checkFixture("GMSOOFMNEmpty.txt"), OpenStoryError::Step::Text, 1, 0, 0, "", ""},
        FailureCase{checkFixture("GMSOXFXNWrong Age.txt"), OpenStoryError::Step::Name, 0, 0, 5, "X",
                    "Wrong Age"}));
