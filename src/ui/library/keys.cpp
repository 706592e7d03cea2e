// The library's keys. Return and Delete are the table's own (StoryLibrary::eventFilter), as a
// list's Return is.

#include "ui/library/story_library.h"
#include "ui/window_keys.h"
#include "ui_story_library.h"

namespace yarnloom {

// Each key is also written in its control's accessible description in the form.
void StoryLibrary::connectKeys() {
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        ui_->txtSearch->setFocus(Qt::ShortcutFocusReason);
        ui_->txtSearch->selectAll();
    });
    addWindowKey(*this, QKeySequence(Qt::Key_Escape), [this] { close(); });
}

} // namespace yarnloom
