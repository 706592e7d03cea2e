#pragma once

#include <cstddef>
#include <vector>

#include "attributes.h"

namespace yarnloom {

// How many stories there are for each pair of items of two attributes: the grid a writer reads to
// see which combinations of characters have no story yet. Items are counted exactly as the file
// names hold them, so "Don't Care" is an item of its own.
class Coverage {
public:
    // Attributes by 0-based index in file-name order.
    Coverage(int rowAttribute, int columnAttribute);

    // Counts one story; one whose name holds no code at either attribute is not counted.
    void add(const Choices& choices);

    int rowAttribute() const { return rowAttribute_; }
    int columnAttribute() const { return columnAttribute_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The stories with item row of the row attribute and item column of the column attribute.
    int count(int row, int column) const;
    // The cells that no story fills.
    int emptyCells() const;

private:
    int rowAttribute_;
    int columnAttribute_;
    int rows_;
    int columns_;
    std::vector<int> counts_;
};

} // namespace yarnloom
