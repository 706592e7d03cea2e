/*
 * Checks the functions that decide where a window goes on a screen, using plain sizes and
 * rectangles, so no window is opened. Each test walks a table whose rows hold the input and the
 * result expected for it. The first two tests look at a position alone, while the last two also
 * pass a minimum size and a frame border and expect a size that may have shrunk. Coordinates are
 * those of the whole desktop, so an available area may start away from 0,0.
 */
#include <gtest/gtest.h>

#include "platform/widgets/window_placement.h"

using yarnloom::besideWindowPosition;
using yarnloom::centredWindowPosition;

// Half of the spare room goes before the window, rounded down: (1280 - 549) / 2 gives 365 and
// (1024 - 550) / 2 gives 237. Each axis is settled by itself, and one without spare room starts
// where the available area does.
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

// The gap between the two windows is 8: to the right, x is 100 + 549 + 8 = 657, to the left 500 -
// 8 - 400 = 92. Either way the top edge is the anchor's.
TEST(BesideWindowPosition, RightOfTheOtherWindowElseLeftElseOverItOffItsCorner) {
    struct Case {
        const char* what;
        QSize frame;
        QRect anchor;
        QRect available;
        QPoint expected;
    };
    // Over the anchor the offset is 40 each way, so 180,0 becomes 220,40. A frame 870 wide on a
    // screen of 910 cannot start past 40.
    const Case cases[] = {
        {"room to the right", {400, 300}, {100, 50, 549, 575}, {0, 0, 1280, 1024}, {657, 50}},
        {"to the right, to the pixel",
         {400, 300},
         {100, 50, 549, 575},
         {0, 0, 1057, 1024},
         {657, 50}},
        {"a pixel short: to the left",
         {400, 300},
         {500, 50, 549, 575},
         {0, 0, 1455, 1024},
         {92, 50}},
        {"neither side: over it, off its corner",
         {440, 340},
         {180, 0, 549, 512},
         {0, 0, 910, 512},
         {220, 40}},
        // Over it and kept on the screen, to the left of the offset where the screen ends.
        {"over it, kept on the screen", {870, 472}, {180, 0, 549, 512}, {0, 0, 910, 512}, {40, 40}},
        {"a window taller than the screen keeps its title bar",
         {870, 600},
         {0, 0, 910, 512},
         {0, 0, 910, 512},
         {40, 0}},
        {"a second screen", {400, 300}, {1300, 20, 549, 575}, {1280, 0, 1280, 1024}, {1857, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(besideWindowPosition(c.frame, c.anchor, c.available), c.expected) << c.what;
    }
}

// A window the user may resize, beside the editor (549x550 inside, its frame 2 wider and 26
// taller) on a laptop at 150 % (910x512), on a large screen, and on one beside a panel.
TEST(BesideWindowPlace, KeepsTheWindowInsideTheScreenAndNeverBelowItsMinimum) {
    struct Case {
        const char* what;
        QSize size;
        QSize minimum;
        QRect anchor;
        QRect available;
        yarnloom::WindowPlace expected;
    };
    // The frame is this much larger than the size inside: 560x400 takes up 562x426. Sizes passed
    // in and returned leave the border out, while positions and fit go by the frame.
    const QSize border(2, 26);
    // At 40,40 a screen of 910x512 leaves a frame of 870x472, so 868x446 inside. A minimum of
    // 900x500 makes the frame 902x526: x falls back to 910 - 902 = 8 and y to 0.
    const Case cases[] = {
        {"room to the right: as it is",
         {560, 400},
         {440, 340},
         {100, 50, 551, 576},
         {0, 0, 1920, 1050},
         {{659, 50}, {560, 400}}},
        {"no room beside: over it, smaller by the offset",
         {1040, 680},
         {0, 0},
         {180, 0, 551, 512},
         {0, 0, 910, 512},
         {{40, 40}, {868, 446}}},
        {"smaller than the screen leaves, but not below the minimum",
         {1040, 680},
         {900, 500},
         {180, 0, 551, 512},
         {0, 0, 910, 512},
         {{8, 0}, {900, 500}}},
        {"to the left, below a panel",
         {560, 400},
         {440, 340},
         {700, 30, 551, 576},
         {0, 30, 1280, 994},
         {{130, 30}, {560, 400}}},
    };
    for (const Case& c : cases) {
        const yarnloom::WindowPlace place =
            yarnloom::besideWindowPlace(c.size, c.minimum, border, c.anchor, c.available);
        EXPECT_EQ(place.at, c.expected.at) << c.what;
        EXPECT_EQ(place.size, c.expected.size) << c.what;
    }
}

TEST(OnScreenWindowPlace, MovesTheFrameOnlyAsFarAsItTakesAndShrinksOnlyWhatDoesNotFit) {
    struct Case {
        const char* what;
        QPoint at;
        QSize size;
        QSize minimum;
        yarnloom::WindowPlace expected;
    };
    const QSize border(2, 26);
    const QRect available(0, 0, 910, 512);
    // The 562x426 frame put at 1500,900 comes back to 910 - 562 = 348 and 512 - 426 = 86, touching
    // the far edges.
    const Case cases[] = {
        {"on the screen: left where it is", {100, 60}, {560, 400}, {0, 0}, {{100, 60}, {560, 400}}},
        {"put away on a larger screen: back in view",
         {1500, 900},
         {560, 400},
         {0, 0},
         {{348, 86}, {560, 400}}},
        {"above and left of the screen", {-300, -20}, {560, 400}, {0, 0}, {{0, 0}, {560, 400}}},
        {"larger than the screen: as large as it leaves",
         {50, 50},
         {1040, 680},
         {0, 0},
         {{0, 0}, {908, 486}}},
        {"a minimum larger than the screen: its title bar stays on it",
         {50, 50},
         {1040, 680},
         {1000, 600},
         {{0, 0}, {1000, 600}}},
    };
    for (const Case& c : cases) {
        const yarnloom::WindowPlace place =
            yarnloom::onScreenWindowPlace(c.at, c.size, c.minimum, border, available);
        EXPECT_EQ(place.at, c.expected.at) << c.what;
        EXPECT_EQ(place.size, c.expected.size) << c.what;
    }
}
