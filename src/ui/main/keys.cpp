// The main window's keys: each runs exactly what its control's click runs.

#include "ui/main/frm_main.h"
#include "ui/window_keys.h"

namespace yarnloom {

// Each key is also written in its control's accessible description in the form.
void frmMain::connectKeys() {
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { cmdSave_Click(); });
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_O), [this] { cmdOpen_Click(); });
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { cmdFindFolder_Click(); });
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { lblChange_Click(1); });
    addWindowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { lblChange_Click(2); });
    addWindowKey(*this, QKeySequence(Qt::Key_F1), [this] { cmdInfo_Click(); });
    addWindowKey(*this, QKeySequence(Qt::Key_F2), [this] { toggleTitleColours(); });
    addWindowKey(*this, QKeySequence(Qt::Key_F5), [this] { showPlayWindow(1); });
    addWindowKey(*this, QKeySequence(Qt::SHIFT | Qt::Key_F5),
                 [this] { showPlayWindow(global_.CurrentPart); });
}

} // namespace yarnloom
