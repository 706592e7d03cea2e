#pragma once

#include <cstddef>
#include <vector>

#include "attributes.h"

namespace yarnloom {

// How many stories there are for each pair of values of two attributes: the grid a writer reads
// to see which combinations of characters have no story yet. The grid's items are the values a
// character can have: "Don't Care" counts under every value of its attribute, and a gender "Same
// As Opponent" or "Opposite To Opponent" under the genders it stands for against the other
// character's gender (where the grid shows a gender). A story counts once in each cell it fits.
class Coverage {
public:
    // Attributes by 0-based index in file-name order.
    Coverage(int rowAttribute, int columnAttribute);

    // Counts one story; one whose name holds no code at either attribute is not counted.
    void add(const Choices& choices);

    int rowAttribute() const { return rowAttribute_; }
    int columnAttribute() const { return columnAttribute_; }
    // The values of each attribute are the first items of its table, so row r is the row
    // attribute's list position r.
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The stories that fit value row of the row attribute and value column of the column attribute.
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

// How many of the attribute's items are values a character can have: all but "Don't Care", and
// for a gender only "Male" and "Female".
int coverageValueCount(int attribute);

} // namespace yarnloom
