/*
 * Opens the story chooser from the main window and checks what a user would meet: its look, where
 * it starts in each mode, how its lists move, which failures bring up a box and how it hands back
 * to the main window. A change passes from the drive list to the folder list and on to the file
 * list, except in folder mode, where the file list stays empty. The tests share the fixture's
 * window, document, settings, recorded boxes and chooser pointer, so boxes are cleared before a
 * repeated step counts them. A closed chooser is destroyed only when deferred deletions run, which
 * is why processDeletes comes before a check that it is gone or before the next showing.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include "platform/host/drives.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "support/wine_prefix.h"

using namespace yarnloom;
using yarnloom::testing::attributeList;
using yarnloom::testing::ChooserTest;
using yarnloom::testing::click;
using yarnloom::testing::clickCancel;
using yarnloom::testing::control;
using yarnloom::testing::errorBox;
using yarnloom::testing::WinePrefix;

namespace {

// One control of the dialog, found by its object name, and its place as x, y, width and height
// within its parent.
struct Place {
    const char* name;
    QRect rect;
};

// The names do two jobs: they must match the object names, and those that begin with "cmd" are
// checked as picture buttons instead of lists. The drive list, for example, covers y 6 to 28 and
// the folder list below it starts at y 36, both from x 15 and 265 wide.
const Place Design[] = {
    {"Drive", {15, 6, 265, 23}},       {"Directory", {15, 36, 265, 142}},
    {"Filename", {285, 6, 190, 171}},  {"cmdOpen", {201, 183, 53, 51}},
    {"cmdCancel", {267, 186, 43, 43}},
};

// Pictures are compared as QImage because its equality looks at size and pixels, while QPixmap has
// no such comparison.
QImage pictureOf(const QLabel* label) {
    return label->pixmap().toImage();
}

} // namespace

TEST_F(ChooserTest, TheWindowAndItsControlsAreAsDesigned) {
    frmFile& dialog = openInOpenMode();
    EXPECT_EQ(dialog.windowTitle(), "Select File To Open");
    EXPECT_EQ(dialog.size(), QSize(493, 239));
    // Equal limits mean that the user cannot resize the window, which the fixed positions in
    // Design rely on.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // The mask holds both hints, so the check fails if either button is offered.
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // With no parent and no modality, Qt itself does not keep the user out of the main window;
    // that is done by disabling it, as the mode tests below check.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_FALSE(dialog.isModal());
    // Closing destroys the dialog, so no reference to it may be used once the deletions have run.
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_DeleteOnClose));
    // QIcon cannot be compared directly, so both icons are drawn at the same size and their pixels
    // compared.
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), window->windowIcon().pixmap(32).toImage());
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor("#C0C0FF"));
    for (const Place& place : Design) {
        SCOPED_TRACE(place.name);
        auto* widget = dialog.findChild<QWidget*>(place.name);
        ASSERT_NE(widget, nullptr);
        // A font set by a style or style sheet is settled only when the widget is polished, so
        // this must come before the font checks.
        widget->ensurePolished();
        EXPECT_EQ(widget->geometry(), place.rect);
        // The two picture buttons take no keyboard focus, which also keeps them out of the Tab
        // order checked below.
        if (std::string(place.name).starts_with("cmd")) {
            EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
        } else {
            EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), 8.25);
            EXPECT_TRUE(widget->font().families().contains("Comic Sans MS"));
        }
    }
    EXPECT_EQ(dialog.Filename()->pattern(), "*.txt");

    // Pictures: the background at its own size and both buttons at rest.
    const QString art = home.path() + "/Art/";
    EXPECT_EQ(dialog.backgroundPicture().toImage(), loadPicture(art + "back.jpg").toImage());
    EXPECT_EQ(pictureOf(dialog.cmdOpen()), loadPicture(art + "Tick.gif").toImage());
    EXPECT_EQ(pictureOf(dialog.cmdCancel()), loadPicture(art + "Cancel.gif").toImage());

    // Focus order: file list, folder list, drive list; the dialog opens in the file list.
    dialog.activateWindow();
    // Qt reports a focus widget only while one of the program's windows is active, so the focus
    // checks have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.Filename());
    QStringList visited;
    // Three steps for three lists: the last one must come back to the file list, which shows that
    // nothing else stops the Tab key on the way.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Directory", "Drive", "Filename"}));
}

TEST_F(ChooserTest, OpenModeStartsInTheGamesThemesFolderWithTheMainWindowDisabled) {
    frmFile& dialog = openInOpenMode();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(settings.SimGolfDir, gamePath().toStdString() + Sep); // the open button stored it
    const QList<Drive> drives = systemDrives();
    // The expected drive is worked out from the game folder's path, since the drives and their
    // order differ from one machine to another.
    EXPECT_EQ(dialog.Drive()->drive(), drives[driveIndexFor(drives, gamePath())].designation);
    EXPECT_EQ(dialog.Directory()->path(), themesPath());
    EXPECT_EQ(dialog.Filename()->path(), themesPath());
    EXPECT_TRUE(dialog.Filename()->isEnabled());
    // Only the files lying directly in Themes; the stories are one level down.
    EXPECT_EQ(fileNames(), QStringList({"readme.txt"}));
    // The folder list shows the open folder's subfolders as children of its line; Themes has four
    // here.
    EXPECT_EQ(dialog.Directory()->openLine()->childCount(), 4);
}

TEST_F(ChooserTest, FolderModeStartsAtTheSystemDrivesRootWithTheFileListGreyed) {
    frmFile& dialog = openInFolderMode();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Select SimGolf Folder");
    EXPECT_EQ(dialog.Drive()->currentIndex(), 0);
    EXPECT_EQ(dialog.Directory()->path(), nativeFolderPath(dialog.Drive()->driveRoot()));
    EXPECT_FALSE(dialog.Filename()->isEnabled());
    // An empty path means that the list was never pointed at a folder, which is stronger than an
    // empty listing of a real one.
    EXPECT_EQ(dialog.Filename()->path(), "");
    EXPECT_EQ(dialog.Filename()->count(), 0);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A disabled widget cannot hold focus, so the dialog starts in the folder list here instead of
    // the file list.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Directory());

    // Browsing never touches the file list.
    dialog.Directory()->setPath(themesPath());
    openFolderLine("Standard");
    EXPECT_EQ(dialog.Directory()->path(), native(themesPath() + "/Standard"));
    // Sending the signal by hand runs the dialog's response without picking another drive, so the
    // test also works where there is only one.
    emit dialog.Drive()->changed();
    EXPECT_EQ(dialog.Filename()->path(), "");
    EXPECT_EQ(dialog.Filename()->count(), 0);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ChooserTest, AGameFolderWithoutThemesOrNoneAtAllIsReportedAndTheSetUpStops) {
    const QString startFolder = nativeFolderPath(QDir::currentPath());
    for (const bool noFolder : {false, true}) {
        SCOPED_TRACE(noFolder);
        // On the second pass the folder is already gone; removeRecursively reports success for a
        // missing folder, so the assertion still holds.
        ASSERT_TRUE(QDir(themesPath()).removeRecursively());
        messages.boxes.clear();
        // The main window is opened once and kept for the second pass, where only the typed folder
        // differs.
        frmMain& w = window ? *window : openMain();
        control<QLineEdit>(w, "txtDirectory")->setText(noFolder ? QString() : gamePath());
        click(w, "cmdOpen");
        // The failure stops the set-up but not the showing: the dialog must exist and be visible,
        // so that the user can browse from there or cancel.
        ASSERT_TRUE(chooser);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0], errorBox("Cannot find chosen directory, please re-check"));
        // The chooser's own box, though the chooser is not on screen yet.
        EXPECT_EQ(messages.boxes[0].window, chooser.data());
        // The lists stay where the drive step left them; here the drive did not change.
        QString folders = startFolder;
        QString files;
#ifdef _WIN32
        // Unless the temporary folder is on another drive than the current folder (C: and Z:
        // under Wine): then the drive step opened that drive at its root in both lists.
        if (!noFolder &&
            gamePath().left(2).compare(startFolder.left(2), Qt::CaseInsensitive) != 0) {
            // With the game under "Z:\..." and the current folder under "C:\...", the first two
            // characters differ and both lists are expected at "Z:\". An empty game folder names
            // no drive, so that pass keeps the starting values.
            folders = files = gamePath().left(2).toUpper() + QLatin1Char('\\');
        }
#endif
        EXPECT_EQ(chooser->Directory()->path(), folders);
        EXPECT_EQ(chooser->Filename()->path(), files);
        EXPECT_TRUE(chooser->isVisible());
        clickCancel(*chooser);
        processDeletes();
    }
}

TEST_F(ChooserTest, AMissingPictureIsReportedAndSkipsTheWholeModeSetUp) {
    // The picture file taken away, and whether the background and the cancel picture are still
    // expected to be loaded.
    struct Case {
        const char* missing;
        bool background, cancel;
    };
    // The rows follow the loading order: background, cancel, tick. Loading stops at the first
    // failure, so without Cancel.gif the background is there but neither button has a picture, and
    // without Tick.gif only the tick is bare.
    const Case cases[] = {
        {"back.jpg", false, false}, {"Cancel.gif", true, false}, {"Tick.gif", true, true}};
    const QString art = home.path() + "/Art/";
    openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Puts back the picture that the previous pass removed, so that exactly one is missing
        // each time.
        MainWindowTest::copyArt(art);
        ASSERT_TRUE(QFile::remove(art + c.missing));
        messages.boxes.clear();
        frmFile& dialog = openInFolderMode();
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, "Cannot find chosen directory, please re-check");
        // Folder mode was asked for, yet the title, the enabled file list and the folder list away
        // from the drive's root are all as before any mode was applied: the picture failure came
        // first and skipped that step.
        EXPECT_EQ(dialog.windowTitle(), "Select File To Open");
        EXPECT_TRUE(dialog.Filename()->isEnabled());
        EXPECT_NE(dialog.Directory()->path(), nativeFolderPath(dialog.Drive()->driveRoot()));
        EXPECT_EQ(dialog.backgroundPicture().isNull(), !c.background);
        EXPECT_EQ(dialog.cmdCancel()->pixmap().isNull(), !c.cancel);
        // The tick comes last, so it is missing in all three cases, whichever file was removed.
        EXPECT_TRUE(dialog.cmdOpen()->pixmap().isNull());
        clickCancel(dialog);
        processDeletes();
    }
}

TEST_F(ChooserTest, DriveAndFolderChangesMoveTheListsInOpenMode) {
    writeBytes(game.path().toStdString() + "/Themes/Standard/GMSOOFMNLost Ball.txt", "x");
    writeBytes(game.path().toStdString() + "/Themes/Standard/notes.TXT", "x");
    frmFile& dialog = openInOpenMode();

    // A single click only highlights.
    FolderList* folders = dialog.Directory();
    // Picked by position because the click needs the item itself; the assertion below stops the
    // test if the subfolders ever change their order.
    QTreeWidgetItem* standard = folders->openLine()->child(2);
    ASSERT_EQ(standard->text(0), "Standard");
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget around it.
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                      folders->visualItemRect(standard).center());
    EXPECT_EQ(folders->path(), themesPath());
    EXPECT_EQ(fileNames(), QStringList({"readme.txt"}));

    openFolderLine("Standard");
    EXPECT_EQ(folders->path(), native(themesPath() + "/Standard"));
    EXPECT_EQ(dialog.Filename()->path(), native(themesPath() + "/Standard"));
    EXPECT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt", "notes.TXT"}));

    openFolderLine("Themes"); // up again
    EXPECT_EQ(fileNames(), QStringList({"readme.txt"}));

    // The drive's change opens its root in the folder list, and the file list follows.
    emit dialog.Drive()->changed();
    EXPECT_EQ(folders->path(), nativeFolderPath(dialog.Drive()->driveRoot()));
    EXPECT_EQ(dialog.Filename()->path(), nativeFolderPath(dialog.Drive()->driveRoot()));
    EXPECT_TRUE(messages.boxes.empty());
}

// A folder typed or pasted: Ctrl+L asks for it in a small box, as file dialogs do, and the lists
// follow as if the writer had walked there.
TEST_F(ChooserTest, CtrlLTakesATypedOrPastedFolder) {
    writeBytes(game.path().toStdString() + "/Themes/Standard/GMSOOFMNLost Ball.txt", "x");
    frmFile& dialog = openInOpenMode();
    const QString standard = native(themesPath() + "/Standard");
    const QString story = native(themesPath() + "/Standard/GMSOOFMNLost Ball.txt");

    // The box shows where the lists are; what it is given back is shown.
    const auto answerBox = [](const QString& text, bool accept) {
        // The box runs its own event loop and blocks the command that opens it, so the answer has
        // to be queued beforehand and runs inside that loop. The text and the choice are captured
        // by value because the lambda outlives this call.
        QTimer::singleShot(0, [text, accept] {
            QInputDialog* box = nullptr;
            (void)QTest::qWaitFor([&] {
                box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                return box != nullptr;
            });
            // A failed assertion here leaves only the lambda, not the test around it.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Go to Folder");
            EXPECT_EQ(box->labelText(), "Folder:");
            box->setTextValue(text);
            accept ? box->accept() : box->reject();
        });
    };
    // The Ctrl+L shortcut works only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Both rounds give the same text, with the line end a pasted path may carry, so only
    // cancelling or accepting can make the difference.
    answerBox(standard + "\n", false);
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(dialog.Directory()->path(), themesPath()); // cancelled: as it was
    answerBox(standard + "\n", true);
    dialog.findChild<QAction*>("actGoToFolder")->trigger();
    EXPECT_EQ(dialog.Directory()->path(), standard);
    EXPECT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt"}));
    EXPECT_TRUE(messages.boxes.empty());
    const auto typeFolder = [&](const QString& typed) {
        answerBox(typed, true);
        dialog.findChild<QAction*>("actGoToFolder")->trigger();
    };

    struct Case {
        QString typed;
        QString shown; // empty: the failure box, the lists as they were
    };
    // Two cases must fail: a folder that does not exist, and a path that goes on below a story
    // file as if the file were a folder.
    const std::vector<Case> cases = {
        {"  " + themesPath() + "  ", themesPath()},
        {story, standard},                                            // a file: its folder
        {QUrl::fromLocalFile(themesPath()).toString(), themesPath()}, // dropped from a file manager
        {themesPath() + "/No Such Folder", {}},
        {story + "/more", {}},
    };
    for (const Case& each : cases) {
        // Starts each case from Standard, so that a case expecting Themes proves a move and a
        // failed one proves that the lists stayed. For the story file, start and result are the
        // same folder, and the absence of a box is what shows it was accepted.
        typeFolder(standard);
        // Cleared after the return to Standard, so only boxes from the case itself are compared.
        messages.boxes.clear();
        typeFolder(each.typed);
        if (each.shown.isEmpty()) {
            EXPECT_EQ(dialog.Directory()->path(), standard) << each.typed.toStdString();
            EXPECT_EQ(messages.boxes,
                      std::vector<yarnloom::testing::ShownBox>{yarnloom::testing::errorBox(
                          "Cannot find chosen directory, please re-check")})
                << each.typed.toStdString();
        } else {
            EXPECT_EQ(dialog.Directory()->path(), each.shown) << each.typed.toStdString();
            EXPECT_EQ(dialog.Filename()->path(), each.shown) << each.typed.toStdString();
            EXPECT_TRUE(messages.boxes.empty()) << each.typed.toStdString();
        }
    }
    // Nothing typed: nothing happens.
    typeFolder(" ");
    EXPECT_EQ(dialog.Directory()->path(), standard);
}

// The story files' rule, as yarnloom-check follows it: the ending in any letter case decides.
TEST_F(ChooserTest, TheFileListShowsTheFilesTheStoryFileRuleTakes) {
    const std::string standard = game.path().toStdString() + "/Themes/Standard/";
    // Only a final ".txt" counts: "d.txt.bak" ends in ".bak", "txt" has no dot and "h.tx" is one
    // letter short, while "g.tXt" passes because letter case is ignored.
    for (const char* name :
         {"A.TXT", "b.Txt", "c.txt", "d.txt.bak", "e.doc",
#ifndef _WIN32
          "f.txt ", // Windows drops a name's final blanks: this would be f.txt there
#endif
          "txt", "g.tXt", "h.tx"}) {
        writeBytes(standard + name, "x");
    }
    // A folder with a matching name must stay out of the listing, which holds files alone.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(standard + "folder.txt")));
    openInOpenMode();
    openFolderLine("Standard");
    EXPECT_EQ(fileNames(), QStringList({"A.TXT", "b.Txt", "c.txt", "g.tXt"}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ChooserTest, AFolderThatCannotBeReadIsReportedAndTheFileListKeepsItsListing) {
    writeBytes(game.path().toStdString() + "/Themes/Firaxis/GMSOOFMNLost Ball.txt", "x");
    frmFile& dialog = openInOpenMode();
    openFolderLine("Firaxis");
    ASSERT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt"}));

    // The folder goes away after the folder list opened it, before the file list reads it.
    ASSERT_TRUE(QDir(native(themesPath() + "/Firaxis")).removeRecursively());
    // The folder list still holds the path it opened, so repeating its signal makes the file list
    // read a folder that is now missing.
    emit dialog.Directory()->changed();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0], errorBox("Directory Unavailable"));
    EXPECT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt"}));

    // Its line in the folder list cannot be opened either; the lists stay.
    openFolderLine("Themes");
    openFolderLine("More Stories");
    // Removes the open folder together with its parent, so the Themes line still shown in the list
    // leads nowhere.
    ASSERT_TRUE(QDir(themesPath()).removeRecursively());
    openFolderLine("Themes");
    EXPECT_EQ(dialog.Directory()->path(), native(themesPath() + "/More Stories"));
    // Still the one box from the file list's failure: a line that cannot be opened adds none and
    // leaves the path alone.
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(ChooserTest, CancelAndTheCloseBoxReturnToTheMainWindowOnPartOne) {
    frmMain& w = openMain();
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        setLine(1, 1, "Part one statement");
        setLine(3, 1, "Part three statement");
        document.LoadStory();
        // Each click moves one part on, so two lead from part 1 to part 3. The second pass counts
        // on the first having ended on part 1.
        click(w, "lblChange", 2);
        click(w, "lblChange", 2);
        ASSERT_EQ(document.CurrentPart(), 3);
        ASSERT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "Part three statement");
        openInOpenMode();
        if (closeBox) {
            chooser->close();
        } else {
            QTest::mouseClick(chooser->cmdCancel(), Qt::LeftButton, {}, QPoint(10, 10));
        }
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.isVisible());
        // The part number, the statement field and the section label are checked separately, since
        // the document could go back to part 1 without the window showing it.
        EXPECT_EQ(document.CurrentPart(), 1);
        EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "Part one statement");
        EXPECT_EQ(w.findChild<QLabel*>("lblStorySection")->text(), "Story Part 1");
        processDeletes();
        EXPECT_FALSE(chooser);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ChooserTest, EachShowingIsANewDialog) {
    frmFile& first = openInFolderMode();
    // A QPointer turns null when its object is destroyed, so it can be tested after the deletion,
    // when the reference first must no longer be used.
    const QPointer<frmFile> firstShowing(&first);
    clickCancel(first);
    processDeletes();
    EXPECT_FALSE(firstShowing);

    frmFile& second = openInOpenMode();
    EXPECT_EQ(chooserShowings, 2);
    EXPECT_EQ(second.windowTitle(), "Select File To Open");
    // Folder mode had greyed this list in the first dialog; finding it enabled shows that no state
    // was carried over.
    EXPECT_TRUE(second.Filename()->isEnabled());
    EXPECT_EQ(second.Filename()->path(), themesPath());
}

TEST_F(ChooserTest, TheTickAndCancelShowTheirPressedPicturesWhileHeld) {
    frmFile& dialog = openInOpenMode();
    const QString art = home.path() + "/Art/";
    struct Case {
        ImageButton* button;
        const char* resting;
        const char* pressed;
    };
    for (const Case& c : {Case{dialog.cmdOpen(), "Tick.gif", "PressTick.gif"},
                          Case{dialog.cmdCancel(), "Cancel.gif", "CancelPress.gif"}}) {
        SCOPED_TRACE(c.pressed);
        // The right button is used to show that the pressed picture does not depend on the left
        // one.
        QTest::mousePress(c.button, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(pictureOf(c.button), loadPicture(art + c.pressed).toImage());
        // x 500 lies well outside buttons 53 and 43 pixels wide, so the hold ends without a click
        // on the button and the chooser is still open at the end.
        QTest::mouseRelease(c.button, Qt::RightButton, {}, QPoint(500, 5)); // off the button
        EXPECT_EQ(pictureOf(c.button), loadPicture(art + c.resting).toImage());
    }
    EXPECT_TRUE(chooser);
    EXPECT_TRUE(messages.boxes.empty());
}

// ---- Where the game lives on Linux: a Wine prefix ----

TEST_F(ChooserTest, WithAWinePrefixFolderModeOpensWinesCDriveAndGivesAHostPath) {
    if (HostDriveStyle == DriveStyle::Windows) {
        GTEST_SKIP() << "Wine drives are for POSIX hosts";
    }
    // Made before the dialog opens, because the drives are found through WINEPREFIX; the variable
    // gets its old value back when this object goes out of scope.
    const WinePrefix prefix;
    const QString simGolf = prefix.driveC + "/Program Files/SimGolf";
    ASSERT_TRUE(QDir().mkpath(simGolf + "/Themes/Standard"));

    frmFile& dialog = openInFolderMode();
    EXPECT_TRUE(messages.boxes.empty());
    auto* drive = dialog.findChild<DriveList*>("Drive");
    auto* folders = dialog.findChild<FolderList*>("Directory");
    // A Wine drive is labelled with its letter and, in brackets, the host folder that its link
    // leads to, while the folder list works with the host path alone.
    EXPECT_EQ(drive->drive(), "c: [" + prefix.driveC + "]");
    EXPECT_EQ(folders->path(), prefix.driveC);

    openFolderLine("Program Files");
    openFolderLine("SimGolf");
    clickTick();
    EXPECT_EQ(window->findChild<QLineEdit*>("txtDirectory")->text(), simGolf);
    EXPECT_EQ(settings.SimGolfDir, simGolf.toStdString() + Sep);
    // The text field shows the folder without a final separator; the setting and the stored file
    // add one, and the file also ends its line with CR LF. A folder ".../SimGolf" is thus stored
    // as ".../SimGolf/" and a line end.
    EXPECT_EQ(readBytes(dirDatPath()), simGolf.toStdString() + Sep + "\r\n");
    processDeletes();

    // Opening a story there starts on the prefix's own drive.
    frmFile& again = openInOpenMode(simGolf);
    EXPECT_EQ(again.findChild<DriveList*>("Drive")->drive(), "c: [" + prefix.driveC + "]");
    EXPECT_EQ(again.findChild<FolderList*>("Directory")->path(), simGolf + "/Themes");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ChooserTest, AWineDriveWhoseLinkIsBrokenIsUnavailableLikeAnUnreadableDrive) {
    if (HostDriveStyle == DriveStyle::Windows) {
        GTEST_SKIP() << "Wine drives are for POSIX hosts";
    }
    WinePrefix prefix;
    // A symbolic link can be made to a target that does not exist, which gives a drive that is
    // listed but cannot be opened.
    prefix.link("d:", prefix.path + "/cdrom-gone");
    frmFile& dialog = openInOpenMode();
    auto* drive = dialog.findChild<DriveList*>("Drive");
    auto* folders = dialog.findChild<FolderList*>("Directory");
    auto* files = dialog.findChild<FileList*>("Filename");
    const int broken = drive->findText("d: [" + prefix.path + "/cdrom-gone]");
    // findText gives -1 when no entry matches, so this stops the test before a wrong index is
    // used.
    ASSERT_GE(broken, 0);

    // The dialog starts on the drive that holds the game, so this is a real change of index and
    // sets off the dialog's response.
    drive->setCurrentIndex(broken); // as the user's pick does
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Device Unavailable");
    // The drive list keeps the user's pick although it failed, while the folder and file lists
    // stay in Themes, so the three do not agree until another drive is chosen.
    EXPECT_EQ(drive->currentIndex(), broken);
    EXPECT_EQ(folders->path(), themesPath());
    EXPECT_EQ(files->path(), themesPath());
}
