// The Play Story window as the main window shows it: the story as the boxes show it, nothing
// committed, and the window beside the editor so the writer sees both.

#include <QGuiApplication>
#include <QScreen>

#include "ui/main/edit_history.h"
#include "ui/main/frm_main.h"
#include "ui/main/story_history.h"

namespace yarnloom {

void frmMain::showPlayWindow(int fromPart) {
    if (!playWindow_) {
        playWindow_ = std::make_unique<PlayWindow>();
        playWindow_->followDocument(document_);
        const QScreen* screen = this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const QRect editor = frameGeometry();
        const int gap = 8;
        const int width = playWindow_->frameGeometry().width();
        if (editor.right() + gap + width <= area.right()) {
            playWindow_->move(editor.right() + gap, editor.top());
        } else if (editor.left() - gap - width >= area.left()) {
            playWindow_->move(editor.left() - gap - width, editor.top());
        }
    }
    playWindow_->play(document_.currentDraft(), fromPart);
}

} // namespace yarnloom

namespace yarnloom {

// The story's steps, beside the editor as the play window is.
void frmMain::showEditHistory() {
    if (!editHistory_) {
        editHistory_ = std::make_unique<EditHistory>(history_->stack());
    }
    editHistory_->show();
    editHistory_->raise();
    editHistory_->activateWindow();
}

} // namespace yarnloom
