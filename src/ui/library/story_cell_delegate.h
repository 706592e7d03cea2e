#pragma once

#include <QStyledItemDelegate>

namespace yarnloom {

// Paints a cell of the stories' table as the style's own delegate does (background, selection,
// icon, one line of text cut off with an ellipsis, focus frame), but without laying the text out
// as a paragraph: a table of many columns repaints after every keystroke of the search.
class StoryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace yarnloom
