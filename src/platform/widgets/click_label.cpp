#include "click_label.h"

#include <QMouseEvent>

#include <utility>

namespace yarnloom {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    down_ = true;
    onPressed();
    emit pressed();
    event->accept();
}

// The second press of a double-click is neither a press nor a click; only its release is seen.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    down_ = true;
    doubleClick_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!down_) {
        return;
    }
    down_ = false;
    const bool wasDoubleClick = std::exchange(doubleClick_, false);
    onReleased();
    emit released();
    event->accept();
    if (!wasDoubleClick && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace yarnloom
