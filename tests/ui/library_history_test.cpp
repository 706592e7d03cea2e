// The library's history: a set of files rewritten as one step of it, taken back with Ctrl+Z byte
// for byte and made again with Ctrl+Shift+Z; files changed since are listed and left.

#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "story/errors.h"
#include "support/files.h"
#include "support/host_trash.h"
#include "support/library_fixture.h"
#include "support/recording_message_boxes.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::RecordingMessageBoxes;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace fs = std::filesystem;

namespace {

const fs::path Fixture = fs::path(YARNLOOM_FIXTURES) / "library";

// Steps go in through a direct call to applyStep, while undo and redo go in as key presses on the
// table, so the shortcuts are tested along with the history. Results are judged by the bytes on
// disk and by the message boxes, not by what the table shows.
struct LibraryHistoryTest : yarnloom::testing::FixtureLibraryTest {
    // Ends with the separator, so a file name can be appended to it as it is.
    std::string standard() const {
        return utf8FromPath(game.path() / "Themes" / "Standard") + NativeSeparator;
    }
    // Reads the disk anew on each call, so the bytes to compare with later must be taken before a
    // step is applied.
    std::string bytes(const std::string& name) const {
        return readWholeFile(pathFromUtf8(standard() + name));
    }
    // A key as the writer presses it, in the table.
    void press(int key, Qt::KeyboardModifiers modifiers) const {
        // The wait at the end matters: the library reads the changed files again after the key,
        // and the checks that follow expect that to be over.
        QTableView* table = library->findChild<QTableView*>("tblStories");
        table->setFocus();
        QTest::keyClick(table, static_cast<Qt::Key>(key), modifiers);
        waitForReading();
    }
};

const char* const Fog = "RSNSSOxTFog on the Fairway.txt";
const char* const Parts = "GMSOOFMNThree Parts.txt";
const char* const Age = "GMSOXFXNWrong Age.txt";
// Not there at the start: the first test makes it from the bytes of Age.
const char* const Made = "GMSOXFXNRight Age.txt";

} // namespace

// Four entries make one history step: two rewrites, one file made and one taken away.
TEST_F(LibraryHistoryTest, AStepIsTakenBackByteForByteWithCtrlZAndMadeAgain) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    const std::string fog = bytes(Fog);
    const std::string parts = bytes(Parts);
    const std::string age = bytes(Age);
    FileRewrite step;
    // The arguments are folder, name, bytes before and bytes after. No bytes before means the file
    // is to be made, no bytes after that it is to be taken away.
    step.add(standard(), Fog, fog, "changed fog\r\n");
    step.add(standard(), Parts, parts, "changed parts\r\n");
    // A rename: the new name made, the old one taken away (to the trash).
    step.add(standard(), Made, std::nullopt, age);
    step.add(standard(), Age, age, std::nullopt);

    // Set up before the step so that its signal is counted: one signal for the whole step, naming
    // 4 files, then a second one for the undo.
    QSignalSpy told(library.get(), &StoryLibrary::filesChanged);
    const FileRewrite::Outcome outcome = library->applyStep("Replace in Stories", std::move(step));
    waitForReading();
    EXPECT_EQ(outcome.changed.size(), 4u);
    EXPECT_TRUE(outcome.skipped.empty());
    EXPECT_EQ(bytes(Fog), "changed fog\r\n");
    EXPECT_EQ(bytes(Made), age);
    EXPECT_FALSE(fs::exists(pathFromUtf8(standard() + Age)));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0][0].toStringList().size(), 4);
    EXPECT_EQ(library->history().count(), 1);
    EXPECT_EQ(library->history().undoText(), "Replace in Stories");

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bytes(Fog), fog);
    EXPECT_EQ(bytes(Parts), parts);
    EXPECT_EQ(bytes(Age), age);
    EXPECT_FALSE(fs::exists(pathFromUtf8(standard() + Made)));
    EXPECT_EQ(told.count(), 2);

    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bytes(Fog), "changed fog\r\n");
    EXPECT_EQ(bytes(Made), age);
    EXPECT_FALSE(fs::exists(pathFromUtf8(standard() + Age)));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(LibraryHistoryTest, UndoListsAndLeavesAFileThatChangedSince) {
    const std::string fog = bytes(Fog);
    const std::string parts = bytes(Parts);
    FileRewrite step;
    step.add(standard(), Fog, fog, "changed fog\r\n");
    step.add(standard(), Parts, parts, "changed parts\r\n");
    library->applyStep("Replace in Stories", std::move(step));
    waitForReading();

    // Parts now holds neither its old bytes nor those the step wrote, so undo must not touch it.
    // Fog is still as the step left it and goes back, so undo decides file by file.
    writeWholeFile(pathFromUtf8(standard() + Parts), "edited elsewhere\r\n");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bytes(Fog), fog);
    EXPECT_EQ(bytes(Parts), "edited elsewhere\r\n");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Undo Replace in Stories: these files changed since and "
                                      "were left as they are:\r" +
                                          standard() + Parts);
}

TEST_F(LibraryHistoryTest, AStepThatCannotBeWrittenChangesNothingAndIsNoStep) {
    const std::string fog = bytes(Fog);
    FileRewrite step;
    step.add(standard(), Fog, fog, "changed fog\r\n");
    // The folder does not exist, so this second entry cannot be written. Fog comes first and could
    // be, which shows that one failing entry keeps the whole step from taking effect.
    step.add(standard() + "Missing" + NativeSeparator, "x.txt", std::nullopt, "x\r\n");
    EXPECT_THROW(library->applyStep("Replace in Stories", std::move(step)), FileError);
    EXPECT_EQ(bytes(Fog), fog);
    EXPECT_EQ(library->history().count(), 0);
}
