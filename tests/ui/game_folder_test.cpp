/*
 * Checks which ways of leaving the txtDirectory box store its text in dir.dat and in
 * settings.SimGolfDir, and which leave the file alone. The tests open the main window, act on it,
 * then compare the file's bytes, the settings and the message boxes. A focus move to another
 * control, the open button and closing the window store the folder; browsing, or the window losing
 * the focus, does not. A test about start-up must prepare dir.dat before open(), while one about
 * storing writes it afterwards, so that a store has known bytes to replace.
 */
#include <QDir>
#include <QLineEdit>

#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/main/game_folder_box.h"

using namespace yarnloom;
using yarnloom::testing::attributeList;
using yarnloom::testing::click;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

// Not in the form a store gives: a stored folder ends in Sep before the line end. Finding these
// bytes again therefore shows that nothing was stored.
const std::string OldDirDat = "old\r\n";

} // namespace

TEST_F(MainWindowTest, TheFolderBoxStoresTheFolderWhenTheFocusMovesToAnotherControl) {
    frmMain& w = open();
    const std::function<void()> moves[] = {
        [&] { QTest::keyClick(control<QLineEdit>(w, "txtDirectory"), Qt::Key_Tab); },
        [&] { control<QLineEdit>(w, "txtStatement")->setFocus(Qt::OtherFocusReason); },
        [&] { QTest::mouseClick(control<QLineEdit>(w, "txtStoryTitle"), Qt::LeftButton); },
    };
    int round = 0;
    // The number in the folder name makes each round's value new, so a setting left over from the
    // round before cannot satisfy the checks.
    for (const auto& move : moves) {
        SCOPED_TRACE(round);
        writeBytes(dirDatPath(), OldDirDat);
        const std::string folder = "C:\\Games\\SimGolf " + std::to_string(round++);
        type(control<QLineEdit>(w, "txtDirectory"), QString::fromStdString(folder));
        move();
        EXPECT_EQ(readBytes(dirDatPath()), folder + Sep + "\r\n");
        EXPECT_EQ(settings.SimGolfDir, folder + Sep);
        // Sep is added to the stored value, not to what the user sees in the box.
        EXPECT_EQ(control<QLineEdit>(w, "txtDirectory")->text().toStdString(), folder);
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowTest, TheFolderBoxLeavesDirDatAloneWhenTheWindowLosesTheFocus) {
    frmMain& w = open();
    QWidget other;
    const std::function<void()> losses[] = {
        [&] {
            other.show();
            other.activateWindow();
            // A failed ASSERT in a lambda leaves the lambda, not the test, so the checks after
            // lose() still run.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        },
        [&] { w.setEnabled(false); },
        [&] { control<QLineEdit>(w, "txtDirectory")->clearFocus(); },
    };
    int round = 0;
    for (const auto& lose : losses) {
        SCOPED_TRACE(round++);
        // The losses before leave the window inactive or disabled, so both are undone before the
        // next folder is typed.
        w.setEnabled(true);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        writeBytes(dirDatPath(), OldDirDat);
        type(control<QLineEdit>(w, "txtDirectory"), "D:\\Elsewhere");
        lose();
        // Shows that the focus really went; otherwise an unchanged file would prove nothing.
        EXPECT_FALSE(control<QLineEdit>(w, "txtDirectory")->hasFocus());
        EXPECT_EQ(readBytes(dirDatPath()), OldDirDat);
    }
}

TEST_F(MainWindowTest, TheOpenButtonStoresTheFolderThenDisablesTheWindowAndShowsTheChooser) {
    frmMain& w = open();
    // Starts as true so that the check below also fails if the chooser is never shown.
    bool enabledWhenShown = true;
    int shown = 0;
    editor().setShowChooser([&](ChooserModes mode) {
        ++shown;
        EXPECT_EQ(mode, ChooserModes::OpenMode);
        enabledWhenShown = w.isEnabled();
        // Read inside the callback, which fixes the order: the file must be written before the
        // chooser appears.
        EXPECT_EQ(readBytes(dirDatPath()), "C:\\SimGolf" + Sep + "\r\n");
    });
    control<QLineEdit>(w, "txtDirectory")
        ->setText("C:\\SimGolf"); // typed, and the box still has the focus
    QTest::mouseClick(w.findChild<QWidget*>("cmdOpen"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(enabledWhenShown);
    EXPECT_EQ(editor().ChooserMode(), ChooserModes::OpenMode);
    EXPECT_EQ(settings.SimGolfDir, "C:\\SimGolf" + Sep);
    // A disabled window takes no clicks.
    QTest::mouseClick(control<ImageButton>(w, "lblChange", 2), Qt::LeftButton, {}, QPoint(5, 5));
    // Control 2 is the arrow to the next part; had the click counted, the part would now be 2.
    EXPECT_EQ(document.CurrentPart(), 1);
}

TEST_F(MainWindowTest, TheBrowseButtonDisablesTheWindowAndShowsTheChooserWithoutStoring) {
    frmMain& w = open();
    writeBytes(dirDatPath(), OldDirDat);
    int shown = 0;
    editor().setShowChooser([&](ChooserModes) { ++shown; });
    type(control<QLineEdit>(w, "txtDirectory"), "D:\\Typed");
    QTest::mouseClick(w.findChild<QWidget*>("cmdFindFolder"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(editor().ChooserMode(), ChooserModes::FolderMode);
    EXPECT_EQ(readBytes(dirDatPath()), OldDirDat);
}

TEST_F(MainWindowTest, ClosingStoresTheFolderAsReadAtStartUpNormalised) {
    // Written before open(), which reads it; the missing Sep is added when closing writes the
    // folder back.
    writeBytes(dirDatPath(), "C:\\Games\r\n");
    frmMain& w = open();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readBytes(dirDatPath()), "C:\\Games" + Sep + "\r\n");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowTest, TheCloseBoxOfTheDisabledWindowDoesNothing) {
    frmMain& w = open();
    writeBytes(dirDatPath(), OldDirDat);
    // An empty callback shows no chooser, so the window stays disabled until the test enables it.
    editor().setShowChooser([](ChooserModes) {});
    QTest::mouseClick(w.findChild<QWidget*>("cmdFindFolder"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(w.isEnabled());
    // QWidget::close() returns false when the close event is refused, and the window then stays
    // visible.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(readBytes(dirDatPath()), OldDirDat);
    w.setEnabled(true);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, AnEmptyFolderBoxStoresAnEmptyLine) {
    frmMain& w = open();
    w.close();
    // An empty text gets no Sep, so the line holds nothing but its end.
    EXPECT_EQ(readBytes(dirDatPath()), "\r\n");
    EXPECT_EQ(settings.SimGolfDir, "");
}

// dir.dat is a folder here, so it cannot be replaced, while the pictures are in place.
TEST_F(MainWindowTest, ADirDatThatCannotBeWrittenIsReportedAndTheProgramCarriesOn) {
    QDir(home.path()).mkdir("dir.dat");
    frmMain& w = open();
    const std::string expected =
        "The SimGolf directory could not be stored in " + dirDatPath() + ".";
    const auto lastBoxIsTheFailure = [&] {
        ASSERT_FALSE(messages.boxes.empty());
        const auto& box = messages.boxes.back();
        // Searching backwards from position 0 can match only at the start, so the text must begin
        // with the expected sentence and may go on after it.
        EXPECT_EQ(box.text.rfind(expected, 0), 0u) << box.text;
        EXPECT_EQ(box.caption, "Yarnloom");
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    };

    type(control<QLineEdit>(w, "txtDirectory"), "C:\\One");
    QTest::keyClick(control<QLineEdit>(w, "txtDirectory"), Qt::Key_Tab);
    QApplication::processEvents(); // the box comes once the focus has moved
    lastBoxIsTheFailure();
    // The setting takes the new folder even though the file could not be written.
    EXPECT_EQ(settings.SimGolfDir, "C:\\One" + Sep);
    // One box in all: start-up, which met the same unusable dir.dat, reported nothing.
    EXPECT_EQ(messages.boxes.size(), 1u);

    int shown = 0;
    editor().setShowChooser([&](ChooserModes) { ++shown; });
    control<QLineEdit>(w, "txtDirectory")->setText("C:\\Two");
    click(w, "cmdOpen");
    lastBoxIsTheFailure();
    EXPECT_EQ(settings.SimGolfDir, "C:\\Two" + Sep);
    // The failure is reported but does not keep the chooser from opening.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(w.isEnabled());

    // A disabled window refuses to close, so it is enabled first.
    w.setEnabled(true);
    control<QLineEdit>(w, "txtDirectory")->setText("C:\\Three");
    EXPECT_TRUE(w.close());
    lastBoxIsTheFailure();
    EXPECT_EQ(settings.SimGolfDir, "C:\\Three" + Sep);
    // One box for each failed store: the Tab key, the open button and the close.
    EXPECT_EQ(messages.boxes.size(), 3u);
}

TEST_F(MainWindowTest, SaveDirectoryThrowsWhenTheHomeFolderIsMissing) {
    frmMain& w = open();
    // Changed after open(), so start-up has its usual folder and just the store meets the missing
    // one.
    settings.AppDir = native(home.path() + "/missing").toStdString();
    control<QLineEdit>(w, "txtDirectory")->setText("E:");
    // Called directly, the failure arrives as an exception; through the controls, as in the test
    // above, it ends in a message box.
    EXPECT_THROW(editor().gameFolder().SaveDirectory(), Error);
    EXPECT_EQ(settings.SimGolfDir, "E:" + Sep);
}

// Written raw, a folder with a comma came back cut at the comma at the next start; between double
// quotes it comes back whole.
TEST_F(MainWindowTest, AGameFolderWithACommaIsThereAgainAtTheNextStart) {
    // Already ends in Sep, and the checks below expect no second one.
    const std::string folder = "/home/u/My Games, 2004/SimGolf" + Sep;
    {
        frmMain& w = open();
        type(control<QLineEdit>(w, "txtDirectory"), QString::fromStdString(folder));
        EXPECT_TRUE(w.close());
        EXPECT_EQ(readBytes(dirDatPath()), "\"" + folder + "\"\r\n");
    }
    // A second open() plays the next start, with the dir.dat that the first window left behind.
    frmMain& again = open();
    EXPECT_EQ(control<QLineEdit>(again, "txtDirectory")->text().toStdString(), folder);
    EXPECT_EQ(settings.SimGolfDir, folder);
}
