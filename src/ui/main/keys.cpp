// The main window's keys: each runs exactly what its control's click runs.

#include <QKeySequence>
#include <QShortcut>

#include "ui/main/frm_main.h"

namespace yarnloom {

void frmMain::connectKeys() {
    struct Key {
        QKeySequence sequence;
        void (frmMain::*command)();
    };
    // Each key is also written in its control's accessible description in the form.
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), &frmMain::cmdSave_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_O), &frmMain::cmdOpen_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_D), &frmMain::cmdFindFolder_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), &frmMain::previousPart_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), &frmMain::nextPart_Click},
        {QKeySequence(Qt::Key_F1), &frmMain::cmdInfo_Click},
        {QKeySequence(Qt::Key_F2), &frmMain::toggleTitleColours},
    };
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, command = key.command] {
            // A disabled window takes no keys, whoever holds the activation.
            if (isEnabled()) {
                (this->*command)();
            }
        });
    }
}

void frmMain::previousPart_Click() {
    lblChange_Click(1);
}

void frmMain::nextPart_Click() {
    lblChange_Click(2);
}

} // namespace yarnloom
