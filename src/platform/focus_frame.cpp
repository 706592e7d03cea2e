/*
 * Outlines a widget in its highlight colour while it has focus.
 */
#include "focus_frame.h"

#include <QPainter>
#include <QWidget>

namespace yarnloom {

void paintFocusFrame(QWidget& widget) {
    if (!widget.hasFocus()) {
        return;
    }
    QPainter painter(&widget);
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), 2));
    // The inset of 1 keeps the whole 2-wide pen inside the widget.
    painter.drawRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1));
}

} // namespace yarnloom
