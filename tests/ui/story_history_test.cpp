// Undo and redo of the whole story from the keyboard: one history for every box, list and tick,
// a run of typing one step, the part of a step brought back on show, and "modified" as the
// history's clean state, which the question before dropping a story and the draft follow.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>
#include <gtest/gtest.h>

#include "story/draft.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "ui/main/story_history.h"

namespace yarnloom::testing {
namespace {

const ShownBox DiscardQuestion{"This story has changes that are not saved.\rSave them first?",
                               "Yarnloom", MessageButtons::SaveDiscardCancel,
                               MessageIcon::Exclamation};

struct StoryHistoryTest : MainWindowTest {
    QLineEdit* box(const QString& name) { return control<QLineEdit>(*window, name); }
    QComboBox* gender1() { return attributeList(*window, 2); }
    QString partLabel() { return control<QLabel>(*window, "lblStorySection")->text(); }
    QUndoStack& stack() { return editor().history().stack(); }

    static void press(QKeyCombination key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
    static void typeInto(QWidget* widget, const QString& text) {
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(widget, text);
    }
    static void undo() { press(QKeyCombination(Qt::CTRL, Qt::Key_Z)); }
    static void redo() { press(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)); }
    // The history's steps as the Edit History lists them.
    std::vector<std::string> steps() {
        std::vector<std::string> texts;
        for (int n = 0; n < stack().count(); ++n) {
            texts.push_back(stack().text(n).toStdString());
        }
        return texts;
    }
    using Steps = std::vector<std::string>;
};

// The writer's own round: two parts typed, a list changed, undone and redone by keys from
// whatever box has the focus.
TEST_F(StoryHistoryTest, UndoWalksBackAcrossPartsAndListsAndRedoForward) {
    open();
    typeInto(box("txtStatement"), "Nice drive.");
    press(QKeyCombination(Qt::CTRL, Qt::Key_PageDown));
    ASSERT_EQ(partLabel(), "Story Part 2");
    typeInto(box("txtAnswer(1)"), "Thanks!");
    const int genderBefore = gender1()->currentIndex();
    gender1()->setFocus(Qt::TabFocusReason);
    press(QKeyCombination(Qt::NoModifier, Qt::Key_Up));
    const int genderAfter = gender1()->currentIndex();
    ASSERT_NE(genderAfter, genderBefore);
    EXPECT_EQ(steps(), (Steps{"Typed in Part 1, Statement", "Typed in Part 2, Correct Response",
                              "Character 1 Gender: " + gender1()->currentText().toStdString()}));

    // The undo key works from a story box too, where the box would otherwise undo its own.
    box("txtAnswer(1)")->setFocus(Qt::TabFocusReason);
    undo();
    EXPECT_EQ(gender1()->currentIndex(), genderBefore);
    undo();
    EXPECT_EQ(partLabel(), "Story Part 2");
    EXPECT_EQ(box("txtAnswer(1)")->text(), "");
    undo();
    EXPECT_EQ(partLabel(), "Story Part 1");
    EXPECT_EQ(box("txtStatement")->text(), "");
    EXPECT_EQ(document.StoryLines()(1, 1), "");
    EXPECT_FALSE(document.isModified());

    redo();
    EXPECT_EQ(partLabel(), "Story Part 1");
    EXPECT_EQ(box("txtStatement")->text(), "Nice drive.");
    press(QKeyCombination(Qt::CTRL, Qt::Key_Y));
    EXPECT_EQ(partLabel(), "Story Part 2");
    EXPECT_EQ(box("txtAnswer(1)")->text(), "Thanks!");
    EXPECT_EQ(document.StoryLines()(1, 1), "Nice drive.");
    EXPECT_EQ(gender1()->currentIndex(), genderBefore);
    redo();
    EXPECT_EQ(gender1()->currentIndex(), genderAfter);
    EXPECT_EQ(document.choices()[1], genderAfter);
    EXPECT_TRUE(document.isModified());
}

// Where a step begins: a run of keys in one box is one step until the focus moves; a paste and a
// cut are steps of their own; title and author are steps as the story boxes are.
TEST_F(StoryHistoryTest, ARunOfTypingIsOneStepUntilTheFocusMovesAndAPasteIsItsOwn) {
    open();
    typeInto(box("txtStoryTitle"), "Lost");
    QTest::keyClicks(box("txtStoryTitle"), " Ball");
    QTest::keyClick(box("txtStoryTitle"), Qt::Key_Backspace);
    EXPECT_EQ(steps(), Steps{"Typed in Story Title"});
    typeInto(box("txtAuthorName"), "x");
    typeInto(box("txtStoryTitle"), "l");
    EXPECT_EQ(steps(),
              (Steps{"Typed in Story Title", "Typed in Author Name", "Typed in Story Title"}));

    QApplication::clipboard()->setText(QStringLiteral("pasted words"));
    box("txtStatement")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box("txtStatement"), "ab");
    press(QKeyCombination(Qt::CTRL, Qt::Key_V));
    QTest::keyClicks(box("txtStatement"), "cd");
    EXPECT_EQ(box("txtStatement")->text(), "abpasted wordscd");
    const Steps all = steps();
    EXPECT_EQ(Steps(all.begin() + 3, all.end()),
              (Steps{"Typed in Part 1, Statement", "Pasted in Part 1, Statement",
                     "Typed in Part 1, Statement"}));
    undo();
    EXPECT_EQ(box("txtStatement")->text(), "abpasted words");
    undo();
    EXPECT_EQ(box("txtStatement")->text(), "ab");
    undo();
    undo();
    EXPECT_EQ(box("txtStoryTitle")->text(), "Lost Bal"); // the start text was selected
    undo();
    undo();
    EXPECT_EQ(box("txtStoryTitle")->text(), "Enter Name Here");
    EXPECT_EQ(box("txtAuthorName")->text(), "Enter Name Here");
    EXPECT_FALSE(document.isModified());
}

// Undone to the state last saved, the story is unmodified again: New asks nothing and the draft
// is gone; a save is no step, and changing the story again asks again.
TEST_F(StoryHistoryTest, UndoingToTheSavedStateEndsTheUnsavedChangesAndTheirDraft) {
    open();
    box("txtDirectory")->setText(QString::fromStdString(makeThemes()));
    for (int part = 1; part <= 4; ++part) {
        setLine(part, 1, "Statement " + std::to_string(part));
        setLine(part, 2, "Correct " + std::to_string(part));
        setLine(part, 3, "Wrong " + std::to_string(part));
    }
    document.LoadStory();
    typeInto(box("txtStoryTitle"), "X");
    messages.answers = {MessageAnswer::Yes};
    press(QKeyCombination(Qt::CTRL, Qt::Key_S));
    ASSERT_EQ(messages.boxes.back().caption, "Success");
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(steps(), Steps{"Typed in Story Title"});

    typeInto(box("txtStatement"), " more");
    EXPECT_TRUE(document.isModified());
    QMetaObject::invokeMethod(control<QTimer>(*window, "DraftTimer"), "timeout");
    ASSERT_FALSE(DraftFileNames(DraftFolder(settings.AppDir, '/')).empty());
    undo();
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(DraftFileNames(DraftFolder(settings.AppDir, '/')).empty());
    messages.boxes.clear();
    press(QKeyCombination(Qt::CTRL, Qt::Key_N));
    EXPECT_TRUE(messages.boxes.empty());
    // New began a fresh history.
    EXPECT_EQ(stack().count(), 0);

    // Undone past the save, the story differs from the saved one again.
    typeInto(box("txtStatement"), "a");
    undo();
    EXPECT_FALSE(document.isModified());
    redo();
    EXPECT_TRUE(document.isModified());
    messages.answers = {MessageAnswer::No};
    press(QKeyCombination(Qt::CTRL, Qt::Key_N));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes.back(), DiscardQuestion);
}

// A tick is a step, but no change of the story: it asks nothing and keeps no draft; undone it
// is remembered as undone.
TEST_F(StoryHistoryTest, ATickIsAStepThatLeavesTheStoryUnmodified) {
    open();
    QCheckBox* firaxis = control<QCheckBox>(*window, "chkFolder", 2);
    firaxis->setFocus(Qt::TabFocusReason);
    press(QKeyCombination(Qt::NoModifier, Qt::Key_Space));
    ASSERT_TRUE(firaxis->isChecked());
    EXPECT_EQ(steps(), Steps{"Save To Firaxis"});
    EXPECT_FALSE(document.isModified());
    undo();
    EXPECT_FALSE(firaxis->isChecked());
    EXPECT_FALSE(document.ticks()[1]);
    const std::string ini = readBytes(settings.AppDir + "/yarnloom.ini");
    EXPECT_NE(ini.find("Firaxis=false"), std::string::npos) << ini;
    redo();
    EXPECT_TRUE(firaxis->isChecked());
    typeInto(box("txtStatement"), "a");
    EXPECT_TRUE(document.isModified());
}

// Text set by code (as the tests type) reaches the document but is no step of the writer's.
TEST_F(StoryHistoryTest, TextSetByCodeReachesTheDocumentWithoutAStep) {
    open();
    box("txtStatement")->setText("set");
    gender1()->setCurrentIndex(0);
    EXPECT_EQ(document.box(1), "set");
    EXPECT_EQ(document.choices()[1], 0);
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(document.isModified());
}

// The Edit History lists the steps in words under the story as it began; picking one takes the
// story there.
TEST_F(StoryHistoryTest, TheEditHistoryListsTheStepsAndPickingOneGoesBackToIt) {
    open();
    typeInto(box("txtStatement"), "Fore!");
    press(QKeyCombination(Qt::CTRL, Qt::Key_PageDown));
    typeInto(box("txtAnswer(1)"), "Thanks");
    gender1()->setFocus(Qt::TabFocusReason);
    press(QKeyCombination(Qt::NoModifier, Qt::Key_Up));
    press(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_H));
    QUndoView* view = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "EditHistory") {
            view = qobject_cast<QUndoView*>(top);
        }
    }
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "Edit History");
    QAbstractItemModel* rows = view->model();
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(rows->index(0, 0).data().toString(), "The story as it began");
    EXPECT_EQ(rows->index(1, 0).data().toString(), "Typed in Part 1, Statement");
    EXPECT_EQ(rows->index(2, 0).data().toString(), "Typed in Part 2, Correct Response");
    EXPECT_EQ(rows->index(3, 0).data().toString(),
              "Character 1 Gender: " + gender1()->currentText());

    // Picked as the writer picks it, with the keys in the list.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(stack().index(), 1);
    // The step last undone was typed in part 2: that part is on show, as it was before it.
    EXPECT_EQ(partLabel(), "Story Part 2");
    EXPECT_EQ(box("txtAnswer(1)")->text(), "");
    EXPECT_EQ(document.StoryLines()(1, 1), "Fore!");
    EXPECT_EQ(gender1()->currentIndex(), attributeList(*window, 2)->count() - 1);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

} // namespace
} // namespace yarnloom::testing
