/*
 * Puts a story's eight list positions into one sentence and plays a story grid part by part.
 * CharacterLine looks up the list item at each position, then the words for it, and joins what it
 * finds. StoryPlay keeps its own copy of the grid: start, resume, playAgain, back and a correct
 * choice before the last part enter a part through show, which picks Choosing or Unfinished and
 * shuffles the order. follow swaps the grid under a running play and calls show only when what is
 * offered no longer fits.
 */
#include "play.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "text.h"

namespace yarnloom {
namespace {

// The words for each list item, beside the item they stand for; an item without words (the
// "Don't Care" items, "Miscellaneous") says nothing.
struct Words {
    std::string_view item;
    std::string_view words;
};

// Rows are matched by exact spelling, so an item whose name changes in its list but not here
// silently drops out of the sentence.
constexpr std::array<Words, 10> StyleWords{{
    {"Adventure", "an adventure"},
    {"Comedy", "a comedy"},
    {"Family", "a family story"},
    {"Golf", "a golf story"},
    {"Horror", "a horror story"},
    {"Life", "a story of life"},
    {"Mystery", "a mystery"},
    {"Pets", "a pet story"},
    {"Romance", "a romance"},
    {"Sci-Fi", "a sci-fi story"},
}};

constexpr std::array<Words, 5> StatusWords{{
    {"Married", "married"},
    {"Single", "single"},
    {"Not Married", "unmarried"},
    {"Divorced", "divorced"},
    {"Widowed", "widowed"},
}};

constexpr std::array<Words, 10> PersonalityWords{{
    {"Outgoing", "outgoing"},
    {"Shy", "shy"},
    {"Active", "active"},
    {"Lazy", "lazy"},
    {"Playful", "playful"},
    {"Boring/Serious", "serious"},
    {"Nice", "nice"},
    {"Grouchy", "grouchy"},
    {"Neat", "neat"},
    {"Messy", "messy"},
}};

// The item at a list position of the attribute at name position n (from 0); empty outside it.
std::string_view itemAt(const Choices& choices, std::size_t n) {
    const CodeTable table = Attributes[n].table;
    const int position = choices[n];
    // A position of -1, which marks a name position without a code, ends here and reads like an
    // item that says nothing.
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) {
        return {};
    }
    return table[static_cast<std::size_t>(position)].item;
}

template <std::size_t N>
std::string_view wordsFor(const std::array<Words, N>& words, std::string_view item) {
    const auto found =
        std::find_if(words.begin(), words.end(), [&](const Words& w) { return w.item == item; });
    return found == words.end() ? std::string_view{} : found->words;
}

enum class Gender { Man, Woman, Same, Opposite, Any };

Gender genderOf(std::string_view item) {
    if (item == "Male") {
        return Gender::Man;
    }
    if (item == "Female") {
        return Gender::Woman;
    }
    if (item == "Same As Opponent") {
        return Gender::Same;
    }
    if (item == "Opposite To Opponent") {
        return Gender::Opposite;
    }
    return Gender::Any;
}

bool isFixed(Gender g) {
    return g == Gender::Man || g == Gender::Woman;
}

// A gender given relative to the other character becomes that character's gender or the other
// one, when the other's is given.
std::string_view nounFor(Gender own, Gender other) {
    // Only one step is taken: Opposite beside Man becomes Woman, but Same beside Any stays
    // relative and ends as "person", which leaves it to genderRelation to say so.
    if (own == Gender::Same && isFixed(other)) {
        own = other;
    } else if (own == Gender::Opposite && isFixed(other)) {
        own = other == Gender::Man ? Gender::Woman : Gender::Man;
    }
    switch (own) {
    case Gender::Man:
        return "man";
    case Gender::Woman:
        return "woman";
    default:
        return "person";
    }
}

// "same", "opposite" or nothing: what is known of two genders of which neither is given. A story
// that asks for both is left unsaid.
std::string_view genderRelation(Gender one, Gender two) {
    if (isFixed(one) || isFixed(two)) {
        return {};
    }
    const bool same = one == Gender::Same || two == Gender::Same;
    const bool opposite = one == Gender::Opposite || two == Gender::Opposite;
    if (same == opposite) {
        return {};
    }
    return same ? "same" : "opposite";
}

// "a divorced, playful woman", "an older person"; nothing known: "anyone".
std::string character(const std::vector<std::string_view>& adjectives, std::string_view noun) {
    if (adjectives.empty() && noun == "person") {
        return "anyone";
    }
    std::string words;
    for (const std::string_view adjective : adjectives) {
        if (!words.empty()) {
            words += ", ";
        }
        words += adjective;
    }
    if (!words.empty()) {
        words += ' ';
    }
    words += noun;
    // The article goes by the first letter after joining: "older, shy man" takes "an", "shy man"
    // takes "a". nounFor never gives an empty noun, so front() has a character to read.
    const bool vowel = std::string_view("aeiou").find(words.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + words;
}

// The lines (2 to 6) of a part's responses that hold more than blanks, in the editor's order.
std::vector<int> responseLines(const StoryGrid& grid, int part) {
    std::vector<int> lines;
    for (int line = 2; line <= LinesPerPart; ++line) {
        if (!isBlank(grid(part, line))) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

std::string CharacterLine(const Choices& choices) {
    // Name positions: 1 style, 2 to 4 character 1, 5 ages, 6 to 8 character 2.
    const std::string_view age = itemAt(choices, 4);
    const Gender gender1 = genderOf(itemAt(choices, 1));
    const Gender gender2 = genderOf(itemAt(choices, 5));

    std::vector<std::string_view> adjectives1;
    std::vector<std::string_view> adjectives2;
    if (age == "Character 1 Older") {
        adjectives1.push_back("older");
    } else if (age == "Character 2 Older") {
        adjectives2.push_back("older");
    }
    // first is the index of the character's gender; status and personality follow it, so 2 and 3
    // for the first character, 6 and 7 for the second. The age was pushed before, which keeps the
    // order age, status, personality.
    for (const auto& [adjectives, first] :
         {std::pair{&adjectives1, std::size_t{1}}, std::pair{&adjectives2, std::size_t{5}}}) {
        for (const std::string_view words :
             {wordsFor(StatusWords, itemAt(choices, first + 1)),
              wordsFor(PersonalityWords, itemAt(choices, first + 2))}) {
            if (!words.empty()) {
                adjectives->push_back(words);
            }
        }
    }

    const std::string one = character(adjectives1, nounFor(gender1, gender2));
    const std::string two = character(adjectives2, nounFor(gender2, gender1));
    std::string line =
        one == "anyone" && two == "anyone" ? "any two characters" : one + " and " + two;

    const bool sameAge = age == "Same Age Characters";
    const std::string_view relation = genderRelation(gender1, gender2);
    if (sameAge && relation == "same") {
        line += " of the same age and gender";
    } else if (sameAge && relation == "opposite") {
        line += " of the same age and the opposite gender";
    } else if (sameAge) {
        line += " of the same age";
    } else if (!relation.empty()) {
        line += " of the " + std::string(relation) + " gender";
    }

    const std::string_view style = wordsFor(StyleWords, itemAt(choices, 0));
    if (!style.empty()) {
        line = std::string(style) + ": " + line;
    }
    // The capital comes last, as the style put in front decides which word begins the line: "a
    // comedy: anyone and a man" gets its A here.
    if (line.front() >= 'a' && line.front() <= 'z') {
        line.front() = static_cast<char>(line.front() - 'a' + 'A');
    }
    return line;
}

std::vector<int> ShuffledResponses(const StoryGrid& grid, int part, std::mt19937& random) {
    std::vector<int> lines = responseLines(grid, part);
    // Fisher and Yates; std::shuffle and the distributions may differ between libraries. The
    // modulo's bias over 2^32 for at most five places is far below anything a writer could see.
    for (std::size_t i = lines.size(); i > 1; --i) {
        // Five lines take four numbers from random, for i from 5 down to 2; one line or none takes
        // no number. How many are drawn is part of what a seed reproduces.
        const std::size_t j = random() % i;
        std::swap(lines[i - 1], lines[j]);
    }
    return lines;
}

std::array<PartBranches, PartCount> AllBranches(const StoryGrid& grid) {
    std::array<PartBranches, PartCount> parts;
    for (int part = 1; part <= PartCount; ++part) {
        PartBranches& each = parts[static_cast<std::size_t>(part - 1)];
        each.statement = trimBlanks(grid(part, 1));
        each.complete = CheckPartComplete(grid, part);
        for (const int line : responseLines(grid, part)) {
            each.responses.push_back({trimBlanks(grid(part, line)), line == 2});
        }
    }
    return parts;
}

void StoryPlay::start(const StoryGrid& grid, int part) {
    if (part < 1 || part > PartCount) {
        throw std::out_of_range("no part " + std::to_string(part));
    }
    grid_ = grid;
    startPart_ = part;
    show(part);
}

void StoryPlay::follow(const StoryGrid& grid) {
    grid_ = grid;
    const bool complete = CheckPartComplete(grid_, part_);
    // A story on hold or complete matches none of these cases: it keeps its state, and show checks
    // the part anew on the way out of it.
    if (state_ == PlayState::Unfinished && complete) {
        show(part_);
    } else if (state_ == PlayState::Choosing && !complete) {
        state_ = PlayState::Unfinished;
        order_.clear();
    } else if (state_ == PlayState::Choosing) {
        std::vector<int> shown = order_;
        std::sort(shown.begin(), shown.end());
        if (shown != responseLines(grid_, part_)) {
            show(part_);
        }
    }
}

bool StoryPlay::choose(std::size_t position) {
    // order_ keeps its lines on hold and after the end, so the size test alone would accept a
    // second choice.
    if (state_ != PlayState::Choosing || position >= order_.size()) {
        return false;
    }
    if (order_[position] != 2) {
        state_ = PlayState::OnHold;
    } else if (part_ == PartCount) {
        state_ = PlayState::Complete;
    } else {
        show(part_ + 1);
    }
    return true;
}

bool StoryPlay::resume() {
    if (state_ != PlayState::OnHold) {
        return false;
    }
    show(part_);
    return true;
}

bool StoryPlay::playAgain() {
    if (state_ != PlayState::Complete) {
        return false;
    }
    show(startPart_);
    return true;
}

bool StoryPlay::back() {
    if (state_ == PlayState::Complete) {
        show(part_);
        return true;
    }
    if (part_ <= startPart_) {
        return false;
    }
    show(part_ - 1);
    return true;
}

std::vector<PassedPart> StoryPlay::conversation() const {
    std::vector<PassedPart> passed;
    // The part on show counts as passed only once the story is complete. Started at part 2 and
    // showing part 4, this gives 2 and 3; after the end it gives 2, 3 and 4.
    const int last = state_ == PlayState::Complete ? part_ : part_ - 1;
    for (int part = startPart_; part <= last; ++part) {
        passed.push_back({part, trimBlanks(grid_(part, 1)), trimBlanks(grid_(part, 2))});
    }
    return passed;
}

std::string StoryPlay::statement() const {
    return trimBlanks(grid_(part_, 1));
}

// order_ is empty while the part is Unfinished, so at() then throws std::out_of_range whatever the
// position.
std::string StoryPlay::response(std::size_t position) const {
    return trimBlanks(grid_(part_, order_.at(position)));
}

// Sets part, state and order together so that they cannot disagree: Choosing comes with a fresh
// shuffle, Unfinished with an empty order.
void StoryPlay::show(int part) {
    part_ = part;
    if (CheckPartComplete(grid_, part)) {
        state_ = PlayState::Choosing;
        order_ = ShuffledResponses(grid_, part, random_);
    } else {
        state_ = PlayState::Unfinished;
        order_.clear();
    }
}

} // namespace yarnloom
