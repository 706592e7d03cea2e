// The main window's commands: one row each, the one place that holds their keys. A key runs
// exactly what its control's click runs.

#include "ui/actions.h"
#include "ui/main/frm_main.h"
#include "ui/main/story_history.h"

namespace yarnloom {

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> frmMain::keyRows(frmMain* w) {
    return {
        {"actNew",
         "New Story",
         {QKeySequence(Qt::CTRL | Qt::Key_N)},
         {},
         true,
         [w] { w->cmdNew_Click(); }},
        {"actSave",
         "Save Story",
         {QKeySequence(Qt::CTRL | Qt::Key_S)},
         {"cmdSave"},
         true,
         [w] { w->cmdSave_Click(); }},
        {"actOpen",
         "Open Story",
         {QKeySequence(Qt::CTRL | Qt::Key_O)},
         {"cmdOpen"},
         true,
         [w] { w->cmdOpen_Click(); }},
        {"actFindFolder",
         "Browse To Directory",
         {QKeySequence(Qt::CTRL | Qt::Key_D)},
         {"cmdFindFolder"},
         true,
         [w] { w->cmdFindFolder_Click(); }},
        {"actPreviousPart",
         "Previous Story Part",
         {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         {"lblChange_1"},
         true,
         [w] { w->lblChange_Click(1); }},
        {"actNextPart",
         "Next Story Part",
         {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         {"lblChange_2"},
         true,
         [w] { w->lblChange_Click(2); }},
        // From any box: a box's own undo gives way to the story's.
        {"actUndo",
         "Undo",
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         {},
         true,
         [w] { w->history_->undo(); }},
        {"actRedo",
         "Redo",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         {},
         true,
         [w] { w->history_->redo(); }},
        {"actEditHistory",
         "Edit History",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         {},
         true,
         [w] { w->showEditHistory(); }},
        {"actHelp", "Help", {QKeySequence(Qt::Key_F1)}, {}, true, [w] { w->showHelp(); }},
        {"actCredits",
         "Credits",
         {QKeySequence(Qt::SHIFT | Qt::Key_F1)},
         {"cmdInfo"},
         true,
         [w] { w->cmdInfo_Click(); }},
        // The title and the footer have no tool tip of their own.
        {"actTitleColours",
         "Pause or resume the title colours",
         {QKeySequence(Qt::Key_F2)},
         {"lblMainTitle", "lblKesmor"},
         false,
         [w] { w->toggleTitleColours(); }},
        {"actPlay",
         "Play Story",
         {QKeySequence(Qt::Key_F5)},
         {},
         true,
         [w] { w->showPlayWindow(1); }},
        {"actPlayFromHere",
         "Play Story From This Part",
         {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
         {},
         true,
         [w] { w->showPlayWindow(w->document_.CurrentPart()); }},
        {"actLibrary",
         "Story Library",
         {QKeySequence(Qt::CTRL | Qt::Key_L)},
         {},
         true,
         [w] { w->showLibrary(); }},
    };
}

void frmMain::connectKeys() {
    makeActions(*this, keyRows(this));
}

} // namespace yarnloom
