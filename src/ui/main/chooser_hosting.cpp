#include "chooser_hosting.h"

#include <utility>

#include "ui/main/frm_main.h"

namespace yarnloom {

MainChooserHost::MainChooserHost(frmMain& window, StoryDocument& document)
    : window_(window), document_(document) {}

// The open command's steps once the file is read and its name decoded: the draft has done its
// job, the story replaces the one in the editor, the boxes are emptied and the title, author and
// lists set, then part 1 is shown.
void MainChooserHost::takeStory(OpenedStory opened, const std::string& path) {
    window_.forgetDraft();
    const Choices choices = opened.choices;
    document_.open(std::move(opened), path);
    window_.putLoadedStory(choices);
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
