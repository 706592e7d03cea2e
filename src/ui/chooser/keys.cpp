// The chooser's keys: each runs exactly what its button's click runs. Return in the file and
// folder lists is the lists' own, as their double-click is.

#include <QKeySequence>
#include <QShortcut>

#include "platform/image_button.h"
#include "ui/chooser/frm_file.h"
#include "ui_frm_file.h"

namespace yarnloom {

void frmFile::connectKeys() {
    struct Key {
        QKeySequence sequence;
        void (frmFile::*command)();
    };
    // Each key is also written in its button's accessible description in the form.
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Return), &frmFile::cmdOpen_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_Enter), &frmFile::cmdOpen_Click},
        {QKeySequence(Qt::Key_Escape), &frmFile::cmdCancel_Click},
    };
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, key.command);
    }
    // The tick's name says what it does in this mode, as the caption does.
    if (global_.ChooserMode != ChooserModes::OpenMode) {
        ui_->cmdOpen->setAccessibleName(QStringLiteral("Choose Folder"));
    }
}

} // namespace yarnloom
