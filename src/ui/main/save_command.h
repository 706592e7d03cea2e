#pragma once

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "ui/main/editor_view.h"

namespace yarnloom {

class DraftKeeper;

// The save command, as the save button and its key run it: commits the part on show, checks
// the story is complete, stores the game folder, composes the file name from the title and the
// lists, asks, then writes the story into each ticked theme folder and says so. Every failure
// shows one box and ends the command.
class SaveCommand {
public:
    SaveCommand(EditorSettings& settings, StoryDocument& document, EditorView& view,
                MessageBoxes& messages, DraftKeeper& drafts);

    void run();

private:
    EditorSettings& settings_;
    StoryDocument& document_;
    EditorView& view_;
    MessageBoxes& messages_;
    DraftKeeper& drafts_;
};

} // namespace yarnloom
