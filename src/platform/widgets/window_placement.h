#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace yarnloom {

// Where a window of this size goes on a screen's available area: centred, except that its top
// and left edges never leave the area, so a window larger than the screen (a large scale factor
// on a small screen) still shows its title bar and can be moved and closed.
QPoint centredWindowPosition(QSize window, QRect available);

// Moves a top-level window there on the primary screen.
void centreOnScreen(QWidget& window);

// Where a window whose frame is this size goes beside another window's frame (anchor), so the
// writer sees both: to its right where the available area leaves room, else to its left, else
// over it, down and to the right of its corner so both title bars show; inside the area as far
// as the size allows, the top-left corner always.
QPoint besideWindowPosition(QSize frame, QRect anchor, QRect available);
// Whether that is to the right or the left of anchor.
bool fitsBeside(QSize frame, QRect anchor, QRect available);

// Where a window the user may resize goes, and its size inside its frame (border: how much
// larger its frame is).
struct WindowPlace {
    QPoint at; // the frame's top-left corner
    QSize size;
};

// The window no larger than the available area leaves, beside anchor's frame (as
// besideWindowPosition); where it goes over anchor, smaller by the offset too, so anchor's title
// bar shows. Never below its minimum size.
WindowPlace besideWindowPlace(QSize size, QSize minimum, QSize border, QRect anchor,
                              QRect available);
// The window no larger than the available area leaves, its frame moved from at as little as it
// takes onto the area, the top-left corner first. Never below its minimum size.
WindowPlace onScreenWindowPlace(QPoint at, QSize size, QSize minimum, QSize border,
                                QRect available);

} // namespace yarnloom
