#include "coverage.h"

#include <algorithm>
#include <stdexcept>

namespace yarnloom {
namespace {

constexpr std::string_view DontCare = "Don't Care";
// Name positions of the two genders, and the positions of the gender items in their table.
constexpr int Gender1 = 1;
constexpr int Gender2 = 5;
constexpr int Male = 0;
constexpr int Female = 1;
constexpr int SameAsOpponent = 2;
constexpr int OppositeToOpponent = 3;

CodeTable tableOf(int attribute) {
    if (attribute < 0 || attribute >= AttributeCount) {
        throw std::out_of_range("no such attribute");
    }
    return Attributes[static_cast<std::size_t>(attribute)].table;
}

bool isGender(int attribute) {
    return attribute == Gender1 || attribute == Gender2;
}

// Whether a character whose list says choice can have gender self when the other has other.
// A gender the name does not hold is no rule.
bool genderFits(int choice, int self, int other) {
    switch (choice) {
    case Male:
    case Female:
        return self == choice;
    case SameAsOpponent:
        return self == other;
    case OppositeToOpponent:
        return self != other;
    default:
        return true;
    }
}

// Whether a story whose list says choice fits value of a non-gender attribute.
bool valueFits(int attribute, int choice, int value) {
    const CodeTable table = tableOf(attribute);
    const bool dontCare = choice >= 0 && static_cast<std::size_t>(choice) < table.size() &&
                          table[static_cast<std::size_t>(choice)].item == DontCare;
    return dontCare || choice == value;
}

} // namespace

int coverageValueCount(int attribute) {
    if (isGender(attribute)) {
        return 2;
    }
    const CodeTable table = tableOf(attribute);
    return static_cast<int>(std::count_if(table.begin(), table.end(),
                                          [](const CodeEntry& e) { return e.item != DontCare; }));
}

Coverage::Coverage(int rowAttribute, int columnAttribute)
    : rowAttribute_(rowAttribute), columnAttribute_(columnAttribute),
      rows_(coverageValueCount(rowAttribute)), columns_(coverageValueCount(columnAttribute)),
      counts_(static_cast<std::size_t>(rows_ * columns_), 0) {}

void Coverage::add(const Choices& choices) {
    const int rowChoice = choices[static_cast<std::size_t>(rowAttribute_)];
    const int columnChoice = choices[static_cast<std::size_t>(columnAttribute_)];
    const auto holds = [](int attribute, int choice) {
        return choice >= 0 && static_cast<std::size_t>(choice) < tableOf(attribute).size();
    };
    if (!holds(rowAttribute_, rowChoice) || !holds(columnAttribute_, columnChoice)) {
        return;
    }
    const int gender1 = choices[Gender1];
    const int gender2 = choices[Gender2];
    std::vector<bool> fits(counts_.size(), false);
    // Every pair of genders the two characters can have, and in each the values the story fits.
    // The genders are asked only where the grid shows one.
    const bool genders = isGender(rowAttribute_) || isGender(columnAttribute_);
    for (int g1 : {Male, Female}) {
        for (int g2 : {Male, Female}) {
            if (genders && (!genderFits(gender1, g1, g2) || !genderFits(gender2, g2, g1))) {
                continue;
            }
            const auto fitsValue = [&](int attribute, int choice, int value) {
                if (attribute == Gender1) {
                    return value == g1;
                }
                if (attribute == Gender2) {
                    return value == g2;
                }
                return valueFits(attribute, choice, value);
            };
            for (int r = 0; r < rows_; ++r) {
                for (int c = 0; c < columns_; ++c) {
                    if (fitsValue(rowAttribute_, rowChoice, r) &&
                        fitsValue(columnAttribute_, columnChoice, c)) {
                        fits[static_cast<std::size_t>(r * columns_ + c)] = true;
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        counts_[i] += fits[i] ? 1 : 0;
    }
}

int Coverage::count(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        throw std::out_of_range("no such cell");
    }
    return counts_[static_cast<std::size_t>(row * columns_ + column)];
}

int Coverage::emptyCells() const {
    return static_cast<int>(std::count(counts_.begin(), counts_.end(), 0));
}

} // namespace yarnloom
