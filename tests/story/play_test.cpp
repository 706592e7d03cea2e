#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "story/draft.h"
#include "story/play.h"
#include "support/worked_example.h"

using namespace yarnloom;
using yarnloom::testing::rainyDayChat;

namespace {

// The list position of an item in the table of the attribute at name position n (from 1).
std::int16_t position(int n, std::string_view item) {
    // Name positions count from 1 and Attributes from 0, hence n - 1; at() throws for a position
    // outside the list.
    const CodeTable table = Attributes.at(static_cast<std::size_t>(n - 1)).table;
    for (std::size_t p = 0; p < table.size(); ++p) {
        if (table[p].item == item) {
            return static_cast<std::int16_t>(p);
        }
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and -1, which stands for no selection, goes back to the caller.
    ADD_FAILURE() << "no item " << item << " at position " << n;
    return -1;
}

// The eight items in file-name order: style; gender, status, personality of character 1; ages;
// gender, status, personality of character 2.
Choices choicesOf(const std::array<std::string_view, 8>& items) {
    Choices choices{};
    for (int n = 1; n <= AttributeCount; ++n) {
        choices[static_cast<std::size_t>(n - 1)] =
            position(n, items[static_cast<std::size_t>(n - 1)]);
    }
    return choices;
}

// Each list but the style's has this item; the style uses "Miscellaneous" in its place. Its
// position is looked up in each list separately.
constexpr std::string_view Any = "Don't Care";

} // namespace

// ---- The story the window plays ----

TEST(DraftGrid, IsTheGridWithThePartOnShowHoldingTheBoxes) {
    Draft draft;
    draft.grid = rainyDayChat().StoryLines;
    draft.part = 2;
    // These differ from part 2 of the grid, so a result that kept the old texts would show. They
    // must come through exactly as typed, the blank and the empty box included.
    draft.boxes = {"Typed statement", "Typed correct", "", "  ", "w3", "w4"};
    const StoryGrid grid = DraftGrid(draft);
    for (int part : {1, 3, 4}) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            EXPECT_EQ(grid(part, line), draft.grid(part, line)) << part << "," << line;
        }
    }
    for (int line = 1; line <= LinesPerPart; ++line) {
        EXPECT_EQ(grid(2, line), draft.boxes[static_cast<std::size_t>(line - 1)]) << line;
    }
}

TEST(CheckPartComplete, IsTheSavesRulePartByPart) {
    const Story story = rainyDayChat();
    for (int part = 1; part <= 4; ++part) {
        EXPECT_TRUE(CheckPartComplete(story.StoryLines, part)) << part;
    }
    for (int line = 1; line <= 3; ++line) {
        for (const char* empty : {"", " ", "   "}) {
            Story broken = story;
            broken.StoryLines(3, line) = empty;
            EXPECT_FALSE(CheckPartComplete(broken.StoryLines, 3)) << line;
            EXPECT_TRUE(CheckPartComplete(broken.StoryLines, 2));
            EXPECT_FALSE(CheckStoryComplete(broken));
        }
    }
    Story laterOnly = story;
    laterOnly.StoryLines(1, 4) = "";
    laterOnly.StoryLines(1, 6) = "";
    EXPECT_TRUE(CheckPartComplete(laterOnly.StoryLines, 1));
    // A part number outside the grid is an error, not an incomplete part.
    EXPECT_THROW(CheckPartComplete(story.StoryLines, 5), std::out_of_range);
}

// ---- Who they are ----

TEST(CharacterLine, SaysWhoTheTwoCharactersAreInWords) {
    // Items stand in file-name order. In the sentence a character's age comes first, then status,
    // then personality, and the article fits the word after it: "a divorced, playful woman" but
    // "an older, widowed, grouchy man".
    const struct {
        std::array<std::string_view, 8> items;
        const char* line;
    } cases[] = {
        // The example stories.
        {{"Comedy", "Female", "Divorced", "Playful", "Character 2 Older", "Male", "Widowed",
          "Grouchy"},
         "A comedy: a divorced, playful woman and an older, widowed, grouchy man"},
        {{"Golf", "Male", "Single", "Outgoing", "Character 1 Older", "Female", "Married", "Nice"},
         "A golf story: an older, single, outgoing man and a married, nice woman"},
        {{"Mystery", Any, Any, "Lazy", Any, "Female", "Single", "Boring/Serious"},
         "A mystery: a lazy person and a single, serious woman"},
        // Same and opposite against a given gender become that gender or the other.
        {{"Romance", "Opposite To Opponent", "Not Married", "Shy", "Same Age Characters", "Male",
          Any, "Neat"},
         "A romance: an unmarried, shy woman and a neat man of the same age"},
        {{"Adventure", "Male", Any, "Active", Any, "Same As Opponent", Any, "Messy"},
         "An adventure: an active man and a messy man"},
        // Neither given: what is known of them follows the second.
        {{"Family", "Same As Opponent", "Married", Any, Any, Any, "Married", Any},
         "A family story: a married person and a married person of the same gender"},
        {{"Horror", Any, Any, Any, "Same Age Characters", "Opposite To Opponent", Any, "Nice"},
         "A horror story: anyone and a nice person of the same age and the opposite gender"},
        {{"Life", "Same As Opponent", Any, Any, "Same Age Characters", "Same As Opponent", Any,
          Any},
         "A story of life: any two characters of the same age and gender"},
        // Asking for both the same and the opposite gender says nothing of them.
        {{"Sci-Fi", "Same As Opponent", Any, "Shy", Any, "Opposite To Opponent", Any, "Neat"},
         "A sci-fi story: a shy person and a neat person"},
        // Don't Care and Miscellaneous are left out, down to nothing at all.
        {{"Pets", Any, Any, Any, Any, "Female", Any, Any}, "A pet story: anyone and a woman"},
        {{"Miscellaneous", "Male", "Widowed", Any, "Character 2 Older", Any, Any, Any},
         "A widowed man and an older person"},
        {{"Miscellaneous", Any, Any, Any, Any, Any, Any, Any}, "Any two characters"},
        {{"Comedy", Any, Any, Any, "Character 1 Older", Any, Any, Any},
         "A comedy: an older person and anyone"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterLine(choicesOf(c.items)), c.line);
    }
    // No selection, or a position outside its list, says nothing either.
    EXPECT_EQ(CharacterLine({-1, -1, -1, -1, -1, -1, -1, -1}), "Any two characters");
    // Each unusable position drops only its own word. Style 1, personality 4 and second gender 0
    // are valid and give "comedy", "playful" and "man"; 99, 7, 12 and the -1s add nothing.
    EXPECT_EQ(CharacterLine({1, 99, -1, 4, 7, 0, 12, -1}), "A comedy: a playful person and a man");
}

// ---- The shuffle ----

TEST(ShuffledResponses, IsFixedByTheSeedAndLeavesOutEmptyResponses) {
    // Any standard library gives these, as std::mt19937's numbers are fixed.
    std::mt19937 check;
    // Skipping 9999 numbers leaves the 10000th of a default-seeded generator, whose value the C++
    // standard states. std::shuffle and the standard distributions carry no such promise, so a
    // shuffle built on them could give other orders with another library.
    check.discard(9999);
    ASSERT_EQ(check(), 4123659995u);

    StoryGrid grid;
    for (int line = 1; line <= 6; ++line) {
        grid(1, line) = "line " + std::to_string(line);
    }
    grid(2, 1) = "s";
    grid(2, 2) = "c";
    grid(2, 3) = "   "; // blanks only: no response
    grid(2, 5) = "w3";
    std::mt19937 random(22);
    EXPECT_EQ(ShuffledResponses(grid, 2, random), (std::vector<int>{2, 5}));
    EXPECT_EQ(ShuffledResponses(grid, 1, random), (std::vector<int>{6, 4, 5, 2, 3}));
    EXPECT_EQ(ShuffledResponses(grid, 3, random), std::vector<int>{});
}

TEST(ShuffledResponses, ReachesEveryOrder) {
    StoryGrid grid;
    for (int line = 1; line <= 6; ++line) {
        grid(1, line) = std::string("x"); // not from the literal: GCC 12's false -Wrestrict at -O2
    }
    std::set<std::vector<int>> orders;
    std::mt19937 random(1);
    for (int n = 0; n < 3000; ++n) {
        std::vector<int> order = ShuffledResponses(grid, 1, random);
        orders.insert(order);
        std::sort(order.begin(), order.end());
        ASSERT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6}));
    }
    EXPECT_EQ(orders.size(), 120u);
}

// ---- Playing ----

namespace {

// The position at which the correct response is offered.
std::size_t correctAt(const StoryPlay& play) {
    const auto& order = play.order();
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), 2) - order.begin());
}

} // namespace

TEST(StoryPlay, TheCorrectResponsesLeadThroughAllFourPartsToTheEnd) {
    StoryPlay play(22);
    play.start(rainyDayChat().StoryLines, 1);
    const std::vector<int> orders[] = {{2, 3}, {4, 2, 3}, {3, 2}, {3, 2}};
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        ASSERT_EQ(play.state(), PlayState::Choosing);
        EXPECT_EQ(play.part(), part);
        EXPECT_EQ(play.statement(), rainyDayChat().StoryLines(part, 1));
        EXPECT_EQ(play.order(), orders[part - 1]);
        for (std::size_t p = 0; p < play.order().size(); ++p) {
            EXPECT_EQ(play.response(p), rainyDayChat().StoryLines(part, play.order()[p]));
        }
        // A refused choice must leave the play where it is, since the correct one is then made in
        // the same part.
        EXPECT_FALSE(play.choose(play.order().size())); // nothing offered there
        EXPECT_TRUE(play.choose(correctAt(play)));
    }
    EXPECT_EQ(play.state(), PlayState::Complete);
    // The play stays on part 4 once complete; only playAgain() takes it back to part 1, and
    // resume() is refused because nothing is on hold.
    EXPECT_EQ(play.part(), 4);
    EXPECT_FALSE(play.choose(0));
    EXPECT_FALSE(play.resume());
    EXPECT_TRUE(play.playAgain());
    EXPECT_EQ(play.state(), PlayState::Choosing);
    EXPECT_EQ(play.part(), 1);
}

TEST(StoryPlay, AWrongResponsePutsTheStoryOnHoldAndResumeShowsThePartShuffledAnew) {
    StoryPlay play(22);
    EXPECT_FALSE(play.resume());
    play.start(rainyDayChat().StoryLines, 2);
    ASSERT_EQ(play.order(), (std::vector<int>{3, 2, 4}));
    EXPECT_FALSE(play.playAgain());
    EXPECT_TRUE(play.choose(0)); // "No, I will play on."
    EXPECT_EQ(play.state(), PlayState::OnHold);
    EXPECT_EQ(play.part(), 2);
    // Position 1 was the correct response before the hold, so a play that still accepted choices
    // would move on to part 3 here.
    EXPECT_FALSE(play.choose(1)); // nothing is offered while on hold
    EXPECT_EQ(play.state(), PlayState::OnHold);
    EXPECT_TRUE(play.resume());
    EXPECT_EQ(play.state(), PlayState::Choosing);
    EXPECT_EQ(play.part(), 2);
    EXPECT_EQ(play.order(), (std::vector<int>{4, 2, 3}));
    // After the new shuffle 4, 2, 3 the correct response is at position 1.
    EXPECT_TRUE(play.choose(1));
    EXPECT_EQ(play.part(), 3);
}

// The conversation so far holds each part passed since the start; Back steps one part back, to
// the part passed last, and stops at the part started at.
TEST(StoryPlay, TheConversationKeepsThePartsPassedAndBackStepsOnePartBack) {
    const StoryGrid& grid = rainyDayChat().StoryLines;
    const auto passed = [&](int part) { return PassedPart{part, grid(part, 1), grid(part, 2)}; };
    StoryPlay play(22);
    play.start(grid, 2);
    EXPECT_TRUE(play.conversation().empty());
    EXPECT_FALSE(play.back()); // nothing passed yet
    EXPECT_EQ(play.part(), 2);
    ASSERT_TRUE(play.choose(correctAt(play)));
    EXPECT_EQ(play.conversation(), (std::vector<PassedPart>{passed(2)}));
    // A wrong response keeps what was passed; Back from the hold goes to the part before.
    ASSERT_TRUE(play.choose(correctAt(play) == 0 ? 1 : 0));
    ASSERT_EQ(play.state(), PlayState::OnHold);
    EXPECT_EQ(play.conversation(), (std::vector<PassedPart>{passed(2)}));
    EXPECT_TRUE(play.back());
    EXPECT_EQ(play.part(), 2);
    EXPECT_EQ(play.state(), PlayState::Choosing);
    EXPECT_TRUE(play.conversation().empty());
    // Through to the end: every part passed; Back then shows part 4 again.
    for (int part = 2; part <= 4; ++part) {
        ASSERT_TRUE(play.choose(correctAt(play)));
    }
    ASSERT_EQ(play.state(), PlayState::Complete);
    EXPECT_EQ(play.conversation(), (std::vector<PassedPart>{passed(2), passed(3), passed(4)}));
    EXPECT_TRUE(play.back());
    EXPECT_EQ(play.state(), PlayState::Choosing);
    EXPECT_EQ(play.part(), 4);
    EXPECT_EQ(play.conversation(), (std::vector<PassedPart>{passed(2), passed(3)}));
    // Play Again starts the conversation anew.
    ASSERT_TRUE(play.choose(correctAt(play)));
    ASSERT_TRUE(play.playAgain());
    EXPECT_TRUE(play.conversation().empty());
}

TEST(StoryPlay, AnIncompletePartOffersNothing) {
    StoryGrid grid = rainyDayChat().StoryLines;
    grid(3, 3) = " "; // part 3 has no first wrong response
    StoryPlay play(22);
    // Starting at part 2 works although part 3 is incomplete, as a part is judged when the play
    // reaches it.
    play.start(grid, 2);
    EXPECT_TRUE(play.choose(correctAt(play)));
    EXPECT_EQ(play.part(), 3);
    EXPECT_EQ(play.state(), PlayState::Unfinished);
    EXPECT_TRUE(play.order().empty());
    // The statement can still be read, though no responses are offered.
    EXPECT_EQ(play.statement(), "The coffee here is good.");
    EXPECT_FALSE(play.choose(0));
    EXPECT_FALSE(play.resume());

    // Finished in the editor, it is shown as the player meets it.
    play.follow(rainyDayChat().StoryLines);
    EXPECT_EQ(play.state(), PlayState::Choosing);
    EXPECT_EQ(play.part(), 3);
    EXPECT_EQ(play.order().size(), 2u);
    EXPECT_THROW(play.start(grid, 0), std::out_of_range);
    EXPECT_THROW(play.start(grid, 5), std::out_of_range);
}

TEST(StoryPlay, FollowsAnEditOnTheSamePart) {
    StoryGrid grid = rainyDayChat().StoryLines;
    StoryPlay play(7);
    play.start(grid, 2);
    // Kept rather than written out, because the test compares it only with the order after the
    // edit.
    const std::vector<int> order = play.order();

    // New texts of the same responses: the order stays.
    grid(2, 1) = "  Shall we wait inside?  ";
    grid(2, 4) = "Later, maybe.";
    grid(1, 1) = "Another part changed";
    play.follow(grid);
    EXPECT_EQ(play.part(), 2);
    EXPECT_EQ(play.state(), PlayState::Choosing);
    EXPECT_EQ(play.order(), order);
    EXPECT_EQ(play.statement(), "Shall we wait inside?"); // trimmed, as the file gives it back
    const auto later = std::find(order.begin(), order.end(), 4) - order.begin();
    EXPECT_EQ(play.response(static_cast<std::size_t>(later)), "Later, maybe.");

    // A response more: shown anew, with it.
    grid(2, 6) = "Only if you pay.";
    play.follow(grid);
    std::vector<int> lines = play.order();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 6}));

    // No longer complete: unfinished; on hold and complete stay as they are.
    grid(2, 2) = "";
    play.follow(grid);
    EXPECT_EQ(play.state(), PlayState::Unfinished);
    play.start(rainyDayChat().StoryLines, 4);
    // Picks the wrong response. This works because part 4 offers just two, at positions 0 and 1.
    play.choose(correctAt(play) == 0 ? 1 : 0);
    ASSERT_EQ(play.state(), PlayState::OnHold);
    grid = rainyDayChat().StoryLines;
    grid(4, 1) = "The rain is back!";
    play.follow(grid);
    EXPECT_EQ(play.state(), PlayState::OnHold);
    // On hold the state is kept but the texts are not frozen: the edited statement shows at once.
    EXPECT_EQ(play.statement(), "The rain is back!");
    play.resume();
    play.choose(correctAt(play));
    ASSERT_EQ(play.state(), PlayState::Complete);
    // An empty grid would make a part that is being chosen in unfinished; a completed play is left
    // alone.
    play.follow(StoryGrid{});
    EXPECT_EQ(play.state(), PlayState::Complete);
}

// ---- Every branch ----

TEST(AllBranches, ListsEachPartInTheEditorsOrderForTheWorkedExample) {
    const auto parts = AllBranches(rainyDayChat().StoryLines);
    // Each response is a text and whether it is correct, and the last value of a part says whether
    // it is complete. Nothing is shuffled: responses keep their grid order, so the correct one
    // leads.
    const std::array<PartBranches, 4> wanted{{
        {"Looks like rain again.",
         {{"Good thing we brought umbrellas.", true}, {"I hate rain.", false}},
         true},
        {"Shall we wait in the clubhouse?",
         {{"Yes, let us get a drink.", true},
          {"No, I will play on.", false},
          {"Maybe later.", false}},
         true},
        {"The coffee here is good.",
         {{"Best on the course.", true}, {"Too bitter for me.", false}},
         true},
        {"The sun is back out!",
         {{"Back to the first tee, then.", true}, {"I am staying here.", false}},
         true},
    }};
    EXPECT_EQ(parts, wanted);
}

TEST(AllBranches, TrimsTextsSkipsEmptyResponsesAndMarksAnIncompletePart) {
    StoryGrid grid = rainyDayChat().StoryLines;
    grid(1, 1) = " Looks like rain. ";
    grid(1, 3) = "";       // the first wrong response missing: incomplete
    grid(1, 5) = " Wet! "; // after a gap, still listed in its place
    grid(1, 6) = "   ";    // blanks only: no response
    const PartBranches part = AllBranches(grid)[0];
    EXPECT_EQ(part.statement, "Looks like rain.");
    EXPECT_FALSE(part.complete);
    EXPECT_EQ(part.responses,
              (std::vector<Branch>{{"Good thing we brought umbrellas.", true}, {"Wet!", false}}));
    // Index 3 is part 4, so an empty grid still yields an entry for it.
    EXPECT_EQ(AllBranches(StoryGrid{})[3], (PartBranches{"", {}, false}));
}
