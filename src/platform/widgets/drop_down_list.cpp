#include "drop_down_list.h"

#include <QEvent>

#include <utility>

namespace yarnloom {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

// The popup is the list's one child window.
bool DropDownList::hasPopup() const {
    for (const QObject* child : children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow()) {
            return true;
        }
    }
    return false;
}

void DropDownList::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool kept = type == QEvent::StyleChange || type == QEvent::FontChange;
    if (kept && !hasPopup() && lineEdit() == nullptr) {
        (type == QEvent::StyleChange ? styleChanged_ : fontChanged_) = true;
        // What QComboBox does last with every change.
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
    if (kept) {
        catchUp();
    }
}

// Hands the kept changes on as QComboBox would have seen them last, in their own order: each
// takes the list's present style and font, so one of each stands for any number.
void DropDownList::catchUp() const {
    auto* self = const_cast<DropDownList*>(this);
    if (std::exchange(styleChanged_, false)) {
        QEvent change(QEvent::StyleChange);
        self->QComboBox::changeEvent(&change);
    }
    if (std::exchange(fontChanged_, false)) {
        QEvent change(QEvent::FontChange);
        self->QComboBox::changeEvent(&change);
    }
}

void DropDownList::showPopup() {
    catchUp();
    QComboBox::showPopup();
}

QSize DropDownList::sizeHint() const {
    catchUp();
    return QComboBox::sizeHint();
}

QSize DropDownList::minimumSizeHint() const {
    catchUp();
    return QComboBox::minimumSizeHint();
}

} // namespace yarnloom
