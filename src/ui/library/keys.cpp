// The library's commands: one row each, the one place that holds their keys. Return and Delete
// are the table's own (StoryLibrary::eventFilter), as a list's Return is.

#include "ui/actions.h"
#include "ui/library/story_library.h"
#include "ui_story_library.h"

namespace yarnloom {

void StoryLibrary::connectKeys() {
    makeActions(
        *this,
        {
            {"actSearch",
             "Search",
             {QKeySequence(Qt::CTRL | Qt::Key_F)},
             {"txtSearch"},
             false,
             [this] {
                 ui_->txtSearch->setFocus(Qt::ShortcutFocusReason);
                 ui_->txtSearch->selectAll();
             }},
            {"actReplace",
             "Replace in Stories",
             {QKeySequence(Qt::CTRL | Qt::Key_H)},
             {"cmdReplace"},
             false,
             [this] { replaceInStories(); }},
            {"actUndo",
             "Undo",
             {QKeySequence(Qt::CTRL | Qt::Key_Z)},
             {},
             false,
             [this] { history_.undo(); }},
            {"actRedo",
             "Redo",
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
             {},
             false,
             [this] { history_.redo(); }},
            {"actClose", "Close", {QKeySequence(Qt::Key_Escape)}, {}, true, [this] { close(); }},
        });
}

} // namespace yarnloom
