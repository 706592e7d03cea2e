#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "story/draft.h"

namespace yarnloom {

// Drafts of a story that is not saved, so that nothing typed is lost however the program ends.
// Each running copy keeps a draft file of its own in the home folder's drafts folder, guarded by
// a lock file (drafts/locks/) that says which process owns it: a copy never offers, moves or
// overwrites a draft whose owner still runs. A draft is kept at most 2 s after a change (whatever
// kills the program then, at most 2 s of typing are lost), at each commit of a part and at the
// close; at the start every draft whose owner has ended is offered back, newest first. A story
// that holds no unsaved change any more (saved, opened over, begun anew, undone to its saved
// state) has its draft removed. A draft that cannot be kept or read back is told. It follows the
// document by listening to it; it needs no window. Its boxes open over its parent, the main
// window, when it has one.
class DraftKeeper : public QObject {
    Q_OBJECT

public:
    DraftKeeper(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
                QObject* parent);
    ~DraftKeeper() override;

    // Asks whether to restore each draft left by a copy that has ended, once the window is up.
    void offer();
    // The story is saved or opened over: its draft has done its job.
    void forget();
    // The window closes: changes not yet kept are kept now. When they cannot be and ask is
    // true, the writer is told and asked whether to close anyway; false means the window stays
    // open. With ask false (the program ends on a signal) no box is shown at all.
    bool closing(bool ask = true);

    // The name of this copy's own draft in the drafts folder, kept or not yet; its lock is
    // locks/<name>.lock there.
    const std::string& ownDraftName() const { return ownName_; }
    // How many other running copies hold a draft lock in this home folder.
    int otherRunningCopies() const;
    // The writer lets the story in the editor go: what the editor holds as it stands is written
    // to a new file of its own, drafts/discarded-<date-time>.txt, which nothing removes. The draft
    // kept so far is left alone. False when it could not be written: one box has said so, and
    // the story is not to be dropped.
    bool keepDiscarded();

    // The drafts the writer may take back, newest first: those let go of (discarded) and those
    // of copies that have ended, with the time they were kept in the writer's own time zone. A
    // draft whose copy may still run, this copy's own and one that cannot be read are left out.
    std::vector<KeptDraft> keptDrafts() const;
    // Puts the kept draft name into the editor as the restore at the start does, in a story
    // begun afresh, and keeps it at once as this copy's own draft; a draft of an ended copy is
    // then let go of, a discarded one stays where it is. False, after its box, when the draft
    // cannot be read or its copy has started running again.
    bool recover(const std::string& name);

private:
    // Keeps the draft now; a failure of a new cause is told in a box, or once the program is
    // ending on stderr.
    bool keep();
    void DraftTimer_Timer();
    void documentChanged(StoryChange change);
    std::string folder() const;
    QString lockPath(const std::string& draftName) const;
    std::string takeOwnLock();
    // A box, or once the program is ending a line on stderr.
    void tell(const std::string& text);
    void reportUnreadable(const std::string& name);
    QWidget* window() const;

    EditorSettings& settings_;
    StoryDocument& document_;
    MessageBoxes& messages_;
    QTimer DraftTimer_;
    DraftPlace place_;    // where drafts are kept, chosen once at the start
    std::string ownName_; // this copy's draft file, e.g. "draft-12345-1a2b3c4d.txt"
    std::unique_ptr<QLockFile> ownLock_;
    std::string lastFailure_; // the cause last told, so each is told once
    bool lockFailureTold_ = false;
    bool ending_ = false; // the program ends on a signal: no box can be answered any more
    StoryDocument::Listening listening_;
};

} // namespace yarnloom
