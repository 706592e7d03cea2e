#include "chooser_hosting.h"

#include <utility>

#include "ui/main/frm_main.h"

namespace yarnloom {

MainChooserHost::MainChooserHost(frmMain& window, StoryDocument& document)
    : window_(window), document_(document) {}

// The open command's steps once the file is read and its name decoded: the story replaces the one
// in the editor (its draft has done its job, the boxes are emptied and title, author and lists
// take the story's, as the window and the draft keeper hear from the document), then part 1 is
// shown.
void MainChooserHost::takeStory(OpenedStory opened, const std::string& path) {
    document_.open(std::move(opened), path);
    document_.setCurrentPart(1);
    window_.LoadStory();
}

void MainChooserHost::takeFolder(const QString& folder) {
    window_.takeFolder(folder);
}

void MainChooserHost::showAndEnable() {
    window_.showAndEnable();
}

void MainChooserHost::showFirstPart() {
    document_.setCurrentPart(1);
    window_.LoadStory();
}

} // namespace yarnloom
