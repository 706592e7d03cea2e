// Find in the story: Ctrl+F opens the find bar, Return and F3 go to the next match across the
// title, the author and the four parts (the part with the match on show, the match selected),
// Shift+Return and Shift+F3 back, match case and whole word, Esc closes it.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "support/controls.h"
#include "support/main_window_fixture.h"

using namespace yarnloom;
using yarnloom::testing::control;

namespace {

struct FindInStoryTest : yarnloom::testing::MainWindowTest {
    frmMain* w = nullptr;

    void SetUp() override {
        w = &open();
        setLine(1, 1, "Nice drive.");
        setLine(2, 1, "Where is the green?");
        setLine(2, 3, "Green? Which green?");
        setLine(3, 1, "The Greens are putting.");
        setLine(3, 4, "Putting green, then.");
        document.LoadStory();
        control<QLineEdit>(*w, "txtStoryTitle")->setText("Green Day");
        control<QLineEdit>(*w, "txtStoryTitle")->setFocus();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    QLineEdit* findBox() const { return w->findChild<QLineEdit*>("txtFind"); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // Where the focus is, what is selected there and the part on show.
    std::string at() const {
        const auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box == nullptr) {
            return "no box";
        }
        return box->objectName().toStdString() + " '" + box->selectedText().toStdString() +
               "' at " + std::to_string(box->selectionStart()) + ", part " +
               std::to_string(document.CurrentPart());
    }
    std::string count() const {
        return w->findChild<QLabel*>("lblFindCount")->text().toStdString();
    }
};

} // namespace

TEST_F(FindInStoryTest, CtrlFAndReturnShowTheNextMatchInItsPartWithTheWordSelected) {
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(findBox(), nullptr);
    EXPECT_TRUE(findBox()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), findBox());
    QTest::keyClicks(findBox(), "putting");
    press(Qt::Key_Return);
    EXPECT_EQ(at(), "txtStatement 'putting' at 15, part 3");
    EXPECT_EQ(count(), "1 of 2");
    press(Qt::Key_F3);
    EXPECT_EQ(at(), "txtAnswer_3 'Putting' at 0, part 3");
    EXPECT_EQ(count(), "2 of 2");
    // Past the last match it starts again from the title.
    press(Qt::Key_F3);
    EXPECT_EQ(at(), "txtStatement 'putting' at 15, part 3");
}

TEST_F(FindInStoryTest, TheMatchesGoThroughTitleAuthorAndThePartsBothWays) {
    // The part on show is found as its boxes hold it, typed but not yet stored.
    setLine(2, 2, "Over there.");
    control<QLineEdit>(*w, "txtAnswer_1")->setText("A green jacket.");
    control<QLineEdit>(*w, "txtStoryTitle")->setFocus();
    control<QLineEdit>(*w, "txtStoryTitle")->setCursorPosition(0);
    press(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(findBox(), "green");
    // From the title's cursor, at its start.
    const std::vector<std::string> forward = {
        "txtStoryTitle 'Green' at 0, part 1", "txtAnswer_1 'green' at 2, part 1",
        "txtStatement 'green' at 13, part 2", "txtAnswer_2 'Green' at 0, part 2",
        "txtAnswer_2 'green' at 13, part 2",  "txtStatement 'Green' at 4, part 3",
        "txtAnswer_3 'green' at 8, part 3",   "txtStoryTitle 'Green' at 0, part 3",
    };
    std::vector<std::string> seen;
    press(Qt::Key_Return);
    seen.push_back(at());
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_F3);
        seen.push_back(at());
    }
    EXPECT_EQ(seen, forward);
    EXPECT_EQ(document.StoryLines()(1, 2), "A green jacket.") << "stored as the part was left";

    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(at(), "txtAnswer_3 'green' at 8, part 3");
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(at(), "txtStatement 'Green' at 4, part 3");
    // Shift+Return in the find box goes back from the match shown, not from its end.
    press(Qt::Key_F, Qt::ControlModifier);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(at(), "txtAnswer_2 'green' at 13, part 2");
}

TEST_F(FindInStoryTest, MatchCaseAndWholeWordNarrowTheMatchesAndEscCloses) {
    press(Qt::Key_F, Qt::ControlModifier);
    w->findChild<QCheckBox*>("chkMatchCase")->setChecked(true);
    w->findChild<QCheckBox*>("chkWholeWord")->setChecked(true);
    QTest::keyClicks(findBox(), "Green");
    press(Qt::Key_Return);
    EXPECT_EQ(at(), "txtAnswer_2 'Green' at 0, part 2");
    press(Qt::Key_F3);
    EXPECT_EQ(at(), "txtStoryTitle 'Green' at 0, part 2") << "not The Greens, nor green";

    press(Qt::Key_F, Qt::ControlModifier);
    findBox()->setText("fairway");
    press(Qt::Key_Return);
    EXPECT_EQ(count(), "Not found");
    EXPECT_EQ(QApplication::focusWidget(), findBox());

    press(Qt::Key_Escape);
    EXPECT_FALSE(findBox()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(*w, "txtStoryTitle"));
}
