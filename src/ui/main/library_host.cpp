// The story library beside the main window: Ctrl+L shows it on the game folder, and a story
// it opens goes into the editor as the chooser's does.

#include <exception>
#include <utility>

#include "story/open_story_file.h"
#include "ui/library/story_library.h"
#include "ui/main/chooser_hosting.h"
#include "ui/main/frm_main.h"

namespace yarnloom {

void frmMain::showLibrary() {
    if (!library_) {
        library_ = std::make_unique<StoryLibrary>(messages_);
        connect(library_.get(), &StoryLibrary::openRequested, this, &frmMain::openFromLibrary);
    }
    // As the open button does: the library reads the folder the box holds.
    saveDirectoryReportingFailure();
    library_->setGameFolder(settings_.SimGolfDir, settings_.Separator);
    library_->show();
    library_->raise();
    library_->activateWindow();
}

// The chooser's open: the question before unsaved changes are dropped, then the file read into a
// story of its own, so a file that does not open leaves the editor's story as it was, then the
// same steps as the chooser's host runs.
void frmMain::openFromLibrary(const QString& path) {
    if (!isEnabled()) {
        emit activatedWhileDisabled(); // the chooser is open: it comes to the front instead
        return;
    }
    showAndEnable();
    if (!mayDropChanges()) {
        return;
    }
    try {
        const std::string file = path.toStdString();
        chooserHost_->takeStory(OpenStoryFile(file), file);
    } catch (const std::exception&) {
        messages_.show("Error loading story. Possible invalid story file", "Error",
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

} // namespace yarnloom
