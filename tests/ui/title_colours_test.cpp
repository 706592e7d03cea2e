#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/main/title_colour_player.h"
#include "ui/main/title_colours.h"
#include "ui/main/title_label.h"

using namespace yarnloom;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

struct TitleColoursTest : MainWindowTest {
    frmMain* w = nullptr;
    TitleLabel* title = nullptr;
    TitleLabel* footer = nullptr;

    // The window with its timer paused before it is shown, so that only the ticks the test makes
    // happen: a real tick while the window is being shown would move the cycle on.
    void SetUp() override {
        w = &create();
        title = w->findChild<TitleLabel*>("lblMainTitle");
        footer = w->findChild<TitleLabel*>("lblKesmor");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(footer, nullptr);
        yarnloom::testing::click(*w, "lblMainTitle");
        ASSERT_FALSE(running());
        open();
    }

    // The timer's state, and its ticks as the timer itself sends them.
    bool running() const { return control<QTimer>(*w, "TimerColour")->isActive(); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(control<QTimer>(*w, "TimerColour"), "timeout");
        }
    }

    // The colours each label paints with.
    static std::string back(TitleLabel* label) { return label->backColour().name().toStdString(); }
    static std::string text(TitleLabel* label) { return label->textColour().name().toStdString(); }

    // Both labels show back on text.
    void expectPainted(const char* backColour, const char* textColour) {
        for (TitleLabel* label : {title, footer}) {
            EXPECT_EQ(back(label), backColour) << label->objectName().toStdString();
            EXPECT_EQ(text(label), textColour) << label->objectName().toStdString();
        }
    }

    void click(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 5)); }
};

} // namespace

TEST_F(TitleColoursTest, TheLabelsKeepTheirDesignColoursUntilTheFirstTick) {
    EXPECT_EQ(back(footer), "#c0c0ff");
    EXPECT_EQ(back(title), w->palette().color(QPalette::Window).name().toStdString());
    ticks(1);
    expectPainted("#fffff0", "#00000f");
}

TEST_F(TitleColoursTest, EachLegTakesSeventeenMovingTicksAndOneThatTurnsToTheNextColour) {
    ticks(17);
    expectPainted("#ffff00", "#0000ff");
    EXPECT_EQ(w->titleColours().cycle().TargetColour(), 2);
    ticks(1);
    expectPainted("#ffff00", "#0000ff");
    EXPECT_EQ(w->titleColours().cycle().TargetColour(), 3);
}

TEST_F(TitleColoursTest, TheWholeCycleRunsThroughTheEightColoursIn144Ticks) {
    const char* colours[] = {"#ffff00", "#ff0000", "#ff00ff", "#000000",
                             "#00ff00", "#0000ff", "#00ffff", "#ffffff"};
    for (const char* colour : colours) {
        ticks(17);
        EXPECT_EQ(back(title), colour);
        ticks(1);
    }
    EXPECT_EQ(w->titleColours().cycle().TargetColour(), 2);
    ticks(1);
    expectPainted("#fffff0", "#00000f");
}

TEST_F(TitleColoursTest, NextColourIndexWrapsAfterTheLastColour) {
    const std::pair<std::int16_t, std::int16_t> cases[] = {{1, 2}, {7, 8}, {8, 1}, {9, 1}};
    for (const auto& [index, next] : cases) {
        EXPECT_EQ(TitleColourCycle::NextColourIndex(index), next) << index;
    }
}

TEST_F(TitleColoursTest, AClickPausesOrResumesTheSameLeg) {
    yarnloom::testing::click(*w, "lblMainTitle"); // running, as after start-up
    ticks(17);
    click(title);
    EXPECT_FALSE(running());
    expectPainted("#ffff00", "#0000ff");
    click(footer);
    EXPECT_TRUE(running());
    ticks(1); // only turns to red
    expectPainted("#ffff00", "#0000ff");
    ticks(1);
    expectPainted("#fff000", "#000fff");
}

TEST_F(TitleColoursTest, ADoubleClickTogglesOnce) {
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(20, 5));
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(20, 5),
                       title->mapToGlobal(QPointF(20, 5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(title, &second);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(running());
}

// The painted colours win over the greyed look of a disabled window, on screen too.
TEST_F(TitleColoursTest, TheCycleStaysVisibleWhileTheWindowIsDisabled) {
    w->setEnabled(false);
    ticks(17 + 1 + 5); // on the way from yellow to red
    expectPainted("#ffb400", "#004bff");
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3).name().toStdString(), "#ffb400");
    EXPECT_EQ(shot.pixelColor(100, 545).name().toStdString(), "#ffb400");
    // The title's text in the cycle's text colour, not greyed: its strokes hold pixels of
    // exactly that colour.
    int textPixels = 0;
    for (int y = 1; y < 30; ++y) {
        for (int x = 1; x < 548; ++x) {
            textPixels += shot.pixelColor(x, y) == QColor("#004bff") ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 20);
}

// The cycle changes the labels' colours only: their border keeps the window's text colour, and
// their text the design's font.
TEST_F(TitleColoursTest, TheBordersAndFontsStayAsDesignedWhileTheColoursChange) {
    ticks(17 + 1 + 5);
    const QImage shot = w->grab().toImage();
    const QColor windowText = w->palette().color(QPalette::WindowText);
    for (const QPoint& border :
         {QPoint(0, 0), QPoint(274, 30), QPoint(548, 15), QPoint(274, 534)}) {
        EXPECT_EQ(shot.pixelColor(border), windowText) << border.x() << "," << border.y();
    }
    const QString designFamily = QFontInfo(w->findChild<QLabel*>("lblStoryName")->font()).family();
    const std::pair<QLabel*, double> sizes[] = {{title, 14.25}, {footer, 8.25}};
    for (const auto& [label, size] : sizes) {
        EXPECT_EQ(QFontInfo(label->font()).family(), designFamily)
            << label->objectName().toStdString();
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), size);
    }
    EXPECT_TRUE(title->font().bold());
}
