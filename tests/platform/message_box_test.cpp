// The real message boxes: their buttons, the default one and Escape, as a writer meets them.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/widgets/message_box.h"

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
    return boxes.show("This story has changes that are not saved.\rSave them first?", "Yarnloom",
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
    EXPECT_EQ(boxes.show("?", "Yarnloom", MessageButtons::SaveDiscardCancel, MessageIcon::None),
              MessageAnswer::Discard);
}

TEST(MessageBoxTest, TheOtherBoxesAnswerAsBefore) {
    EXPECT_EQ(answerWith(MessageButtons::Ok, Qt::Key_Return), MessageAnswer::Ok);
    EXPECT_EQ(answerWith(MessageButtons::YesNo, Qt::Key_Escape), MessageAnswer::No);
}

} // namespace
} // namespace yarnloom
