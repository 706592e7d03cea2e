/*
 * Paints the whole panel in paintEvent from the current size and palette, keeping no state between
 * paints. The fill goes down first and the outline over it; a panel too small for its corners gets
 * square ones.
 */
#include "rounded_panel.h"

#include <QPainter>
#include <QPainterPath>

namespace yarnloom {

RoundedPanel::RoundedPanel(QWidget* parent) : QFrame(parent) {}

// The fill runs along the middle of the outline, so the outline's anti-aliased inner half lies
// on the fill. The outline is four straight bands between the corners, each corner drawn as two
// half arcs with the band that meets it: lower, right, left, upper.
void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // The far edges are x + width and y + height, not QRect's last pixel: in a panel 100 wide,
    // right is 100 and the strip from right - 1 covers column 99.
    const qreal x = r.x(), y = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    const qreal d = 2.0 * Radius, half = 0.5;
    const QColor outline = palette().color(QPalette::WindowText);
    // Two corners need 18 pixels each way. At exactly 18 the straight bands shrink to nothing and
    // the corners still fit.
    if (r.width() < d || r.height() < d) {
        // Too small for the corners: a plain rectangle.
        painter.fillRect(r, palette().brush(QPalette::Window));
        painter.setPen(Qt::NoPen);
        painter.setBrush(outline);
        for (const QRectF& line :
             {QRectF(x, bottom - 1, r.width(), 1), QRectF(right - 1, y, 1, r.height()),
              QRectF(x, y, 1, r.height()), QRectF(x, y, r.width(), 1)}) {
            painter.drawRect(line);
        }
        return;
    }

    QPainterPath fill;
    fill.moveTo(x + Radius, y + half);
    fill.lineTo(right - Radius, y + half);
    // The arc's box is 17 wide and ends half a pixel inside the edge, so the arc starts where the
    // line above stopped and ends where the next begins. Negative sweeps run clockwise.
    fill.arcTo(right - half - d + 1, y + half, d - 1, d - 1, 90, -90);
    fill.lineTo(right - half, bottom - Radius);
    fill.arcTo(right - half - d + 1, bottom - half - d + 1, d - 1, d - 1, 0, -90);
    fill.lineTo(x + Radius, bottom - half);
    fill.arcTo(x + half, bottom - d + half, d - 1, d - 1, 270, -90);
    fill.lineTo(x + half, y + Radius);
    fill.arcTo(x + half, y + half, d - 1, d - 1, 180, -90);
    fill.closeSubpath();
    painter.fillPath(fill, palette().brush(QPalette::Window));

    // Square caps carry each half arc half a pixel past its ends, over the band and the other half
    // of the corner.
    QPen pen(outline, 1, Qt::SolidLine, Qt::SquareCap);
    // The straight part is filled without a pen, so it covers exactly one row or column of pixels;
    // a pen would widen it on both sides.
    const auto band = [&](const QRectF& straight, const QRectF& arc1, int start1, int span1,
                          const QRectF& arc2, int start2, int span2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(outline);
        painter.drawRect(straight);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: -90 with a
        // span of -45 runs from the bottom halfway up the lower left corner.
        painter.drawArc(arc1, start1 * 16, span1 * 16);
        painter.drawArc(arc2, start2 * 16, span2 * 16);
    };
    const qreal size = d - 1;
    band(QRectF(x + Radius, bottom - 1, r.width() - d, 1),
         QRectF(x + half, bottom - d + half, size, size), -90, -45,
         QRectF(right - d + half, bottom - d + half, size, size), -90, 45);
    band(QRectF(right - 1, y + Radius, 1, r.height() - d),
         QRectF(right - d + half, y + half, size, size), 45, -45,
         QRectF(right - d + half, bottom - d + half, size, size), 315, 45);
    band(QRectF(x, y + Radius, 1, r.height() - d), QRectF(x + half, y + half, size, size), 135, 45,
         QRectF(x + half, bottom - d + half, size, size), 180, 45);
    band(QRectF(x + Radius, y, r.width() - d, 1), QRectF(x + half, y + half, size, size), 135, -45,
         QRectF(right - d + half, y + half, size, size), 45, 45);
}

} // namespace yarnloom
