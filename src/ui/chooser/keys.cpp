// The chooser's commands: one row each, the one place that holds their keys. Return in the file
// and folder lists is the lists' own, as their double-click is.

#include "ui/actions.h"
#include "ui/chooser/frm_file.h"

namespace yarnloom {

void frmFile::connectKeys() {
    makeActions(*this, {
                           {"actConfirm",
                            "Open",
                            {QKeySequence(Qt::CTRL | Qt::Key_Return),
                             QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                            {"cmdOpen"},
                            false,
                            [this] { cmdOpen_Click(); }},
                           {"actCancel",
                            "Cancel",
                            {QKeySequence(Qt::Key_Escape)},
                            {"cmdCancel"},
                            false,
                            [this] { cmdCancel_Click(); }},
                       });
}

} // namespace yarnloom
