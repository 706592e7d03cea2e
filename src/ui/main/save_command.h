#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "ui/main/editor_view.h"

namespace yarnloom {

class DraftKeeper;

// The save command, as the save button and its key run it: commits the part on show, checks
// the story is complete, stores the game folder, composes the file name from the title and the
// lists, asks, then writes the story into each ticked theme folder and says so. Every failure
// shows one box and ends the command. A story saved under a name other than its earlier one
// (the file it was opened from, or the name it was last saved under) leaves that earlier file in
// the folders written: the writer is offered to move those to the trash.
class SaveCommand {
public:
    SaveCommand(EditorSettings& settings, StoryDocument& document, EditorView& view,
                MessageBoxes& messages, DraftKeeper& drafts);

    void run();

private:
    // The earlier name's files in the folders this save wrote into (theme indexes), the new file
    // itself excepted; asks, and on Yes moves each to the trash.
    void offerTrash(const std::string& earlierName, const std::vector<std::size_t>& written);

    EditorSettings& settings_;
    StoryDocument& document_;
    EditorView& view_;
    MessageBoxes& messages_;
    DraftKeeper& drafts_;
};

} // namespace yarnloom
