#include "focus_frame.h"

#include <QPainter>
#include <QWidget>

namespace yarnloom {

void paintFocusFrame(QWidget& widget) {
    if (!widget.hasFocus()) {
        return;
    }
    QPainter painter(&widget);
    // Mitred, so the corners are filled as a 2-pixel border's are, not cut off.
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), 2, Qt::SolidLine,
                        Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1));
}

} // namespace yarnloom
