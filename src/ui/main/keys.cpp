// The main window's commands: one row each, the one place that holds their keys. A key runs
// exactly what its control's click runs.

#include "ui/actions.h"
#include "ui/main/frm_main.h"

namespace yarnloom {

// Hands makeActions one table in which a row ties an object name and a display text to a key, the
// names of the controls that belong to the command, a flag and the handler to run. The handlers
// are lambdas that capture only the window, so they must not run after it is gone, and what they
// read of it is read when the command runs, not when the table is built. Controls are given by
// name as plain strings, so the compiler does not notice when a control is renamed and its row is
// not.
void frmMain::connectKeys() {
    // The row's fields are matched by position, so a row without a control still needs its empty
    // braces, as New Story and the two play rows have. The number given to lblChange_Click is the
    // suffix of the control named in the same row: 1 goes to the previous part, 2 to the next. F5
    // passes a fixed 1, while Shift+F5 asks the document for its current part at each press: with
    // part 3 on show, F5 starts at part 1 and Shift+F5 at part 3.
    makeActions(*this, {
                           {"actNew",
                            "New Story",
                            {QKeySequence(Qt::CTRL | Qt::Key_N)},
                            {},
                            true,
                            [this] { cmdNew_Click(); }},
                           {"actSave",
                            "Save Story",
                            {QKeySequence(Qt::CTRL | Qt::Key_S)},
                            {"cmdSave"},
                            true,
                            [this] { cmdSave_Click(); }},
                           {"actOpen",
                            "Open Story",
                            {QKeySequence(Qt::CTRL | Qt::Key_O)},
                            {"cmdOpen"},
                            true,
                            [this] { cmdOpen_Click(); }},
                           {"actFindFolder",
                            "Browse To Directory",
                            {QKeySequence(Qt::CTRL | Qt::Key_D)},
                            {"cmdFindFolder"},
                            true,
                            [this] { cmdFindFolder_Click(); }},
                           {"actPreviousPart",
                            "Previous Story Part",
                            {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                            {"lblChange_1"},
                            true,
                            [this] { lblChange_Click(1); }},
                           {"actNextPart",
                            "Next Story Part",
                            {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                            {"lblChange_2"},
                            true,
                            [this] { lblChange_Click(2); }},
                           {"actCredits",
                            "Credits",
                            {QKeySequence(Qt::Key_F1)},
                            {"cmdInfo"},
                            true,
                            [this] { cmdInfo_Click(); }},
                           // The title and the footer have no tool tip of their own.
                           {"actTitleColours",
                            "Pause or resume the title colours",
                            {QKeySequence(Qt::Key_F2)},
                            {"lblMainTitle", "lblKesmor"},
                            false,
                            [this] { toggleTitleColours(); }},
                           {"actPlay",
                            "Play Story",
                            {QKeySequence(Qt::Key_F5)},
                            {},
                            true,
                            [this] { showPlayWindow(1); }},
                           {"actPlayFromHere",
                            "Play Story From This Part",
                            {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
                            {},
                            true,
                            [this] { showPlayWindow(document_.CurrentPart()); }},
                       });
}

} // namespace yarnloom
