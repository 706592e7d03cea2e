// The story document as its windows hear it: what each operation tells its listeners, in which
// order, and listeners that come and go while they are told.

#include <gtest/gtest.h>

#include <vector>

#include "document/story_document.h"

namespace yarnloom {
namespace {

using Told = std::vector<StoryChange>;

struct StoryDocumentTest : ::testing::Test {
    StoryDocument document;
    Told told;
    StoryDocument::Listening listening =
        document.listen([this](StoryChange change) { told.push_back(change); });

    Told take() { return std::exchange(told, {}); }
};

TEST_F(StoryDocumentTest, EachOperationTellsWhatChangedAndNothingWhenNothingDid) {
    document.setStartFields("Enter Name Here", "Enter Name Here", StartChoices());
    take();
    document.setBox(1, "Hello");
    document.setBox(1, "Hello");
    document.setTitle("Rain");
    document.setChoice(1, 0);
    document.setTick(2, true);
    EXPECT_EQ(take(), (Told{StoryChange::Story, StoryChange::Story, StoryChange::Story,
                            StoryChange::Story}));
    // Live fields are not the grid until a commit.
    EXPECT_EQ(document.StoryLines()(1, 1), "");
    EXPECT_EQ(document.StoryTitle(), "");
    document.StoreStoryPart();
    EXPECT_EQ(take(), Told{StoryChange::Committed});
    EXPECT_EQ(document.StoryLines()(1, 1), "Hello");

    // Another part on show: the part on show is committed first, its boxes take the grid's.
    document.setBox(2, "Hi");
    take();
    document.bringPart(3);
    EXPECT_EQ(take(), (Told{StoryChange::Committed, StoryChange::PartShown}));
    EXPECT_EQ(document.StoryLines()(1, 2), "Hi");
    EXPECT_EQ(document.box(1), "");
    document.bringPart(3);
    EXPECT_TRUE(take().empty());
    // A cell of a part not on show changes the grid alone.
    document.setLine(1, 1, "Bye");
    EXPECT_EQ(document.StoryLines()(1, 1), "Bye");
    EXPECT_EQ(document.box(1), "");
    document.setLine(3, 4, "Shown");
    EXPECT_EQ(document.box(4), "Shown");
    EXPECT_EQ(take(), (Told{StoryChange::Story, StoryChange::Story}));

    document.setModified(true);
    document.setModified(true);
    EXPECT_EQ(take(), Told{StoryChange::Modified});
}

TEST_F(StoryDocumentTest, TheStorysLifeTellsReplacedFileAndModified) {
    document.setStartFields("Design Title", "Design Author", StartChoices());
    document.setTick(1, true);
    document.setTitle("Typed");
    document.setModified(true);
    take();

    document.startEmpty();
    EXPECT_EQ(take(), (Told{StoryChange::Replaced, StoryChange::File, StoryChange::Modified}));
    EXPECT_EQ(document.title(), "Design Title");
    EXPECT_EQ(document.author(), "Design Author");
    EXPECT_TRUE(document.ticks()[0]); // the ticks are the window's, not the story's

    Story story;
    story.StoryTitle = "Lost Ball";
    story.AuthorName = "Sam";
    story.StoryLines(1, 1) = "Where is it?";
    Choices choices = StartChoices();
    choices[0] = 2;
    document.setBox(3, "left over");
    take();
    document.open(OpenedStory{story, choices}, "/game/Lost.txt");
    EXPECT_EQ(take(), (Told{StoryChange::Replaced, StoryChange::File, StoryChange::Modified}));
    EXPECT_EQ(document.title(), "Lost Ball");
    EXPECT_EQ(document.author(), "Sam");
    EXPECT_EQ(document.choices(), choices);
    EXPECT_EQ(document.box(3), ""); // the boxes are emptied until a part is shown
    document.LoadStory();
    EXPECT_EQ(take(), Told{StoryChange::PartShown});
    EXPECT_EQ(document.box(1), "Where is it?");

    // The first file written ends the unsaved changes; each tells where the story went.
    document.setModified(true);
    take();
    document.beginSave();
    document.takeTitleAndAuthor(document.title(), document.author(), document.choices());
    document.savedOne("/game/a.txt");
    document.savedOne("/game/b.txt");
    EXPECT_EQ(take(), (Told{StoryChange::File, StoryChange::Modified, StoryChange::File}));
    EXPECT_FALSE(document.isModified());

    Draft draft = document.currentDraft();
    draft.title = "From a draft";
    draft.part = 2;
    draft.boxes[0] = "typed, not committed";
    draft.ticks = std::array<bool, 4>{false, true, false, true};
    document.restore(draft);
    EXPECT_EQ(take(), (Told{StoryChange::Replaced, StoryChange::Modified, StoryChange::PartShown}));
    EXPECT_TRUE(document.isModified());
    EXPECT_FALSE(document.isDraftStale());
    EXPECT_EQ(document.CurrentPart(), 2);
    EXPECT_EQ(document.box(1), "typed, not committed");
    EXPECT_EQ(document.ticks(), (std::array<bool, 4>{false, true, false, true}));
    draft.savedAt = document.currentDraft().savedAt;
    EXPECT_EQ(document.currentDraft(), draft);
}

TEST_F(StoryDocumentTest, ASnapshotPutsTheWholeLiveStoryBack) {
    document.setBox(1, "one");
    document.StoreStoryPart();
    document.setTitle("Before");
    const StoryDocument::Snapshot before = document.snapshot();
    document.bringPart(2);
    document.setBox(5, "two");
    document.setTitle("After");
    document.setChoice(7, 1);
    document.putSnapshot(before);
    EXPECT_EQ(document.snapshot(), before);
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(document.box(1), "one");
}

TEST_F(StoryDocumentTest, ListenersAreToldInOrderAndMayComeAndGoWhileTold) {
    std::vector<int> heard;
    StoryDocument::Listening second;
    StoryDocument::Listening third;
    bool added = false;
    StoryDocument::Listening first = document.listen([&](StoryChange) {
        heard.push_back(1);
        second.reset(); // drops a listener not yet told
        if (!std::exchange(added, true)) {
            third = document.listen([&](StoryChange) { heard.push_back(3); });
        }
    });
    second = document.listen([&](StoryChange) { heard.push_back(2); });
    document.setTitle("x");
    // The one added while told is told at once, after the others; the one dropped is not.
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    heard.clear();
    {
        const StoryDocument::Listening moved = std::move(third);
        document.setTitle("y");
        EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    }
    heard.clear();
    document.setTitle("z");
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_FALSE(second.isListening());
}

} // namespace
} // namespace yarnloom
