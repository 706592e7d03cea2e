#include "design_fonts.h"

#include <QVariant>
#include <QWidget>

namespace yarnloom {

namespace {

void applyDesignPointSize(QWidget& widget) {
    const QVariant size = widget.property("designPointSize");
    if (size.isValid()) {
        QFont font = widget.font();
        font.setPointSizeF(size.toDouble());
        widget.setFont(font);
    }
}

} // namespace

void applyDesignPointSizes(QWidget& window) {
    // The window first, so that its controls inherit its size before their own apply.
    applyDesignPointSize(window);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        applyDesignPointSize(*control);
    }
    // A few controls keep the application's size instead of their parent's (a QTableWidget's
    // header, under a desktop that sets a size of its own): they are given it. Parents come
    // before their children in the list.
    for (QWidget* control : controls) {
        const QWidget* parent = control->parentWidget();
        if (parent != nullptr && !control->isWindow() &&
            !control->property("designPointSize").isValid() &&
            control->font().pointSizeF() != parent->font().pointSizeF()) {
            QFont font = control->font();
            font.setPointSizeF(parent->font().pointSizeF());
            control->setFont(font);
        }
    }
}

} // namespace yarnloom
