#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"

namespace yarnloom {

// The save command, as the save button and its key run it: commits the part on show, checks
// the story is complete, stores the game folder, composes the file name from the title and the
// lists, asks, then writes the story into each ticked theme folder and says so. Every failure
// shows one box and ends the command. A story saved under a name other than its earlier one
// (the file it was opened from, or the files it was last saved to) leaves that earlier file in
// the folders written: the writer is offered to move exactly that file to the trash, while it
// holds what it held when the story was opened or saved. A story opened from
// theme folders that are not ticked at the save leaves older copies there: the writer is offered
// to update them too. It reads the story from the document alone; storeGameFolder is the window's
// SaveDirectory (it reads the folder box, and throws Error when dir.dat cannot be written). Its
// boxes open over window (null without one).
class SaveCommand {
public:
    SaveCommand(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
                QWidget* window, std::function<void()> storeGameFolder);

    // True when the story was written into every ticked folder (the success box was shown).
    bool run();

private:
    // Writes the story into the theme folder of index, over a file whose name differs from its
    // own only in letter case where the folder holds one; returns the path written.
    std::string writeInto(std::size_t index);
    // The theme folders not ticked that hold the story's earlier file (the story was opened from
    // there): asked after the success box, and on Yes written too. Adds them to written.
    void offerUpdate(const std::string& earlierName, const std::array<bool, ThemeCount>& ticked,
                     std::vector<std::size_t>& written);
    // The files the story was in before this save (opened from, or last saved to) that lie in the
    // folders this save wrote into (theme indexes) and still hold what they held then, the new
    // file itself excepted; asks, naming each by its path, and on Yes moves each to the trash.
    void offerTrash(const std::vector<StoryDocument::KnownFile>& earlier,
                    const std::vector<std::size_t>& written);

    EditorSettings& settings_;
    StoryDocument& document_;
    MessageBoxes& messages_;
    QWidget* window_;
    std::function<void()> storeGameFolder_;
};

} // namespace yarnloom
