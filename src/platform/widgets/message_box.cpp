#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace yarnloom {

MessageAnswer MessageBoxes::show(const std::string& text, const std::string& caption,
                                 MessageButtons buttons, MessageIcon icon) {
    ++open_;
    struct Closed {
        int& open;
        ~Closed() { --open; }
    };
    MessageAnswer answer = MessageAnswer::Ok;
    {
        const Closed closed{open_};
        answer = present(text, caption, buttons, icon);
    }
    // What waited for this box, in the order it came, once no box is up.
    while (open_ == 0 && !waiting_.empty()) {
        const std::function<void()> step = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        step();
    }
    return answer;
}

void MessageBoxes::notify(const std::string& text, const std::string& caption, MessageIcon icon) {
    afterBoxes([this, text, caption, icon] { show(text, caption, MessageButtons::Ok, icon); });
}

void MessageBoxes::afterBoxes(std::function<void()> step) {
    if (open_ > 0) {
        waiting_.push_back(std::move(step));
        return;
    }
    step();
}

MessageAnswer QtMessageBoxes::present(const std::string& text, const std::string& caption,
                                      MessageButtons buttons, MessageIcon icon) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MessageButtons::YesNo) {
        standard = QMessageBox::Yes | QMessageBox::No;
    } else if (buttons == MessageButtons::SaveDiscardCancel) {
        standard = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), shown, standard, QApplication::activeWindow());
    if (buttons == MessageButtons::SaveDiscardCancel) {
        // The same words on every desktop (themes name Discard differently), the safe choice on
        // Return and Cancel on Escape.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Don't Save"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    const int answer = box.exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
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
