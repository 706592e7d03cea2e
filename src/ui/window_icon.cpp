#include "window_icon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace yarnloom {

// The application keeps the icon, so its picture is decoded once however many windows and
// choosers carry it. Read as the PNG it is: a reader left to guess the format would load every
// image plugin (and the SVG library) to ask each whether it knows the file.
QIcon yarnloomWindowIcon() {
    if (QGuiApplication::windowIcon().isNull()) {
        QImageReader reader(QStringLiteral(":/icons/yarnloom.png"), "png");
        reader.setAutoDetectImageFormat(false);
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(reader.read())));
    }
    return QGuiApplication::windowIcon();
}

} // namespace yarnloom
