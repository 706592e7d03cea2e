/*
 * Keeps the count of boxes that are up and the queue of steps that wait for them, and draws the
 * boxes with Qt. show() raises the count, lets present() put up the box and block until it is
 * answered, then runs the queued steps. notify() wraps a show() in a step and hands it to
 * afterBoxes(), which runs it at once or queues it by that count.
 */
#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace yarnloom {

std::string captionText(MessageCaption caption) {
    switch (caption) {
    case MessageCaption::Program:
        break;
    case MessageCaption::Error:
        return "Error";
    case MessageCaption::Proceed:
        return "Proceed?";
    case MessageCaption::Success:
        return "Success";
    case MessageCaption::Credits:
        return "Credits";
    }
    return "Yarnloom";
}

MessageAnswer MessageBoxes::show(QWidget* window, const std::string& text, MessageButtons buttons,
                                 MessageIcon icon, MessageCaption caption) {
    ++open_;
    // Lowers the count when the inner block ends, even by an exception. That has to come before
    // the loop below, which runs nothing while the count is above zero.
    struct Closed {
        int& open;
        ~Closed() { --open; }
    };
    MessageAnswer answer = MessageAnswer::Ok;
    {
        const Closed closed{open_};
        answer = present(window != nullptr ? window->window() : nullptr, text, captionText(caption),
                         buttons, icon);
    }
    // What waited for this box, in the order it came, once no box is up.
    while (open_ == 0 && !waiting_.empty()) {
        // Taken off the queue before it runs, because a step may call show(), whose own loop
        // drains the same queue. With A and B waiting and A showing a box, B runs inside A's
        // show() and this loop then finds nothing left.
        const std::function<void()> step = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        step();
    }
    // The caller gets the answer only after the waiting steps have run.
    return answer;
}

void MessageBoxes::notify(QWidget* window, const std::string& text, MessageIcon icon,
                          MessageCaption caption) {
    // The step may outlive the widget, so the pointer turns null when the widget is destroyed.
    afterBoxes([this, window = QPointer<QWidget>(window), text, icon, caption] {
        show(window.data(), text, MessageButtons::Ok, icon, caption);
    });
}

void MessageBoxes::afterBoxes(std::function<void()> step) {
    if (open_ > 0) {
        waiting_.push_back(std::move(step));
        return;
    }
    step();
}

MessageAnswer QtMessageBoxes::present(QWidget* window, const std::string& text,
                                      const std::string& caption, MessageButtons buttons,
                                      MessageIcon icon) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MessageButtons::YesNo) {
        standard = QMessageBox::Yes | QMessageBox::No;
    } else if (buttons == MessageButtons::SaveDiscardCancel) {
        standard = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // A window not on screen has no place for the box to sit over.
    QWidget* parent =
        window != nullptr && window->isVisible() ? window : QApplication::activeWindow();
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), shown, standard, parent);
    if (buttons == MessageButtons::SaveDiscardCancel) {
        // The same words on every desktop (themes name Discard differently), the safe choice on
        // Return and Cancel on Escape.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Don't Save"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    // Events are still handled while this blocks, so a timer can call notify() with the box up.
    const int answer = box.exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        // Anything but Yes counts as No, closing the box included.
        return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::SaveDiscardCancel:
        if (answer == QMessageBox::Save) {
            return MessageAnswer::Save;
        }
        return answer == QMessageBox::Discard ? MessageAnswer::Discard : MessageAnswer::Cancel;
    }
    return MessageAnswer::Ok;
}

} // namespace yarnloom
