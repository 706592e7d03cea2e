// Drafts of the story in the editor, so that a closed window, a signal or a crash loses nothing
// typed.

#include "draft_keeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <iostream>
#include <vector>

#include "platform/qt_text.h"
#include "story/errors.h"

namespace yarnloom {

namespace {

// The kept time in the writer's own time zone, e.g. "2026-12-22 05:31".
std::string shownTime(const std::string& savedAt) {
    const QDateTime time = QDateTime::fromString(toQString(savedAt), Qt::ISODate);
    if (!time.isValid()) {
        return savedAt;
    }
    return toStdString(time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

} // namespace

DraftKeeper::DraftKeeper(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
                         QObject* parent)
    : QObject(parent), settings_(settings), document_(document), messages_(messages) {
    setObjectName(QStringLiteral("drafts"));
    // A child under its own name, so the tests find it as they find the controls.
    DraftTimer_.setParent(this);
    DraftTimer_.setObjectName(QStringLiteral("DraftTimer"));
    DraftTimer_.setInterval(2'000);
    DraftTimer_.setSingleShot(true);
    connect(&DraftTimer_, &QTimer::timeout, this, &DraftKeeper::DraftTimer_Timer);
    ownName_ = "draft-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
               QString::number(QRandomGenerator::global()->generate(), 16).toStdString() + ".txt";
    place_ = ChooseDraftFolder(settings_.AppDir, settings_.Separator);
    listening_ = document_.listen([this](StoryChange change) { documentChanged(change); });
}

DraftKeeper::~DraftKeeper() = default;

std::string DraftKeeper::folder() const {
    return place_.folder;
}

QString DraftKeeper::lockPath(const std::string& draftName) const {
    return toQString(folder()) + QStringLiteral("locks/") + toQString(draftName) +
           QStringLiteral(".lock");
}

// Taken before the first draft is written, so no other copy ever takes this one for a draft
// whose owner has ended; not before, so a copy that keeps nothing leaves nothing in the home.
void DraftKeeper::takeOwnLock() {
    if (ownLock_ && ownLock_->isLocked()) {
        return;
    }
    CreateDraftFolder(folder() + "locks");
    ownLock_ = std::make_unique<QLockFile>(lockPath(ownName_));
    ownLock_->setStaleLockTime(0);
    ownLock_->tryLock(0);
}

int DraftKeeper::otherRunningCopies() const {
    const QDir locks(toQString(folder()) + QStringLiteral("locks"));
    int running = 0;
    for (const QString& name : locks.entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        if (name == toQString(ownName_) + QStringLiteral(".lock")) {
            continue;
        }
        QLockFile other(locks.filePath(name));
        other.setStaleLockTime(0);
        if (!other.tryLock(0)) {
            ++running;
        }
    }
    return running;
}

// A change not kept is kept within 2 s, or at once at a commit of a part; a story that holds
// no unsaved change any more has no draft to keep.
void DraftKeeper::documentChanged(StoryChange change) {
    switch (change) {
    case StoryChange::Story:
    case StoryChange::Modified:
        if (!document_.isModified()) {
            if (change == StoryChange::Modified) {
                forget();
            }
        } else if (document_.isDraftStale() && !DraftTimer_.isActive()) {
            DraftTimer_.start();
        }
        break;
    case StoryChange::Committed:
        if (document_.isModified() && document_.isDraftStale()) {
            keep();
        }
        break;
    case StoryChange::PartShown:
    case StoryChange::File:
    case StoryChange::Replaced:
        break;
    }
}

bool DraftKeeper::keep() {
    const std::string path = folder() + ownName_;
    try {
        if (folder().empty()) {
            throw FileError("No folder that only you may write is to be had for it",
                            DraftFolder(settings_.AppDir, settings_.Separator));
        }
        takeOwnLock();
        KeepDraftFile(folder(), ownName_, document_.currentDraft());
        document_.markKept();
        lastFailure_.clear();
        return true;
    } catch (const std::exception& failure) {
        // Told once per cause, not at every tick: a box every 2 s would stop the writer writing.
        if (failure.what() != lastFailure_) {
            lastFailure_ = failure.what();
            if (ending_) {
                // The program is ending and no box can be answered: the terminal or the
                // session's log is where the writer can still read it.
                std::cerr << "yarnloom: your unsaved story cannot be kept in " << path << ": "
                          << lastFailure_ << '\n';
            } else {
                messages_.show("Your unsaved story cannot be kept in " + path + ":\r" +
                                   lastFailure_ + "\rSave it to keep it.",
                               "Yarnloom", MessageButtons::Ok, MessageIcon::Exclamation);
            }
        }
        return false;
    }
}

void DraftKeeper::DraftTimer_Timer() {
    if (document_.isModified() && document_.isDraftStale()) {
        keep();
    }
}

bool DraftKeeper::closing(bool ask) {
    // Ending on a signal, the window still commits its boxes as it goes: those keeps are quiet too.
    ending_ = ending_ || !ask;
    if (!document_.isModified() || !document_.isDraftStale() || keep()) {
        return true;
    }
    if (!ask) {
        return true;
    }
    return messages_.show("Your unsaved story could not be kept. Close anyway?", "Yarnloom",
                          MessageButtons::YesNo, MessageIcon::Exclamation) == MessageAnswer::Yes;
}

void DraftKeeper::reportUnreadable(const std::string& name) {
    std::string kept = folder() + name;
    try {
        kept = folder() + DiscardDraftFile(folder(), name, DraftStampNow());
    } catch (const Error&) {
        // Left where it is; the box names it there.
    }
    messages_.show("A story you had not saved could not be read back. It was kept as " + kept + ".",
                   "Yarnloom", MessageButtons::Ok, MessageIcon::Exclamation);
}

void DraftKeeper::offer() {
    // Said once, at the start: drafts of this home are kept, and looked for, elsewhere.
    if (!place_.distrust.empty()) {
        messages_.show(place_.distrust + ", so your unsaved stories are kept " +
                           (folder().empty() ? std::string("nowhere") : "in " + folder()) +
                           " instead.",
                       "Yarnloom", MessageButtons::Ok, MessageIcon::Exclamation);
    }
    for (const std::string& name : DraftFileNames(folder())) {
        if (name == ownName_) {
            continue;
        }
        // The lock of a copy that has ended is free (or stale, and taken over); a draft of
        // earlier versions has none.
        QLockFile owner(lockPath(name));
        owner.setStaleLockTime(0);
        if (QFile::exists(lockPath(name)) && !owner.tryLock(0)) {
            continue;
        }
        Draft draft;
        try {
            draft = LoadDraftFile(folder() + name);
        } catch (const Error&) {
            reportUnreadable(name);
            continue;
        }
        const std::string question =
            "A story you had not saved was kept from " + shownTime(draft.savedAt) + ". Restore it?";
        if (messages_.show(question, "Yarnloom", MessageButtons::YesNo, MessageIcon::None) ==
            MessageAnswer::Yes) {
            // Still not saved: kept again at once as this copy's own, and only then is the old
            // file let go of.
            document_.restore(draft);
            if (keep()) {
                try {
                    RemoveDraftFile(folder() + name);
                } catch (const Error&) {
                }
            }
            // The other drafts wait for the next start: one story is edited at a time.
            return;
        }
        try {
            DiscardDraftFile(folder(), name, DraftStampNow());
        } catch (const Error&) {
            // Left where it is, it is offered again at the next start.
        }
    }
}

bool DraftKeeper::keepDiscarded() {
    try {
        if (folder().empty()) {
            throw FileError("No folder that only you may write", folder());
        }
        KeepDiscardedDraftFile(folder(), document_.currentDraft(), DraftStampNow());
        return true;
    } catch (const Error&) {
        messages_.show(
            "The story could not be kept in " +
                (folder().empty() ? DraftFolder(settings_.AppDir, settings_.Separator) : folder()) +
                ".\rIt stays in the editor, so nothing is lost",
            "Error", MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
}

void DraftKeeper::forget() {
    DraftTimer_.stop();
    try {
        RemoveDraftFile(folder() + ownName_);
    } catch (const Error&) {
        // A draft that stays is offered at the next start, where No moves it aside.
    }
}

} // namespace yarnloom
