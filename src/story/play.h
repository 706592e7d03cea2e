#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "attributes.h"
#include "story.h"

namespace yarnloom {

// Who the two characters are, in words, from the eight list positions in file-name order, e.g.
// "A comedy: a divorced, playful woman and an older, widowed, grouchy man". Each character reads
// as its age, status and personality, then "man", "woman" or "person"; "Don't Care" items, the
// style "Miscellaneous" and positions outside their lists are left out. The older character is
// called "older"; characters of the same age, and characters of the same or the opposite gender
// where neither gender is given, get "of the same age" (and so on) after the second one. A
// character with nothing said about it is "anyone", two such are "any two characters".
std::string CharacterLine(const Choices& choices);

// The lines (2 to 6) of a part's responses that hold more than blanks, shuffled. The shuffle uses
// random's own numbers, which the standard fixes, so a seed gives the same order with every
// standard library.
std::vector<int> ShuffledResponses(const StoryGrid& grid, int part, std::mt19937& random);

// One response of a part as All Branches lists it.
struct Branch {
    std::string text;
    bool movesOn = false; // the correct response; every other one puts the story on hold
    bool operator==(const Branch&) const = default;
};

// A part with its statement and the responses that hold text, in the editor's order (the correct
// response first), trimmed as the story file gives them back to the game.
struct PartBranches {
    std::string statement;
    std::vector<Branch> responses;
    bool complete = false; // CheckPartComplete
    bool operator==(const PartBranches&) const = default;
};

std::array<PartBranches, PartCount> AllBranches(const StoryGrid& grid);

// A part passed on the way to the part on show: its statement and the correct response chosen,
// trimmed.
struct PassedPart {
    int part = 0;
    std::string statement;
    std::string response;
    bool operator==(const PassedPart&) const = default;
};

enum class PlayState {
    Choosing,   // the part's responses are offered
    OnHold,     // a wrong response was chosen
    Unfinished, // the part is not complete, so nothing can be chosen
    Complete,   // the correct response of part 4 was chosen
};

// A story played as a player meets it: a part's statement and its responses in an order shuffled
// at each showing of the part; the correct response moves on to the next part, any other puts
// the story on hold until it is resumed. Texts are trimmed as the story file gives them back.
class StoryPlay {
public:
    explicit StoryPlay(std::uint32_t seed) : random_(seed) {}

    // Shows part 1 to 4 of grid; Play Again comes back to it. Throws std::out_of_range for any
    // other part.
    void start(const StoryGrid& grid, int part);
    // The story changed: the same part in the same state, with the new texts. The order stays while
    // the part offers the same responses; a part that became incomplete is unfinished, and one
    // that became complete is shown anew.
    void follow(const StoryGrid& grid);

    // The response at position (from 0, in the order shown). False when nothing was offered there.
    bool choose(std::size_t position);
    // The part on hold is shown again, shuffled anew. False when the story is not on hold.
    bool resume();
    // The completed story starts again from the part it was started at. False when not complete.
    bool playAgain();
    // One part back: the part passed last is shown again, shuffled anew (after the end, part 4).
    // False when no part was passed since the start.
    bool back();

    // The conversation so far: the parts passed since the start, in order, with the texts as the
    // story now holds them.
    std::vector<PassedPart> conversation() const;

    PlayState state() const { return state_; }
    int part() const { return part_; }
    std::string statement() const;
    // The responses offered, in the order shown: their lines, and their texts.
    const std::vector<int>& order() const { return order_; }
    std::string response(std::size_t position) const;

private:
    void show(int part);

    StoryGrid grid_;
    std::mt19937 random_;
    int startPart_ = 1;
    int part_ = 1;
    PlayState state_ = PlayState::Unfinished;
    std::vector<int> order_;
};

} // namespace yarnloom
