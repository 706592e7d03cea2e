#pragma once

#include <QObject>
#include <QTimer>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "ui/main/editor_view.h"

namespace yarnloom {

// Drafts of a story that is not saved: kept every 30 s while there are changes and at the close,
// offered back at the next start, dropped by a save that writes a file or an open. The draft is
// the view's fields as they stand; the document says whether there is anything to keep.
class DraftKeeper : public QObject {
    Q_OBJECT

public:
    DraftKeeper(EditorSettings& settings, StoryDocument& document, EditorView& view,
                MessageBoxes& messages, QObject* parent);

    // The writer changed a box or a list.
    void changed();
    // Asks whether to restore a draft left by an earlier run, once the window is up.
    void offer();
    // The story is saved or opened over: its draft has done its job.
    void forget();
    // The window closes: changes not yet kept are kept now.
    void closing();
    // The writer lets the story in the editor go: what the editor holds as it stands is written
    // to a new file of its own, drafts/discarded-<date-time>.txt, which nothing removes. The draft
    // kept so far is left alone. False when it could not be written: one box has said so, and
    // the story is not to be dropped.
    bool keepDiscarded();

private:
    void keep();
    void DraftTimer_Timer();

    EditorSettings& settings_;
    StoryDocument& document_;
    EditorView& view_;
    MessageBoxes& messages_;
    QTimer DraftTimer_;
};

} // namespace yarnloom
