#include "main_chooser_host.h"

#include <utility>

#include "ui/main/editor.h"
#include "ui/main/game_folder_box.h"

namespace yarnloom {

MainChooserHost::MainChooserHost(Editor& editor, StoryDocument& document)
    : editor_(editor), document_(document) {}

// The open command's steps once the file is read and its name decoded: the story replaces the one
// in the editor (its draft has done its job, the boxes are emptied and title, author and lists
// take the story's, as the window and the draft keeper hear from the document), then part 1 is
// shown.
void MainChooserHost::takeStory(OpenedStory opened, const std::string& path) {
    document_.open(std::move(opened), path);
    document_.setCurrentPart(1);
    document_.LoadStory();
}

void MainChooserHost::takeFolder(const QString& folder) {
    editor_.gameFolder().takeFolder(folder);
}

void MainChooserHost::showAndEnable() {
    editor_.showAndEnable();
}

void MainChooserHost::showFirstPart() {
    document_.setCurrentPart(1);
    document_.LoadStory();
}

} // namespace yarnloom
