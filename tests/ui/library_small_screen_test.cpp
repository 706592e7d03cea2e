// The Story Library and Play Story on a laptop's 1366x768 screen at 150 %, which leaves 910x512.
// ctest runs this offscreen on such a screen (see CMakeLists.txt); tests/legs/59-library-small-
// screen.sh runs it again under Xvfb with QT_SCALE_FACTOR=1.5 and a window manager, whose frame
// takes its share. The windows open beside the editor or over it, never in the screen's corner,
// with their frames on the screen; the library's filters and buttons wrap to its width, so Tab
// reaches every control of each tab inside the screen, and the pointer finds each button.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/widgets/wrapping_layout.h"
#include "support/controls.h"
#include "support/library_fixture.h"
#include "support/main_window_fixture.h"
#include "ui/library/story_library.h"
#include "ui/play/play_window.h"

using namespace yarnloom;
using namespace yarnloom::testing;
namespace fs = std::filesystem;

namespace {

template <typename Window> Window* shownWindow() {
    for (QWidget* each : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Window*>(each); found && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

struct LibrarySmallScreen : MainWindowTest {
    QRect available;

    LibrarySmallScreen() {
        fs::copy(fs::path(YARNLOOM_FIXTURES) / "library" / "Themes",
                 fs::path(game.path().toStdString()) / "Themes", fs::copy_options::recursive);
    }
    ~LibrarySmallScreen() override {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (each != window.get() && each->isVisible()) {
                each->close();
            }
        }
    }

    // Shown, framed by the window manager where there is one, and fitted for the frame.
    static void waitForFrame(QWidget& w) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        (void)QTest::qWaitFor([&] { return w.frameGeometry() != w.geometry(); }, 3000);
        QTest::qWait(200);
    }

    frmMain& showEditor() {
        frmMain& w = open();
        available = w.screen()->availableGeometry();
        waitForFrame(w);
        control<QLineEdit>(w, "txtDirectory")->setText(game.path());
        control<QLineEdit>(w, "txtStoryTitle")->setFocus();
        return w;
    }

    StoryLibrary& showLibrary() {
        showEditor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        StoryLibrary* library = shownWindow<StoryLibrary>();
        EXPECT_NE(library, nullptr);
        waitForFrame(*library);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
        library->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(library));
        return *library;
    }

    // On the screen with its frame, and off the screen's top-left corner.
    void expectPlaced(const QWidget& w) const {
        const QRect frame = w.frameGeometry();
        // At 150 % a frame's size rounds either way by a pixel.
        EXPECT_TRUE(available.adjusted(-1, -1, 1, 1).contains(frame))
            << w.windowTitle().toStdString() << " at " << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height() << " on " << available.width() << "x"
            << available.height();
        EXPECT_NE(frame.topLeft(), available.topLeft()) << w.windowTitle().toStdString();
    }

    // The whole control shows: inside the screen and not cut off by the window or its parents.
    void expectInView(const QWidget* control) const {
        const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
        EXPECT_TRUE(available.contains(onScreen)) << control->objectName().toStdString();
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect())
            << control->objectName().toStdString() << " is cut off";
    }

    // Tab from the search box round to it again: the controls it stops at, each in view.
    std::set<const QWidget*> tabRound(QWidget* search) const {
        std::set<const QWidget*> visited{search};
        search->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (focus == search) {
                break;
            }
            expectInView(focus);
            visited.insert(focus);
        }
        return visited;
    }
};

// The controls of the library a user works, in the tab on show: every button, list, box and
// table that takes the focus by Tab.
std::set<const QWidget*> workedControls(const StoryLibrary& library) {
    std::set<const QWidget*> controls;
    for (const QWidget* w : library.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0 ||
            w->focusProxy() != nullptr) {
            continue;
        }
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
            qobject_cast<const QTabBar*>(w)) {
            controls.insert(w);
        }
    }
    return controls;
}

TEST_F(LibrarySmallScreen, TheLibraryOpensOnTheScreenWithItsFiltersWrappedAndFindingsAfterTitle) {
    StoryLibrary& library = showLibrary();
    ASSERT_LT(available.width(), 1100) << "the screen is not small";
    expectPlaced(library);
    auto* filters = library.findChild<WrappingLayout*>("layoutFilters");
    ASSERT_NE(filters, nullptr);
    // Three or four columns of two filters, rather than four rows of two: in the program's own
    // font (Wine has no Comic Sans MS, and its stand-in is wider).
    const QString font = QFontInfo(library.font()).family();
    if (font.startsWith("Comic")) {
        EXPECT_EQ(filters->rows(), 3) << "eight filters in " << filters->rows() << " rows";
    }
    const QHeaderView* header = library.findChild<QTableView*>("tblStories")->horizontalHeader();
    EXPECT_EQ(header->visualIndex(StoryTableModel::FindingsColumn), 1);
    // The stories' table keeps room for more than a row or two.
    const QTableView* table = library.findChild<QTableView*>("tblStories");
    EXPECT_GE(table->viewport()->height(), 3 * table->verticalHeader()->defaultSectionSize());
}

TEST_F(LibrarySmallScreen, TabReachesEveryControlOfEachTabInsideTheScreen) {
    StoryLibrary& library = showLibrary();
    auto* search = library.findChild<QLineEdit*>("txtSearch");
    // A story with three copies, so every button is enabled.
    selectStory(library, "GMSOOFMNLost Ball.txt");
    std::set<const QWidget*> expected = workedControls(library);
#ifdef YARNLOOM_PACKS
    EXPECT_GE(expected.size(), 25u);
#else
    EXPECT_GE(expected.size(), 22u); // without the three story-pack buttons
#endif
    std::set<const QWidget*> visited = tabRound(search);
    for (const QWidget* w : expected) {
        EXPECT_TRUE(visited.contains(w)) << "Tab does not reach " << w->objectName().toStdString();
        // The pointer finds each button where it shows.
        if (qobject_cast<const QAbstractButton*>(w) != nullptr) {
            const QPoint middle = w->mapToGlobal(w->rect().center());
            EXPECT_EQ(QApplication::widgetAt(middle), w) << w->objectName().toStdString();
        }
    }

    // Each other tab the same way.
    auto* tabs = library.findChild<QTabWidget*>("tabs");
    for (int tab = 1; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        expected = workedControls(library);
        visited = tabRound(search);
        for (const QWidget* w : expected) {
            EXPECT_TRUE(visited.contains(w))
                << "Tab does not reach " << w->objectName().toStdString();
        }
    }
    tabs->setCurrentWidget(library.findChild<QWidget*>("tabCoverage"));
    visited = tabRound(search);
    for (const char* name : {"cmbCoverageRows", "cmbCoverageColumns", "tblCoverage"}) {
        EXPECT_TRUE(visited.contains(library.findChild<QWidget*>(name))) << name;
    }
}

TEST_F(LibrarySmallScreen, TheSearchsMatchesFitTooAndTabReachesThem) {
    StoryLibrary& library = showLibrary();
    auto* search = library.findChild<QLineEdit*>("txtSearch");
    QTest::keyClicks(search, "putter");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library.matchesDue(); }, 5'000));
    QApplication::processEvents();
    auto* matches = library.findChild<QTableWidget*>("tblMatches");
    ASSERT_EQ(matches->rowCount(), 5);
    expectPlaced(library);
    expectInView(matches);
    EXPECT_TRUE(tabRound(search).contains(matches));
    // The stories' table keeps room for more than a row or two.
    const QTableView* table = library.findChild<QTableView*>("tblStories");
    EXPECT_GE(table->viewport()->height(), 3 * table->verticalHeader()->defaultSectionSize());
}

TEST_F(LibrarySmallScreen, PlayStoryOpensOverTheEditorWhereThereIsNoRoomBesideIt) {
    frmMain& w = showEditor();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    PlayWindow* play = shownWindow<PlayWindow>();
    ASSERT_NE(play, nullptr);
    waitForFrame(*play);
    expectPlaced(*play);
    // Down and to the right of the editor's corner, so the editor's title bar shows.
    EXPECT_GT(play->frameGeometry().top(), w.frameGeometry().top());
}

} // namespace
