/*
 * Runs the chooser dialog against the main window, in open mode and in folder mode, and after a
 * tick compares what the document, the editor's boxes and the dialog hold. The open tests first
 * write a story full of "old" text, so a line wrongly kept or wrongly lost shows up. A good open
 * closes the dialog and enables the window; a failed one adds a single message box and leaves
 * story and dialog in place. Folder mode is checked through the text box, the settings and
 * dir.dat. Rounds of a loop share one fixture, so what a round opens or copies must be gone before
 * the next.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/host/drives.h"
#include "story/attributes.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"

using namespace yarnloom;
using yarnloom::testing::attributeList;
using yarnloom::testing::ChooserTest;
using yarnloom::testing::click;
using yarnloom::testing::clickCancel;
using yarnloom::testing::control;
using yarnloom::testing::errorBox;

namespace {

// What the editor shows: the six story boxes, title, author, the eight lists, the part caption.
QStringList editorState(frmMain& w) {
    // One flat list lets a single comparison cover the whole editor. By position: 0 is the
    // statement, 1 to 5 the answers, 6 the title, 7 the author, then the lists from 8 on, and the
    // caption last.
    QStringList state{control<QLineEdit>(w, "txtStatement")->text()};
    for (int k = 1; k <= 5; ++k) {
        state << control<QLineEdit>(w, "txtAnswer", k)->text();
    }
    state << control<QLineEdit>(w, "txtStoryTitle")->text()
          << control<QLineEdit>(w, "txtAuthorName")->text();
    for (int n = 1; n <= AttributeCount; ++n) {
        state << QString::number(attributeList(w, n)->currentIndex());
    }
    state << w.findChild<QLabel*>("lblStorySection")->text();
    return state;
}

struct OpenStoryTest : ChooserTest {
    // A story being written, on show at part 2, with attributes chosen.
    void writeOldStory() {
        frmMain& w = openMain();
        for (int part = 1; part <= 4; ++part) {
            for (int line = 1; line <= 6; ++line) {
                setLine(part, line, "old " + std::to_string(part) + "." + std::to_string(line));
            }
        }
        setLoadedChoices({0, 0, 0, 0, 0, 0, 0, 0});
        document.LoadStory();
        // Part 2 is chosen because a good load must go to part 1 and a failed one must stay;
        // starting from part 1 could not tell the two apart.
        click(w, "lblChange", 2);
        control<QLineEdit>(w, "txtStoryTitle")->setText("Old Title");
        control<QLineEdit>(w, "txtAuthorName")->setText("Old Author");
        for (int n = 1; n <= AttributeCount; ++n) {
            // A list left at 1 by a load shows only where the file's choice differs: in the first
            // case below the third list must become 3 and the sixth 0.
            attributeList(w, n)->setCurrentIndex(1);
        }
    }
};

} // namespace

TEST_F(OpenStoryTest, AGoodFileLoadsTitleAuthorAttributesAndPartOneAndCloses) {
    struct Case {
        const char* file;
        bool doubleClick;
        // Equals the file name without its first eight characters and ".txt": "CFDPYMWGDouble
        // Bogey Blues.txt" gives "Double Bogey Blues".
        const char* title;
        // Empty in the second case, so "Old Author" must be cleared and not merely left when a
        // story has no author.
        const char* author;
        Choices choices;
        const char* statement1;
        const char* correct1;
    };
    const Case cases[] = {
        {"CFDPYMWGDouble Bogey Blues.txt",
         false,
         "Double Bogey Blues",
         "Renée Marchand",
         {1, 1, 3, 4, 1, 0, 4, 7},
         "Cheer up, it was only a double bogey.",
         "Easy for you to say, you made birdie."},
        {"RSNSSOxTFog on the Fairway.txt",
         true,
         "Fog on the Fairway",
         "",
         {8, 2, 2, 1, 2, 3, 5, 8},
         "I can barely see the flag in this fog.",
         "Stay close, we will find it together."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeOldStory();
        // The copy comes before the folder is opened in the dialog, because the file must be
        // listed there: front() below has no item to give otherwise.
        copyStory(example(c.file), c.file);
        openInOpenMode();
        openFolderLine("Standard");
        if (c.doubleClick) {
            FileList* files = chooser->Filename();
            QListWidgetItem* item = files->findItems(c.file, Qt::MatchExactly).front();
            yarnloom::testing::doubleClickAt(files->viewport(),
                                             files->visualItemRect(item).center());
        } else {
            selectFile(c.file);
            clickTick();
        }
        EXPECT_TRUE(messages.boxes.empty());
        EXPECT_EQ(document.StoryTitle(), c.title);
        EXPECT_EQ(document.AuthorName(), c.author);
        EXPECT_EQ(document.LoadedChoices(), c.choices);
        EXPECT_EQ(document.StoryLines()(1, 1), c.statement1);
        EXPECT_EQ(document.StoryLines()(1, 6), ""); // no old line survives
        EXPECT_EQ(document.CurrentPart(), 1);

        frmMain& w = *window;
        EXPECT_EQ(control<QLineEdit>(w, "txtStoryTitle")->text().toStdString(), c.title);
        EXPECT_EQ(control<QLineEdit>(w, "txtAuthorName")->text().toStdString(), c.author);
        for (int n = 1; n <= AttributeCount; ++n) {
            // Lists are numbered from 1 and choices from 0, so list 3 is held against choices[2].
            EXPECT_EQ(attributeList(w, n)->currentIndex(), c.choices[n - 1]) << n;
        }
        EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text().toStdString(), c.statement1);
        EXPECT_EQ(control<QLineEdit>(w, "txtAnswer", 1)->text().toStdString(), c.correct1);
        EXPECT_EQ(w.findChild<QLabel*>("lblStorySection")->text(), "Story Part 1");
        EXPECT_TRUE(w.isEnabled());
        // Pending deletes are run first, so the next check proves that the dialog is gone and not
        // just hidden.
        processDeletes();
        EXPECT_FALSE(chooser);
        window.reset();
    }
}

TEST_F(OpenStoryTest, AFailedOpenKeepsTheEditorsStoryAndTheDialogOpen) {
    struct Case {
        const char* why;
        std::string from; // "" for no selection
        // Null skips the copy, the selection and the removal, so the tick comes with nothing
        // selected.
        const char* name;
    };
    // The third case has the contents of a file that loads in the test above and differs only in
    // the first letter of its name, so the name alone must make it fail.
    const Case cases[] = {
        {"no file selected", "", nullptr},
        {"a good text whose name has no codes", fixture("rainy_day_chat.txt"),
         "rainy_day_chat.txt"},
        {"a code letter in the wrong case", example("CFDPYMWGDouble Bogey Blues.txt"),
         "cFDPYMWGDouble Bogey Blues.txt"},
        {"three parts only", fixture("check/GMSOOFMNThree Parts.txt"), "GMSOOFMNThree Parts.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeOldStory();
        frmMain& w = *window;
        // These are taken before the dialog opens, so the comparison also catches a change made by
        // opening it or by selecting a file.
        const Story oldStory = document.story();
        const Choices oldChoices = document.LoadedChoices();
        const QStringList oldEditor = editorState(w);
        if (c.name != nullptr) {
            copyStory(c.from, c.name);
        }
        openInOpenMode();
        openFolderLine("Standard");
        if (c.name != nullptr) {
            selectFile(c.name);
        }
        // Emptied right before the tick, so the count of one covers the tick alone.
        messages.boxes.clear();
        clickTick();

        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0], errorBox("Error loading story. Possible invalid story file"));
        EXPECT_TRUE(chooser);
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(chooser->Directory()->path(), native(themesPath() + "/Standard"));
        EXPECT_TRUE(document.story() == oldStory);
        EXPECT_EQ(document.LoadedChoices(), oldChoices);
        EXPECT_EQ(document.CurrentPart(), 2);
        // Must be compared before the cancel below, which moves the editor from part 2 to part 1.
        EXPECT_EQ(editorState(w), oldEditor);

        // Leaving shows part 1 of the story that was being written.
        clickCancel(*chooser);
        EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "old 1.1");
        EXPECT_EQ(control<QLineEdit>(w, "txtStoryTitle")->text(), "Old Title");
        processDeletes();
        window.reset();
        // The folder outlasts the round, so the copied file is removed to keep it out of the next
        // case's list.
        if (c.name != nullptr) {
            ASSERT_TRUE(QFile::remove(native(themesPath() + "/Standard/") + c.name));
        }
    }
}

TEST_F(OpenStoryTest, AfterAFailureAGoodFileStillLoads) {
    writeOldStory();
    copyStory(fixture("check/GMSOOFMNThree Parts.txt"), "GMSOOFMNThree Parts.txt");
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    openInOpenMode();
    openFolderLine("Standard");
    selectFile("GMSOOFMNThree Parts.txt");
    clickTick();
    ASSERT_EQ(messages.boxes.size(), 1u);
    selectFile("GMSOOFMNLost Ball.txt");
    clickTick();
    // Still the one box of the first tick: the good file adds none, in the same dialog that has
    // just refused another.
    EXPECT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(document.StoryTitle(), "Lost Ball");
    EXPECT_EQ(document.StoryLines()(1, 4), ""); // "old 1.4" is gone
    EXPECT_EQ(document.StoryLines()(4, 6), "I would have made birdie.");
    EXPECT_EQ(control<QLineEdit>(*window, "txtStoryTitle")->text(), "Lost Ball");
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ChooserTest, FolderModeStoresTheOpenFolderWithItsFinalSeparator) {
    for (const bool root : {false, true}) {
        SCOPED_TRACE(root);
        // The second round goes on with the first round's window, so folder mode must also work
        // when used again.
        frmMain& w = window ? *window : openMain();
        setLine(1, 1, "part one");
        click(w, "lblChange", 2);
        openInFolderMode();
        // The root round sets no path, so the dialog itself must open on the first drive's root.
        QString folder = nativeFolderPath(systemDrives().front().root);
        if (!root) {
            folder = gamePath();
            chooser->Directory()->setPath(folder);
            // Only highlighted, so not the folder confirmed.
            QTreeWidgetItem* themes = chooser->Directory()->openLine()->child(0);
            QTest::mouseClick(chooser->Directory()->viewport(), Qt::LeftButton, {},
                              chooser->Directory()->visualItemRect(themes).center());
        }
        clickTick();

        EXPECT_TRUE(messages.boxes.empty());
        // A root already ends in its separator and gets no second one; the game folder has none at
        // its end and gets one.
        const std::string stored = folder.toStdString() + (root ? "" : Sep);
        EXPECT_EQ(control<QLineEdit>(w, "txtDirectory")->text(), folder);
        EXPECT_EQ(settings.SimGolfDir, stored);
        EXPECT_EQ(readBytes(dirDatPath()), stored + "\r\n");
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(document.CurrentPart(), 1);
        processDeletes();
        EXPECT_FALSE(chooser);
    }
}

TEST_F(ChooserTest, ADirDatThatCannotBeWrittenInFolderModeKeepsTheDialogOpen) {
    frmMain& w = openMain();
    control<QLineEdit>(w, "txtDirectory")->setText("/somewhere/else");
    openInFolderMode();
    chooser->Directory()->setPath(gamePath());
    writeBytes(dirDatPath(), "before\r\n");
    const std::string homeFolder = settings.AppDir;
    // A folder that does not exist makes the write of dir.dat fail, while the file written above
    // stays in the old folder for comparison.
    settings.AppDir = homeFolder + "/missing";
    clickTick();

    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0], errorBox("Error loading story. Possible invalid story file"));
    // The new folder is expected in the text box and in the settings although the write failed;
    // only dir.dat keeps its old content.
    EXPECT_EQ(control<QLineEdit>(w, "txtDirectory")->text(), gamePath());
    EXPECT_EQ(settings.SimGolfDir, gamePath().toStdString() + Sep);
    EXPECT_EQ(readBytes(homeFolder + "/dir.dat"), "before\r\n");
    EXPECT_TRUE(chooser);
    EXPECT_FALSE(w.isEnabled());
    settings.AppDir = homeFolder;
}
