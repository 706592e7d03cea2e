// The chooser's keys: each runs exactly what its button's click runs. Return in the file and
// folder lists is the lists' own, as their double-click is.

#include "ui/chooser/frm_file.h"
#include "ui/window_keys.h"

namespace yarnloom {

// Each key is also written in its button's accessible description in the form.
void frmFile::connectKeys() {
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { cmdOpen_Click(); });
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { cmdOpen_Click(); });
    addWindowKey(*this, QKeySequence(Qt::Key_Escape), [this] { cmdCancel_Click(); });
}

} // namespace yarnloom
