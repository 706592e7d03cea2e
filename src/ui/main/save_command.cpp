// The save command: the click of cmdSave.

#include "save_command.h"

#include <exception>

#include "story/files.h"
#include "ui/main/draft_keeper.h"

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

SaveCommand::SaveCommand(EditorSettings& settings, StoryDocument& document, EditorView& view,
                         MessageBoxes& messages, DraftKeeper& drafts)
    : settings_(settings), document_(document), view_(view), messages_(messages), drafts_(drafts) {}

void SaveCommand::run() {
    try {
        view_.StoreStoryPart();
        if (!CheckStoryComplete(document_.story())) {
            messages_.show(std::string(IncompleteText), "Error", MessageButtons::Ok,
                           MessageIcon::Exclamation);
            return;
        }
        document_.beginSave();
        view_.SaveDirectory();
        document_.takeTitleAndAuthor(view_.titleText(), view_.authorText(),
                                     view_.selectedChoices());

        // Asking to confirm and reporting a success would be wrong when nothing is to be written.
        const std::array<bool, ThemeCount> ticked = view_.tickedFolders();
        bool anyTicked = false;
        for (const bool box : ticked) {
            anyTicked = anyTicked || box;
        }
        if (!anyTicked) {
            messages_.show(std::string(NoFolderText), "Error", MessageButtons::Ok,
                           MessageIcon::Exclamation);
            return;
        }

        const std::string question = "Your story will be saved as " + document_.StoryFileName() +
                                     ". Your chosen SimGolf directory is " + settings_.SimGolfDir +
                                     ". Continue?";
        if (messages_.show(question, "Proceed?", MessageButtons::YesNo, MessageIcon::None) !=
            MessageAnswer::Yes) {
            return;
        }

        int written = 0;
        for (int k = 1; k <= ThemeCount; ++k) {
            const auto index = static_cast<std::size_t>(k - 1);
            if (!ticked[index]) {
                continue;
            }
            // Written beside the target and renamed over it, so a failed write never leaves a
            // cut-off story in place of the old one.
            const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(index);
            SaveFile file(folder, document_.StoryFileName(), FileEncoding::Cp1252);
            WriteStoryText(document_.story(), file);
            file.commit();
            document_.savedOne(folder + document_.StoryFileName());
            // The story is in the game now: its draft has done its job.
            if (++written == 1) {
                drafts_.forget();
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
