// Drafts against what can go wrong around them: a signal while the restore question is shown
// changes nothing; a lock that names no owner (empty after a power cut, garbage) or one of
// another host is stale; a copy that cannot take its lock says so and still keeps its draft, and
// no copy takes a draft whose owner it cannot show to have ended.

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QLockFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "story/draft.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/main/draft_keeper.h"

namespace yarnloom::testing {
namespace {

// Above any pid Linux gives (pid_max is at most 2^22), so it never runs.
constexpr const char* EndedCopy = "4194305";

// Records every box and runs a step when the first question is shown, as a signal arriving in
// its event loop would; that loop then ends and the box answers No.
struct InterruptedBoxes : MessageBoxes {
    std::vector<ShownBox> boxes;
    std::function<void()> atFirstQuestion;
    MessageAnswer present(QWidget*, const std::string& text, const std::string& caption,
                          MessageButtons buttons, MessageIcon icon) override {
        boxes.push_back({text, caption, buttons, icon});
        if (buttons == MessageButtons::YesNo && atFirstQuestion) {
            std::exchange(atFirstQuestion, nullptr)();
        }
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
};

struct DraftSafetyTest : MainWindowTest {
    std::string drafts() const { return settings.AppDir + "/drafts/"; }

    // A draft of another copy, its statement box holding text.
    void plantDraft(const std::string& name, const std::string& text) {
        Draft draft;
        draft.savedAt = "2026-12-22T05:31:07Z";
        draft.boxes[0] = text;
        KeepDraftFile(drafts(), name, draft);
    }

    std::vector<std::string> draftNames() const { return DraftFileNames(drafts()); }

    std::vector<std::string> questions() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : messages.boxes) {
            if (box.buttons == MessageButtons::YesNo) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }

    void typeStatement(const QString& text) {
        auto* box = control<QLineEdit>(*window, "txtStatement");
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, text);
    }
    void tick() { QMetaObject::invokeMethod(control<QTimer>(*window, "DraftTimer"), "timeout"); }
};

TEST_F(DraftSafetyTest, ASignalAtTheRestoreQuestionChangesNoDraft) {
    const std::string first = std::string("draft-") + EndedCopy + "-aa.txt";
    plantDraft(first, "the first story");
    plantDraft("draft.txt", "a story of an earlier version");
    const std::vector<std::string> before = draftNames();
    const std::string firstBytes = readBytes(drafts() + first);

    InterruptedBoxes boxes;
    window = std::make_unique<Editor>(settings, document, boxes);
    boxes.atFirstQuestion = [&] { editor().closeForSignal(); };
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }));
    QTest::qWait(50);
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the second draft was asked about after the signal";
    EXPECT_EQ(draftNames(), before);
    EXPECT_EQ(readBytes(drafts() + first), firstBytes);
    EXPECT_TRUE(QDir(QString::fromStdString(drafts())).entryList({"discarded-*"}).isEmpty());
    window.reset();

    // The next start offers both again; a No given by the writer moves one aside, after it.
    messages.answers = {MessageAnswer::No, MessageAnswer::No};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return questions().size() == 2; }));
    EXPECT_TRUE(draftNames().empty());
    EXPECT_EQ(QDir(QString::fromStdString(drafts())).entryList({"discarded-*"}).size(), 2);
}

TEST_F(DraftSafetyTest, ALockThatNamesNoOwnerOrAnotherHostIsStale) {
    struct Case {
        const char* what;
        std::string lock; // the lock file's bytes
        std::string note; // what the question adds
    };
    const Case cases[] = {
        {"an empty lock, as a power cut leaves it", "", ""},
        {"garbage", "\x01\x02 not a lock\n", ""},
        {"a lock of another host", "12345\nyarnloom\nfairway-host\n",
         "\rIt may belong to a copy of the editor running on fairway-host."},
    };
    QDir().mkpath(QString::fromStdString(drafts() + "locks"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("draft-") + EndedCopy + "-ab.txt";
        plantDraft(name, c.what);
        writeBytes(drafts() + "locks/" + name + ".lock", c.lock);
        messages.boxes.clear();
        messages.answers = {MessageAnswer::No};
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
        EXPECT_EQ(questions(), std::vector<std::string>{
                                   "A story you had not saved was kept from " +
                                   QDateTime::fromString("2026-12-22T05:31:07Z", Qt::ISODate)
                                       .toLocalTime()
                                       .toString("yyyy-MM-dd HH:mm")
                                       .toStdString() +
                                   ". Restore it?" + c.note});
        EXPECT_TRUE(draftNames().empty()) << "No moves it aside";
        EXPECT_FALSE(exists(drafts() + "locks/" + name + ".lock"));
        window.reset();
    }
}

// The case as it was found: drafts/locks is a file, so no copy can take a lock.
TEST_F(DraftSafetyTest, ACopyWithoutItsLockSaysSoOnceAndKeepsItsDraft) {
    QDir().mkpath(QString::fromStdString(drafts()));
    writeBytes(drafts() + "locks", "a file where the folder should be\r\n");
    open();
    typeStatement("Kept without a lock");
    tick();
    typeStatement(" and again");
    tick();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "Your unsaved story cannot be protected from other running copies: Cannot create "
              "the folder: " +
                  drafts() + "locks");
    ASSERT_EQ(draftNames().size(), 1u);
    EXPECT_EQ(LoadDraftFile(drafts() + draftNames()[0]).boxes[0], "Kept without a lock and again");
}

// A FIFO in the place of this copy's own lock would hold the lock's read of it for ever: the copy
// says once that it cannot protect its draft, keeps the draft, and goes on.
TEST_F(DraftSafetyTest, AFifoInThePlaceOfItsOwnLockIsNoLockAndNoHang) {
    QDir().mkpath(QString::fromStdString(drafts() + "locks"));
    open();
    auto* keeper = window->findChild<DraftKeeper*>();
    ASSERT_NE(keeper, nullptr);
    const std::string lock = drafts() + "locks/" + keeper->ownDraftName() + ".lock";
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    typeStatement("Kept beside a FIFO");
    tick();
    typeStatement(" and again");
    tick();
    ASSERT_EQ(messages.boxes.size(), 1u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[0].text,
              "Your unsaved story cannot be protected from other running copies: " + lock +
                  " is not a regular file");
    ASSERT_EQ(draftNames().size(), 1u);
    EXPECT_EQ(draftNames()[0], keeper->ownDraftName());
    EXPECT_EQ(LoadDraftFile(drafts() + draftNames()[0]).boxes[0], "Kept beside a FIFO and again");
    struct stat state {};
    ASSERT_EQ(::lstat(lock.c_str(), &state), 0);
    EXPECT_TRUE(S_ISFIFO(state.st_mode));
}

TEST_F(DraftSafetyTest, ADraftWhoseOwnerMayStillRunIsLeftAndTheStartSaysWhy) {
    QDir().mkpath(QString::fromStdString(drafts() + "locks"));
    // A copy that runs without a lock: named after a process that runs (the one that started us).
    const std::string running = "draft-" + std::to_string(::getppid()) + "-cd.txt";
    plantDraft(running, "a live copy's story");
    // A lock that is no file: reading a FIFO would wait for ever.
    const std::string fifo = std::string("draft-") + EndedCopy + "-ef.txt";
    plantDraft(fifo, "a story behind a FIFO");
    ASSERT_EQ(::mkfifo((drafts() + "locks/" + fifo + ".lock").c_str(), 0600), 0);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    QTest::qWait(50);
    EXPECT_TRUE(questions().empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string& text = messages.boxes[0].text;
    EXPECT_EQ(text.substr(0, text.find('\r')),
              "These stories you had not saved are left where they are, since the copy of the "
              "editor that kept them may still be running:");
    EXPECT_NE(text.find("\r" + drafts() + running + ": it has no lock and process " +
                        std::to_string(::getppid()) + " runs"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r" + drafts() + fifo + ": its lock is not a file"), std::string::npos)
        << text;
    EXPECT_EQ(draftNames().size(), 2u);
    EXPECT_EQ(LoadDraftFile(drafts() + running).boxes[0], "a live copy's story");
}

} // namespace
} // namespace yarnloom::testing

namespace yarnloom::testing {
namespace {

// A kill -9 between folders leaves the files written so far: the draft must still be there, so
// the story is forgotten only once every ticked folder holds it.
TEST_F(DraftSafetyTest, ASaveForgetsTheDraftOnlyAfterEveryFolder) {
    settings.SimGolfDir.clear();
    open();
    control<QLineEdit>(*window, "txtDirectory")->setText(QString::fromStdString(makeThemes()));
    for (int k = 1; k <= 4; ++k) {
        control<QCheckBox>(*window, "chkFolder", k)->setChecked(true);
    }
    for (int part = 1; part <= 4; ++part) {
        typeStatement("S");
        auto* correct = control<QLineEdit>(*window, "txtAnswer", 1);
        correct->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(correct, "C");
        auto* wrong = control<QLineEdit>(*window, "txtAnswer", 2);
        wrong->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(wrong, "W");
        click(*window, "lblChange", 2);
    }
    tick();
    ASSERT_EQ(draftNames().size(), 1u);
    std::vector<bool> keptAtEachFile;
    const StoryDocument::Listening listening = document.listen([&](StoryChange change) {
        if (change == StoryChange::File && document.isSaving()) {
            keptAtEachFile.push_back(!draftNames().empty());
        }
    });
    click(*window, "cmdSave");
    EXPECT_EQ(messages.boxes.back().text, "Story saved successfully");
    EXPECT_EQ(keptAtEachFile, (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(draftNames().empty());
}

} // namespace
} // namespace yarnloom::testing
