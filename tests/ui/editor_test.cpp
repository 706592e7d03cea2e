#include <QLabel>
#include <QLineEdit>

#include "support/controls.h"
#include "support/main_window_fixture.h"

using namespace yarnloom;
using yarnloom::testing::attributeList;
using yarnloom::testing::click;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

QString caption(frmMain& w) {
    return w.findChild<QLabel*>("lblStorySection")->text();
}

QStringList shownPart(frmMain& w) {
    QStringList texts{control<QLineEdit>(w, "txtStatement")->text()};
    for (int k = 1; k <= 5; ++k) {
        texts << control<QLineEdit>(w, "txtAnswer", k)->text();
    }
    return texts;
}

} // namespace

TEST_F(MainWindowTest, TextTypedJustBeforeTheNextArrowIsCommittedToThePartItWasTypedIn) {
    frmMain& w = open();
    click(w, "lblChange", 2);
    type(control<QLineEdit>(w, "txtAnswer", 3), "Maybe later.");
    QTest::mouseClick(control<ImageButton>(w, "lblChange", 2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(document.StoryLines()(2, 4), "Maybe later.");
    EXPECT_EQ(document.CurrentPart(), 3);
    EXPECT_EQ(caption(w), "Story Part 3");
    EXPECT_EQ(shownPart(w), QStringList(6, QString()));
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "txtStatement"));
}

TEST_F(MainWindowTest, TheArrowsWrapAround) {
    frmMain& w = open();
    struct Step {
        int arrow;
        int from;
        int to;
    };
    // The steps form a chain, 1 to 4 to 3 to 4 to 1, each starting where the last one ended, so
    // both arrows cross the edge between 4 and 1 once.
    for (const Step s : {Step{1, 1, 4}, Step{1, 4, 3}, Step{2, 3, 4}, Step{2, 4, 1}}) {
        ASSERT_EQ(document.CurrentPart(), s.from);
        QTest::mouseClick(control<ImageButton>(w, "lblChange", s.arrow), Qt::LeftButton, {},
                          QPoint(5, 5));
        EXPECT_EQ(document.CurrentPart(), s.to);
        EXPECT_EQ(caption(w), QString("Story Part %1").arg(s.to));
    }
}

TEST_F(MainWindowTest, FourStepsEitherWayReturnToThePartWithEveryTextKept) {
    frmMain& w = open();
    for (int part = 1; part <= 4; ++part) {
        control<QLineEdit>(w, "txtStatement")->setText(QString("statement %1").arg(part));
        for (int k = 1; k <= 5; ++k) {
            control<QLineEdit>(w, "txtAnswer", k)
                ->setText(QString(" answer %1.%2 ").arg(part).arg(k));
        }
        // After part 4 this wraps to part 1, where the round trips below start and have to end.
        click(w, "lblChange", 2);
    }
    for (const int arrow : {1, 2}) {
        for (int i = 0; i < 4; ++i) {
            click(w, "lblChange", arrow);
        }
        EXPECT_EQ(document.CurrentPart(), 1);
        EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "statement 1");
        EXPECT_EQ(control<QLineEdit>(w, "txtAnswer", 5)->text(), " answer 1.5 ");
    }
    EXPECT_EQ(document.StoryLines()(4, 6), " answer 4.5 ");
}

TEST_F(MainWindowTest, TheStoryBoxesCommitOnEveryFocusLoss) {
    frmMain& w = open();
    QWidget other;
    const std::function<void()> loseFocus[] = {
        [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); },
        [&] { control<QLineEdit>(w, "txtStoryTitle")->setFocus(Qt::OtherFocusReason); },
        [&] {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        },
        [&] { w.setEnabled(false); },
    };
    int round = 0;
    for (const auto& lose : loseFocus) {
        SCOPED_TRACE(round);
        // Round 2 leaves another window active, so each round brings this one back before it
        // types.
        w.setEnabled(true);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QLineEdit* box = round % 2 == 0 ? control<QLineEdit>(w, "txtStatement")
                                        : control<QLineEdit>(w, "txtAnswer", round + 1);
        const std::string text = "typed " + std::to_string(round);
        type(box, QString::fromStdString(text));
        EXPECT_EQ(QApplication::focusWidget(), box);
        lose();
        const int line = round % 2 == 0 ? 1 : round + 2;
        EXPECT_EQ(document.StoryLines()(1, line), text);
        ++round;
    }
}

TEST_F(MainWindowTest, OnlyTheStoryBoxesCommitAndShowingAPartCommitsNothing) {
    frmMain& w = open();
    control<QLineEdit>(w, "txtStatement")->setText("not yet committed");
    for (QLineEdit* box :
         {control<QLineEdit>(w, "txtStoryTitle"), control<QLineEdit>(w, "txtAuthorName"),
          control<QLineEdit>(w, "txtDirectory")}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(document.StoryLines()(1, 1), "");
    document.LoadStory();
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "");
    EXPECT_EQ(document.StoryLines()(1, 1), "");

    setLine(3, 2, "kept");
    document.setCurrentPart(3);
    document.LoadStory();
    EXPECT_EQ(control<QLineEdit>(w, "txtAnswer", 1)->text(), "kept");
    // InitializeStory empties the grid but touches neither the boxes nor the current part; answer
    // 1 goes on showing the old text.
    document.InitializeStory();
    EXPECT_EQ(document.StoryLines(), StoryGrid{});
    EXPECT_EQ(control<QLineEdit>(w, "txtAnswer", 1)->text(), "kept");
    EXPECT_EQ(document.CurrentPart(), 3);
}
