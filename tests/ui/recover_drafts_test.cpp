// The library's Recover tab: the stories the editor kept that were not saved, listed newest first
// with their time and title, and one taken back into the editor as the restore at the start does.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

#include "story/draft.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/library/kept_drafts_tab.h"
#include "ui/library/story_library.h"

namespace yarnloom::testing {
namespace {

struct RecoverTest : MainWindowTest {
    std::string drafts() const { return DraftFolder(settings.AppDir, NativeSeparator); }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(*window, name); }

    static Draft keptStory(const std::string& savedAt, const std::string& title,
                           const std::string& statement) {
        Draft draft;
        draft.savedAt = savedAt;
        draft.title = title;
        draft.author = "Ann Keys";
        draft.grid(1, 1) = statement;
        draft.boxes[0] = statement;
        draft.ticks = std::array<bool, ThemeCount>{false, true, false, false};
        return draft;
    }

    StoryLibrary* library() const {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<StoryLibrary*>(each); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    // The main window's command, as the command bar runs it.
    void showRecover() {
        auto* action = window->findChild<QAction*>("actRecover");
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_NE(library(), nullptr);
    }
    QTreeWidget* list() const { return library()->findChild<QTreeWidget*>("lstKept"); }
    void pressReturnOn(int row) {
        list()->setCurrentItem(list()->topLevelItem(row));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
    }
    int rowOf(const std::string& name) const {
        const std::vector<std::string> names = listedNames();
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    }
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        for (const KeptDraft& kept : library()->keptDrafts().kept()) {
            names.push_back(kept.name);
        }
        return names;
    }
};

TEST_F(RecoverTest, TheTabListsTheKeptDraftsAndTakesOneBackAsARestoreDoes) {
    open();
    QTest::qWait(20); // the offer at the start has found nothing
    ASSERT_TRUE(messages.boxes.empty());
    // This copy's own story, kept as its draft: not offered back to itself.
    box("txtStatement")->setFocus();
    QTest::keyClicks(box("txtStatement"), "mine");
    QMetaObject::invokeMethod(control<QTimer>(*window, "DraftTimer"), "timeout");
    ASSERT_EQ(DraftFileNames(drafts()).size(), 1u);

    KeepDraftFile(drafts(), "discarded-20261222-053107.txt",
                  keptStory("2026-12-22T05:31:07Z", "Dropped Story", "dropped"));
    KeepDraftFile(drafts(), "draft-ended.txt",
                  keptStory("2026-12-23T09:00:00Z", "Left Behind", "left"));
    // A copy that runs holds its draft's lock: its story is its own.
    KeepDraftFile(drafts(), "draft-running.txt",
                  keptStory("2026-12-24T09:00:00Z", "Still Running", "running"));
    QDir().mkpath(QString::fromStdString(drafts()) + "locks");
    QLockFile running(QString::fromStdString(drafts()) + "locks/draft-running.txt.lock");
    ASSERT_TRUE(running.tryLock(0));
    writeBytes(drafts() + "discarded-20261221-000000.txt", "not a draft\r\n");

    showRecover();
    auto* tabs = library()->findChild<QTabWidget*>("tabs");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "tabRecover");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Recover");
    ASSERT_EQ(listedNames(),
              (std::vector<std::string>{"draft-ended.txt", "discarded-20261222-053107.txt"}));
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_TRUE(list()->topLevelItem(0)->text(0).startsWith("2026-12-2"));
    EXPECT_EQ(list()->topLevelItem(0)->text(1), "Left Behind");
    EXPECT_EQ(list()->topLevelItem(0)->text(2), "The editor ended");
    EXPECT_EQ(list()->topLevelItem(1)->text(1), "Dropped Story");
    EXPECT_EQ(list()->topLevelItem(1)->text(2), "Don't Save");

    // The story in the editor has changes: the question first, and Cancel keeps it.
    messages.answers = {MessageAnswer::Cancel};
    pressReturnOn(1);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::SaveDiscardCancel);
    EXPECT_EQ(box("txtStatement")->text(), "mine");

    // Don't Save: the discarded story is in the editor, unsaved, and kept as this copy's draft;
    // its file stays, and what the editor held is kept aside too.
    messages.answers = {MessageAnswer::Discard};
    pressReturnOn(1);
    EXPECT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(box("txtStatement")->text(), "dropped");
    EXPECT_EQ(box("txtStoryTitle")->text(), "Dropped Story");
    EXPECT_EQ(box("txtAuthorName")->text(), "Ann Keys");
    EXPECT_EQ(control<QCheckBox>(*window, "chkFolder", 2)->isChecked(), true);
    EXPECT_EQ(control<QCheckBox>(*window, "chkFolder", 1)->isChecked(), false);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.openedFrom(), "");
    EXPECT_TRUE(exists(drafts() + "discarded-20261222-053107.txt"));
    EXPECT_EQ(DraftFileNames(drafts(), "discarded-").size(), 3u); // with "mine" and the broken one

    // An ended copy's draft taken back is let go of, as at a start, and leaves the list. What the
    // editor held is newest now.
    EXPECT_EQ(rowOf("draft-ended.txt"), 1);
    messages.answers = {MessageAnswer::Discard};
    pressReturnOn(rowOf("draft-ended.txt"));
    EXPECT_EQ(box("txtStatement")->text(), "left");
    EXPECT_FALSE(exists(drafts() + "draft-ended.txt"));
    EXPECT_TRUE(exists(drafts() + "draft-running.txt"));
    const std::vector<std::string> names = listedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "draft-ended.txt"), 0);
    // This copy keeps it as its own draft now.
    std::vector<std::string> own = DraftFileNames(drafts());
    own.erase(std::remove(own.begin(), own.end(), "draft-running.txt"), own.end());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(LoadDraftFile(drafts() + own[0]).boxes[0], "left");
}

TEST_F(RecoverTest, ADraftGoneSinceTheListWasReadIsToldAndChangesNothing) {
    open();
    QTest::qWait(20);
    KeepDraftFile(drafts(), "discarded-20261222-053107.txt",
                  keptStory("2026-12-22T05:31:07Z", "Dropped Story", "dropped"));
    showRecover();
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    QFile::remove(QString::fromStdString(drafts()) + "discarded-20261222-053107.txt");
    library()->findChild<QPushButton*>("cmdRecover")->click();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0], warningBox("This story could not be read back:\r" + drafts() +
                                            "discarded-20261222-053107.txt"));
    EXPECT_EQ(box("txtStoryTitle")->text(), "Enter Name Here");
    EXPECT_FALSE(document.isModified());
}

TEST_F(RecoverTest, NoKeptStoryShowsAnEmptyListAndSaysSo) {
    open();
    showRecover();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(library()->findChild<QPushButton*>("cmdRecover")->isEnabled());
    EXPECT_FALSE(library()->findChild<QWidget*>("lblNone")->isHidden());
}

} // namespace
} // namespace yarnloom::testing
