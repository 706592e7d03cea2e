/*
 * Keeps the box's text, settings_.SimGolfDir and dir.dat in step. An event filter on the box sees
 * it lose the focus, and focusMovedWithinWindow decides whether that counts as leaving the box.
 * The filter, takeFolder and saveReportingFailure all store through SaveDirectory and differ in
 * what a failed write does: takeFolder lets the exception out, saveReportingFailure shows a
 * message at once, and the filter queues that message.
 */
#include "game_folder_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <exception>

#include "platform/qt_text.h"
#include "settings/settings.h"

namespace yarnloom {

GameFolderBox::GameFolderBox(QLineEdit& box, EditorSettings& settings, MessageBoxes& messages)
    : box_(box), settings_(settings), messages_(messages) {
    box_.installEventFilter(this);
    box_.setText(toQString(settings_.SimGolfDir));
}

GameFolderBox::~GameFolderBox() {
    box_.removeEventFilter(this);
}

void GameFolderBox::SaveDirectory() {
    settings_.SimGolfDir = toStdString(box_.text());
    // With a backslash as separator, "C:\Golf" becomes "C:\Golf\". The setting changes before the
    // write, so a throw from WriteDirDat still leaves the new folder in use.
    settings_.SimGolfDir = NormaliseGameFolder(settings_.SimGolfDir, settings_.Separator);
    WriteDirDat(settings_.AppDir, settings_.Separator, settings_.SimGolfDir);
}

void GameFolderBox::saveReportingFailure() {
    try {
        SaveDirectory();
    } catch (const std::exception&) {
        reportDirDatFailure();
    }
}

void GameFolderBox::takeFolder(const QString& folder) {
    box_.setText(folder);
    SaveDirectory();
}

void GameFolderBox::reportDirDatFailure() {
    messages_.show(&box_,
                   "The SimGolf directory could not be stored in " +
                       DirDatPath(settings_.AppDir, settings_.Separator) +
                       ".\rIt is used until the program ends, but it will not be remembered at "
                       "the next start",
                   MessageButtons::Ok, MessageIcon::Exclamation);
}

bool GameFolderBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &box_ && event->type() == QEvent::FocusOut &&
        focusMovedWithinWindow(*static_cast<QFocusEvent*>(event))) {
        try {
            SaveDirectory();
        } catch (const std::exception&) {
            // Not inside the focus change itself: a modal box there would take the focus from
            // the control that is just receiving it.
            QMetaObject::invokeMethod(this, &GameFolderBox::reportDirDatFailure,
                                      Qt::QueuedConnection);
        }
    }
    // The event is passed on, so the box still handles its own focus loss.
    return QObject::eventFilter(watched, event);
}

bool GameFolderBox::focusMovedWithinWindow(const QFocusEvent& event) const {
    // Another window becoming active, or a popup such as the box's own menu, takes the focus only
    // for a while, so nothing is stored yet.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        return false;
    }
    const QWidget* window = box_.window();
    if (!window->isEnabled() || !window->isActiveWindow()) {
        return false;
    }
    // By the time the box hears of its focus loss, the application's focus is already on the
    // control that takes it.
    const QWidget* next = QApplication::focusWidget();
    // No focus widget at all, or one in another window, does not count as moving on.
    return next != nullptr && next != &box_ && next->window() == window;
}

} // namespace yarnloom
