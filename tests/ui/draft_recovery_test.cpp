// Drafts in the main window: kept every 30 s while there are unsaved changes and at the close,
// read from the boxes without committing them, offered at the next start, restored field by
// field or moved aside, and removed by a save that writes a file or by an open.

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/widgets/long_line_layout.h"
#include "story/draft.h"
#include "story/story_text.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "support/full_disk.h"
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

    // The draft files kept by running or ended copies: each copy keeps one of its own.
    std::vector<std::string> keptDrafts() const {
        return DraftFileNames(DraftFolder(settings.AppDir, '/'));
    }
    bool hasDraft() const { return !keptDrafts().empty(); }
    Draft draft() const {
        const std::vector<std::string> names = keptDrafts();
        EXPECT_FALSE(names.empty());
        return LoadDraftFile(DraftFolder(settings.AppDir, '/') + names.at(0));
    }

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
    // At most 2 s after the first change not yet kept, whether or not the typing goes on.
    EXPECT_EQ(draftTimer()->interval(), 2000);
    EXPECT_TRUE(draftTimer()->isSingleShot());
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

// The start's boxes come one after the other: the restore question waits until the box before
// it (here the one about missing pictures) is answered, however the event loop runs meanwhile.
TEST_F(DraftRecoveryTest, TheRestoreQuestionWaitsForTheBoxBeforeIt) {
    open();
    typeAStory();
    tick();
    closeWindow();
    QDir(home.path() + "/Art").removeRecursively();
    std::size_t shownUnderTheBox = 0;
    messages.whileShown = [&](const ShownBox& box) {
        if (box.text.starts_with("Some pictures could not be found")) {
            const std::size_t before = messages.boxes.size();
            // As a modal box's own event loop does: what was queued runs while it is up.
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
            shownUnderTheBox = messages.boxes.size() - before;
        }
    };
    messages.answers = {MessageAnswer::No};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.boxes.size() >= 2; }));
    messages.whileShown = nullptr;
    EXPECT_EQ(shownUnderTheBox, 0u);
    ASSERT_EQ(messages.boxes.size(), 2u) << ::testing::PrintToString(messages.boxes);
    EXPECT_TRUE(messages.boxes[0].text.starts_with("Some pictures could not be found"));
    EXPECT_TRUE(messages.boxes[1].text.ends_with(". Restore it?")) << messages.boxes[1].text;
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

TEST_F(DraftRecoveryTest, ABrokenDraftIsMovedAsideAndTheStartSaysWhere) {
    QDir(home.path()).mkpath("drafts");
    writeBytes(settings.AppDir + "/drafts/draft.txt", "not a draft\r\n");
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    EXPECT_FALSE(hasDraft());
    ASSERT_EQ(draftFiles().size(), 1);
    const std::string kept = settings.AppDir + Sep + "drafts" + Sep + draftFiles()[0].toStdString();
    EXPECT_TRUE(draftFiles()[0].startsWith("discarded-"));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Yarnloom");
    EXPECT_EQ(messages.boxes[0].text,
              "A story you had not saved could not be read back. It was kept as " + kept + ".");
    EXPECT_EQ(readBytes(kept), "not a draft\r\n");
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

// A draft of six boxes full to the bound, restored and saved: the file holds every byte the
// draft held, accented letters and all.
TEST_F(DraftRecoveryTest, ARestoredStoryOfSixFullBoxesIsSavedByteForByte) {
    Draft kept;
    kept.savedAt = "2027-01-01T00:00:00Z";
    kept.title = "Six Full Boxes";
    kept.author = "Crew";
    kept.choices = {8, 4, 5, 10, 3, 4, 5, 2};
    kept.ticks = {true, false, false, false};
    for (std::size_t line = 0; line < kept.boxes.size(); ++line) {
        std::string& text = kept.boxes[line];
        text = std::to_string(line) + ":";
        while (text.size() + 40 < MaxFieldChars) {
            text += " the ball went into the rough near caf\xc3\xa9 qzx";
        }
    }
    for (int part = 2; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            kept.grid(part, line) =
                "Part " + std::to_string(part) + " line " + std::to_string(line);
        }
    }
    KeepDraftFile(DraftFolder(settings.AppDir, '/'), "draft.txt", kept);
    settings.SimGolfDir.clear();
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    box("txtDirectory")->setText(QString::fromStdString(makeThemes()));
    ASSERT_EQ(box("txtAnswer(5)")->text().toStdString(), kept.boxes[5]);
    // Far beyond a story line, the full boxes are drawn unshaped; the title as ever.
    EXPECT_TRUE(drawsUnshaped(*box("txtStatement")));
    EXPECT_FALSE(drawsUnshaped(*box("txtStoryTitle")));
    click(*window, "cmdSave");
    ASSERT_EQ(messages.boxes.back().text, "Story saved successfully");

    const StoryGrid grid = DraftGrid(kept);
    std::string bytes = " Six Full Boxes\r\n - Crew\r\n\r\n";
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            bytes += line == 1 ? "" : " ";
            // The file is in the game's code page: an é is one byte there.
            const std::string& text = grid(part, line);
            for (std::size_t at = 0; at < text.size(); ++at) {
                const bool accent = text.compare(at, 2, "\xc3\xa9") == 0;
                bytes += accent ? '\xe9' : text[at];
                at += accent ? 1 : 0;
            }
            bytes += "\r\n";
        }
        bytes += "\r\n";
    }
    bytes += "*** Made with Kesmor's Yarnloom ***\r\n";
    const QStringList saved =
        QDir(game.path() + "/Themes/Standard").entryList({"*.txt"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const std::string written =
        readBytes((game.path() + "/Themes/Standard/" + saved[0]).toStdString());
    EXPECT_EQ(written.size(), bytes.size());
    EXPECT_TRUE(written == bytes) << "the saved story differs from the draft";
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
        ASSERT_TRUE(hasDraft());
    }
    std::vector<std::string> keptDrafts() const {
        return DraftFileNames(DraftFolder(settings.AppDir, '/'));
    }
    bool hasDraft() const { return !keptDrafts().empty(); }
};

TEST_F(DraftOpenTest, OpeningAnotherStoryRemovesTheDraft) {
    typeAndKeep();
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    openInOpenMode();
    openFolderLine("Standard");
    selectFile("GMSOOFMNLost Ball.txt");
    clickTick();
    EXPECT_EQ(document.StoryTitle(), "Lost Ball");
    EXPECT_FALSE(hasDraft());
    EXPECT_FALSE(control<QTimer>(*window, "DraftTimer")->isActive());
    window->close();
    EXPECT_FALSE(hasDraft());
}

TEST_F(DraftOpenTest, AFailedOpenKeepsTheDraft) {
    typeAndKeep();
    copyStory(fixture("check/GMSOOFMNThree Parts.txt"), "GMSOOFMNThree Parts.txt");
    openInOpenMode();
    openFolderLine("Standard");
    selectFile("GMSOOFMNThree Parts.txt");
    clickTick();
    ASSERT_FALSE(messages.boxes.empty());
    ASSERT_TRUE(hasDraft());
    EXPECT_EQ(LoadDraftFile(DraftFolder(settings.AppDir, '/') + keptDrafts()[0]).boxes[0],
              "Being written");
}

} // namespace
} // namespace yarnloom::testing

namespace yarnloom::testing {
namespace {

// A draft that cannot be kept is told once per cause, and the close asks before it lets the
// story go.
struct DraftFailureTest : MainWindowTest {
    void typeKeys(const char* name, const QString& text) {
        QLineEdit* edit = control<QLineEdit>(*window, name);
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(edit, text);
    }
    void tick() { QMetaObject::invokeMethod(control<QTimer>(*window, "DraftTimer"), "timeout"); }
    std::vector<ShownBox> keptBoxes() const {
        std::vector<ShownBox> found;
        for (const ShownBox& box : messages.boxes) {
            if (box.text.starts_with("Your unsaved story cannot be kept in ")) {
                found.push_back(box);
            }
        }
        return found;
    }
};

TEST_F(DraftFailureTest, ADraftsFileInTheWayIsToldOnceAndTheCloseAsks) {
    writeBytes(settings.AppDir + "/drafts", "a file where the folder should be\r\n");
    open();
    typeKeys("txtStatement", "Typed");
    tick();
    ASSERT_EQ(keptBoxes().size(), 1u);
    const ShownBox told = keptBoxes()[0];
    EXPECT_EQ(told.caption, "Yarnloom");
    EXPECT_TRUE(told.text.ends_with("\rSave it to keep it.")) << told.text;
    EXPECT_NE(told.text.find(settings.AppDir + Sep + "drafts" + Sep + "draft-"), std::string::npos)
        << told.text;
    // The same cause again, at a tick and at a commit: no second box.
    typeKeys("txtAnswer(1)", "More");
    tick();
    EXPECT_EQ(keptBoxes().size(), 1u);

    // No: the window stays open with the story.
    messages.answers = {MessageAnswer::No};
    QCloseEvent refused;
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(messages.boxes.back().text, "Your unsaved story could not be kept. Close anyway?");
    EXPECT_EQ(messages.boxes.back().buttons, MessageButtons::YesNo);
    // Yes: it closes; the file in the way is untouched.
    messages.answers = {MessageAnswer::Yes};
    QCloseEvent accepted;
    QApplication::sendEvent(window.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(readBytes(settings.AppDir + "/drafts"), "a file where the folder should be\r\n");
}

// The question before New takes the focus, which commits the part and keeps the draft: a keep
// that fails then waits with its box until the question is answered, rather than open over it.
TEST_F(DraftFailureTest, AKeepThatFailsUnderAQuestionWaitsForItsAnswer) {
    writeBytes(settings.AppDir + "/drafts", "a file where the folder should be\r\n");
    open();
    typeKeys("txtStatement", "Typed");
    std::size_t shownUnderTheQuestion = 0;
    messages.whileShown = [&](const ShownBox& box) {
        if (box.buttons == MessageButtons::SaveDiscardCancel) {
            const std::size_t before = messages.boxes.size();
            tick();
            shownUnderTheQuestion = messages.boxes.size() - before;
        }
    };
    messages.answers = {MessageAnswer::Cancel};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    messages.whileShown = nullptr;
    EXPECT_EQ(shownUnderTheQuestion, 0u);
    // The question, then what the keep had to say (its lock, then the draft), in that order.
    ASSERT_EQ(messages.boxes.size(), 3u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::SaveDiscardCancel);
    EXPECT_TRUE(messages.boxes[1].text.starts_with(
        "Your unsaved story cannot be protected from other running copies: "))
        << messages.boxes[1].text;
    EXPECT_TRUE(messages.boxes[2].text.starts_with("Your unsaved story cannot be kept in "))
        << messages.boxes[2].text;
    EXPECT_EQ(messages.boxes[2].buttons, MessageButtons::Ok);
}

TEST_F(DraftFailureTest, AStoryThatWasKeptClosesWithoutAQuestion) {
    open();
    typeKeys("txtStatement", "Typed");
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(keptBoxes().empty());
    EXPECT_EQ(DraftFileNames(DraftFolder(settings.AppDir, '/')).size(), 1u);
}

// A draft whose owner still runs is neither offered nor moved: each copy has its own file.
TEST_F(DraftFailureTest, ADraftOfACopyThatStillRunsIsLeftAlone) {
    QDir().mkpath(home.path() + "/drafts/locks");
    Draft other;
    other.boxes[0] = "the other copy's story";
    KeepDraftFile(settings.AppDir + "/drafts/", "draft-other.txt", other);
    QLockFile running(home.path() + "/drafts/locks/draft-other.txt.lock");
    ASSERT_TRUE(running.tryLock(0));
    open();
    QTest::qWait(50);
    EXPECT_TRUE(messages.boxes.empty());
    typeKeys("txtStatement", "this copy's story");
    tick();
    EXPECT_EQ(LoadDraftFile(settings.AppDir + "/drafts/draft-other.txt").boxes[0],
              "the other copy's story");
    EXPECT_EQ(DraftFileNames(DraftFolder(settings.AppDir, '/')).size(), 2u);
    // Once that copy has ended its draft is offered.
    running.unlock();
    window.reset();
    messages.answers = {MessageAnswer::No, MessageAnswer::No};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.boxes.size() == 2; }));
}

// The home on a full disk: a draft, and the story New would drop, cannot be kept; each is said
// with why, nothing half-written is left, and the story stays in the editor.
QString madeFolder(const QString& path) {
    QDir().mkpath(path);
    return path;
}

struct FullHomeTest : DraftFailureTest {
    QString full = madeFolder(home.path() + "/full");
    FullDisk disk{full.toStdString()};

    FullHomeTest() {
        if (disk.mounted()) {
            copyArt(full + "/Art");
            settings.AppDir = native(full).toStdString();
        }
    }

    // The names in the home's drafts folder other than its locks.
    QStringList draftsFolder() const {
        return QDir(full + "/drafts").entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(FullHomeTest, ADraftIsToldOnceWithWhyAndNothingHalfWrittenIsLeft) {
    YARNLOOM_SKIP_WITHOUT(disk);
    open();
    disk.fill();
    typeKeys("txtStatement", "Typed on a full disk");
    tick();
    ASSERT_EQ(keptBoxes().size(), 1u) << ::testing::PrintToString(messages.boxes);
    const std::string told = keptBoxes()[0].text;
    EXPECT_NE(told.find(":\rThe disk is full: "), std::string::npos) << told;
    EXPECT_TRUE(told.ends_with("\rSave it to keep it.")) << told;
    EXPECT_TRUE(draftsFolder().isEmpty()) << draftsFolder().join(", ").toStdString();
    tick();
    EXPECT_EQ(keptBoxes().size(), 1u);
}

TEST_F(FullHomeTest, NewKeepsTheStoryItCannotPutAside) {
    YARNLOOM_SKIP_WITHOUT(disk);
    open();
    disk.fill();
    typeKeys("txtStatement", "Typed on a full disk");
    messages.answers = {MessageAnswer::Discard};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::SaveDiscardCancel);
    EXPECT_EQ(messages.boxes.back(),
              warningBox("The story could not be kept in " + settings.AppDir + Sep + "drafts" +
                         Sep + ".\rIt stays in the editor, so nothing is lost"));
    EXPECT_EQ(control<QLineEdit>(*window, "txtStatement")->text(), "Typed on a full disk");
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(draftsFolder().isEmpty()) << draftsFolder().join(", ").toStdString();
}

} // namespace
} // namespace yarnloom::testing
