// The save command: the click of cmdSave.

#include "save_command.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/host/trash.h"
#include "platform/qt_text.h"
#include "story/files.h"
#include "story/paths.h"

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

// The name a story is known by before this save: the one it was last saved under, else the file
// it was opened from; empty for a story begun in the editor and never saved.
std::string earlierFileName(const StoryDocument& document) {
    const std::string& earlier =
        document.savedTo().empty() ? document.openedFrom() : document.savedTo().back();
    if (earlier.empty()) {
        return {};
    }
    return utf8FromPath(pathFromUtf8(earlier).filename());
}

// "Themes/More Stories/" as the writer knows the folder: "More Stories".
std::string themeName(std::string folder, char sep) {
    while (!folder.empty() && folder.back() == sep) {
        folder.pop_back();
    }
    return folder.substr(folder.find_last_of(sep) + 1);
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(pathFromUtf8(path), error);
}

// On a file system that ignores letter case a name that differs only in case is the new file.
bool sameFile(const std::string& one, const std::string& other) {
    std::error_code error;
    return std::filesystem::equivalent(pathFromUtf8(one), pathFromUtf8(other), error);
}

} // namespace

SaveCommand::SaveCommand(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
                         std::function<void()> storeGameFolder)
    : settings_(settings), document_(document), messages_(messages),
      storeGameFolder_(std::move(storeGameFolder)) {}

void SaveCommand::run() {
    try {
        document_.StoreStoryPart();
        if (!CheckStoryComplete(document_.story())) {
            messages_.show(std::string(IncompleteText), "Error", MessageButtons::Ok,
                           MessageIcon::Exclamation);
            return;
        }
        document_.beginSave();
        storeGameFolder_();
        document_.takeTitleAndAuthor(document_.title(), document_.author(), document_.choices());

        // Asking to confirm and reporting a success would be wrong when nothing is to be written.
        const StoryDocument::Ticks ticked = document_.ticks();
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

        const std::string earlierName = earlierFileName(document_);
        std::vector<std::size_t> writtenFolders;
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
            writtenFolders.push_back(index);
            // The story is in the game now: its draft has done its job (the draft keeper hears
            // it from the document, which holds no unsaved change after its first file).
        }
        messages_.show("Story saved successfully", "Success", MessageButtons::Ok,
                       MessageIcon::None);
        offerTrash(earlierName, writtenFolders);
    } catch (const std::exception&) {
        messages_.show(std::string(FailureText), "Error", MessageButtons::Ok,
                       MessageIcon::Exclamation);
    }
}

void SaveCommand::offerTrash(const std::string& earlierName,
                             const std::vector<std::size_t>& written) {
    if (earlierName.empty() || earlierName == document_.StoryFileName()) {
        return;
    }
    std::vector<std::string> stale;
    std::string themes;
    for (const std::size_t index : written) {
        const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(index);
        const std::string earlier = folder + earlierName;
        if (!isFile(earlier) || sameFile(earlier, folder + document_.StoryFileName())) {
            continue;
        }
        stale.push_back(earlier);
        themes += (themes.empty() ? "" : ", ") +
                  themeName(settings_.ThemeFolders.at(index), settings_.Separator);
    }
    if (stale.empty()) {
        return;
    }
    const std::string question = "The story was saved under a new name.\rMove the earlier file "
                                 "to the trash?\r" +
                                 earlierName + " in " + themes;
    if (messages_.show(question, "Yarnloom", MessageButtons::YesNo, MessageIcon::None) !=
        MessageAnswer::Yes) {
        return;
    }
    std::string failures;
    for (const std::string& path : stale) {
        const QString why = moveToTrash(toQString(path));
        if (!why.isEmpty()) {
            failures += "\r" + path + ": " + toStdString(why);
        }
    }
    if (!failures.empty()) {
        messages_.show("The earlier file could not be moved to the trash:" + failures, "Error",
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

} // namespace yarnloom
