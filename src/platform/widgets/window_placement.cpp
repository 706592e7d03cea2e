#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace yarnloom {

QPoint centredWindowPosition(QSize window, QRect available) {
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

QPoint besideWindowPosition(QSize frame, QRect anchor, QRect available) {
    QPoint at;
    if (anchor.right() + BesideGap + frame.width() <= available.right() + 1) {
        at = {anchor.right() + 1 + BesideGap, anchor.top()};
    } else if (anchor.left() - BesideGap - frame.width() >= available.left()) {
        at = {anchor.left() - BesideGap - frame.width(), anchor.top()};
    } else {
        at = anchor.topLeft() + QPoint(OverOffset, OverOffset);
    }
    at.setX(std::max(std::min(at.x(), available.right() + 1 - frame.width()), available.left()));
    at.setY(std::max(std::min(at.y(), available.bottom() + 1 - frame.height()), available.top()));
    return at;
}

void placeBeside(QWidget& window, const QWidget& anchor) {
    const QScreen* screen = anchor.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect anchorFrame = anchor.frameGeometry();
    const QSize border = anchorFrame.size() - anchor.size();
    const QSize whole = available.size() - border;
    window.resize(window.size().boundedTo(whole).expandedTo(window.minimumSize()));
    if (!fitsBeside(window.size() + border, anchorFrame, available)) {
        // Over anchor: short of the screen's corner by the offset, so it never covers the
        // other's title bar, down to its minimum size.
        window.resize(window.size()
                          .boundedTo(whole - QSize(OverOffset, OverOffset))
                          .expandedTo(window.minimumSize()));
    }
    window.move(besideWindowPosition(window.size() + border, anchorFrame, available));
}

} // namespace yarnloom
