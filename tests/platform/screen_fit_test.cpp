// Fitting a fixed-size window to a small screen: the size it takes, and on real widgets (a
// 910x512 screen, what a 1366x768 laptop at 150 % leaves, see CMakeLists.txt) the controls moved
// into a scroll area unchanged, the focus order kept, the focused control scrolled into view, the
// design's background under them, and a window that fits left exactly as it was.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/widgets/screen_fit.h"

using namespace yarnloom;

namespace {

TEST(FittedClientSize, GivesTheRoomWhereTheDesignDoesNotFitAndAScrollBarBesideIt) {
    struct Case {
        QSize room;
        QSize expected;
    };
    const QSize design(549, 550);
    constexpr int bar = 14;
    const Case cases[] = {
        // Too tall: as tall as the room, as wide as the design and its scroll bar.
        {{910, 486}, {563, 486}},
        // Too wide: as wide as the room, as tall as the design and its scroll bar.
        {{500, 700}, {500, 564}},
        // Too tall, and then the scroll bar makes it too wide.
        {{555, 540}, {555, 540}},
        // Too wide, and then the scroll bar makes it too tall.
        {{540, 560}, {540, 560}},
        // Too small both ways.
        {{300, 200}, {300, 200}},
        // A room that fits exactly: the design.
        {{549, 550}, {549, 550}},
        // Next to no room: still the scroll bars.
        {{10, 0}, {28, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room.width()) + "x" + std::to_string(c.room.height()));
        EXPECT_EQ(fittedClientSize(design, c.room, bar), c.expected);
    }
}

// A window designed as the forms are: fixed size, controls at fixed places, its own focus order.
struct Window {
    QWidget window;
    std::vector<QWidget*> controls;
    QPixmap picture;

    explicit Window(QSize design) {
        window.setFixedSize(design);
        // Green along the top, blue below.
        picture = QPixmap(design);
        picture.fill(QColor(0x40, 0x40, 0xC0));
        QPainter(&picture).fillRect(0, 0, design.width(), 20, QColor(0x40, 0x80, 0x40));
        for (int i = 0; i < 6; ++i) {
            auto* box = new QLineEdit(&window);
            box->setObjectName(QStringLiteral("box%1").arg(i));
            box->setGeometry(10 + 20 * i, 10 + (design.height() - 40) * i / 5, 100, 22);
            controls.push_back(box);
        }
        auto* caption = new QLabel(QStringLiteral("Caption"), &window);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setGeometry(200, design.height() - 30, 80, 20);
        controls.push_back(caption);
        auto* hidden = new QLabel(QStringLiteral("Hidden"), &window);
        hidden->setObjectName(QStringLiteral("hidden"));
        hidden->hide();
        controls.push_back(hidden);
        // A focus order of its own: the last box first.
        QWidget::setTabOrder(controls[5], controls[0]);
        QWidget::setTabOrder(controls[0], controls[2]);
        QWidget::setTabOrder(controls[2], controls[1]);
        QWidget::setTabOrder(controls[1], controls[4]);
        QWidget::setTabOrder(controls[4], controls[3]);
    }

    QScrollArea* area() const { return window.findChild<QScrollArea*>(); }

    void show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::qWait(50); // the check made again once the window is shown
    }
};

TEST(FitToScreen, ATooTallWindowScrollsItsControlsUnchangedAndStaysOnTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Window w(QSize(549, 550));
    ASSERT_GT(550, available.height()) << "this suite needs a screen less than 550 tall";
    std::vector<QRect> places;
    for (const QWidget* control : w.controls) {
        places.push_back(control->geometry());
    }

    fitToScreen(w.window, {QColor(Qt::red), w.picture});
    w.show();
    QScrollArea* area = w.area();
    ASSERT_NE(area, nullptr);
    const QSize frame = w.window.frameGeometry().size() - w.window.size();
    const int bar = w.window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    EXPECT_EQ(w.window.size(), QSize(549 + bar, available.height() - frame.height()));
    EXPECT_EQ(w.window.minimumSize(), w.window.maximumSize());
    EXPECT_TRUE(available.contains(w.window.frameGeometry()))
        << w.window.frameGeometry().y() << " " << w.window.frameGeometry().height();
    EXPECT_EQ(area->geometry(), w.window.rect());
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);

    // Each control at its place in the design, in the same stacking order, the hidden one hidden.
    QWidget* content = area->widget();
    EXPECT_EQ(content->size(), QSize(549, 550));
    std::vector<QWidget*> stacked;
    for (QObject* child : content->children()) {
        stacked.push_back(static_cast<QWidget*>(child));
    }
    EXPECT_EQ(stacked, w.controls);
    for (std::size_t i = 0; i < w.controls.size(); ++i) {
        EXPECT_EQ(w.controls[i]->geometry(), places[i]) << i;
        EXPECT_EQ(w.controls[i]->isVisible(), w.controls[i]->objectName() != "hidden") << i;
    }

    // Tab takes the designed order, and scrolls to each control it reaches.
    QStringList order;
    w.controls[5]->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* box = QApplication::focusWidget();
        order << box->objectName();
        const QRect shown(box->mapTo(area->viewport(), QPoint()), box->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << box->objectName().toStdString();
    }
    EXPECT_EQ(order, (QStringList{"box0", "box2", "box1", "box4", "box3", "box5"}));
    // Focus given by code scrolls too.
    w.controls[0]->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);

    // Under the controls, the design's picture, scrolled with them.
    EXPECT_EQ(w.window.grab().toImage().pixelColor(300, 5), QColor(0x40, 0x80, 0x40));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_GT(area->verticalScrollBar()->value(), 20);
    EXPECT_EQ(w.window.grab().toImage().pixelColor(300, 5), QColor(0x40, 0x40, 0xC0));
}

TEST(FitToScreen, AWindowThatFitsIsLeftAsItWas) {
    Window w(QSize(400, 300));
    fitToScreen(w.window, {QColor(Qt::red), w.picture});
    w.show();
    EXPECT_EQ(w.area(), nullptr);
    EXPECT_EQ(w.window.size(), QSize(400, 300));
    for (const QWidget* control : w.controls) {
        EXPECT_EQ(control->parentWidget(), &w.window);
    }
}

TEST(FitToScreen, AWheelOverAListWithoutTheFocusScrollsTheWindow) {
    Window w(QSize(549, 550));
    auto* list = new QComboBox(&w.window);
    list->addItems({"One", "Two", "Three"});
    list->setGeometry(10, 300, 100, 23);
    fitToScreen(w.window, {QColor(), w.picture});
    w.show();
    QScrollArea* area = w.area();
    ASSERT_NE(area, nullptr);
    w.controls[0]->setFocus(Qt::TabFocusReason);
    area->verticalScrollBar()->setValue(0);
    const QPoint at(20, 10);
    QWheelEvent turn(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &turn);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

// A window the user may resize, as the library is, beside a window it belongs to.
TEST(FitToScreen, AResizableWindowOpensBesideItsAnchorInsideTheScreenAndComesBackInView) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget anchor;
    // As the editor stands on a small screen: centred, at its top.
    anchor.setGeometry(available.left() + 180, available.top(), 300, 200);
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    QWidget window;
    window.resize(1040, 680);
    window.setMinimumSize(440, 340);
    ASSERT_GT(1040, available.width()) << "this suite needs a screen less than 1040 wide";
    fitToScreen(window, &anchor);

    const auto showAgain = [&window] {
        window.hide();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    };
    showAgain();
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_LT(window.width(), 1040);
    EXPECT_NE(window.frameGeometry().topLeft(), anchor.frameGeometry().topLeft());
    EXPECT_GE(window.y(), anchor.y() + 40) << "over the anchor, its title bar shows";

    // Where the user puts it, at the size the user gives it, it stays.
    window.setGeometry(available.left() + 300, available.top() + 100, 500, 400);
    const QRect chosen = window.frameGeometry();
    showAgain();
    EXPECT_EQ(window.frameGeometry(), chosen);

    // Left on a larger screen, it comes back in view at its size.
    window.move(available.left() + 2000, available.top() + 1500);
    showAgain();
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(500, 400));

    // Never below its minimum size, with its title bar on the screen.
    window.setMinimumSize(available.width() + 40, 300);
    showAgain();
    EXPECT_EQ(window.width(), available.width() + 40);
    EXPECT_EQ(window.frameGeometry().left(), available.left());
    EXPECT_TRUE(available.contains(window.frameGeometry().topLeft()));
}

// A dialog stays where its dialog put it, over its window, when it is on the screen.
TEST(FitToScreen, AResizableWindowWithoutAnAnchorOnTheScreenIsLeftWhereItIs) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(available.left() + 120, available.top() + 80, 300, 200);
    fitToScreen(window, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.geometry(), QRect(available.left() + 120, available.top() + 80, 300, 200));
}

} // namespace
