// Finding every command: the command bar of each window (Ctrl+Alt+I, Ctrl+Shift+P), the main
// window's right-click menu, and the help window (F1) with the keys of every window.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/chooser/frm_file.h"
#include "ui/command_bar.h"
#include "ui/library/compare_view.h"
#include "ui/library/replace_stories.h"
#include "ui/library/story_library.h"
#include "ui/main/edit_history.h"
#include "ui/main/editor.h"
#include "ui/main/help_window.h"
#include "ui/play/play_window.h"

namespace yarnloom::testing {
namespace {

// The helpers hold no pointer to the bar, because the bar is destroyed when it closes. Each call
// looks it up again through bar(), and a null result there is how the tests see that it has gone.
struct CommandBarTest : MainWindowTest {
    static void press(QKeyCombination key) {
        // The key goes to whatever has the focus, as it would from a real keyboard, so a test must
        // first have the right window active. ASSERT_NE returns from this helper only, not from
        // the test that called it, and it needs the void return type.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    CommandBar* bar() { return window->findChild<CommandBar*>("CommandBar"); }

    // The key, then the bar it opened, active with the focus in its box.
    void openBar(QKeyCombination key) {
        // Qt reports a focus widget only while one of the application's windows is active, so
        // press() would fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        press(key);
        ASSERT_NE(bar(), nullptr);
        // Activation arrives through the event loop. Without waiting for it, the next press()
        // could still land in the main window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == bar(); }));
    }

    QStringList shown() {
        QStringList texts;
        auto* list = bar()->findChild<QListWidget*>("lstCommands");
        for (int row = 0; row < list->count(); ++row) {
            // Filtering hides rows and leaves them in the list, so count() alone would still
            // include the commands filtered out.
            if (!list->item(row)->isHidden()) {
                texts << list->item(row)->text();
            }
        }
        return texts;
    }

    // A window of its own made by the main window, found among the top-level windows.
    template <typename T> static T* shownWindow() {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            // Top-level widgets include hidden ones, so a window that exists but is not shown does
            // not count. With several visible windows of the type, the first one met is returned.
            if (auto* found = qobject_cast<T*>(each); found != nullptr && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(CommandBarTest, EitherKeyListsEveryCommandWithItsKeyAndReturnRunsTheOneFiltered) {
    frmMain& w = open();
    for (const QKeyCombination key : {QKeyCombination(Qt::CTRL | Qt::ALT, Qt::Key_I),
                                      QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_P)}) {
        openBar(key);
        ASSERT_TRUE(bar()->isVisible());
        EXPECT_EQ(bar()->windowTitle(), "Command Bar");
        // Every command of the window's table, in its order, with its first key; not the bar.
        QStringList every;
        for (const QAction* action : w.actions()) {
            // The action that opens the bar is among the window's actions but is not offered
            // inside the bar, so the expected list leaves it out.
            if (action->objectName() != CommandBarActionId) {
                every << CommandBar::withKey(*action);
            }
        }
        // QStringList compares item by item, so a wrong order fails here as well as a missing
        // command.
        EXPECT_EQ(shown(), every);
        EXPECT_TRUE(every.contains("Story Library (Ctrl+L)"));
        EXPECT_TRUE(every.contains("Help (F1)"));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtCommand");
        press(QKeyCombination(Qt::Key_Escape));
        // A deferred delete normally waits for the event loop to run. Delivering it by hand
        // destroys the closed bar now, otherwise bar() could still find it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bar(), nullptr);
    }

    // Typing filters by the command's name in any case; Return runs the first one left.
    openBar(QKeyCombination(Qt::CTRL | Qt::ALT, Qt::Key_I));
    QTest::keyClicks(QApplication::focusWidget(), "LIB");
    EXPECT_EQ(shown(), QStringList{"Story Library (Ctrl+L)"});
    press(QKeyCombination(Qt::Key_Return));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar(), nullptr);
    // The library may appear some time after Return, so it gets up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<StoryLibrary>() != nullptr; }, 2000));
    shownWindow<StoryLibrary>()->close();

    // Down moves through what is left; nothing left, Return does nothing.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    openBar(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_P));
    QTest::keyClicks(QApplication::focusWidget(), "play");
    EXPECT_EQ(shown(), (QStringList{"Play Story (F5)", "Play Story From This Part (Shift+F5)"}));
    auto* list = bar()->findChild<QListWidget*>("lstCommands");
    press(QKeyCombination(Qt::Key_Down));
    // Two rows are left after "play", and a single Down has to end on the second of them.
    EXPECT_EQ(list->currentItem()->text(), "Play Story From This Part (Shift+F5)");
    // setText replaces "play" outright, where typing would have added to it.
    bar()->findChild<QLineEdit*>("txtCommand")->setText("no such command");
    EXPECT_TRUE(shown().isEmpty());
    press(QKeyCombination(Qt::Key_Return));
    EXPECT_NE(bar(), nullptr);
    bar()->close();
}

TEST_F(CommandBarTest, TheMainWindowsBackgroundMenuIsItsCommands) {
    frmMain& w = open();
    // With this policy Qt builds the right-click menu from the widget's own actions(), so checking
    // that list checks the menu without opening it.
    EXPECT_EQ(w.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList ids;
    for (const QAction* action : w.actions()) {
        ids << action->objectName();
    }
    for (const char* id : {"actNew", "actSave", "actOpen", "actLibrary", "actPlay", "actHelp",
                           "actCredits", CommandBarActionId}) {
        EXPECT_TRUE(ids.contains(id)) << id;
    }
}

TEST_F(CommandBarTest, F1ShowsTheHelpWithTheKeysOfEveryWindowAndTheButtonKeepsTheCredits) {
    open();
    press(QKeyCombination(Qt::Key_F1));
    // F1 must raise no message box. The count of one at the end then belongs to the button alone.
    EXPECT_TRUE(messages.boxes.empty());
    auto* help = shownWindow<HelpWindow>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(help->windowTitle(), "Yarnloom Help");
    // Plain text drops the markup, so the phrases are matched against what a reader sees.
    const QString text = help->findChild<QTextBrowser*>("txtHelp")->toPlainText();
    for (const char* said :
         {"Writing a story", "Saving", "The Story Library", "Playing a story", "Main window",
          "Chooser", "Play Story", "Compare Copies", "Ctrl+Alt+I", "Story Library", "Ctrl+F",
          "Search", "Ctrl+L", "Alt+Left, Backspace", "Shift+F1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said;
    }
    // A section for each part a newcomer looks for, and every command of every window, with a
    // key or without.
    for (const char* said :
         {"Unsaved changes", "Recover", "Undo and the Edit History", "Finding and replacing",
          "On paper and in a spreadsheet", "Replace in Stories", "Edit History", "(no key)"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said;
    }
#ifdef YARNLOOM_PACKS
    EXPECT_TRUE(text.contains("Story packs"));
#endif
    // The rows come from the same tables the windows supply, so a command added to one of these is
    // expected in the help without a change here. The braced list compiles only while every
    // keyRows returns the same type.
    for (const auto& rows :
         {Editor::keyRows(nullptr), frmFile::keyRows(nullptr), PlayWindow::keyRows(nullptr),
          StoryLibrary::keyRows(nullptr), CompareView::keyRows(nullptr),
          ReplaceStories::keyRows(nullptr), EditHistory::keyRows(nullptr)}) {
        for (const ActionRow& row : rows) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(row.text))) << row.text;
        }
    }
    press(QKeyCombination(Qt::Key_Escape));
    // The pointer is used after Escape, so closing the help must not destroy it at once.
    EXPECT_FALSE(help->isVisible());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(*window, "cmdInfo");
    // This stops the test before boxes[0] is read from an empty list.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Credits");
}

} // namespace
} // namespace yarnloom::testing
