#pragma once

#include <QStyledItemDelegate>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace yarnloom {

// Draws a cell from the rich text in its MarkedTextRole (words in <b> marked), so a match or a
// change stands out within its line; screen readers and the cell's plain text keep DisplayRole.
class MarkedTextDelegate : public QStyledItemDelegate {
public:
    static constexpr int MarkedTextRole = Qt::UserRole + 40;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// text (UTF-8) as rich text with the byte ranges [start, start + length) in bold.
QString markedText(std::string_view text,
                   const std::vector<std::pair<std::size_t, std::size_t>>& marks);

} // namespace yarnloom
