#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

class QWidget;

namespace yarnloom {

// What a window paints under its controls, from its top-left corner: a fill (none when
// invalid), then a picture.
struct DesignBackground {
    QColor fill;
    QPixmap picture;
};

// The client size of a window whose design does not fit into room: design where it fits, else
// room, a direction that does not scroll taking the other direction's scroll bar (barExtent)
// beside its design size, and needing one of its own when that leaves too little.
QSize fittedClientSize(QSize design, QSize room, int barExtent);

// Keeps a window of fixed design size (its present size) on a small screen: when the window with
// its frame is larger than its screen's available area (a large scale factor on a laptop's
// screen), its controls move, unchanged, into a scroll area that fills the window, which takes
// the room the area leaves; the area scrolls to the focused control whenever the focus moves,
// and a wheel turned over a list without the focus scrolls the window instead of changing the
// list. A window that fits is left exactly as it is. A window manager's frame is known only once
// the window is shown, so the check is made again then. Call it before placing the window.
void fitToScreen(QWidget& window, const DesignBackground& background);

// Keeps a window the user may resize (the library, Play Story, the help) on its screen: at each
// showing it is made no larger than the screen's available area leaves, never below its minimum
// size, and its frame is moved as little as it takes onto the area, so a window put away on a
// larger screen comes back in view. At its first showing it goes beside anchor instead (see
// besideWindowPlace), where anchor is shown; without an anchor it stays where the window system
// or its dialog puts it. Until the window has a frame of its own, its frame is taken to be as
// thick as anchor's. Call it before the window is first shown.
void fitToScreen(QWidget& window, const QWidget* anchor);

} // namespace yarnloom
