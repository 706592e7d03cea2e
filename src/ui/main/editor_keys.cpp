// The main window's commands: one row each, the one place that holds their keys. A key runs
// exactly what its control's click runs.

#include "ui/actions.h"
#include "ui/main/editor.h"
#include "ui/main/find_bar.h"
#include "ui/main/frm_main.h"
#include "ui/main/save_command.h"
#include "ui/main/story_history.h"
#include "ui/main/story_paper.h"
#include "ui/main/title_colour_player.h"

namespace yarnloom {

// Without an editor (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> Editor::keyRows(Editor* w) {
    // Each handler captures the pointer w and dereferences it only when it runs, so the table can
    // be built from null for the help, but a handler of such a row must never be called. Members
    // are read at that moment too: actPlayFromHere takes the part current at the key press, not
    // the one at construction. The designators have to keep the order in which ActionRow declares
    // its members, and those left out take their defaults. lblChange_Click takes 1 as back and any
    // other index as forward. Esc before the first search makes the find bar, which starts hidden,
    // so dismiss returns at once.
    return {
        {.id = "actNew",
         .text = "New Story",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_N)},
         .handler = [w] { w->cmdNew_Click(); }},
        {.id = "actSave",
         .text = "Save Story",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_S)},
         .controls = {"cmdSave"},
         .handler = [w] { w->save_->run(); }},
        {.id = "actOpen",
         .text = "Open Story",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_O)},
         .controls = {"cmdOpen"},
         .handler = [w] { w->cmdOpen_Click(); }},
        {.id = "actFindFolder",
         .text = "Browse To Directory",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_D)},
         .controls = {"cmdFindFolder"},
         .handler = [w] { w->cmdFindFolder_Click(); }},
        {.id = "actPreviousPart",
         .text = "Previous Story Part",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         .controls = {"lblChange_1"},
         .handler = [w] { w->lblChange_Click(1); }},
        {.id = "actNextPart",
         .text = "Next Story Part",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         .controls = {"lblChange_2"},
         .handler = [w] { w->lblChange_Click(2); }},
        // From any box: a box's own undo gives way to the story's.
        {.id = "actUndo",
         .text = "Undo",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         .handler = [w] { w->history_->undo(); }},
        {.id = "actRedo",
         .text = "Redo",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                  QKeySequence(Qt::CTRL | Qt::Key_Y)},
         .handler = [w] { w->history_->redo(); }},
        {.id = "actEditHistory",
         .text = "Edit History",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         .handler = [w] { w->showEditHistory(); }},
        {.id = "actHelp",
         .text = "Help",
         .keys = {QKeySequence(Qt::Key_F1)},
         .handler = [w] { w->showHelp(); }},
        {.id = "actCredits",
         .text = "Credits",
         .keys = {QKeySequence(Qt::SHIFT | Qt::Key_F1)},
         .controls = {"cmdInfo"},
         .handler = [w] { w->cmdInfo_Click(); }},
        // The title and the footer have no tool tip of their own.
        {.id = "actTitleColours",
         .text = "Pause or resume the title colours",
         .keys = {QKeySequence(Qt::Key_F2)},
         .controls = {"lblMainTitle", "lblKesmor"},
         .toolTip = false,
         .handler = [w] { w->window_->titleColours().toggle(); }},
        {.id = "actPlay",
         .text = "Play Story",
         .keys = {QKeySequence(Qt::Key_F5)},
         .handler = [w] { w->showPlayWindow(1); }},
        {.id = "actPlayFromHere",
         .text = "Play Story From This Part",
         .keys = {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
         .handler = [w] { w->showPlayWindow(w->document_.CurrentPart()); }},
        {.id = "actFind",
         .text = "Find in Story",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_F)},
         .handler = [w] { w->findBar().open(); }},
        {.id = "actFindNext",
         .text = "Find Next",
         .keys = {QKeySequence(Qt::Key_F3)},
         .handler = [w] { w->findBar().findNext(); }},
        {.id = "actFindPrevious",
         .text = "Find Previous",
         .keys = {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
         .handler = [w] { w->findBar().findPrevious(); }},
        // Only while the find bar is open; otherwise Esc does nothing here.
        {.id = "actCloseFind",
         .text = "Close Find",
         .keys = {QKeySequence(Qt::Key_Escape)},
         .handler = [w] { w->findBar().dismiss(); }},
        {.id = "actPrint",
         .text = "Print...",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_P)},
         .handler = [w] { printStory(w->window_.get(), w->document_); }},
        {.id = "actExportPdf",
         .text = "Export PDF...",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_E)},
         .handler = [w] { exportStoryPdf(w->window_.get(), w->document_, w->messages_); }},
        {.id = "actLibrary",
         .text = "Story Library",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_L)},
         .handler = [w] { w->showLibrary(); }},
        {.id = "actRecover",
         .text = "Recover Unsaved Stories",
         .handler = [w] { w->showRecover(); }},
    };
}

} // namespace yarnloom
