// The Play Story window as the main window shows it: the story as the boxes show it, nothing
// committed, and the window beside the editor so the writer sees both.

#include "platform/widgets/window_placement.h"
#include "ui/main/edit_history.h"
#include "ui/main/frm_main.h"
#include "ui/main/story_history.h"

namespace yarnloom {

void frmMain::showPlayWindow(int fromPart) {
    if (!playWindow_) {
        playWindow_ = std::make_unique<PlayWindow>();
        playWindow_->followDocument(document_);
        placeBeside(*playWindow_, *this);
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
