// The library's commands: one row each, the one place that holds their keys. Return and Delete
// are the table's own (StoryLibrary::eventFilter), as a list's Return is.

#include "ui/actions.h"
#include "ui/library/story_library.h"
#include "ui_story_library.h"

namespace yarnloom {

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> StoryLibrary::keyRows(StoryLibrary* w) {
    return {
        {"actSearch",
         "Search",
         {QKeySequence(Qt::CTRL | Qt::Key_F)},
         {"txtSearch"},
         false,
         [w] {
             w->ui_->txtSearch->setFocus(Qt::ShortcutFocusReason);
             w->ui_->txtSearch->selectAll();
         }},
        {"actReplace",
         "Replace in Stories",
         {QKeySequence(Qt::CTRL | Qt::Key_H)},
         {"cmdReplace"},
         false,
         [w] { w->replaceInStories(); }},
        {"actUndo",
         "Undo",
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         {},
         false,
         [w] { w->history_.undo(); }},
        {"actRedo",
         "Redo",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         {},
         false,
         [w] { w->history_.redo(); }},
        {"actClose", "Close", {QKeySequence(Qt::Key_Escape)}, {}, true, [w] { w->close(); }},
    };
}

void StoryLibrary::connectKeys() {
    makeActions(*this, keyRows(this));
}

} // namespace yarnloom
