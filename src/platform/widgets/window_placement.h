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

// Moves a top-level window, not shown yet, there beside anchor on anchor's screen, first making
// it no larger than that screen leaves (and when it goes over anchor, smaller by the offset, so
// anchor's title bar shows; never below its minimum size). Its frame is taken to be as thick as
// anchor's.
void placeBeside(QWidget& window, const QWidget& anchor);

} // namespace yarnloom
