// The story's undo history: the steps a writer's changes make, and the clean state as "modified".

#include "story_history.h"

#include <QUndoCommand>

#include <algorithm>
#include <utility>

#include "platform/qt_text.h"
#include "settings/story_index.h"

namespace yarnloom {

namespace {

// The kinds of step, as QUndoCommand::id tells them apart for merging.
enum StepId { TextStepId = 1, ChoiceStepId = 2, TickStepId = 3 };

// The fields a text step changes besides the lines 1 to 6 of a part.
constexpr int TitleField = -1;
constexpr int AuthorField = -2;

QString fieldName(int field, int part) {
    if (field == TitleField) {
        return QStringLiteral("Story Title");
    }
    if (field == AuthorField) {
        return QStringLiteral("Author Name");
    }
    return QStringLiteral("Part ") + QString::number(part) + QStringLiteral(", ") +
           toQString(LineNames.at(static_cast<std::size_t>(field - 1)));
}

// How an edit changed a text, from the texts before and after and where the cursor stands after
// it (at the end of what was typed or pasted): how many characters went and came.
struct Edit {
    qsizetype removed = 0;
    qsizetype inserted = 0;
};

Edit editBetween(const QString& before, const QString& after, qsizetype cursor) {
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) {
        ++start;
    }
    start = std::min(start, cursor);
    Edit edit{0, cursor - start};
    edit.removed = before.size() - after.size() + edit.inserted;
    // A key typed where the same character follows: the text grew by what came.
    if (edit.removed < 0) {
        edit.inserted -= edit.removed;
        edit.removed = 0;
    }
    return edit;
}

// The text of a title, author or story box, of the part it was typed in.
class TextStep : public QUndoCommand {
public:
    TextStep(StoryDocument& document, int field, int part, std::string before, std::string after,
             int run, bool typing, bool keystroke, const QString& text)
        : QUndoCommand(text), document_(document), field_(field), part_(part),
          before_(std::move(before)), after_(std::move(after)), run_(run), typing_(typing),
          keystroke_(keystroke) {}

    int id() const override { return TextStepId; }

    // The first time the box holds the text already; the grid takes it at the next commit.
    void redo() override {
        if (std::exchange(first_, false)) {
            put(after_, false);
        } else {
            put(after_, true);
        }
    }
    void undo() override { put(before_, true); }

    // A keystroke after typing in the same box, in the same run, is the same step.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TextStep*>(other);
        if (next->field_ != field_ || next->part_ != part_ || next->run_ != run_ || !typing_ ||
            !next->keystroke_) {
            return false;
        }
        after_ = next->after_;
        setObsolete(after_ == before_);
        return true;
    }

private:
    // Undone or redone, the part the text was typed in comes on show and holds it.
    void put(const std::string& text, bool again) {
        if (field_ == TitleField) {
            document_.setTitle(text);
        } else if (field_ == AuthorField) {
            document_.setAuthor(text);
        } else if (!again) {
            document_.setBox(field_, text);
        } else {
            document_.bringPart(static_cast<std::int16_t>(part_));
            document_.setLine(part_, field_, text);
        }
    }

    StoryDocument& document_;
    int field_;
    int part_;
    std::string before_;
    std::string after_;
    int run_;
    bool typing_;    // a key typed, also over a selection; not a paste nor a cut
    bool keystroke_; // one character typed or removed
    bool first_ = true;
};

QString choiceText(std::size_t position, int index) {
    const Attribute& attribute = Attributes.at(position);
    QString text = toQString(attribute.caption);
    if (index >= 0 && static_cast<std::size_t>(index) < attribute.table.size()) {
        text +=
            QStringLiteral(": ") + toQString(attribute.table[static_cast<std::size_t>(index)].item);
    }
    return text;
}

// A list's choice; choices made one after another in one list, in one run, are one step.
class ChoiceStep : public QUndoCommand {
public:
    ChoiceStep(StoryDocument& document, std::size_t position, std::int16_t before,
               std::int16_t after, int run)
        : QUndoCommand(choiceText(position, after)), document_(document), position_(position),
          before_(before), after_(after), run_(run) {}

    int id() const override { return ChoiceStepId; }
    void redo() override { document_.setChoice(position_, after_); }
    void undo() override { document_.setChoice(position_, before_); }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ChoiceStep*>(other);
        if (next->position_ != position_ || next->run_ != run_) {
            return false;
        }
        after_ = next->after_;
        setText(next->text());
        setObsolete(after_ == before_);
        return true;
    }

private:
    StoryDocument& document_;
    std::size_t position_;
    std::int16_t before_;
    std::int16_t after_;
    int run_;
};

class TickStep : public QUndoCommand {
public:
    TickStep(StoryDocument& document, int k, bool ticked)
        : QUndoCommand((ticked ? QStringLiteral("Save To ") : QStringLiteral("Not Save To ")) +
                       toQString(ThemeName(k - 1))),
          document_(document), k_(k), ticked_(ticked) {}

    int id() const override { return TickStepId; }
    void redo() override { document_.setTick(k_, ticked_); }
    void undo() override { document_.setTick(k_, !ticked_); }

private:
    StoryDocument& document_;
    int k_;
    bool ticked_;
};

// Any change of the document, between the story before and after it.
class ChangeStep : public QUndoCommand {
public:
    ChangeStep(StoryDocument& document, const QString& text, StoryDocument::Snapshot before,
               StoryDocument::Snapshot after)
        : QUndoCommand(text), document_(document), before_(std::move(before)),
          after_(std::move(after)) {}

    // The first time the change is made already.
    void redo() override {
        if (!std::exchange(first_, false)) {
            document_.putSnapshot(after_);
        }
    }
    void undo() override { document_.putSnapshot(before_); }

private:
    StoryDocument& document_;
    StoryDocument::Snapshot before_;
    StoryDocument::Snapshot after_;
    bool first_ = true;
};

} // namespace

StoryHistory::StoryHistory(StoryDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    setObjectName(QStringLiteral("history"));
    stack_.setObjectName(QStringLiteral("storyHistory"));
    connect(&stack_, &QUndoStack::indexChanged, this, [this] {
        // Any move through the history other than a new step ends the run of typing.
        if (!pushing_) {
            endRun();
        }
        updateModified();
    });
    connect(&stack_, &QUndoStack::cleanChanged, this, &StoryHistory::updateModified);
    listening_ = document_.listen([this](StoryChange change) {
        if (change == StoryChange::Replaced) {
            // A new, opened or restored story: a fresh history, clean unless the story holds
            // changes not saved (a draft restored).
            resetting_ = true;
            stack_.clear();
            if (document_.isModified()) {
                stack_.resetClean();
            }
            resetting_ = false;
            endRun();
        } else if (change == StoryChange::Modified && !syncing_ && !document_.isModified()) {
            // Saved: the step it was saved at is the clean one. Save itself is no step.
            stack_.setClean();
        }
    });
}

// The stack's steps go with it, which is no change of the story: the document stays as it is.
StoryHistory::~StoryHistory() {
    stack_.disconnect(this);
}

void StoryHistory::push(QUndoCommand* command) {
    pushing_ = true;
    stack_.push(command);
    pushing_ = false;
}

void StoryHistory::typed(int field, const QString& text, int cursor) {
    const int part = document_.CurrentPart();
    const std::string& current = field == TitleField    ? document_.title()
                                 : field == AuthorField ? document_.author()
                                                        : document_.box(field);
    std::string after = toStdString(text);
    if (after == current) {
        return;
    }
    // A key typed over a selection still begins a run of typing; a paste or a cut is a step of
    // its own.
    const Edit edit = editBetween(toQString(current), text, cursor);
    const bool pasted = edit.inserted > 1;
    const bool cut = edit.inserted == 0 && edit.removed > 1;
    const bool keystroke = edit.inserted <= 1 && edit.removed <= 1;
    const QString verb = pasted ? QStringLiteral("Pasted in ")
                         : cut  ? QStringLiteral("Deleted in ")
                                : QStringLiteral("Typed in ");
    push(new TextStep(document_, field, part, current, std::move(after), run_, !pasted && !cut,
                      keystroke, verb + fieldName(field, part)));
    if (pasted || cut) {
        endRun();
    }
}

void StoryHistory::typedInBox(int line, const QString& text, int cursor) {
    typed(line, text, cursor);
}

void StoryHistory::typedTitle(const QString& text, int cursor) {
    typed(TitleField, text, cursor);
}

void StoryHistory::typedAuthor(const QString& text, int cursor) {
    typed(AuthorField, text, cursor);
}

void StoryHistory::chose(std::size_t position, int before, int index) {
    if (before == index) {
        return;
    }
    push(new ChoiceStep(document_, position, static_cast<std::int16_t>(before),
                        static_cast<std::int16_t>(index), run_));
}

void StoryHistory::ticked(int k, bool ticked) {
    push(new TickStep(document_, k, ticked));
}

void StoryHistory::endRun() {
    ++run_;
}

void StoryHistory::pushChange(const QString& text, const std::function<void()>& change) {
    StoryDocument::Snapshot before = document_.snapshot();
    change();
    StoryDocument::Snapshot after = document_.snapshot();
    if (before == after) {
        return;
    }
    push(new ChangeStep(document_, text, std::move(before), std::move(after)));
    endRun();
}

void StoryHistory::undo() {
    stack_.undo();
}

void StoryHistory::redo() {
    stack_.redo();
}

// The story is modified unless the history stands at its clean step, or only ticks lie between
// the two: a tick is the window's setting, remembered for the next run, not a change of the story.
void StoryHistory::updateModified() {
    if (resetting_) {
        return;
    }
    bool modified = false;
    const int clean = stack_.cleanIndex();
    if (clean < 0) {
        modified = true;
    } else {
        for (int n = std::min(clean, stack_.index()); n < std::max(clean, stack_.index()); ++n) {
            if (stack_.command(n)->id() != TickStepId) {
                modified = true;
            }
        }
    }
    syncing_ = true;
    document_.setModified(modified);
    syncing_ = false;
}

} // namespace yarnloom
