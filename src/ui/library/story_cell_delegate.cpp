/*
 * Draws a cell in two passes. The style first paints an emptied copy of it, then the icon and one
 * elided line of text go on top, placed and coloured from the same style option. Both passes read
 * one copy, so its fields are saved before they are blanked.
 */
#include "story_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace yarnloom {

void StoryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();

    // The background, the selection and the focus frame are the style's.
    const QString text = cell.text;
    const QIcon icon = cell.icon;
    // Blanked so the style does not draw them too.
    cell.text.clear();
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    if (!icon.isNull()) {
        const QSize size = cell.decorationSize;
        // Centred by height: a 16 pixel icon in a 30 pixel row starts 7 down.
        const QRect place(area.left(), area.top() + (area.height() - size.height()) / 2,
                          size.width(), size.height());
        icon.paint(painter, place, Qt::AlignCenter,
                   (cell.state & QStyle::State_Enabled) != 0 ? QIcon::Normal : QIcon::Disabled);
        // QRect::right() is the last pixel inside, hence the 1: from left 3 and width 16 it is 18,
        // so with margin 3 the text starts at 22.
        area.setLeft(place.right() + 1 + margin);
    }
    if (text.isEmpty()) {
        return;
    }
    const bool selected = (cell.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (cell.state & QStyle::State_Enabled) == 0  ? QPalette::Disabled
        : (cell.state & QStyle::State_Active) != 0 ? QPalette::Active
                                                   : QPalette::Inactive;
    // The view paints its other cells with this painter, so font and pen are put back.
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, static_cast<int>(cell.displayAlignment) | Qt::TextSingleLine,
                      cell.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

} // namespace yarnloom
