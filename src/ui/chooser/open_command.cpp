#include <exception>

#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_list.h"
#include "story/errors.h"
#include "story/open_story_file.h"
#include "ui/chooser/frm_file.h"

namespace yarnloom {

namespace {

constexpr const char* OpenFailed = "Error loading story. Possible invalid story file";

} // namespace

void frmFile::cmdOpen_Click() {
    try {
        if (ChooserMode_ == ChooserModes::OpenMode) {
            openStory();
        } else {
            takeFolder();
        }
    } catch (const std::exception&) {
        showError(OpenFailed);
    }
}

// The file is read into a story of its own and its name decoded first; the editor's story, its
// title, author and attributes change only when both succeed, so a bad file never wipes out the
// story being written nor leaves a mix of two stories for a later save to write out.
void frmFile::openStory() {
    const std::string name = Filename()->selectedFileName().toStdString();
    const std::string path = Filename()->path().toStdString() + settings_.Separator + name;
    host_.takeStory(OpenStoryFile(path), path);
    CloseChooser();
}

void frmFile::takeFolder() {
    host_.takeFolder(Directory()->path());
    CloseChooser();
}

} // namespace yarnloom
