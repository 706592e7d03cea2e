// Every box opens over the window whose command showed it, whichever window is active then, under
// the program's name unless it is one of the boxes with a caption of their own.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/controls.h"
#include "support/library_fixture.h"
#include "ui/library/replace_stories.h"
#include "ui/library/story_library.h"

namespace yarnloom::testing {
namespace {

struct BoxWindowsTest : LibraryBesideEditorTest {};

TEST_F(BoxWindowsTest, EachBoxSitsOverItsOwnWindowWithItsCaption) {
    frmMain& w = open();
    StoryLibrary& library = showLibrary(w);
    QTest::keyClick(library.findChild<QTableView*>("tblStories"), Qt::Key_H, Qt::ControlModifier);
    ReplaceStories* replace = nullptr;
    for (QWidget* each : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<ReplaceStories*>(each); found && found->isVisible()) {
            replace = found;
        }
    }
    ASSERT_NE(replace, nullptr);

    struct Case {
        const char* command;
        QWidget* active; // the window active when the command runs
        std::function<void()> run;
        QWidget* window; // the box's parent
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"Credits", &library, [&] { click(w, "cmdInfo"); }, &w, "Credits"},
        {"an incomplete save", &library, [&] { click(w, "cmdSave"); }, &w, "Error"},
        {"a library export that cannot be written", &w,
         [&] { library.exportLinesTo(game.path() + "/none/lines.csv"); }, &library, "Yarnloom"},
        {"a replace across stories", &w,
         [&] {
             replace->findChild<QLineEdit*>("txtFind")->setText("Ready?");
             replace->findChild<QLineEdit*>("txtReplace")->setText("Set?");
             QTest::keyClick(replace->findChild<QLineEdit*>("txtFind"), Qt::Key_Return);
             replace->findChild<QPushButton*>("cmdReplace")->click();
         },
         replace, "Yarnloom"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.command);
        each.active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(each.active));
        messages.boxes.clear();
        each.run();
        // The last box is the command's own; any before it (stories left out) are its window's
        // too.
        ASSERT_FALSE(messages.boxes.empty());
        for (const ShownBox& box : messages.boxes) {
            EXPECT_EQ(box.window, each.window) << box.text;
        }
        EXPECT_EQ(messages.boxes.back().caption, each.caption);
    }
}

} // namespace
} // namespace yarnloom::testing
