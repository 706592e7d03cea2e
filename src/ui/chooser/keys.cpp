// The chooser's commands: one row each, the one place that holds their keys. Return in the file
// and folder lists is the lists' own, as their double-click is.

#include "ui/actions.h"
#include "ui/chooser/frm_file.h"

namespace yarnloom {

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> frmFile::keyRows(frmFile* w) {
    return {
        {"actConfirm",
         "Open",
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         {"cmdOpen"},
         false,
         [w] { w->cmdOpen_Click(); }},
        {"actCancel",
         "Cancel",
         {QKeySequence(Qt::Key_Escape)},
         {"cmdCancel"},
         false,
         [w] { w->cmdCancel_Click(); }},
    };
}

void frmFile::connectKeys() {
    makeActions(*this, keyRows(this));
}

} // namespace yarnloom
