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

} // namespace yarnloom
