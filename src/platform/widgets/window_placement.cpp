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

namespace {

constexpr int BesideGap = 8;
// How far a window over another stands from its corner: past the other's title bar.
constexpr int OverOffset = 40;

} // namespace

bool fitsBeside(QSize frame, QRect anchor, QRect available) {
    return anchor.right() + BesideGap + frame.width() <= available.right() + 1 ||
           anchor.left() - BesideGap - frame.width() >= available.left();
}

namespace {

// Inside the area as far as the size allows, the top-left corner always.
QPoint keptOn(QPoint at, QSize frame, QRect available) {
    return {std::max(std::min(at.x(), available.right() + 1 - frame.width()), available.left()),
            std::max(std::min(at.y(), available.bottom() + 1 - frame.height()), available.top())};
}

} // namespace

QPoint besideWindowPosition(QSize frame, QRect anchor, QRect available) {
    QPoint at;
    if (anchor.right() + BesideGap + frame.width() <= available.right() + 1) {
        at = {anchor.right() + 1 + BesideGap, anchor.top()};
    } else if (anchor.left() - BesideGap - frame.width() >= available.left()) {
        at = {anchor.left() - BesideGap - frame.width(), anchor.top()};
    } else {
        at = anchor.topLeft() + QPoint(OverOffset, OverOffset);
    }
    return keptOn(at, frame, available);
}

WindowPlace besideWindowPlace(QSize size, QSize minimum, QSize border, QRect anchor,
                              QRect available) {
    const QSize whole = available.size() - border;
    size = size.boundedTo(whole).expandedTo(minimum);
    if (!fitsBeside(size + border, anchor, available)) {
        // Over anchor: short of the screen's corner by the offset, so it never covers the
        // other's title bar.
        size = size.boundedTo(whole - QSize(OverOffset, OverOffset)).expandedTo(minimum);
    }
    return {besideWindowPosition(size + border, anchor, available), size};
}

WindowPlace onScreenWindowPlace(QPoint at, QSize size, QSize minimum, QSize border,
                                QRect available) {
    size = size.boundedTo(available.size() - border).expandedTo(minimum);
    return {keptOn(at, size + border, available), size};
}

} // namespace yarnloom
