#include "window_icon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace yarnloom {

// Every size the desktop's icon theme gets (res/icons/), so the task bar, the switcher and the
// title bar each take a sharp one rather than one picture scaled. The application keeps the
// icon, so the pictures are decoded once however many windows and choosers carry it. Each is read
// as the PNG it is: a reader left to guess the format would load every image plugin (and the SVG
// library) to ask each whether it knows the file.
QIcon yarnloomWindowIcon() {
    if (QGuiApplication::windowIcon().isNull()) {
        QIcon icon;
        for (const int size : WindowIconSizes) {
            QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            icon.addPixmap(QPixmap::fromImage(reader.read()));
        }
        QGuiApplication::setWindowIcon(icon);
    }
    return QGuiApplication::windowIcon();
}

} // namespace yarnloom
