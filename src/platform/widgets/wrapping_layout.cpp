/*
 * Places the items of a Qt layout in wrapping rows, as equal columns of cells or as a
 * left-to-right flow, and works out the height a given width needs. arrange() takes off the
 * margins and picks arrangeCells() or arrangeFlow(); heightForWidth() runs it to measure and
 * setGeometry() to move the items, so both follow the same rules. Each run stores its counts in
 * rows_ and columns_, whether items move or not. The layout owns its items until takeAt() hands
 * one over.
 */
#include "wrapping_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace yarnloom {

// At least 1, because the cell arithmetic divides by perCell_.
WrappingLayout::WrappingLayout(int perCell, QWidget* parent)
    : QLayout(parent), perCell_(std::max(perCell, 1)) {}

WrappingLayout::~WrappingLayout() {
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrappingLayout::addStretch() {
    // The mark is the index the next item will get: 2 after two items. A second call replaces the
    // first mark.
    stretchAt_ = count();
}

void WrappingLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* WrappingLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_.at(index) : nullptr;
}

QLayoutItem* WrappingLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    // Taking an item from before the mark shifts the later ones down, so the mark moves too: with
    // the mark at 2, taking item 0 makes it 1. Without a mark it stays at -1, as no valid index is
    // below that.
    if (index < stretchAt_) {
        --stretchAt_;
    }
    return items_.takeAt(index);
}

int WrappingLayout::gapAlong(Qt::Orientation orientation) const {
    if (spacing() >= 0) {
        return spacing();
    }
    const QWidget* parent = parentWidget();
    const int gap = parent != nullptr ? parent->style()->layoutSpacing(QSizePolicy::DefaultType,
                                                                       QSizePolicy::DefaultType,
                                                                       orientation, nullptr, parent)
                                      : -1;
    // Negative when there is no parent widget or its style gives no single spacing.
    return gap >= 0 ? gap : 6;
}

int WrappingLayout::heightForWidth(int width) const {
    return arrange({0, 0, width, 0}, false);
}

int WrappingLayout::narrowest() const {
    int width = 0;
    if (perCell_ > 1) {
        // One cell: its first item at the widest first item's preferred width, beside the
        // others at their widest minimum widths.
        std::vector<int> widest(static_cast<std::size_t>(perCell_), 0);
        for (int i = 0; i < count(); ++i) {
            const QLayoutItem* item = items_.at(i);
            const auto at = static_cast<std::size_t>(i % perCell_);
            widest[at] = std::max(widest[at],
                                  at == 0 ? item->sizeHint().width() : item->minimumSize().width());
        }
        // With widest widths of 80 and 120 and a gap of 6, a cell needs 206.
        for (std::size_t at = 0; at < widest.size(); ++at) {
            width += widest[at] + (at > 0 ? gapAlong(Qt::Horizontal) : 0);
        }
    } else {
        for (const QLayoutItem* item : items_) {
            if (!item->isEmpty()) {
                width = std::max(width, item->minimumSize().width());
            }
        }
    }
    return width;
}

QSize WrappingLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    const int width = narrowest();
    // As tall as the rows take at the width laid out last, so the window leaves them room.
    const int laidOut = geometry().width() > 0 ? geometry().width() : sizeHint().width();
    // heightForWidth() already includes the top and bottom margins, so only the side margins are
    // added, to the width.
    return {width + m.left() + m.right(), heightForWidth(std::max(laidOut, width))};
}

QSize WrappingLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const int gap = gapAlong(Qt::Horizontal);
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            width += item->sizeHint().width() + (shown++ > 0 ? gap : 0);
            height = std::max(height, item->sizeHint().height());
        }
    }
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void WrappingLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Read before arrange() overwrites rows_; 0 means there were no rows before, so no change is
    // reported.
    const int before = rows_;
    arrange(rect, true);
    // A new number of rows changes the height the window must leave them.
    if (before != 0 && before != rows_) {
        invalidate();
    }
}

int WrappingLayout::arrange(const QRect& rect, bool place) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int height = perCell_ > 1 ? arrangeCells(area, place) : arrangeFlow(area, place);
    return height + m.top() + m.bottom();
}

namespace {

// An item in its row: as tall as the row when it grows that way, else at its preferred height in
// the middle of the row.
void placeInRow(QLayoutItem* item, int x, int y, int width, int rowHeight) {
    const int height = item->expandingDirections() & Qt::Vertical
                           ? rowHeight
                           : std::min(rowHeight, item->sizeHint().height());
    // In a row 30 high, an item 20 high starts 5 below the row's top.
    item->setGeometry(QRect(x, y + (rowHeight - height) / 2, width, height));
}

} // namespace

int WrappingLayout::arrangeCells(const QRect& area, bool place) const {
    const int gap = gapAlong(Qt::Horizontal);
    const int rowGap = gapAlong(Qt::Vertical);
    // Rounded up, so a last cell that is not full still counts: 7 items in cells of 2 make 4
    // cells.
    const int cells = (count() + perCell_ - 1) / perCell_;
    // Returning here also keeps std::clamp() below from getting an upper bound under its lower
    // one.
    if (cells == 0) {
        columns_ = rows_ = 0;
        return 0;
    }
    const int cellMinimum = narrowest();
    int first = 0;
    for (int i = 0; i < count(); i += perCell_) {
        first = std::max(first, items_.at(i)->sizeHint().width());
    }
    // n columns take n cells and n - 1 gaps, so one gap added to the area lets a plain division
    // count them: 640 wide with cells of 206 and gaps of 6 gives 646 / 212 = 3. One column stays,
    // however narrow the area.
    columns_ = std::clamp((area.width() + gap) / std::max(cellMinimum + gap, 1), 1, cells);
    rows_ = (cells + columns_ - 1) / columns_;
    // Here (640 - 12) / 3 = 209. A cell keeps its minimum even where it then reaches past a narrow
    // area.
    const int cellWidth = std::max((area.width() - (columns_ - 1) * gap) / columns_, cellMinimum);
    // The items after the first share what is left equally: 209 - 80 - 6 = 123 for the second item
    // of a cell of two.
    const int restWidth = (cellWidth - first - (perCell_ - 1) * gap) / std::max(perCell_ - 1, 1);
    int y = area.top();
    for (int row = 0; row < rows_; ++row) {
        int rowHeight = 0;
        const int from = row * columns_ * perCell_;
        const int to = std::min(from + columns_ * perCell_, count());
        for (int i = from; i < to; ++i) {
            rowHeight = std::max(rowHeight, items_.at(i)->sizeHint().height());
        }
        if (place) {
            for (int i = from; i < to; ++i) {
                const int column = (i - from) / perCell_;
                const int at = (i - from) % perCell_;
                const int x = area.left() + column * (cellWidth + gap) +
                              (at == 0 ? 0 : first + gap + (at - 1) * (restWidth + gap));
                placeInRow(items_.at(i), x, y, at == 0 ? first : restWidth, rowHeight);
            }
        }
        y += rowHeight + (row + 1 < rows_ ? rowGap : 0);
    }
    return y - area.top();
}

int WrappingLayout::groupWidth() const {
    int width = 0;
    for (int i = std::max(stretchAt_, 0); i < count(); ++i) {
        if (!items_.at(i)->isEmpty()) {
            width += items_.at(i)->sizeHint().width() + (width > 0 ? gapAlong(Qt::Horizontal) : 0);
        }
    }
    return width;
}

int WrappingLayout::arrangeFlow(const QRect& area, bool place) const {
    const int gap = gapAlong(Qt::Horizontal);
    const int rowGap = gapAlong(Qt::Vertical);
    // The rows: the items each takes, in order.
    std::vector<std::vector<int>> lines;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem* item = items_.at(i);
        if (item->isEmpty()) {
            continue;
        }
        // An item wider than the area is cut to it, so it fills a row rather than running past its
        // end.
        const int width = std::min(item->sizeHint().width(), area.width());
        // What follows the stretch goes to a new row as one, where it fits in one.
        const bool group = i == stretchAt_ && groupWidth() <= area.width();
        // In an area of 300 with 200 used and a gap of 6, an item of 90 stays (296) and one of 95
        // wraps (301). A group of 60 and 40 needs 106 and wraps as a whole (312), though its first
        // item alone would fit.
        if (lines.empty() || used + gap + (group ? groupWidth() : width) > area.width()) {
            lines.push_back({i});
            used = width;
        } else {
            lines.back().push_back(i);
            used += gap + width;
        }
    }
    rows_ = static_cast<int>(lines.size());
    columns_ = 0;
    int y = area.top();
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::vector<int>& line = lines[row];
        columns_ = std::max(columns_, static_cast<int>(line.size()));
        int rowHeight = 0;
        int width = 0;
        for (const int i : line) {
            rowHeight = std::max(rowHeight, items_.at(i)->sizeHint().height());
            width += std::min(items_.at(i)->sizeHint().width(), area.width());
        }
        width += gap * static_cast<int>(line.size() - 1);
        if (place) {
            int x = area.left();
            for (std::size_t k = 0; k < line.size(); ++k) {
                const int i = line[k];
                // The row's spare room goes before the first item after the stretch, unless
                // that item begins the row.
                if (k > 0 && stretchAt_ >= 0 && i >= stretchAt_ && line[k - 1] < stretchAt_) {
                    // A row 200 wide in an area of 300 shifts by 100 here, so its last item ends
                    // at the right edge. The test on the item before makes this happen once in a
                    // row.
                    x += area.width() - width;
                }
                // The same cut as when the rows were chosen, so the items take just the width
                // counted for them.
                const int each = std::min(items_.at(i)->sizeHint().width(), area.width());
                placeInRow(items_.at(i), x, y, each, rowHeight);
                x += each + gap;
            }
        }
        y += rowHeight + (row + 1 < lines.size() ? rowGap : 0);
    }
    return y - area.top();
}

} // namespace yarnloom
