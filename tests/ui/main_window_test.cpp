/*
 * Checks the editor's main window: first its look against a table of designed places, texts and
 * colours, then its state at start, Tab order, pictures, picture buttons and credits box. The
 * tests open the window through the fixture and then read the shared document, settings and
 * messages beside the controls themselves. What a test puts into or takes out of the home folder
 * must be done before open(), because the window takes its folder and pictures from there. The
 * last test builds the whole program object instead and depends on the process's current folder.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/widgets/image_button.h"
#include "story/attributes.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/main/main.h"

using namespace yarnloom;
using yarnloom::testing::attributeList;
using yarnloom::testing::click;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

// One expected control. The place and tool tip are compared for every row, while text, pointSize
// and backColour are compared only when given, so leaving one of them out drops that check without
// a failure.
struct Place {
    const char* name;
    // x, y, width and height in the window's coordinates. They may reach past its edges: lblKesmor
    // starts at -3 and is 556 wide, so it ends at 553 in a window 549 wide.
    QRect rect;
    const char* text;    // caption or design text; nullptr where the control has none
    const char* toolTip; // "" for none
    double pointSize;    // 0 for picture controls
    // Written as QColor::name() gives it, "#rrggbb" in lower case, because the two are compared as
    // strings; nullptr skips the check.
    const char* backColour;
};

constexpr const char* Hold = "This statement will put the story on hold (i.e no progress)";
// Two rows share this tip, the directory's label and the Save Story label.
constexpr const char* Dir = "Input the installed SimGolf directory in the box below";

// The window's design: every control's place, text, tool tip, size and back colour.
const Place Design[] = {
    {"lblStoryName",
     {147, 42, 109, 22},
     "Story Title",
     "This is the title of your story displayed in the game",
     9.75,
     "#8080ff"},
    {"lblAuthorName",
     {147, 69, 109, 22},
     "Author Name",
     "This is an optional box to add your name to the file",
     9.75,
     "#8080ff"},
    {"lblStoryStyle",
     {147, 96, 109, 22},
     "Story Style",
     "Indicate what genre the story is supposed to be",
     9.75,
     "#8080ff"},
    {"lblGender_1",
     {6, 123, 145, 22},
     "Character 1 Gender",
     "Your character's gender",
     9.75,
     "#8080ff"},
    {"lblGender_2",
     {279, 123, 145, 22},
     "Character 2 Gender",
     "Your character's gender",
     9.75,
     "#8080ff"},
    {"lblStatus_1",
     {6, 150, 145, 22},
     "Character 1 Status",
     "Your character's marital status",
     9.75,
     "#8080ff"},
    {"lblStatus_2",
     {279, 150, 145, 22},
     "Character 2 Status",
     "Your character's marital status",
     9.75,
     "#8080ff"},
    {"lblPersonality_1",
     {6, 177, 145, 22},
     "Character 1 Personality",
     "The personality of your characters using this story",
     9.75,
     "#8080ff"},
    {"lblPersonality_2",
     {279, 177, 145, 22},
     "Character 2 Personality",
     "The personality of your characters using this story",
     9.75,
     "#8080ff"},
    {"lblAge",
     {144, 204, 109, 22},
     "Character Ages",
     "The relative ages of the characters involved",
     9.75,
     "#8080ff"},
    {"lblStorySection",
     {117, 246, 328, 19},
     "Story Part 1",
     "Displays which part of the story you are currently editing/viewing",
     9.75,
     "#c0c0ff"},
    {"lblStatement",
     {6, 270, 121, 22},
     "Statement",
     "This is the question or statement that begins each part of the story",
     9.75,
     "#8080ff"},
    {"lbAnswer_1",
     {21, 297, 121, 22},
     "Correct Response",
     "This statement will progress the story",
     9.75,
     "#8080ff"},
    {"lbAnswer_2", {21, 324, 121, 22}, "Wrong Response 1", Hold, 9.75, "#8080ff"},
    {"lbAnswer_3", {21, 351, 121, 22}, "Wrong Response 2", Hold, 9.75, "#8080ff"},
    {"lbAnswer_4", {21, 378, 121, 22}, "Wrong Response 3", Hold, 9.75, "#8080ff"},
    {"lbAnswer_5", {21, 405, 121, 22}, "Wrong Response 4", Hold, 9.75, "#8080ff"},
    {"lblDirectory", {342, 444, 163, 22}, "SimGolf Directory", Dir, 9.75, "#8080ff"},
    {"lblSaveStory", {366, 498, 76, 22}, "Save Story", Dir, 9.75, "#8080ff"},
    {"lblKesmor", {-3, 534, 556, 19}, nullptr, "", 8.25, "#c0c0ff"},
    {"lblMainTitle", {0, 0, 549, 31}, "SimGolf Yarnloom", "", 14.25, nullptr},
    {"txtStoryTitle", {261, 42, 136, 22}, "Enter Name Here", "", 9.75, "#c0c0ff"},
    {"txtAuthorName", {261, 69, 136, 22}, "Enter Name Here", "", 9.75, "#c0c0ff"},
    {"txtStatement", {129, 270, 403, 22}, "", "", 9.75, "#c000c0"},
    {"txtAnswer_1", {144, 297, 403, 22}, "", "", 9.75, "#c000c0"},
    {"txtAnswer_2", {144, 324, 403, 22}, "", "", 9.75, "#c000c0"},
    {"txtAnswer_3", {144, 351, 403, 22}, "", "", 9.75, "#c000c0"},
    {"txtAnswer_4", {144, 378, 403, 22}, "", "", 9.75, "#c000c0"},
    {"txtAnswer_5", {144, 405, 403, 22}, "", "", 9.75, "#c000c0"},
    {"txtDirectory", {327, 471, 217, 22}, "", "", 9.75, "#c0c0ff"},
    {"cmbStoryStyle", {261, 96, 136, 23}, "Miscellaneous", "", 8.25, "#c0c0ff"},
    {"cmbGender_1", {153, 123, 118, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"cmbGender_2", {426, 123, 118, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"cmbStatus_1", {153, 150, 118, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"cmbStatus_2", {426, 150, 118, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"cmbPersonality_1", {153, 177, 118, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"cmbPersonality_2", {426, 177, 118, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"cmbAge", {258, 204, 136, 23}, "Don't Care", "", 8.25, "#c0c0ff"},
    {"chkFolder_1", {6, 453, 139, 28}, "Save To 'Standard' Theme", "", 8.25, "#ffffc0"},
    {"chkFolder_2", {6, 483, 139, 28}, "Save To 'Firaxis' Theme", "", 8.25, "#ffffc0"},
    {"chkFolder_3", {147, 453, 139, 28}, "Save To 'More Stories' Theme", "", 8.25, "#ffffc0"},
    {"chkFolder_4", {147, 483, 139, 28}, "Save To 'The Sims' Theme", "", 8.25, "#ffffc0"},
    // The picture buttons' designed tool tips, with their keys as tool tips give them.
    {"cmdOpen", {42, 45, 64, 64}, nullptr, "Open Story (Ctrl+O)", 0, nullptr},
    {"lblChange_1", {69, 249, 40, 13}, nullptr, "Previous Story Part (Ctrl+PgUp)", 0, nullptr},
    {"lblChange_2", {453, 249, 40, 13}, nullptr, "Next Story Part (Ctrl+PgDown)", 0, nullptr},
    {"cmdFindFolder", {294, 468, 29, 29}, nullptr, "Browse To Directory (Ctrl+D)", 0, nullptr},
    {"cmdSave", {453, 495, 29, 29}, nullptr, "Save Story (Ctrl+S)", 0, nullptr},
    {"cmdInfo", {3, 516, 32, 31}, nullptr, "Credits (Shift+F1)", 0, nullptr},
    {"picKesmor", {411, 51, 127, 52}, nullptr, "", 0, nullptr},
    {"Shape1", {3, 450, 286, 64}, nullptr, "", 0, "#ffffc0"},
    {"Line2", {0, 234, 552, 1}, nullptr, "", 0, "#ffffff"},
    {"Line3", {-3, 435, 552, 1}, nullptr, "", 0, "#ffffff"},
};

// Gives the text a user reads on a control, whatever its class. Each cast yields null for a class
// that does not match, so the next one is tried; a combo box gives its current item, which makes
// the design rows check the starting choice as well.
QString shownText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        return box->text();
    }
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        return list->currentText();
    }
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        return check->text();
    }
    // Any other class has no text here, so a Design row for a picture or a line must leave its
    // text at nullptr.
    return {};
}

} // namespace

TEST_F(MainWindowTest, EveryControlStandsWhereTheDesignPutsItWithItsTextsFontsAndColours) {
    frmMain& w = open();
    EXPECT_EQ(w.windowTitle(), "SimGolf Yarnloom");
    EXPECT_EQ(w.size(), QSize(549, 550));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
    // places in the table rely on.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // The two hints are joined into one mask, so either of them being set fails the check.
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w.windowIcon().isNull());
    // The trace names the row in every failure below, since the expectations themselves show
    // values only.
    for (const Place& place : Design) {
        SCOPED_TRACE(place.name);
        auto* widget = w.findChild<QWidget*>(place.name);
        // Stops the whole test at the first control that is missing, because the lines below use
        // the pointer.
        ASSERT_NE(widget, nullptr);
        // Qt applies the style and any style sheet to a widget lazily; this settles its font and
        // palette before they are read.
        widget->ensurePolished();
        EXPECT_EQ(widget->geometry(), place.rect);
        if (place.text != nullptr) {
            EXPECT_EQ(shownText(widget), place.text);
        }
        EXPECT_EQ(widget->toolTip(), place.toolTip);
        if (place.pointSize > 0) {
            EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), place.pointSize);
            // families() lists what the font asks for, not what the system found, so this holds on
            // a machine without Comic Sans MS too.
            EXPECT_TRUE(widget->font().families().contains("Comic Sans MS"));
            // Only the main title may be bold. The name becomes a std::string so that its
            // characters are compared and not two pointers.
            EXPECT_EQ(widget->font().bold(), std::string(place.name) == "lblMainTitle");
        }
        if (place.backColour != nullptr) {
            EXPECT_EQ(widget->palette().color(widget->backgroundRole()).name(), place.backColour);
        }
    }
    // The table has no column for the colour of the text, so the white on the five answer boxes is
    // checked here.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(control<QLineEdit>(w, "txtAnswer", k)->palette().color(QPalette::Text),
                  QColor(Qt::white));
    }
    // cmdInfo is drawn over the footer where the two overlap.
    EXPECT_GT(w.children().indexOf(w.findChild<QWidget*>("cmdInfo")),
              w.children().indexOf(w.findChild<QWidget*>("lblKesmor")));
    // The footer's row in the table leaves its text out; only these two pieces of it are held
    // fixed.
    EXPECT_TRUE(w.findChild<QLabel*>("lblKesmor")->text().contains("Kesmor"));
    EXPECT_TRUE(w.findChild<QLabel*>("lblKesmor")->text().contains("0.92"));
}

TEST_F(MainWindowTest, StartsOnAnEmptyPartOneWithTheFolderFromDirDat) {
    // The folder ends at the first comma: "C:\Games, Old\SimGolf\" is read as "C:\Games", both in
    // the box and in the settings.
    writeBytes(dirDatPath(), "C:\\Games, Old\\SimGolf\\\r\n");
    frmMain& w = open();
    QApplication::processEvents();
    EXPECT_TRUE(messages.boxes.empty());
    // The title box has the focus at the start; the Tab test below counts its round from here.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "txtStoryTitle"));
    EXPECT_EQ(control<QLineEdit>(w, "txtDirectory")->text(), "C:\\Games");
    EXPECT_EQ(settings.SimGolfDir, "C:\\Games");
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(document.StoryLines(), StoryGrid{});
    EXPECT_EQ(settings.ThemeFolders[0], "Themes" + Sep + "Standard" + Sep);
    EXPECT_EQ(settings.ThemeFolders[3], "Themes" + Sep + "The Sims" + Sep);
    EXPECT_EQ(w.findChild<QLabel*>("lblStorySection")->text(), "Story Part 1");
    EXPECT_TRUE(control<QLineEdit>(w, "txtStatement")->text().isEmpty());
    for (int k = 1; k <= 4; ++k) {
        // Only the first folder, Standard, is ticked at the start.
        EXPECT_EQ(control<QCheckBox>(w, "chkFolder", k)->isChecked(), k == 1);
    }
    for (int n = 1; n <= AttributeCount; ++n) {
        SCOPED_TRACE(n);
        QComboBox* list = attributeList(w, n);
        // Attributes are numbered from 1 and the array from 0, hence n - 1.
        const CodeTable table = Attributes[static_cast<std::size_t>(n - 1)].table;
        EXPECT_FALSE(list->isEditable());
        // Must hold before the loop below, which uses positions in the list as indexes into the
        // table.
        ASSERT_EQ(list->count(), static_cast<int>(table.size()));
        for (int p = 0; p < list->count(); ++p) {
            EXPECT_EQ(list->itemText(p).toStdString(), table[static_cast<std::size_t>(p)].item);
        }
        // Every list starts on its last item, so an item added at the end of a table would change
        // the starting choice.
        EXPECT_EQ(list->currentIndex(), list->count() - 1);
    }
    EXPECT_TRUE(control<QTimer>(w, "TimerColour")->isActive());
}

// The expected order follows the screen and not the numbers in the names: folder 3 stands to the
// right of folder 1 and folder 2 below it, so Tab goes 1, 3, 2, 4. The title box comes last
// because the round starts from it, and 21 presses bring the focus back.
TEST_F(MainWindowTest, TabFollowsTheDesignedFocusOrderAndSkipsLabelsAndPictures) {
    frmMain& w = open();
    const QStringList order = {
        "txtAuthorName", "cmbStoryStyle",    "cmbGender_1",      "cmbGender_2", "cmbStatus_1",
        "cmbStatus_2",   "cmbPersonality_1", "cmbPersonality_2", "cmbAge",      "txtStatement",
        "txtAnswer_1",   "txtAnswer_2",      "txtAnswer_3",      "txtAnswer_4", "txtAnswer_5",
        "txtDirectory",  "chkFolder_1",      "chkFolder_3",      "chkFolder_2", "chkFolder_4",
        "txtStoryTitle"};
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        // The key goes to whichever control has the focus at that moment, so each press carries on
        // from where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, order);
    for (const char* name : {"cmdOpen", "lblChange_1", "lblChange_2", "cmdFindFolder", "cmdSave",
                             "cmdInfo", "picKesmor", "lblMainTitle", "lblKesmor"}) {
        // NoFocus rules out a click as well as Tab, so pressing a picture button leaves the focus
        // in the box being typed in.
        EXPECT_EQ(w.findChild<QWidget*>(name)->focusPolicy(), Qt::NoFocus) << name;
    }
}

TEST_F(MainWindowTest, ShowsTheArtAndTheBackgroundAtTheirOwnSize) {
    frmMain& w = open();
    const QString art = home.path() + "/Art/";
    // Compared as images, since QPixmap has no comparison of its pixels.
    EXPECT_EQ(w.findChild<QLabel*>("picKesmor")->pixmap().toImage(),
              loadPicture(art + "KesmorLogo.jpg").toImage());
    EXPECT_EQ(w.findChild<ImageButton*>("cmdSave")->pixmap().toImage(),
              loadPicture(art + "Save.gif").toImage());
    // A spot that no control covers shows the background picture's own pixel.
    const QImage shot = w.grab().toImage();
    const QImage back = loadPicture(art + "back.jpg").toImage();
    // The spots must stay clear of every control in the design. For example, (2, 440) is below
    // Line3 at y 435 and just left of Shape1, which starts at x 3. The same coordinates serve for
    // both images because the picture is drawn unscaled from the window's top-left corner.
    for (const QPoint spot : {QPoint(520, 255), QPoint(300, 520), QPoint(2, 440)}) {
        EXPECT_EQ(shot.pixelColor(spot), back.pixelColor(spot)) << spot.x() << "," << spot.y();
    }
    // On the screen too, where the window paints the region between its controls, many
    // rectangles, rather than the one rectangle a grab paints.
    QImage screen;
    // A shown window may reach the screen some time later, so the grab is repeated until it
    // matches. The size is tested first, so that no pixel is read from an empty or partial grab.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        screen = w.screen()->grabWindow(w.winId()).toImage();
        return screen.size() == w.size() && screen.pixelColor(2, 440) == back.pixelColor(2, 440);
    }));
    // The wait looked at one spot only; the last image it grabbed is used to check all three.
    for (const QPoint spot : {QPoint(520, 255), QPoint(300, 520), QPoint(2, 440)}) {
        EXPECT_EQ(screen.pixelColor(spot), back.pixelColor(spot)) << spot.x() << "," << spot.y();
    }
}

TEST_F(MainWindowTest, MissingPicturesLeaveWorkingControlsAndOneMessageNamingTheArtFolder) {
    // Removed before the window is opened, so that no picture can be loaded.
    QDir(home.path() + "/Art").removeRecursively();
    frmMain& w = open();
    QApplication::processEvents();
    ASSERT_EQ(messages.boxes.size(), 1u);
    // rfind from position 0 can match only at the very start, so this tests how the message begins
    // and leaves the rest of its wording free.
    EXPECT_EQ(messages.boxes[0].text.rfind("Some pictures could not be found in " +
                                               settings.AppDir + Sep + "Art" + Sep + ".",
                                           0),
              0u);
    EXPECT_EQ(messages.boxes[0].caption, "Yarnloom");
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Exclamation);
    // Without a picture to take a size from, the buttons still have the sizes of the design table.
    EXPECT_EQ(w.findChild<QWidget*>("cmdOpen")->size(), QSize(64, 64));
    EXPECT_EQ(control<ImageButton>(w, "lblChange", 2)->size(), QSize(40, 13));
    // The background colour shows where the picture is missing.
    EXPECT_EQ(w.grab().toImage().pixelColor(520, 255), QColor(0xC0, 0xC0, 0xC0));
    // Still clickable, and a press on a picture-less button raises no further box.
    QTest::mouseClick(control<ImageButton>(w, "lblChange", 2), Qt::LeftButton, {}, QPoint(5, 5));
    // The click went through: the editor moved on from part 1 to part 2.
    EXPECT_EQ(document.CurrentPart(), 2);
    QApplication::processEvents();
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(MainWindowTest, OneMissingPictureIsReportedOnceToo) {
    QFile::remove(home.path() + "/Art/Save.gif");
    frmMain& w = open();
    QApplication::processEvents();
    EXPECT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(w.findChild<QWidget*>("cmdSave")->size(), QSize(29, 29));
    // Showing the window a second time must not report the missing picture again.
    w.hide();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(MainWindowTest, ButtonsShowTheirPressedPictureFromPressToRelease) {
    frmMain& w = open();
    const QString art = home.path() + "/Art/";
    struct Case {
        const char* name;
        const char* resting;
        const char* pressed;
    };
    // cmdInfo has the same picture for both states, so its row only shows that a press leaves the
    // picture alone.
    const Case cases[] = {
        {"cmdOpen", "OpenStory.gif", "OpenStoryPress.gif"},
        {"lblChange_1", "ArrowLeft.gif", "ArrowLeftPress.gif"},
        {"lblChange_2", "ArrowRight.gif", "ArrowRightPress.gif"},
        {"cmdFindFolder", "OpenMini.gif", "OpenMiniPress.gif"},
        {"cmdSave", "Save.gif", "SavePress.gif"},
        {"cmdInfo", "Info.gif", "Info.gif"},
    };
    int chooserShown = 0;
    // Puts a counter in place of opening the chooser, so a command that ran by mistake is counted.
    editor().setShowChooser([&](ChooserModes) { ++chooserShown; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = w.findChild<ImageButton*>(c.name);
        EXPECT_EQ(button->pixmap().toImage(), loadPicture(art + c.resting).toImage());
        // The right button changes the picture too. The point (3, 3) lies inside even the smallest
        // buttons, 40x13, and the release at (300, 300) lies outside the largest, 64x64.
        QTest::mousePress(button, Qt::RightButton, {}, QPoint(3, 3));
        EXPECT_EQ(button->pixmap().toImage(), loadPicture(art + c.pressed).toImage());
        // Released off the button: back at rest, and no command runs.
        QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(300, 300));
        EXPECT_EQ(button->pixmap().toImage(), loadPicture(art + c.resting).toImage());
    }
    // A command that had run would leave a trace: the next arrow would move to part 2 and the
    // credits button would raise a box.
    EXPECT_EQ(chooserShown, 0);
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(MainWindowTest, TheCreditsBoxHasFourLinesAndChangesNothing) {
    frmMain& w = open();
    // Part 2 and a typed text differ from the state at the start, so a credits box that reset the
    // story or the boxes would be noticed below.
    click(w, "lblChange", 2);
    control<QLineEdit>(w, "txtStatement")->setText("typed");
    QTest::mouseClick(w.findChild<QWidget*>("cmdInfo"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(messages.boxes.size(), 1u);
    const auto& box = messages.boxes[0];
    EXPECT_EQ(box.caption, "Credits");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::None);
    // Three carriage returns part the four lines, and no line feed may stand beside them.
    EXPECT_EQ(std::count(box.text.begin(), box.text.end(), '\r'), 3);
    EXPECT_EQ(box.text.find('\n'), std::string::npos);
    EXPECT_NE(box.text.find("Kesmor"), std::string::npos);
    EXPECT_EQ(document.CurrentPart(), 2);
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "typed");
}

TEST_F(MainWindowTest, MainTakesTheCurrentFolderAsHomeAndShowsTheWindow) {
    const QString before = QDir::currentPath();
    // Main takes its home from the process's current folder, so this has to come before it is
    // built.
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    {
        Main program;
        // Going back at once shows that the home was settled in the constructor: the checks below
        // still find it after the current folder has changed.
        QDir::setCurrent(before); // read once, at the start
        // Compared as folders, so a different spelling of the same path, such as a separator at
        // its end, does not matter.
        EXPECT_EQ(QDir(QString::fromStdString(program.settings().AppDir)), QDir(home.path()));
        EXPECT_TRUE(program.mainWindow().isVisible());
        EXPECT_FALSE(program.mainWindow().findChild<ImageButton*>("cmdSave")->pixmap().isNull());
        program.mainWindow().close();
    }
    QDir::setCurrent(before);
    // Read after the window is closed and the program destroyed. No folder was entered, so the
    // file holds an empty line.
    EXPECT_EQ(readBytes(dirDatPath()), "\r\n");
}
