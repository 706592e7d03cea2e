// Drafts of the story in the editor, so that a closed window, a signal or a crash loses nothing
// typed.

#include "draft_keeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QWidget>

#include <algorithm>
#include <iostream>
#include <vector>

#include "platform/host/draft_locks.h"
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

QWidget* DraftKeeper::window() const {
    return qobject_cast<QWidget*>(parent());
}

std::string DraftKeeper::folder() const {
    return place_.folder;
}

QString DraftKeeper::lockPath(const std::string& draftName) const {
    return toQString(folder()) + QStringLiteral("locks/") + toQString(draftName) +
           QStringLiteral(".lock");
}

// Taken before the first draft is written, so no other copy ever takes this one for a draft
// whose owner has ended; not before, so a copy that keeps nothing leaves nothing in the home.
// Empty when it is held, else why it cannot be.
std::string DraftKeeper::takeOwnLock() {
    if (ownLock_ && ownLock_->isLocked()) {
        return {};
    }
    try {
        CreateDraftFolder(folder() + "locks");
    } catch (const FileError& failure) {
        return failure.what();
    }
    const QString path = lockPath(ownName_);
    // A FIFO or device in its place would hold QLockFile's read of it for ever.
    if (probeLock(path) == LockState::NotAFile) {
        return toStdString(path) + " is not a regular file";
    }
    ownLock_ = std::make_unique<QLockFile>(path);
    ownLock_->setStaleLockTime(0);
    if (!ownLock_->tryLock(0)) {
        return "Cannot create the file: " + toStdString(path);
    }
    return {};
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
            // Forgotten once the save has written every folder, not after its first.
            if (change == StoryChange::Modified && !document_.isSaving()) {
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
        // Without its lock the draft is still kept: another copy then leaves it alone while
        // the process it is named after runs.
        if (const std::string why = takeOwnLock(); !why.empty() && !lockFailureTold_) {
            lockFailureTold_ = true;
            tell("Your unsaved story cannot be protected from other running copies: " + why);
        }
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
                // A keep can come from the timer while a question is up: the box waits for it.
                messages_.notify(window(),
                                 "Your unsaved story cannot be kept in " + path + ":\r" +
                                     lastFailure_ + "\rSave it to keep it.",
                                 MessageIcon::Exclamation);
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
    return messages_.show(window(), "Your unsaved story could not be kept. Close anyway?",
                          MessageButtons::YesNo, MessageIcon::Exclamation) == MessageAnswer::Yes;
}

void DraftKeeper::reportUnreadable(const std::string& name) {
    std::string kept = folder() + name;
    try {
        kept = folder() + DiscardDraftFile(folder(), name, DraftStampNow());
    } catch (const Error&) {
        // Left where it is; the box names it there.
    }
    messages_.show(window(),
                   "A story you had not saved could not be read back. It was kept as " + kept + ".",
                   MessageButtons::Ok, MessageIcon::Exclamation);
}

void DraftKeeper::tell(const std::string& text) {
    if (ending_) {
        std::cerr << "yarnloom: " << text << '\n';
    } else {
        messages_.notify(window(), text, MessageIcon::Exclamation);
    }
}

void DraftKeeper::offer() {
    // Said once, at the start: drafts of this home are kept, and looked for, elsewhere.
    if (!place_.distrust.empty()) {
        messages_.show(window(),
                       place_.distrust + ", so your unsaved stories are kept " +
                           (folder().empty() ? std::string("nowhere") : "in " + folder()) +
                           " instead.",
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
    const long long ownPid = QCoreApplication::applicationPid();
    std::string leftAlone; // the drafts whose owners cannot be shown to have ended, and why
    for (const std::string& name : DraftFileNames(folder())) {
        if (name == ownName_) {
            continue;
        }
        // Held for the time of the question, so no copy starting meanwhile offers it too.
        const QString lock = lockPath(name);
        QLockFile owner(lock);
        owner.setStaleLockTime(0);
        std::string note; // a line the question adds
        const LockState state = probeLock(lock);
        if (state == LockState::Held) {
            continue; // its copy runs
        }
        if (state == LockState::NotAFile) {
            leftAlone += "\r" + folder() + name + ": its lock is not a file";
            continue;
        }
        if (state == LockState::Missing) {
            // A copy that ended let go of its lock; one that could not take one is known by the
            // process its draft is named after. A draft of earlier versions has neither.
            const long long pid = DraftOwnerProcess(name);
            if (pid > 0 && pid != ownPid && processMayRun(pid)) {
                leftAlone += "\r" + folder() + name + ": it has no lock and process " +
                             std::to_string(pid) + " runs";
                continue;
            }
            owner.tryLock(0); // where locks cannot be had, there is nothing more to guard
        } else {
            qint64 pid = 0;
            QString host;
            QString application;
            // Nobody holds it: a lock that names no owner (a power cut can leave it empty) or
            // one of another host is stale; one of a process of this host is QLockFile's to judge.
            if (!owner.getLockInfo(&pid, &host, &application)) {
                QFile::remove(lock);
            } else if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
                note =
                    "\rIt may belong to a copy of the editor running on " + toStdString(host) + ".";
                QFile::remove(lock);
            }
            if (!owner.tryLock(0)) {
                continue;
            }
        }
        Draft draft;
        try {
            draft = LoadDraftFile(folder() + name);
        } catch (const Error&) {
            reportUnreadable(name);
            continue;
        }
        const std::string question = "A story you had not saved was kept from " +
                                     shownTime(draft.savedAt) + ". Restore it?" + note;
        const MessageAnswer answer =
            messages_.show(window(), question, MessageButtons::YesNo, MessageIcon::None);
        // A signal (a log-out) closed the question unanswered: every draft stays as it was, to be
        // offered at the next start.
        if (ending_) {
            return;
        }
        if (answer == MessageAnswer::Yes) {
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
            break;
        }
        try {
            DiscardDraftFile(folder(), name, DraftStampNow());
        } catch (const Error&) {
            // Left where it is, it is offered again at the next start.
        }
    }
    if (!leftAlone.empty()) {
        messages_.show(window(),
                       "These stories you had not saved are left where they are, since the copy "
                       "of the editor that kept them may still be running:" +
                           leftAlone,
                       MessageButtons::Ok, MessageIcon::Exclamation);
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
            window(),
            "The story could not be kept in " +
                (folder().empty() ? DraftFolder(settings_.AppDir, settings_.Separator) : folder()) +
                ".\rIt stays in the editor, so nothing is lost",
            MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
}

// Whether another copy may still own the draft name: its lock is held, or it has none and the
// process it is named after runs.
namespace {
bool ownerMayRun(LockState state, const std::string& name) {
    if (state == LockState::Held || state == LockState::NotAFile) {
        return true;
    }
    if (state == LockState::Missing) {
        const long long pid = DraftOwnerProcess(name);
        return pid > 0 && pid != QCoreApplication::applicationPid() && processMayRun(pid);
    }
    return false;
}
} // namespace

std::vector<KeptDraft> DraftKeeper::keptDrafts() const {
    std::vector<KeptDraft> kept;
    if (folder().empty()) {
        return kept;
    }
    const auto add = [&](const std::string& name, bool discarded) {
        try {
            const Draft draft = LoadDraftFile(folder() + name);
            kept.push_back({name, shownTime(draft.savedAt), draft.title, discarded});
        } catch (const Error&) {
            // Told when it is offered at a start; nothing here to take back.
        }
    };
    for (const std::string& name : DraftFileNames(folder())) {
        if (name != ownName_ && !ownerMayRun(probeLock(lockPath(name)), name)) {
            add(name, false);
        }
    }
    for (const std::string& name : DraftFileNames(folder(), "discarded-")) {
        add(name, true);
    }
    // Shown in local time as "yyyy-MM-dd HH:mm", which sorts as the time does.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const KeptDraft& a, const KeptDraft& b) { return a.savedAt > b.savedAt; });
    return kept;
}

bool DraftKeeper::recover(const std::string& name) {
    const bool discarded = name.rfind("discarded-", 0) == 0;
    // Held while it is taken, so a copy starting meanwhile does not offer it too.
    QLockFile owner(lockPath(name));
    owner.setStaleLockTime(0);
    if (!discarded) {
        const LockState state = probeLock(lockPath(name));
        // Where locks cannot be had (a missing one stays missing), there is nothing more to guard.
        if (ownerMayRun(state, name) || (!owner.tryLock(0) && state == LockState::Free)) {
            messages_.show(window(),
                           "This story is kept by a copy of the editor that is running again:\r" +
                               folder() + name,
                           MessageButtons::Ok, MessageIcon::Exclamation);
            return false;
        }
    }
    Draft draft;
    try {
        draft = LoadDraftFile(folder() + name);
    } catch (const Error&) {
        messages_.show(window(), "This story could not be read back:\r" + folder() + name,
                       MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    document_.startEmpty();
    document_.restore(draft);
    if (keep() && !discarded) {
        try {
            RemoveDraftFile(folder() + name);
        } catch (const Error&) {
        }
    }
    return true;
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
