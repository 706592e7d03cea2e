/*
 * Paints a label in colours of its own by two routes. A change of colours is first offered to
 * ColourRepaint; when that returns false, and on the very first change, update() leads to
 * paintEvent instead. Both routes draw the same border strips and the same text layout.
 */
#include "title_label.h"

#include <QPainter>
#include <QStyle>

namespace yarnloom {

TitleLabel::TitleLabel(QWidget* parent) : ClickLabel(parent) {
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.setPerformanceHint(QStaticText::AggressiveCaching);
    quickRepaint_ =
        std::make_unique<ColourRepaint>(*this, [this](QPainter& painter) { paintText(painter); });
}

TitleLabel::~TitleLabel() = default;

void TitleLabel::setColours(const QColor& back, const QColor& text) {
    const bool first = !back_;
    if (first) {
        // From here on the label fills itself, so a repaint needs no painter for the background
        // beside its own.
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Both colours are stored before either route runs, so a later paintEvent, whatever causes it,
    // draws what the quick repaint last showed.
    back_ = back;
    text_ = text;
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    if (first || !quickRepaint_->paint(
                     {back, owner->palette().color(QPalette::WindowText), frameRects(), text})) {
        update();
    }
}

QColor TitleLabel::backColour() const {
    return back_.value_or(palette().color(backgroundRole()));
}

QColor TitleLabel::textColour() const {
    return text_.value_or(palette().color(foregroundRole()));
}

// As a label paints its plain text, except that the frame takes the window's text colour rather
// than the label's own, which the colour cycle changes.
void TitleLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (back_) {
        painter.fillRect(rect(), *back_);
    }
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    const QColor border = owner->palette().color(QPalette::WindowText);
    for (const QRect& side : frameRects()) {
        painter.fillRect(side, border);
    }
    painter.setPen(textColour());
    paintText(painter);
}

std::vector<QRect> TitleLabel::frameRects() const {
    const QRect frame = frameRect();
    const int line = lineWidth();
    // QRect::bottom() is top + height - 1, hence the + 1. With top 0, height 20 and a line of 2,
    // the lower strip starts at 19 - 2 + 1 = 18 and covers rows 18 and 19. The right strip works
    // the same way.
    return {QRect(frame.left(), frame.top(), frame.width(), line),
            QRect(frame.left(), frame.bottom() - line + 1, frame.width(), line),
            QRect(frame.left(), frame.top(), line, frame.height()),
            QRect(frame.right() - line + 1, frame.top(), line, frame.height())};
}

void TitleLabel::paintText(QPainter& painter) {
    // Colour is no part of this test, so a tick of the cycle reuses the layout and only the pen
    // differs.
    if (laidOut_.text() != text() || laidOutFont_ != font()) {
        laidOut_.setText(text());
        laidOut_.prepare(QTransform(), font());
        laidOutFont_ = font();
    }
    const QRect place = QStyle::alignedRect(layoutDirection(), alignment(),
                                            laidOut_.size().toSize(), contentsRect());
    // The painter's font must be the one the layout was prepared with, or QStaticText lays the
    // text out again while drawing.
    painter.setFont(font());
    painter.drawStaticText(place.topLeft(), laidOut_);
}

} // namespace yarnloom
