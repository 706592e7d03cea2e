#include "window_icon.h"

#include <QGuiApplication>

namespace yarnloom {

// The application keeps the icon, so its picture is decoded once however many windows and
// choosers carry it.
QIcon yarnloomWindowIcon() {
    if (QGuiApplication::windowIcon().isNull()) {
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/yarnloom.png")));
    }
    return QGuiApplication::windowIcon();
}

} // namespace yarnloom
