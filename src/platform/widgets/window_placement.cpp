/*
 * Turns a window's size and a screen's free area into a top-left corner and moves the widget
 * there; with no primary screen the window stays put.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace yarnloom {

QPoint centredWindowPosition(QSize window, QRect available) {
    // An 800 by 600 window on a 1920 by 1080 area at the origin goes to 959 - 399 = 560 and 539 -
    // 299 = 240.
    const QPoint centred = available.center() - QRect(QPoint(0, 0), window).center();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(centredWindowPosition(window.size(), screen->availableGeometry()));
    }
}

} // namespace yarnloom
