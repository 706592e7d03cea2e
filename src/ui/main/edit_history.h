#pragma once

#include <QUndoView>

class QUndoStack;

namespace yarnloom {

// The "Edit History" window: the story's steps in words, oldest first, under the story as it
// began; picking a step takes the story back (or forward) to just after it. Not modal, a window of
// its own beside the editor; Escape closes it.
class EditHistory : public QUndoView {
    Q_OBJECT

public:
    explicit EditHistory(QUndoStack& stack, QWidget* parent = nullptr);
};

} // namespace yarnloom
