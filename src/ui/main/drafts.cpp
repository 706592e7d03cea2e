// Drafts of the story in the editor, so that a closed window or a crash loses nothing typed.

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

#include "story/errors.h"
#include "ui/main/box_spelling.h"
#include "ui/main/frm_main.h"
#include "platform/qt_text.h"
#include "ui_frm_main.h"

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

void frmMain::markChanged() {
    unsaved_ = true;
    draftStale_ = true;
    if (!DraftTimer_.isActive()) {
        DraftTimer_.start();
    }
}

// The boxes as they stand, not committed: nothing commits on a timer.
Draft frmMain::currentDraft() const {
    Draft draft;
    draft.savedAt = DraftTimeNow();
    draft.title = toStdString(ui_->txtStoryTitle->text());
    draft.author = toStdString(ui_->txtAuthorName->text());
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        draft.choices[n] = static_cast<std::int16_t>(lists_[n]->currentIndex());
    }
    draft.grid = global_.StoryLines;
    draft.boxes[0] = toStdString(ui_->txtStatement->text());
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        draft.boxes[k + 1] = toStdString(txtAnswer_[k]->text());
    }
    draft.part = global_.CurrentPart;
    return draft;
}

void frmMain::keepDraft() {
    try {
        KeepDraft(global_.AppDir, global_.Separator, currentDraft());
        draftStale_ = false;
    } catch (const Error&) {
        // The next tick tries again; a box every 30 s would stop the writer writing.
    }
}

void frmMain::DraftTimer_Timer() {
    if (!unsaved_) {
        DraftTimer_.stop();
        return;
    }
    if (draftStale_) {
        keepDraft();
    }
}

void frmMain::offerDraft() {
    if (!HasDraft(global_.AppDir, global_.Separator)) {
        return;
    }
    Draft draft;
    try {
        draft = LoadDraft(global_.AppDir, global_.Separator);
    } catch (const Error&) {
        // A draft that cannot be read cannot be restored; moved aside it is still there to read.
        try {
            DiscardDraft(global_.AppDir, global_.Separator, DraftStampNow());
        } catch (const Error&) {
        }
        return;
    }
    const std::string question =
        "A story you had not saved was kept from " + shownTime(draft.savedAt) + ". Restore it?";
    if (messages_.show(question, "Yarnloom", MessageButtons::YesNo, MessageIcon::None) ==
        MessageAnswer::Yes) {
        restoreDraft(draft);
        return;
    }
    try {
        DiscardDraft(global_.AppDir, global_.Separator, DraftStampNow());
    } catch (const Error&) {
        // Left where it is, it is offered again at the next start.
    }
}

void frmMain::restoreDraft(const Draft& draft) {
    ui_->txtStoryTitle->setText(toQString(draft.title));
    ui_->txtAuthorName->setText(toQString(draft.author));
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        lists_[n]->setCurrentIndex(draft.choices[n]);
    }
    global_.StoryLines = draft.grid;
    global_.CurrentPart = draft.part;
    LoadStory();
    ui_->txtStatement->setText(toQString(draft.boxes[0]));
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        txtAnswer_[k]->setText(toQString(draft.boxes[k + 1]));
    }
    // Still not saved: the draft stays, and is kept again once something changes.
    unsaved_ = true;
    draftStale_ = false;
    DraftTimer_.start();
}

void frmMain::forgetDraft() {
    unsaved_ = false;
    draftStale_ = false;
    DraftTimer_.stop();
    try {
        RemoveDraft(global_.AppDir, global_.Separator);
    } catch (const Error&) {
        // A draft that stays is offered at the next start, where No moves it aside.
    }
}

void frmMain::loadSpelling() {
    spelling_->load(global_.SpellDictionary, global_.AppDir, global_.Separator);
}

} // namespace yarnloom
