#include "edit_history.h"

#include "platform/look/design_fonts.h"
#include "ui/actions.h"
#include "ui/window_icon.h"

namespace yarnloom {

EditHistory::EditHistory(QUndoStack& stack, QWidget* parent) : QUndoView(&stack, parent) {
    setWindowFlags(Qt::Window);
    setObjectName(QStringLiteral("EditHistory"));
    setWindowTitle(QStringLiteral("Edit History"));
    setAccessibleName(QStringLiteral("Edit History"));
    setEmptyLabel(QStringLiteral("The story as it began"));
    setWindowIcon(yarnloomWindowIcon());
    // The program ends with the editor's window, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(320, 360);
    setProperty("designPointSize", SystemFacePointSize);
    applyDesignPointSizes(*this);
    makeActions(*this, keyRows(this));
}

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> EditHistory::keyRows(EditHistory* w) {
    return {{.id = "actClose",
             .text = "Close",
             .keys = {QKeySequence(Qt::Key_Escape)},
             .toolTip = false,
             .handler = [w] { w->close(); }}};
}

} // namespace yarnloom
