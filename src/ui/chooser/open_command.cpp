#include <QLineEdit>

#include "platform/file_list.h"
#include "platform/folder_list.h"
#include "story/attributes.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/story_text.h"
#include "ui/chooser/frm_file.h"
#include "ui/main/frm_main.h"

#include <QComboBox>

namespace yarnloom {

namespace {

constexpr const char* OpenFailed = "Error loading story. Possible invalid story file";

} // namespace

void frmFile::cmdOpen_Click() {
    try {
        if (global_.ChooserMode == ChooserModes::OpenMode) {
            openStory();
        } else {
            takeFolder();
        }
    } catch (const Error&) {
        showError(OpenFailed);
    }
}

// The file is read into a story of its own and its name decoded first; the editor's story, its
// title, author and attributes change only when both succeed, so a bad file never wipes out the
// story being written nor leaves a mix of two stories for a later save to write out.
void frmFile::openStory() {
    const std::string name = Filename()->selectedFileName().toStdString();
    const std::string path = Filename()->path().toStdString() + global_.Separator + name;
    Story story;
    {
        StoryFileReader file(path);
        ReadStoryText(story, file);
    }
    const Choices choices = DecodeStoryFileName(name);
    for (const std::int16_t position : choices) {
        if (position == -1) {
            showError(OpenFailed);
            return;
        }
    }

    static_cast<Story&>(global_) = std::move(story);
    global_.LoadedChoices = choices;
    for (int k = 1; k <= 5; ++k) {
        frmMain_.txtAnswer(k)->clear();
    }
    frmMain_.txtStatement()->clear();
    ApplyLoadedStory();
    global_.CurrentPart = 1;
    frmMain_.LoadStory();
    CloseChooser();
}

void frmFile::ApplyLoadedStory() {
    frmMain_.txtStoryTitle()->setText(QString::fromStdString(global_.StoryTitle));
    frmMain_.txtAuthorName()->setText(QString::fromStdString(global_.AuthorName));
    const Choices& loaded = global_.LoadedChoices;
    frmMain_.cmbStoryStyle()->setCurrentIndex(loaded[0]);
    frmMain_.cmbGender(1)->setCurrentIndex(loaded[1]);
    frmMain_.cmbStatus(1)->setCurrentIndex(loaded[2]);
    frmMain_.cmbPersonality(1)->setCurrentIndex(loaded[3]);
    frmMain_.cmbAge()->setCurrentIndex(loaded[4]);
    frmMain_.cmbGender(2)->setCurrentIndex(loaded[5]);
    frmMain_.cmbStatus(2)->setCurrentIndex(loaded[6]);
    frmMain_.cmbPersonality(2)->setCurrentIndex(loaded[7]);
}

void frmFile::takeFolder() {
    frmMain_.txtDirectory()->setText(Directory()->path());
    frmMain_.SaveDirectory();
    CloseChooser();
}

} // namespace yarnloom
