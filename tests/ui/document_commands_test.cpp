// The save command and the draft keeper on a story document alone, without any window: what the
// document holds is what they write.

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "document/story_document.h"
#include "settings/editor_settings.h"
#include "story/draft.h"
#include "support/files.h"
#include "support/recording_message_boxes.h"
#include "ui/main/draft_keeper.h"
#include "ui/main/save_command.h"

namespace yarnloom::testing {
namespace {

// Each test gets two empty temporary directories, one for the editor's own files and one standing
// in for the game. The command and the keeper are built inside the tests on references to these
// members, so they end before the settings, document and message boxes they use.
struct DocumentCommandsTest : ::testing::Test {
    QTemporaryDir home;
    QTemporaryDir game;
    EditorSettings settings;
    StoryDocument document;
    RecordingMessageBoxes messages;
    int foldersStored = 0;

    DocumentCommandsTest() {
        settings.AppDir = home.path().toStdString();
        settings.Separator = '/';
        settings.ThemeFolders = ThemeFolderNames('/');
        // Ends in a slash because the tests append "Themes/..." straight to it; AppDir has none.
        settings.SimGolfDir = game.path().toStdString() + "/";
        // The folders stand in tick order: tick 2 is Firaxis and tick 4 is The Sims.
        for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
            QDir().mkpath(game.path() + "/Themes/" + theme);
        }
        document.setStartFields("Enter Name Here", "Enter Name Here", StartChoices());
    }

    // Fills the three lines a part needs to be saved and leaves part 4 on show, with no explicit
    // commit of its boxes.
    void writeCompleteStory() {
        for (int part = 1; part <= 4; ++part) {
            document.bringPart(static_cast<std::int16_t>(part));
            document.setBox(1, "Statement " + std::to_string(part));
            document.setBox(2, "Correct " + std::to_string(part));
            document.setBox(3, "Wrong " + std::to_string(part));
        }
    }

    std::vector<std::string> drafts() const {
        return DraftFileNames(DraftFolder(settings.AppDir, '/'));
    }
};

TEST_F(DocumentCommandsTest, SaveWritesTheLiveStoryIntoTheTickedFoldersAndEndsTheChanges) {
    SaveCommand save(settings, document, messages, nullptr, [this] { ++foldersStored; });
    writeCompleteStory();
    document.setTitle("Live Title");
    document.setAuthor("Ann");
    document.setTick(2, true);
    document.setTick(4, true);
    document.setModified(true);
    messages.answers = {MessageAnswer::Yes};
    save.run();
    ASSERT_EQ(messages.boxes.size(), 2u) << messages.boxes.back().text;
    EXPECT_EQ(messages.boxes[0].caption, "Proceed?");
    EXPECT_EQ(messages.boxes[1].text, "Story saved successfully");
    // Once for the whole save, though two folders are written.
    EXPECT_EQ(foldersStored, 1);
    // Eight characters precede the title, all x here since the start choices were left as they
    // were.
    EXPECT_EQ(document.StoryFileName(), "xxxxxxxxLive Title.txt");
    // The part on show (4) was committed first.
    EXPECT_EQ(document.StoryLines()(4, 1), "Statement 4");
    EXPECT_EQ(
        document.savedTo(),
        (std::vector<std::string>{settings.SimGolfDir + "Themes/Firaxis/xxxxxxxxLive Title.txt",
                                  settings.SimGolfDir + "Themes/The Sims/xxxxxxxxLive Title.txt"}));
    const std::string bytes = readWholeFile(pathFromUtf8(document.savedTo()[0]));
    // 35 bytes reach just past the first statement: 13 for the title line, 8 for the author line,
    // 2 for the blank line and 12 for "Statement 1" with its carriage return.
    EXPECT_EQ(bytes.substr(0, 35), " Live Title\r\n - Ann\r\n\r\nStatement 1\r");
    EXPECT_FALSE(QFile::exists(
        QString::fromStdString(settings.SimGolfDir + "Themes/Standard/xxxxxxxxLive Title.txt")));
    EXPECT_FALSE(document.isModified());
}

TEST_F(DocumentCommandsTest, TheDraftKeeperFollowsTheDocumentAlone) {
    DraftKeeper keeper(settings, document, messages, nullptr);
    auto* timer = keeper.findChild<QTimer*>("DraftTimer");
    ASSERT_NE(timer, nullptr);
    document.setBox(1, "typed");
    EXPECT_FALSE(timer->isActive()); // not modified: nothing to keep
    // The box was filled before this, so setting the flag is enough to start the timer; no further
    // edit is needed.
    document.setModified(true);
    EXPECT_TRUE(timer->isActive());
    // Fires the timer's signal by hand, so the test need not wait out the interval.
    QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_EQ(drafts().size(), 1u);
    const Draft kept = LoadDraftFile(DraftFolder(settings.AppDir, '/') + drafts().front());
    // Draft boxes count from 0 while setBox counts from 1, so box 1 is boxes[0].
    EXPECT_EQ(kept.boxes[0], "typed");
    EXPECT_EQ(kept.title, "Enter Name Here");
    EXPECT_EQ(kept.grid(1, 1), ""); // kept as the boxes hold it, not committed

    // A commit keeps what is not kept yet at once.
    document.setBox(2, "more");
    // Moves box 2 into grid(1, 2); the file is read back next without another timer tick.
    document.StoreStoryPart();
    EXPECT_EQ(LoadDraftFile(DraftFolder(settings.AppDir, '/') + drafts().front()).grid(1, 2),
              "more");
    // No unsaved change any more (saved, or undone to the saved state): the draft goes.
    document.setModified(false);
    EXPECT_TRUE(drafts().empty());
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
} // namespace yarnloom::testing
