// The library's history: each step a set of files rewritten (FileRewrite), taken back with
// Ctrl+Z and made again with Ctrl+Shift+Z in the library.

#include <QUndoCommand>

#include <utility>

#include "platform/host/trash.h"
#include "platform/qt_text.h"
#include "story/errors.h"
#include "ui/library/story_library.h"

namespace yarnloom {

namespace {

// A file the library takes away goes to the desktop's trash, as Move to Trash does.
void trashFile(const std::string& path) {
    if (const QString why = moveToTrash(toQString(path)); !why.isEmpty()) {
        throw FileError("Cannot move the file to the trash (" + toStdString(why) + ")", path);
    }
}

} // namespace

// Undo and redo run the step again on the files, say what they had to leave, and re-read.
class FileRewriteCommand : public QUndoCommand {
public:
    // step has been applied: the first redo (the stack's push) has nothing to do.
    FileRewriteCommand(const QString& text, FileRewrite step, StoryLibrary& library)
        : QUndoCommand(text), step_(std::move(step)), library_(library) {}

    void undo() override { run(false); }
    void redo() override {
        if (pushed_) {
            run(true);
        }
        pushed_ = true;
    }

private:
    void run(bool forward) {
        try {
            const FileRewrite::Outcome outcome =
                forward ? step_.apply(trashFile) : step_.undo(trashFile);
            library_.tookStep(text(), forward, outcome);
        } catch (const Error& error) {
            // Every file is as it was before this undo or redo; running it again is safe, as
            // the step skips files already as it would leave them.
            library_.tookStep(text(), forward, {});
            library_.messages_.show(&library_,
                                    std::string(forward ? "Redo" : "Undo") + " " +
                                        toStdString(text()) + " failed:\r" + error.what(),
                                    MessageButtons::Ok, MessageIcon::Exclamation);
        }
    }

    FileRewrite step_;
    StoryLibrary& library_;
    bool pushed_ = false;
};

FileRewrite::Outcome StoryLibrary::applyStep(const QString& text, FileRewrite step) {
    const FileRewrite::Outcome outcome = step.apply(trashFile);
    if (!outcome.changed.empty()) {
        history_.push(new FileRewriteCommand(text, std::move(step), *this));
    }
    startReading(false);
    emitFilesChanged(outcome);
    return outcome;
}

void StoryLibrary::tookStep(const QString& text, bool forward,
                            const FileRewrite::Outcome& outcome) {
    startReading(false);
    emitFilesChanged(outcome);
    if (!outcome.skipped.empty()) {
        std::string list;
        for (const std::string& path : outcome.skipped) {
            list += "\r" + path;
        }
        messages_.show(this,
                       std::string(forward ? "Redo " : "Undo ") + toStdString(text) +
                           ": these files changed since and were left as they are:" + list,
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

void StoryLibrary::emitFilesChanged(const FileRewrite::Outcome& outcome) {
    if (outcome.changed.empty()) {
        return;
    }
    QStringList changed;
    for (const std::string& path : outcome.changed) {
        changed << toQString(path);
    }
    QHash<QString, QString> movedTo;
    for (const auto& [from, to] : outcome.moved) {
        movedTo.insert(toQString(from), toQString(to));
    }
    emit filesChanged(changed, movedTo);
}

} // namespace yarnloom
