#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <string>

#include "document/story_document.h"

namespace yarnloom {

// The story's undo history: one QUndoStack for the story in the editor, whose steps change the
// document, and whose clean state is the document's "modified". The window hands every change the
// writer makes to it (typed, chose, ticked); a run of typing in one box is one step until the
// focus moves (or the part changes, or an undo or redo is made), a paste or any edit of more than
// one character at once is a step of its own. A new, opened or restored story begins a fresh
// history; a save makes the step it was made at the clean one. A tick is a step, but no change to
// the story: steps of ticks alone leave the story unmodified.
//
// Another command adds a step of its own as a change of the document between two snapshots:
//     history.pushChange(QStringLiteral("Replaced in Part 1"), [&] { document.setLine(1, 1, t); });
// or pushes any QUndoCommand that changes the document through its operations:
//     history.stack().push(new MyCommand(document));
class StoryHistory : public QObject {
    Q_OBJECT

public:
    StoryHistory(StoryDocument& document, QObject* parent);
    ~StoryHistory() override;

    QUndoStack& stack() { return stack_; }

    // The writer changed a field to text: a box of the part on show (line 1 to 6), the title
    // or the author; the document still holds the text before. cursor: where the box's cursor
    // stands after the edit. Nothing when the document holds this text.
    void typedInBox(int line, const QString& text, int cursor);
    void typedTitle(const QString& text, int cursor);
    void typedAuthor(const QString& text, int cursor);
    // The writer picked item index in a list (file-name position 0 to 7), which showed before;
    // ticked or cleared the "Save To" box k (1 to 4). The document may hold the new value already.
    void chose(std::size_t position, int before, int index);
    void ticked(int k, bool ticked);
    // The run of typing ends: the next change is a step of its own.
    void endRun();
    // A step named text that changes the document as change does; undone, the story is as it was
    // before (grid, boxes, part on show, title, author, lists). Nothing when change changes none.
    void pushChange(const QString& text, const std::function<void()>& change);

    void undo();
    void redo();

private:
    void typed(int field, const QString& text, int cursor);
    void updateModified();
    void push(QUndoCommand* command);

    StoryDocument& document_;
    QUndoStack stack_;
    StoryDocument::Listening listening_;
    int run_ = 0;
    bool pushing_ = false;
    bool resetting_ = false;
    bool syncing_ = false; // the history itself sets "modified"
};

} // namespace yarnloom
