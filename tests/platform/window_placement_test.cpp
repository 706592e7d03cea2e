#include <gtest/gtest.h>

#include "platform/widgets/window_placement.h"

using yarnloom::centredWindowPosition;

TEST(CentredWindowPosition, CentresAWindowThatFitsAndKeepsTheTitleBarOnTheScreenOtherwise) {
    struct Case {
        QSize window;
        QRect available;
        QPoint expected;
    };
    const Case cases[] = {
        // Fits: centred exactly.
        {{549, 550}, {0, 0, 1280, 1024}, {365, 237}},
        {{549, 550}, {0, 0, 1920, 1050}, {685, 250}},
        // A scale factor of 2 on a 1280x1024 screen leaves 640x512: too tall, so at the top.
        {{549, 550}, {0, 0, 640, 512}, {45, 0}},
        // Too wide and too tall beside a panel: the top-left corner of what is available.
        {{549, 550}, {40, 30, 500, 400}, {40, 30}},
        // A second screen to the right.
        {{549, 550}, {1280, 0, 640, 512}, {1325, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredWindowPosition(c.window, c.available), c.expected)
            << c.available.x() << "," << c.available.y() << " " << c.available.width() << "x"
            << c.available.height();
    }
}
