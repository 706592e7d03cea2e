#pragma once

#include <QUndoView>

#include <vector>

#include "ui/actions.h"

class QUndoStack;

namespace yarnloom {

// The "Edit History" window: the story's steps in words, oldest first, under the story as it
// began; picking a step takes the story back (or forward) to just after it. Not modal, a window of
// its own beside the editor; Escape closes it.
class EditHistory : public QUndoView {
    Q_OBJECT

public:
    explicit EditHistory(QUndoStack& stack, QWidget* parent = nullptr);

    // The window's commands; without a window they only describe them.
    static std::vector<ActionRow> keyRows(EditHistory* window);
};

} // namespace yarnloom
