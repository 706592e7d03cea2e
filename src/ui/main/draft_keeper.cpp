// Drafts of the story in the editor, so that a closed window or a crash loses nothing typed.

#include "draft_keeper.h"

#include <QDateTime>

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

DraftKeeper::DraftKeeper(EditorSettings& settings, StoryDocument& document, EditorView& view,
                         MessageBoxes& messages, QObject* parent)
    : QObject(parent), settings_(settings), document_(document), view_(view), messages_(messages) {
    setObjectName(QStringLiteral("drafts"));
    // A child under its own name, so the tests find it as they find the controls.
    DraftTimer_.setParent(this);
    DraftTimer_.setObjectName(QStringLiteral("DraftTimer"));
    DraftTimer_.setInterval(30'000);
    connect(&DraftTimer_, &QTimer::timeout, this, &DraftKeeper::DraftTimer_Timer);
}

void DraftKeeper::changed() {
    document_.markChanged();
    if (!DraftTimer_.isActive()) {
        DraftTimer_.start();
    }
}

void DraftKeeper::keep() {
    try {
        KeepDraft(settings_.AppDir, settings_.Separator, view_.currentDraft());
        document_.markKept();
    } catch (const Error&) {
        // The next tick tries again; a box every 30 s would stop the writer writing.
    }
}

void DraftKeeper::DraftTimer_Timer() {
    if (!document_.isModified()) {
        DraftTimer_.stop();
        return;
    }
    if (document_.isDraftStale()) {
        keep();
    }
}

void DraftKeeper::closing() {
    if (document_.isModified() && document_.isDraftStale()) {
        keep();
    }
}

void DraftKeeper::offer() {
    if (!HasDraft(settings_.AppDir, settings_.Separator)) {
        return;
    }
    Draft draft;
    try {
        draft = LoadDraft(settings_.AppDir, settings_.Separator);
    } catch (const Error&) {
        // A draft that cannot be read cannot be restored; moved aside it is still there to read.
        try {
            DiscardDraft(settings_.AppDir, settings_.Separator, DraftStampNow());
        } catch (const Error&) {
        }
        return;
    }
    const std::string question =
        "A story you had not saved was kept from " + shownTime(draft.savedAt) + ". Restore it?";
    if (messages_.show(question, "Yarnloom", MessageButtons::YesNo, MessageIcon::None) ==
        MessageAnswer::Yes) {
        // Still not saved: the draft stays, and is kept again once something changes.
        document_.restore(draft);
        view_.restoreDraft(draft);
        DraftTimer_.start();
        return;
    }
    try {
        DiscardDraft(settings_.AppDir, settings_.Separator, DraftStampNow());
    } catch (const Error&) {
        // Left where it is, it is offered again at the next start.
    }
}

bool DraftKeeper::keepDiscarded() {
    try {
        KeepDiscardedDraft(settings_.AppDir, settings_.Separator, view_.currentDraft(),
                           DraftStampNow());
        return true;
    } catch (const Error&) {
        messages_.show("The story could not be kept in " +
                           DraftFolder(settings_.AppDir, settings_.Separator) +
                           ".\rIt stays in the editor, so nothing is lost",
                       "Error", MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
}

void DraftKeeper::forget() {
    DraftTimer_.stop();
    try {
        RemoveDraft(settings_.AppDir, settings_.Separator);
    } catch (const Error&) {
        // A draft that stays is offered at the next start, where No moves it aside.
    }
}

} // namespace yarnloom
