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
    for (QWidget* control : window.findChildren<QWidget*>()) {
        applyDesignPointSize(*control);
    }
}

} // namespace yarnloom
