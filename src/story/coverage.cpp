/*
 * Counts stories in a grid whose rows and columns are the items of two attributes. Stories come in
 * through add as decoded file names, and the counts are read back cell by cell.
 */
#include "coverage.h"

#include <algorithm>
#include <stdexcept>

namespace yarnloom {
namespace {

int tableSize(int attribute) {
    if (attribute < 0 || attribute >= AttributeCount) {
        throw std::out_of_range("no such attribute");
    }
    return static_cast<int>(Attributes[static_cast<std::size_t>(attribute)].table.size());
}

} // namespace

// rows_ and columns_ must stay declared before counts_, since members are initialised in
// declaration order and counts_ takes its size from both.
Coverage::Coverage(int rowAttribute, int columnAttribute)
    : rowAttribute_(rowAttribute), columnAttribute_(columnAttribute),
      rows_(tableSize(rowAttribute)), columns_(tableSize(columnAttribute)),
      counts_(static_cast<std::size_t>(rows_ * columns_), 0) {}

void Coverage::add(const Choices& choices) {
    const int row = choices[static_cast<std::size_t>(rowAttribute_)];
    const int column = choices[static_cast<std::size_t>(columnAttribute_)];
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        return;
    }
    // Cells lie row after row: with 5 columns, row 2 and column 3 is index 2 * 5 + 3 = 13.
    ++counts_[static_cast<std::size_t>(row * columns_ + column)];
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
