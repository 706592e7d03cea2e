#pragma once

#include <QColor>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace yarnloom {

// A quick repaint for a widget that changes nothing but its colours many times a second. On
// X11 a repaint through Qt's backing store costs the program about half a millisecond: Qt walks
// the window's controls for what the change covers, waits for the X server before it paints
// into the memory it shares with it (about a quarter of the time), paints, and sends the picture.
// A widget whose colours change a dozen times a second would keep the program busy while the
// editor sits idle; neither Qt without that shared memory (QT_XCB_NO_MITSHM) nor the widget in
// a native window of its own, sent one picture painted by Qt at each change, costs much less.
// Here the widget's look is sent to its window with the X Render extension in a few small
// requests: its rectangle filled, its frame, its ink (text) through masks made once from Qt's own
// painting of it, and the siblings stacked above it drawn back over it from pictures Qt rendered
// once. The masks give the very values Qt's blend of the ink gives, one pair of component values
// at a time. Qt's painting stays the one source of the look: masks and pictures are made again
// whenever Qt paints the widget or the sibling, and before Qt shows the window again after it was
// covered, the widget is repainted by Qt, so the screen never shows colours the widget no longer
// has.
//
// Where that is not possible (another platform, a screen scaled by Qt, a window not on screen)
// paint() returns false, and the caller repaints as usual.
class ColourRepaint {
public:
    // The widget's look: back fills its rectangle, frame colours the frame's rectangles (in the
    // widget's coordinates), ink colours what paintInk draws.
    struct Look {
        QColor back;
        QColor frame;
        std::vector<QRect> frameRects;
        QColor ink;
    };

    // paintInk draws the widget's ink in the painter's pen, as its paint event draws it.
    ColourRepaint(QWidget& widget, std::function<void(QPainter&)> paintInk);
    ~ColourRepaint();
    ColourRepaint(const ColourRepaint&) = delete;
    ColourRepaint& operator=(const ColourRepaint&) = delete;

    // Shows look on screen now, without Qt; false when it cannot.
    bool paint(const Look& look);

private:
    struct Screen;
    std::unique_ptr<Screen> screen_;
};

} // namespace yarnloom
