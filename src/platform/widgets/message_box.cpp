/*
 * Shows a modal Qt message box and turns the button that closed it into a MessageAnswer.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace yarnloom {

MessageAnswer QtMessageBoxes::show(const std::string& text, const std::string& caption,
                                   MessageButtons buttons, MessageIcon icon) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), shown,
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok,
                    QApplication::activeWindow());
    const int answer = box.exec();
    // A box with only an OK button gives Ok however it was closed, with Escape too.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    // Whatever is not Yes counts as No, so closing the box without choosing never agrees to
    // anything.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace yarnloom
