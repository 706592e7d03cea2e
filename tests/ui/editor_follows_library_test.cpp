// The editor follows a step of the library on the file of its story: a rename (a title replaced)
// makes the new file the story's, with its title and text, and undo takes it back; the chooser
// being open changes nothing.

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/host_trash.h"
#include "support/library_fixture.h"
#include "ui/chooser/frm_file.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::click;
using yarnloom::testing::clickCancel;
using yarnloom::testing::control;
using yarnloom::testing::readWholeFile;

namespace {

const std::string Missing = "MxxLxFSBThe Missing Putter.txt";
const std::string Wedge = "MxxLxFSBThe Missing Wedge.txt";

struct FollowTest : yarnloom::testing::LibraryBesideEditorTest {
    // The fixture's "The Missing Putter", as the library opens it into the editor.
    StoryLibrary& openMissing(frmMain& w) {
        StoryLibrary& library = showLibrary(w);
        emit library.openRequested(QString::fromStdString(firaxis() + Missing));
        EXPECT_EQ(document.openedFrom(), firaxis() + Missing);
        return library;
    }

    // What a replace of "putter" by "wedge" in its title and statement makes of it.
    FileRewrite renameToWedge() const {
        const std::string before = readWholeFile(pathFromUtf8(firaxis() + Missing));
        std::string after = before;
        after.replace(after.find("Missing Putter"), 14, "Missing Wedge");
        after.replace(after.find("my putter"), 9, "my wedge");
        FileRewrite step;
        step.addRename(firaxis(), Missing, Wedge, before, after);
        return step;
    }
};

} // namespace

TEST_F(FollowTest, ARenamedStoryIsTheNewFileWithItsTitleAndTextAndUndoTakesItBack) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    frmMain& w = open();
    StoryLibrary& library = openMissing(w);
    auto* title = control<QLineEdit>(w, "txtStoryTitle");
    auto* statement = control<QLineEdit>(w, "txtStatement");

    library.applyStep("Replace in Stories", renameToWedge());
    EXPECT_EQ(document.openedFrom(), firaxis() + Wedge);
    EXPECT_EQ(title->text(), "The Missing Wedge");
    EXPECT_EQ(document.StoryTitle(), "The Missing Wedge");
    EXPECT_EQ(statement->text(), "Has anyone seen my wedge?");
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(messages.boxes.empty());

    library.history().undo();
    EXPECT_EQ(document.openedFrom(), firaxis() + Missing);
    EXPECT_EQ(title->text(), "The Missing Putter");
    EXPECT_EQ(statement->text(), "Has anyone seen my putter?");

    // With changes of its own the editor asks; No keeps them, and the story is the renamed file's
    // all the same: the old one is in the trash.
    QTest::keyClicks(control<QLineEdit>(w, "txtAuthorName"), "!");
    messages.answers = {MessageAnswer::No};
    library.history().redo();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "The Story Library has changed the file of the story you "
                                      "are editing:\r" +
                                          firaxis() + Wedge +
                                          "\rRead it again and drop your unsaved changes?");
    // Asked over the library, where the writer took the step.
    EXPECT_EQ(messages.boxes[0].window, &library);
    EXPECT_EQ(document.openedFrom(), firaxis() + Wedge);
    EXPECT_EQ(title->text(), "The Missing Putter");
    EXPECT_EQ(control<QLineEdit>(w, "txtAuthorName")->text(), "A. Caddie!");
    EXPECT_TRUE(document.isModified());
}

TEST_F(FollowTest, TheEditorFollowsWhileTheChooserIsOpen) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    frmMain& w = open();
    QPointer<frmFile> chooser;
    editor().setShowChooser([&](ChooserModes mode) {
        chooser = new frmFile(settings, messages, editor().chooserHost(), mode);
        chooser->show();
    });
    StoryLibrary& library = openMissing(w);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(w, "cmdOpen");
    ASSERT_TRUE(chooser);
    ASSERT_FALSE(w.isEnabled());

    library.applyStep("Replace in Stories", renameToWedge());
    EXPECT_EQ(document.openedFrom(), firaxis() + Wedge);
    EXPECT_EQ(document.StoryTitle(), "The Missing Wedge");
    EXPECT_EQ(document.StoryLines()(1, 1), "Has anyone seen my wedge?");
    EXPECT_FALSE(w.isEnabled()); // the chooser still holds it
    EXPECT_TRUE(messages.boxes.empty());

    // Its cancel shows the story as the library left it.
    clickCancel(*chooser);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(control<QLineEdit>(w, "txtStoryTitle")->text(), "The Missing Wedge");
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "Has anyone seen my wedge?");
    delete chooser.data();
}
