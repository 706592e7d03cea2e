// Every command from the keyboard, and what a screen reader reads of both windows.

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include <functional>
#include <string>
#include <vector>

#include "platform/a11y/accessibility.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "ui/main/main.h"

using namespace yarnloom;
using yarnloom::testing::ChooserTest;
using yarnloom::testing::click;
using yarnloom::testing::clickCancel;

namespace {

struct KeyboardTest : ChooserTest {
    KeyboardTest() { installAccessibility(); }

    template <typename T = QWidget> T* control(const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A key as the keyboard sends it to whatever holds the focus.
    static void press(QKeySequence key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        const QKeyCombination combination = key[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    static QString nameOf(QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    }
    static QString descriptionOf(QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
    }

    bool colours() { return control<QTimer>("TimerColour")->isActive(); }
};

// The picture buttons and the title, each with the key that runs its click, as the window's
// actions table gives them: every row with controls.
struct Command {
    std::string control;
    QKeySequence key;
};

std::vector<Command> mainKeys(const QWidget& window) {
    std::vector<Command> commands;
    for (const QAction* action : window.actions()) {
        for (const QString& name : action->property("controls").toStringList()) {
            commands.push_back({name.toStdString(), action->shortcuts().value(0)});
        }
    }
    return commands;
}

} // namespace

TEST_F(KeyboardTest, EachMainWindowKeyDoesWhatItsControlsClickDoesFromAnyControl) {
    makeThemes();
    frmMain& w = openMain();
    control<QLineEdit>("txtDirectory")->setText(gamePath());
    // The keys work wherever the focus is: in a text box, a drop-down list or a check box.
    for (const char* focus : {"txtStoryTitle", "cmbGender_2", "chkFolder_4", "txtAnswer_5"}) {
        SCOPED_TRACE(focus);
        control(focus)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), focus);
        messages.boxes.clear();

        // Ctrl+S: the save command, here stopping at the incomplete story as a click does.
        press(QKeySequence(Qt::CTRL | Qt::Key_S));
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].caption, "Error");
        EXPECT_EQ(messages.boxes[0].text.rfind("Your story lines are incomplete", 0), 0u);

        // Shift+F1: the credits, as the credits button.
        press(QKeySequence(Qt::SHIFT | Qt::Key_F1));
        ASSERT_EQ(messages.boxes.size(), 2u);
        EXPECT_EQ(messages.boxes[1].caption, "Credits");

        // F2: the colour cycle pauses and resumes.
        const bool running = colours();
        press(QKeySequence(Qt::Key_F2));
        EXPECT_NE(colours(), running);
        press(QKeySequence(Qt::Key_F2));
        EXPECT_EQ(colours(), running);

        // Ctrl+PgDown and Ctrl+PgUp: the arrows, committing the part on show and wrapping.
        control(focus)->setFocus(Qt::TabFocusReason);
        control<QLineEdit>("txtStatement")->setText("typed on part 1");
        press(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
        EXPECT_EQ(document.CurrentPart(), 4);
        EXPECT_EQ(document.StoryLines()(1, 1), "typed on part 1");
        EXPECT_EQ(QApplication::focusWidget(), control("txtStatement"));
        press(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        EXPECT_EQ(document.CurrentPart(), 1);
        EXPECT_EQ(control<QLineEdit>("txtStatement")->text(), "typed on part 1");
        setLine(1, 1, "");
        control<QLineEdit>("txtStatement")->clear();

        // Ctrl+O and Ctrl+D: the chooser in each mode, the main window disabled meanwhile.
        for (const auto& [key, mode, caption] :
             {std::tuple{QKeySequence(Qt::CTRL | Qt::Key_O), ChooserModes::OpenMode,
                         "Select File To Open"},
              std::tuple{QKeySequence(Qt::CTRL | Qt::Key_D), ChooserModes::FolderMode,
                         "Select SimGolf Folder"}}) {
            control(focus)->setFocus(Qt::TabFocusReason);
            const int before = chooserShowings;
            press(key);
            ASSERT_EQ(chooserShowings, before + 1);
            EXPECT_EQ(editor().ChooserMode(), mode);
            EXPECT_EQ(chooser->windowTitle(), caption);
            EXPECT_FALSE(w.isEnabled());
            clickCancel(*chooser);
            processDeletes();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        }
    }
}

TEST_F(KeyboardTest, EachKeyIsInItsControlsDescriptionAndTheToolTipsStayAsDesigned) {
    const frmMain& w = openMain();
    // The picture buttons, the arrows and the title and footer.
    EXPECT_GE(mainKeys(w).size(), 8u);
    for (const Command& c : mainKeys(w)) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(descriptionOf(control(c.control.c_str())),
                  c.key.toString(QKeySequence::NativeText));
    }
    // The designed tool tips, with the key as tool tips give it; the reader's names stay the
    // designed texts (EveryControlHasItsName).
    EXPECT_EQ(control("cmdSave")->toolTip(), "Save Story (Ctrl+S)");
    EXPECT_EQ(control("lblChange_1")->toolTip(), "Previous Story Part (Ctrl+PgUp)");
    EXPECT_EQ(control("cmdInfo")->toolTip(), "Credits (Shift+F1)");
}

// A screen reader can tell what each window offers from the keyboard: its description names
// every key with what it does, in the actions' order.
TEST_F(KeyboardTest, EachWindowsDescriptionListsItsKeys) {
    frmMain& w = openMain();
    EXPECT_EQ(descriptionOf(&w),
              "Ctrl+N: New Story, Ctrl+S: Save Story, Ctrl+O: Open Story, Ctrl+D: Browse To "
              "Directory, Ctrl+PgUp: Previous Story Part, Ctrl+PgDown: Next Story Part, Ctrl+Z: "
              "Undo, Ctrl+Shift+Z: Redo, Ctrl+Shift+H: Edit History, F1: Help, Shift+F1: "
              "Credits, F2: Pause or resume the title colours, F5: Play Story, Shift+F5: Play "
              "Story From This Part, Ctrl+F: Find in Story, F3: Find Next, Shift+F3: Find "
              "Previous, Esc: Close Find, Ctrl+P: Print..., Ctrl+E: Export PDF..., Ctrl+L: Story "
              "Library, Ctrl+Alt+I: Command Bar");
    frmFile& dialog = openInOpenMode();
    EXPECT_EQ(descriptionOf(&dialog),
              "Ctrl+Return: Open, Esc: Cancel, Ctrl+L: Go to Folder, Ctrl+Alt+I: Command Bar");
}

TEST_F(KeyboardTest, WhileTheChooserIsOpenTheMainWindowsKeysDoNothingEvenWhenItIsActivated) {
    frmMain& w = openMain();
    control<QLineEdit>("txtStoryTitle")->setText("Kept");
    click(w, "cmdFindFolder");
    ASSERT_TRUE(chooser);
    // The window manager may hand the activation to the disabled window; the keys still sleep.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const bool running = colours();
    for (const Command& c : mainKeys(w)) {
        SCOPED_TRACE(c.control);
        QTest::keyClick(&w, c.key[0].key(), c.key[0].keyboardModifiers());
    }
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); // New has no control of its own
    EXPECT_EQ(control<QLineEdit>("txtStoryTitle")->text(), "Kept");
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(chooserShowings, 1);
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(colours(), running);
    EXPECT_EQ(editor().ChooserMode(), ChooserModes::FolderMode);
}

// ---- The chooser's keys ----

TEST_F(KeyboardTest, EscapeLeavesTheChooserThroughCloseChooserAsCancelDoes) {
    frmMain& w = openMain();
    click(w, "lblChange", 2);
    frmFile& dialog = openInOpenMode();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    press(QKeySequence(Qt::Key_Escape));
    processDeletes();
    EXPECT_FALSE(chooser);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(document.CurrentPart(), 1);
}

TEST_F(KeyboardTest, ReturnOnAFileConfirmsAndOnAFolderOpensItAsTheirDoubleClicksDo) {
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    frmFile& dialog = openInOpenMode();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // The folder list: Down to a folder, Return opens it, and the file list follows.
    auto* folders = dialog.findChild<FolderList*>("Directory");
    auto* files = dialog.findChild<FileList*>("Filename");
    folders->setFocus(Qt::TabFocusReason);
    while (folders->currentItem()->text(0) != "Standard") {
        press(QKeySequence(Qt::Key_Down));
    }
    EXPECT_EQ(folders->path(), themesPath()); // highlighting alone opens nothing
    press(QKeySequence(Qt::Key_Return));
    EXPECT_EQ(folders->path(), native(themesPath() + "/Standard"));
    EXPECT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt"}));

    // The file list: the first entry highlighted, Return confirms it.
    files->setFocus(Qt::TabFocusReason);
    files->setCurrentRow(0, QItemSelectionModel::NoUpdate); // highlighted, not yet selected
    press(QKeySequence(Qt::Key_Enter));
    processDeletes();
    EXPECT_FALSE(chooser);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(window->findChild<QLineEdit*>("txtStoryTitle")->text(), "Lost Ball");
}

TEST_F(KeyboardTest, CtrlReturnConfirmsInBothModesAsTheTickDoes) {
    // Open mode with nothing selected: the tick's failure, and the dialog stays.
    frmFile& dialog = openInOpenMode();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    press(QKeySequence(Qt::CTRL | Qt::Key_Return));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Error loading story. Possible invalid story file");
    EXPECT_TRUE(chooser);
    clickCancel(dialog);
    processDeletes();

    // Folder mode: the open folder becomes the game folder.
    frmFile& folderMode = openInFolderMode();
    folderMode.Directory()->setPath(themesPath());
    folderMode.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&folderMode));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter,
                    Qt::ControlModifier | Qt::KeypadModifier);
    processDeletes();
    EXPECT_FALSE(chooser);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtDirectory")->text(), themesPath());
}

TEST_F(KeyboardTest, TheGreyedFileListOfFolderModeConfirmsNothing) {
    frmFile& dialog = openInFolderMode();
    auto* files = dialog.findChild<FileList*>("Filename");
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_TRUE(chooser);
    EXPECT_TRUE(messages.boxes.empty());
}

// ---- What a screen reader reads ----

TEST_F(KeyboardTest, EveryControlIsNamedAfterItsLabelAndTheWindowsAfterTheirCaptions) {
    frmMain& w = openMain();
    const std::pair<const char*, const char*> mainNames[] = {
        {"txtStoryTitle", "Story Title"},
        {"txtAuthorName", "Author Name"},
        {"cmbStoryStyle", "Story Style"},
        {"cmbGender_1", "Character 1 Gender"},
        {"cmbGender_2", "Character 2 Gender"},
        {"cmbStatus_1", "Character 1 Status"},
        {"cmbStatus_2", "Character 2 Status"},
        {"cmbPersonality_1", "Character 1 Personality"},
        {"cmbPersonality_2", "Character 2 Personality"},
        {"cmbAge", "Character Ages"},
        {"txtStatement", "Statement"},
        {"txtAnswer_1", "Correct Response"},
        {"txtAnswer_2", "Wrong Response 1"},
        {"txtAnswer_3", "Wrong Response 2"},
        {"txtAnswer_4", "Wrong Response 3"},
        {"txtAnswer_5", "Wrong Response 4"},
        {"txtDirectory", "SimGolf Directory"},
        {"chkFolder_1", "Save To 'Standard' Theme"},
        {"cmdOpen", "Open Story"},
        {"lblChange_1", "Previous Story Part"},
        {"lblChange_2", "Next Story Part"},
        {"cmdFindFolder", "Browse To Directory"},
        {"cmdSave", "Save Story"},
        {"cmdInfo", "Credits"},
    };
    for (const auto& [object, name] : mainNames) {
        EXPECT_EQ(nameOf(control(object)), name) << object;
    }
    // A drop-down list's value is its chosen item, and the reader can open it.
    QAccessibleInterface* style = QAccessible::queryAccessibleInterface(control("cmbStoryStyle"));
    EXPECT_EQ(style->role(), QAccessible::ComboBox);
    EXPECT_EQ(style->text(QAccessible::Value), control<QComboBox>("cmbStoryStyle")->currentText());
    ASSERT_NE(style->textInterface(), nullptr);
    EXPECT_EQ(style->textInterface()->text(0, -1), "Miscellaneous");
    EXPECT_EQ(style->childCount(), 1);
    // Every control that takes the focus has a name; the picture buttons take none.
    for (QWidget* each : w.findChildren<QWidget*>()) {
        if (each->focusPolicy() != Qt::NoFocus && each->isVisibleTo(&w) && !each->isWindow()) {
            EXPECT_FALSE(nameOf(each).isEmpty()) << each->objectName().toStdString();
        }
    }
    for (const Command& c : mainKeys(w)) {
        EXPECT_EQ(control(c.control.c_str())->focusPolicy(), Qt::NoFocus) << c.control;
    }
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&w);
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(main->text(QAccessible::Name), "SimGolf Yarnloom");

    for (const bool folderMode : {false, true}) {
        SCOPED_TRACE(folderMode);
        frmFile& dialog = folderMode ? openInFolderMode() : openInOpenMode();
        const std::pair<const char*, QString> chooserNames[] = {
            {"Drive", "Drive"},      {"Directory", "Folders"},
            {"Filename", "Files"},   {"cmdOpen", folderMode ? "Choose Folder" : "Open"},
            {"cmdCancel", "Cancel"},
        };
        for (const auto& [object, name] : chooserNames) {
            EXPECT_EQ(nameOf(dialog.findChild<QWidget*>(object)), name) << object;
        }
        EXPECT_EQ(descriptionOf(dialog.cmdOpen()), "Ctrl+Return");
        EXPECT_EQ(descriptionOf(dialog.cmdCancel()), "Esc");
        EXPECT_EQ(dialog.cmdOpen()->toolTip(), "");
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&dialog);
        EXPECT_EQ(reader->role(), QAccessible::Window);
        EXPECT_EQ(reader->text(QAccessible::Name), dialog.windowTitle());
        clickCancel(dialog);
        processDeletes();
    }
}

namespace {

// The control looks different while it has the focus, and as before once it has lost it.
void expectFocusShown(QWidget* control, QWidget* other) {
    SCOPED_TRACE(control->objectName().toStdString());
    control->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control->window()));
    // As after a Tab press: the style draws focus frames for keyboard users.
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    other->setFocus(Qt::TabFocusReason);
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_NE(control->grab().toImage(), unfocused);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(control->grab().toImage(), unfocused);
}

} // namespace

TEST_F(KeyboardTest, TheListsShowWhereTheFocusIsEvenWhenEmpty) {
    openMain();
    for (int n = 1; n <= AttributeCount; ++n) {
        expectFocusShown(yarnloom::testing::attributeList(*window, n), control("txtStoryTitle"));
    }
    ASSERT_TRUE(QFile::remove(native(themesPath() + "/readme.txt")));
    frmFile& dialog = openInOpenMode(); // its file list is empty: Themes holds no story
    ASSERT_EQ(dialog.Filename()->count(), 0);
    expectFocusShown(dialog.Filename(), dialog.Directory());
    expectFocusShown(dialog.Directory(), dialog.Filename());
    expectFocusShown(dialog.Drive(), dialog.Filename());
}

// ---- The chooser never hides behind its disabled main window ----

TEST_F(KeyboardTest, ActivatingTheDisabledMainWindowBringsTheChooserBack) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    {
        Main program;
        QDir::setCurrent(before);
        frmMain& w = program.mainWindow();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        click(w, "cmdFindFolder");
        frmFile* dialog = nullptr;
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<frmFile*>(each); found && found->isVisible()) {
                dialog = found;
            }
        }
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));

        w.activateWindow(); // as a click on it or the task switcher does
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_TRUE(dialog->isActiveWindow());
        EXPECT_FALSE(w.isEnabled());

        clickCancel(*dialog);
        processDeletes();
        // Enabled again, the main window keeps the activation it is given.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.close();
    }
    QDir::setCurrent(before);
}
