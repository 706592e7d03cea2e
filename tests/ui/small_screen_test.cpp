// The main window on a screen too small for it: 1366x768 at 150 %, which leaves 910x512. ctest runs
// this offscreen on such a screen (see CMakeLists.txt); tests/legs/56-small-screen.sh runs it again
// under Xvfb at 1366x768 with QT_SCALE_FACTOR=1.5 and a window manager, whose frame takes its
// share of the screen too. Every control can be reached: the window and its frame stay on the
// screen, a scroll area brings each control into view, Tab scrolls to each box, list and tick in
// the designed order, and the pointer reaches the bottom row (the save button, the ticks).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "support/chooser_fixture.h"
#include "support/controls.h"

using namespace yarnloom;
using namespace yarnloom::testing;

namespace {

const QStringList DesignedOrder = {
    "txtAuthorName", "cmbStoryStyle",    "cmbGender_1",      "cmbGender_2", "cmbStatus_1",
    "cmbStatus_2",   "cmbPersonality_1", "cmbPersonality_2", "cmbAge",      "txtStatement",
    "txtAnswer_1",   "txtAnswer_2",      "txtAnswer_3",      "txtAnswer_4", "txtAnswer_5",
    "txtDirectory",  "chkFolder_1",      "chkFolder_3",      "chkFolder_2", "chkFolder_4",
    "txtStoryTitle"};

struct SmallScreen : ChooserTest {
    QScrollArea* area = nullptr;
    QRect available;

    // Shown and active; on X11 also framed by the window manager and fitted again for its frame.
    frmMain& show() {
        frmMain& w = openMain();
        available = w.screen()->availableGeometry();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry() != w.geometry(); }, 3000))
            << "the window got no frame";
        // Fitted again for the frame, or as good as it gets.
        (void)QTest::qWaitFor([&] { return available.contains(w.frameGeometry()); }, 3000);
        QTest::qWait(200);
        area = w.findChild<QScrollArea*>();
        return w;
    }

    // The control's place on the screen, as much of it as lies in the design (the footer runs
    // past both sides), and whether all of that shows in the scroll area.
    QRect onScreen(const QWidget* control) const {
        const QWidget* design = area != nullptr ? area->widget() : control->window();
        const QRect inDesign =
            QRect(control->mapTo(design, QPoint()), control->size()) & design->rect();
        return inDesign.translated(design->mapToGlobal(QPoint()));
    }
    bool shown(const QWidget* control) const {
        const QRect viewport(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        return viewport.contains(onScreen(control)) && available.contains(onScreen(control));
    }
};

TEST_F(SmallScreen, TheWindowAndItsFrameStayOnTheScreenWithItsControlsInAScrollArea) {
    frmMain& w = show();
    const QSize frame = w.frameGeometry().size() - w.size();
    ASSERT_GT(550 + frame.height(), available.height()) << "the screen is not too small";
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(available.contains(w.frameGeometry()))
        << "the window with its frame at " << w.frameGeometry().x() << "," << w.frameGeometry().y()
        << " " << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
    // As tall as the screen leaves, to a pixel: at 150 % a frame's height rounds either way.
    EXPECT_NEAR(w.height(), available.height() - frame.height(), 1);
    EXPECT_EQ(area->widget()->size(), QSize(549, 550));
    EXPECT_EQ(w.windowTitle(), "SimGolf Yarnloom");
}

TEST_F(SmallScreen, EveryControlCanBeScrolledIntoViewAndThePointerReachesIt) {
    frmMain& w = show();
    ASSERT_NE(area, nullptr);
    int controls = 0;
    for (QWidget* control : area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->width() < 3 || control->height() < 3) {
            continue; // the two white lines across the window
        }
        SCOPED_TRACE(control->objectName().toStdString());
        area->ensureWidgetVisible(control, 0, 0);
        QApplication::processEvents();
        EXPECT_TRUE(shown(control));
        const QWidget* hit = QApplication::widgetAt(onScreen(control).center());
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
            << "the pointer finds " << (hit ? hit->objectName().toStdString() : "nothing");
        ++controls;
    }
    EXPECT_GE(controls, 50);

    // The bottom row: a click on the save button runs the save, which finds the story empty.
    auto* save = control<ImageButton>(w, "cmdSave");
    area->ensureWidgetVisible(save, 0, 0);
    QApplication::processEvents();
    QWidget* under = QApplication::widgetAt(onScreen(save).center());
    ASSERT_EQ(under, save);
    QTest::mouseClick(under, Qt::LeftButton, {}, save->rect().center());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
}

TEST_F(SmallScreen, TabScrollsToEachControlInTheDesignedOrder) {
    frmMain& w = show();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), control<QWidget>(w, "txtStoryTitle"));
    QStringList visited;
    for (int i = 0; i < DesignedOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        visited << focused->objectName();
        EXPECT_TRUE(shown(focused)) << focused->objectName().toStdString();
    }
    EXPECT_EQ(visited, DesignedOrder);
    // Back up with Shift+Tab: from the title to the last tick at the bottom.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "chkFolder_4");
    EXPECT_TRUE(shown(QApplication::focusWidget()));
    // The keys still work from anywhere in the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(document.CurrentPart(), 2);
    EXPECT_TRUE(shown(control<QWidget>(w, "txtStatement")));
}

// A wheel turned over a list scrolls the window; it changes no story attribute.
TEST_F(SmallScreen, AWheelOverAListScrollsTheWindowNotTheList) {
    show();
    ASSERT_NE(area, nullptr);
    QComboBox* list = attributeList(*window, 1);
    area->verticalScrollBar()->setValue(0);
    const int before = list->currentIndex();
    const QPoint at(10, 10);
    QWheelEvent turn(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &turn);
    EXPECT_EQ(list->currentIndex(), before);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

// The chooser fits: it is left exactly as designed.
TEST_F(SmallScreen, TheChooserFitsAndStaysAsDesigned) {
    show();
    frmFile& dialog = openInOpenMode();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(dialog.size(), QSize(493, 239));
}

} // namespace
