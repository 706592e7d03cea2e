// Drafts in the main window: kept every 30 s while there are unsaved changes and at the close,
// read from the boxes without committing them, offered at the next start, restored field by
// field or moved aside, and removed by a save that writes a file or by an open.

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "story/draft.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"

namespace yarnloom::testing {
namespace {

struct DraftRecoveryTest : MainWindowTest {
    QLineEdit* box(const QString& name) { return control<QLineEdit>(*window, name); }
    QTimer* draftTimer() { return control<QTimer>(*window, "DraftTimer"); }

    static void typeKeys(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(edit, text);
    }

    void tick() { QMetaObject::invokeMethod(draftTimer(), "timeout"); }

    bool hasDraft() const { return HasDraft(settings.AppDir, '/'); }
    Draft draft() const { return LoadDraft(settings.AppDir, '/'); }

    QStringList draftFiles() const {
        return QDir(home.path() + "/drafts").entryList(QDir::Files, QDir::Name);
    }

    // A story typed into every kind of field: blanks at both ends, a gap between responses, a
    // second part, and text in the last box that no focus loss has committed.
    void typeAStory() {
        box("txtStoryTitle")->selectAll();
        typeKeys(box("txtStoryTitle"), "  Fog on the Fairway ");
        box("txtAuthorName")->selectAll();
        typeKeys(box("txtAuthorName"), " ");
        attributeList(*window, 1)->setCurrentIndex(8);
        emit attributeList(*window, 1)->activated(8);
        attributeList(*window, 8)->setCurrentIndex(2);
        emit attributeList(*window, 8)->activated(2);
        typeKeys(box("txtStatement"), "I can barely see the flag.");
        typeKeys(box("txtAnswer(1)"), " Stay close. ");
        typeKeys(box("txtAnswer(3)"), "After a gap");
        click(*window, "lblChange", 2);
        typeKeys(box("txtStatement"), "Part two, not committed");
        typeKeys(box("txtAnswer(2)"), "  ");
    }

    // A statement, a correct and a first wrong response in every part: enough to save.
    void typeACompleteStory() {
        for (int part = 1; part <= 4; ++part) {
            typeKeys(box("txtStatement"), "S");
            typeKeys(box("txtAnswer(1)"), "C");
            typeKeys(box("txtAnswer(2)"), "W");
            click(*window, "lblChange", 2);
        }
    }

    void closeWindow() {
        window->close();
        window.reset();
    }
};

TEST_F(DraftRecoveryTest, NoChangesKeepNoDraftAndStartAsToday) {
    open();
    EXPECT_FALSE(draftTimer()->isActive());
    tick();
    closeWindow();
    EXPECT_FALSE(QDir(home.path() + "/drafts").exists());
    open();
    QTest::qWait(20);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(DraftRecoveryTest, TheTimerKeepsTheBoxesAsTheyStandWithoutCommitting) {
    open();
    typeAStory();
    EXPECT_TRUE(draftTimer()->isActive());
    EXPECT_EQ(draftTimer()->interval(), 30000);
    EXPECT_FALSE(hasDraft());
    tick();
    ASSERT_TRUE(hasDraft());
    const Draft kept = draft();
    EXPECT_EQ(kept.title, "  Fog on the Fairway ");
    EXPECT_EQ(kept.author, " ");
    EXPECT_EQ(kept.choices, (Choices{8, 4, 5, 10, 3, 4, 5, 2}));
    EXPECT_EQ(kept.part, 2);
    EXPECT_EQ(kept.grid(1, 1), "I can barely see the flag.");
    EXPECT_EQ(kept.grid(1, 2), " Stay close. ");
    EXPECT_EQ(kept.grid(1, 3), "");
    EXPECT_EQ(kept.grid(1, 4), "After a gap");
    EXPECT_EQ(kept.boxes[0], "Part two, not committed");
    EXPECT_EQ(kept.boxes[2], "  ");
    // The box typed in last still has the focus: the timer read it and left the grid alone.
    EXPECT_EQ(document.StoryLines()(2, 3), "");
    EXPECT_FALSE(kept.savedAt.empty());
}

TEST_F(DraftRecoveryTest, TheCloseKeepsADraftAndIsNeverRefused) {
    open();
    typeKeys(box("txtStatement"), "Typed and closed");
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    ASSERT_TRUE(hasDraft());
    EXPECT_EQ(draft().boxes[0], "Typed and closed");
}

TEST_F(DraftRecoveryTest, YesAtTheNextStartPutsEveryFieldBack) {
    open();
    typeAStory();
    const Draft before = [&] {
        tick();
        return draft();
    }();
    closeWindow();

    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    ASSERT_EQ(messages.boxes.size(), 1u);
    const ShownBox& box0 = messages.boxes[0];
    EXPECT_EQ(box0.caption, "Yarnloom");
    EXPECT_EQ(box0.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box0.icon, MessageIcon::None);
    EXPECT_TRUE(box0.text.starts_with("A story you had not saved was kept from 20"));
    EXPECT_TRUE(box0.text.ends_with(". Restore it?"));

    EXPECT_EQ(box("txtStoryTitle")->text(), "  Fog on the Fairway ");
    EXPECT_EQ(box("txtAuthorName")->text(), " ");
    for (int n = 1; n <= AttributeCount; ++n) {
        EXPECT_EQ(attributeList(*window, n)->currentIndex(), before.choices[n - 1]) << n;
    }
    EXPECT_EQ(document.CurrentPart(), 2);
    EXPECT_EQ(control<QLabel>(*window, "lblStorySection")->text(), "Story Part 2");
    EXPECT_EQ(document.StoryLines(), before.grid);
    EXPECT_EQ(box("txtStatement")->text(), "Part two, not committed");
    EXPECT_EQ(box("txtAnswer(2)")->text(), "  ");
    for (int k = 3; k <= 5; ++k) {
        EXPECT_EQ(box(QStringLiteral("txtAnswer(%1)").arg(k))->text(), "");
    }
    // Restored is still unsaved: the draft stays, and the close keeps it again.
    EXPECT_TRUE(hasDraft());
    typeKeys(box("txtAnswer(4)"), "more");
    closeWindow();
    EXPECT_EQ(draft().boxes[4], "more");
}

TEST_F(DraftRecoveryTest, NoMovesTheDraftAsideAndStartsEmpty) {
    open();
    typeKeys(box("txtStatement"), "Not wanted");
    closeWindow();
    messages.answers = {MessageAnswer::No};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ(box("txtStatement")->text(), "");
    EXPECT_FALSE(hasDraft());
    const QStringList files = draftFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("discarded-")) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(".txt"));
    const std::string moved = readBytes(settings.AppDir + "/drafts/" + files[0].toStdString());
    EXPECT_EQ(ParseDraft(moved).boxes[0], "Not wanted");
    // Nothing more is asked at the start after.
    closeWindow();
    messages.boxes.clear();
    open();
    QTest::qWait(20);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(DraftRecoveryTest, ABrokenDraftIsMovedAsideWithoutAQuestion) {
    QDir(home.path()).mkpath("drafts");
    writeBytes(settings.AppDir + "/drafts/draft.txt", "not a draft\r\n");
    open();
    QTest::qWait(20);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(hasDraft());
    EXPECT_EQ(draftFiles().size(), 1);
}

TEST_F(DraftRecoveryTest, ASaveThatWritesAFileRemovesTheDraft) {
    settings.SimGolfDir.clear();
    open();
    box("txtDirectory")->setText(QString::fromStdString(makeThemes()));
    typeACompleteStory();
    tick();
    ASSERT_TRUE(hasDraft());
    // Answering No writes nothing, so the draft stays.
    messages.answers = {MessageAnswer::No};
    click(*window, "cmdSave");
    EXPECT_TRUE(hasDraft());
    click(*window, "cmdSave");
    EXPECT_EQ(messages.boxes.back().text, "Story saved successfully");
    EXPECT_FALSE(hasDraft());
    EXPECT_FALSE(draftTimer()->isActive());
    closeWindow();
    EXPECT_FALSE(hasDraft());
}

TEST_F(DraftRecoveryTest, AFailedSaveThatWroteNothingKeepsTheDraft) {
    open();
    box("txtDirectory")->setText(home.path() + "/no-such-game");
    typeACompleteStory();
    tick();
    click(*window, "cmdSave");
    EXPECT_EQ(messages.boxes.back().caption, "Error");
    EXPECT_TRUE(hasDraft());
}

// Opening a story through the chooser replaces the one being written, draft and all; a failed
// open replaces nothing and keeps the draft.
struct DraftOpenTest : ChooserTest {
    void typeAndKeep() {
        frmMain& w = openMain();
        QLineEdit* statement = control<QLineEdit>(w, "txtStatement");
        statement->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(statement, "Being written");
        QMetaObject::invokeMethod(control<QTimer>(w, "DraftTimer"), "timeout");
        ASSERT_TRUE(HasDraft(settings.AppDir, '/'));
    }
};

TEST_F(DraftOpenTest, OpeningAnotherStoryRemovesTheDraft) {
    typeAndKeep();
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    openInOpenMode();
    openFolderLine("Standard");
    selectFile("GMSOOFMNLost Ball.txt");
    clickTick();
    EXPECT_EQ(document.StoryTitle(), "Lost Ball");
    EXPECT_FALSE(HasDraft(settings.AppDir, '/'));
    EXPECT_FALSE(control<QTimer>(*window, "DraftTimer")->isActive());
    window->close();
    EXPECT_FALSE(HasDraft(settings.AppDir, '/'));
}

TEST_F(DraftOpenTest, AFailedOpenKeepsTheDraft) {
    typeAndKeep();
    copyStory(fixture("check/GMSOOFMNThree Parts.txt"), "GMSOOFMNThree Parts.txt");
    openInOpenMode();
    openFolderLine("Standard");
    selectFile("GMSOOFMNThree Parts.txt");
    clickTick();
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_TRUE(HasDraft(settings.AppDir, '/'));
    EXPECT_EQ(LoadDraft(settings.AppDir, '/').boxes[0], "Being written");
}

} // namespace
} // namespace yarnloom::testing
