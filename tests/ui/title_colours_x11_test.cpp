// The title colours on a real X server (tests/legs/55-title-colours-x11.sh runs this under Xvfb):
// a tick sends the labels' new colours to the screen at once, without Qt's repaint, and what the
// screen then shows is exactly what Qt paints for the window in that state.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/main/title_colour_player.h"
#include "ui/main/title_label.h"

using namespace yarnloom;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

struct TitleColoursX11Test : MainWindowTest {
    frmMain* w = nullptr;

    // Shown, painted, with its timer paused so that only the test's ticks happen.
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        w = &create();
        yarnloom::testing::click(*w, "lblMainTitle");
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        settle();
    }

    // Lets Qt handle what is pending, its repaints among them.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(control<QTimer>(*w, "TimerColour"), "timeout");
        }
    }

    // What the X server shows in the window now, read back from it; nothing of Qt's is run
    // between a tick and this. Under a compositor (the leg sets YARNLOOM_TEST_COMPOSITOR) a
    // window's new look reaches the screen only once the compositor, a process of its own, has
    // drawn it: the screen is read again, still running nothing of Qt's, until it shows expected
    // or two seconds have passed.
    QImage onScreen(const QImage& expected = {}) const {
        const auto grab = [this] {
            return w->screen()
                ->grabWindow(w->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QImage shown = grab();
        if (!expected.isNull() && qEnvironmentVariableIsSet("YARNLOOM_TEST_COMPOSITOR")) {
            QElapsedTimer waited;
            waited.start();
            while (shown != expected && waited.elapsed() < 2000) {
                QThread::msleep(10);
                shown = grab();
            }
        }
        return shown;
    }
    // Whether the screen shows what Qt paints for the window now: the count of pixels that differ.
    int differingFromQt() const {
        const QImage qt = painted();
        return differingPixels(onScreen(qt), qt);
    }
    // What Qt paints for the window in its present state.
    QImage painted() const { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static int differingPixels(const QImage& a, const QImage& b, const QRegion& outside = {}) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                count += a.pixel(x, y) != b.pixel(x, y) && !outside.contains(QPoint(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    QRegion labels() const {
        QRegion both;
        for (const char* name : {"lblMainTitle", "lblKesmor"}) {
            const QWidget* label = control<TitleLabel>(*w, name);
            both += QRect(label->mapTo(w, QPoint()), label->size());
        }
        return both;
    }
};

} // namespace

// Colours across the cycle: white towards yellow, yellow turning to red, red towards magenta,
// then black, green and cyan; the text in each one's inverse.
TEST_F(TitleColoursX11Test, EachTickShowsAtOnceWhatQtPaints) {
    ticks(1); // the first tick goes through Qt: from here on the labels fill themselves
    settle();
    for (const int count : {1, 4, 13, 1, 5, 40, 37, 20}) {
        const QImage before = onScreen();
        ticks(count);
        const QImage qt = painted();
        const QImage after = onScreen(qt);
        EXPECT_EQ(differingPixels(after, qt), 0)
            << "after " << count << " ticks: " << w->titleColours().cycle().CurrentColour()[0]
            << "," << w->titleColours().cycle().CurrentColour()[1] << ","
            << w->titleColours().cycle().CurrentColour()[2];
        EXPECT_GT(differingPixels(before, after), 0) << "the tick did not reach the screen";
        EXPECT_EQ(differingPixels(before, after, labels()), 0)
            << "a tick changed more than the labels";
    }
}

TEST_F(TitleColoursX11Test, TheColoursShowWhileTheWindowIsDisabled) {
    ticks(1);
    settle();
    w->setEnabled(false);
    settle();
    ticks(23);
    EXPECT_EQ(differingFromQt(), 0);
}

// The credits button stands over the footer: drawn back over it from Qt's picture of it, the one
// shown while it is pressed too.
TEST_F(TitleColoursX11Test, TheButtonOverTheFooterShowsOverTheNewColours) {
    ticks(1);
    settle();
    ImageButton* info = control<ImageButton>(*w, "cmdInfo");
    QTest::mousePress(info, Qt::LeftButton, {}, QPoint(16, 16));
    settle();
    ticks(7);
    EXPECT_EQ(differingFromQt(), 0) << "pressed";
    // Released away from the button, so that no credits open.
    QTest::mouseRelease(info, Qt::LeftButton, {}, QPoint(300, -300));
    settle();
    ticks(7);
    EXPECT_EQ(differingFromQt(), 0) << "released";
}

// Where a window that covered it goes away, Qt shows what it last painted there: it paints the
// labels afresh first. While the window is hidden, a tick waits for Qt.
TEST_F(TitleColoursX11Test, TheWindowUncoveredOrShownAgainShowsTheCurrentColours) {
    ticks(1);
    settle();
    ticks(30);
    QWidget cover(nullptr, Qt::ToolTip);
    cover.setGeometry(QRect(w->mapToGlobal(QPoint(0, 0)), QSize(w->width(), 60)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    settle();
    cover.hide();
    settle();
    EXPECT_EQ(differingFromQt(), 0) << "uncovered";

    w->hide();
    settle();
    ticks(9);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    settle();
    EXPECT_EQ(differingFromQt(), 0) << "shown again";
}
