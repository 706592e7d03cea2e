// The real message boxes: their buttons, the default one and Escape, as a writer meets them.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/widgets/message_box.h"
#include "support/recording_message_boxes.h"

namespace yarnloom {
namespace {

// Shows one box and, once it is up, hands it to look (which may press its buttons), then
// presses key on it; returns the answer.
MessageAnswer answerWith(MessageButtons buttons, int key,
                         const std::function<void(QMessageBox&)>& look = {}) {
    QTimer::singleShot(0, [key, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (look) {
            look(*box);
        }
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    QtMessageBoxes boxes;
    return boxes.show(nullptr, "This story has changes that are not saved.\rSave them first?",
                      buttons, MessageIcon::Exclamation);
}

TEST(MessageBoxTest, TheUnsavedChangesQuestionOffersSaveDontSaveAndCancel) {
    const MessageAnswer answer =
        answerWith(MessageButtons::SaveDiscardCancel, Qt::Key_Return, [](QMessageBox& box) {
            QStringList texts;
            for (QAbstractButton* button : box.buttons()) {
                texts << button->text();
            }
            texts.sort();
            EXPECT_EQ(texts, (QStringList{"&Don't Save", "&Save", "Cancel"}));
            ASSERT_NE(box.defaultButton(), nullptr);
            EXPECT_EQ(box.defaultButton()->text(), "&Save");
            EXPECT_EQ(box.text(), "This story has changes that are not saved.\nSave them first?");
            EXPECT_EQ(box.windowTitle(), "Yarnloom");
        });
    // Return is the safe choice.
    EXPECT_EQ(answer, MessageAnswer::Save);
    EXPECT_EQ(answerWith(MessageButtons::SaveDiscardCancel, Qt::Key_Escape), MessageAnswer::Cancel);
}

TEST(MessageBoxTest, DontSaveIsPressedOnlyOnPurpose) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Discard)->click();
    });
    QtMessageBoxes boxes;
    EXPECT_EQ(boxes.show(nullptr, "?", MessageButtons::SaveDiscardCancel, MessageIcon::None),
              MessageAnswer::Discard);
}

TEST(MessageBoxTest, TheOtherBoxesAnswerAsBefore) {
    EXPECT_EQ(answerWith(MessageButtons::Ok, Qt::Key_Return), MessageAnswer::Ok);
    EXPECT_EQ(answerWith(MessageButtons::YesNo, Qt::Key_Escape), MessageAnswer::No);
}

// The parent and title of the box show puts up, as it is up; the box is then closed with OK.
struct SeenBox {
    const QWidget* parent = nullptr;
    QString title;
};
SeenBox seenBox(const std::function<void(MessageBoxes&)>& show) {
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->parentWidget(), box->windowTitle()};
        box->accept();
    });
    QtMessageBoxes boxes;
    show(boxes);
    return seen;
}

// A box opens over the window it belongs to, not over whichever window is active: one from a window
// beside the editor stays with that window. Any widget of the window stands for it. A window not
// shown yet (the chooser during its load) has no place: the active window holds the box.
TEST(MessageBoxTest, ABoxHasItsOwnWindowAsParentWhileAnotherIsActive) {
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Story Library"));
    auto* field = new QLineEdit(&owner);
    QWidget hidden;
    QWidget active;
    owner.show();
    active.show();
    const std::vector<std::pair<QWidget*, const QWidget*>> cases = {
        {&owner, &owner}, {field, &owner}, {&hidden, &active}};
    for (const auto& [given, parent] : cases) {
        active.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
        const SeenBox seen = seenBox([given = given](MessageBoxes& boxes) {
            boxes.show(given, "These files could not be moved to the trash:", MessageButtons::Ok,
                       MessageIcon::Exclamation);
        });
        EXPECT_EQ(seen.parent, parent) << given->metaObject()->className();
        EXPECT_EQ(seen.title, "Yarnloom");
    }
}

// The caption is the program's name unless the box is one of those with a caption of its own.
TEST(MessageBoxTest, EachCaptionIsTheBoxTitle) {
    const std::vector<std::pair<MessageCaption, QString>> cases = {
        {MessageCaption::Program, "Yarnloom"}, {MessageCaption::Error, "Error"},
        {MessageCaption::Proceed, "Proceed?"}, {MessageCaption::Success, "Success"},
        {MessageCaption::Credits, "Credits"},
    };
    for (const auto& [caption, title] : cases) {
        const SeenBox seen = seenBox([caption = caption](MessageBoxes& boxes) {
            boxes.show(nullptr, "Story saved successfully", MessageButtons::Ok, MessageIcon::None,
                       caption);
        });
        EXPECT_EQ(seen.title, title);
    }
}

// A notice that waits for a question keeps its window; one whose window closed meanwhile still
// shows, without a parent, and after the question.
TEST(MessageBoxTest, ANoticeWaitingForAQuestionKeepsItsWindowOrNoneOnceClosed) {
    yarnloom::testing::RecordingMessageBoxes boxes;
    QWidget kept;
    auto closed = std::make_unique<QWidget>();
    boxes.whileShown = [&](const yarnloom::testing::ShownBox& box) {
        if (box.buttons == MessageButtons::YesNo) {
            boxes.notify(&kept, "kept", MessageIcon::Exclamation);
            boxes.notify(closed.get(), "closed", MessageIcon::Exclamation);
            closed.reset();
        }
    };
    boxes.show(&kept, "?", MessageButtons::YesNo, MessageIcon::None);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[1].text, "kept");
    EXPECT_EQ(boxes.boxes[0].window, &kept);
    EXPECT_EQ(boxes.boxes[1].window, &kept);
    EXPECT_EQ(boxes.boxes[2].window, nullptr);
}

} // namespace
} // namespace yarnloom
