// The chooser's commands: one row each, the one place that holds their keys. Return in the file
// and folder lists is the lists' own, as their double-click is.

#include "ui/actions.h"
#include "ui/chooser/frm_file.h"

namespace yarnloom {

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> frmFile::keyRows(frmFile* w) {
    return {
        {.id = "actConfirm",
         .text = "Open",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         .controls = {"cmdOpen"},
         .toolTip = false,
         .handler = [w] { w->cmdOpen_Click(); }},
        {.id = "actCancel",
         .text = "Cancel",
         .keys = {QKeySequence(Qt::Key_Escape)},
         .controls = {"cmdCancel"},
         .toolTip = false,
         .handler = [w] { w->cmdCancel_Click(); }},
        {.id = "actGoToFolder",
         .text = "Go to Folder",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_L)},
         .toolTip = false,
         .handler = [w] { w->goToFolder(); }},
    };
}

void frmFile::connectKeys() {
    makeActions(*this, keyRows(this));
}

} // namespace yarnloom
