// The save command: the click of cmdSave.

#include <QCheckBox>
#include <QLineEdit>

#include <exception>

#include "story/files.h"
#include "ui/main/frm_main.h"
#include "ui_frm_main.h"

namespace yarnloom {

namespace {

constexpr std::string_view IncompleteText =
    "Your story lines are incomplete. You need to have at least 4 statements, with at least 2 "
    "correct responses";
constexpr std::string_view NoFolderText = "No theme folder is ticked. Please tick at least one "
                                          "of the 'Save To' boxes and try again";
constexpr std::string_view FailureText =
    "There was an error when writing the file.\rPlease check the directory and your story for "
    "any errors and try again";

} // namespace

void frmMain::cmdSave_Click() {
    try {
        StoreStoryPart();
        if (!CheckStoryComplete(global_)) {
            messages_.show(std::string(IncompleteText), "Error", MessageButtons::Ok,
                           MessageIcon::Exclamation);
            return;
        }
        global_.StoryFileName.clear();
        SaveDirectory();
        global_.StoryTitle = ui_->txtStoryTitle->text().toStdString();
        global_.AuthorName = ui_->txtAuthorName->text().toStdString();
        global_.StoryFileName = ComposeStoryFileName(selectedChoices(), global_.StoryTitle);

        // Asking to confirm and reporting a success would be wrong when nothing is to be written.
        bool anyTicked = false;
        for (const QCheckBox* box : chkFolder_) {
            anyTicked = anyTicked || box->isChecked();
        }
        if (!anyTicked) {
            messages_.show(std::string(NoFolderText), "Error", MessageButtons::Ok,
                           MessageIcon::Exclamation);
            return;
        }

        const std::string question = "Your story will be saved as " + global_.StoryFileName +
                                     ". Your chosen SimGolf directory is " + global_.SimGolfDir +
                                     ". Continue?";
        if (messages_.show(question, "Proceed?", MessageButtons::YesNo, MessageIcon::None) !=
            MessageAnswer::Yes) {
            return;
        }

        int written = 0;
        for (int k = 1; k <= ThemeCount; ++k) {
            if (!chkFolder_[static_cast<std::size_t>(k - 1)]->isChecked()) {
                continue;
            }
            // Written beside the target and renamed over it, so a failed write never leaves a
            // cut-off story in place of the old one.
            SaveFile file(global_.SimGolfDir +
                              global_.ThemeFolders.at(static_cast<std::size_t>(k - 1)),
                          global_.StoryFileName, FileEncoding::Cp1252);
            WriteStoryText(global_, file);
            file.commit();
            // The story is in the game now: its draft has done its job.
            if (++written == 1) {
                forgetDraft();
            }
        }
        messages_.show("Story saved successfully", "Success", MessageButtons::Ok,
                       MessageIcon::None);
    } catch (const std::exception&) {
        messages_.show(std::string(FailureText), "Error", MessageButtons::Ok,
                       MessageIcon::Exclamation);
    }
}

} // namespace yarnloom
