// The save command: the click of cmdSave.

#include "save_command.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/host/trash.h"
#include "platform/qt_text.h"
#include "settings/story_index.h"
#include "story/errors.h"
#include "story/file_copy.h"
#include "story/files.h"
#include "story/paths.h"
#include "story/text.h"

namespace yarnloom {

namespace {

constexpr std::string_view IncompleteText =
    "Your story lines are incomplete. You need to have at least 4 statements, with at least 2 "
    "correct responses";
constexpr std::string_view NoFolderText = "No theme folder is ticked. Please tick at least one "
                                          "of the 'Save To' boxes and try again";
constexpr std::string_view SuccessText = "Story saved successfully";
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

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(pathFromUtf8(path), error);
}

// A theme folder (ending in the separator) as a path to compare: Windows finds no folder by a
// name that ends in a backslash, so it could never be the same as another.
std::filesystem::path folderPath(const std::string& folder) {
    const std::filesystem::path path = pathFromUtf8(folder);
    return path.has_filename() ? path : path.parent_path();
}

// On a file system that ignores letter case a name that differs only in case is the new file.
bool sameFile(const std::string& one, const std::string& other) {
    std::error_code error;
    return std::filesystem::equivalent(pathFromUtf8(one), pathFromUtf8(other), error);
}

} // namespace

SaveCommand::SaveCommand(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
                         QWidget* window, std::function<void()> storeGameFolder)
    : settings_(settings), document_(document), messages_(messages), window_(window),
      storeGameFolder_(std::move(storeGameFolder)) {}

bool SaveCommand::run() {
    bool written = false;
    try {
        document_.StoreStoryPart();
        if (!CheckStoryComplete(document_.story())) {
            messages_.show(window_, std::string(IncompleteText), MessageButtons::Ok,
                           MessageIcon::Exclamation, MessageCaption::Error);
            return false;
        }
        document_.beginSave();
        // However the save ends, from here on.
        const struct SaveEnd {
            StoryDocument& document;
            ~SaveEnd() { document.endSave(); }
        } saveEnd{document_};
        storeGameFolder_();
        document_.takeTitleAndAuthor(document_.title(), document_.author(), document_.choices());

        // Asking to confirm and reporting a success would be wrong when nothing is to be written.
        const StoryDocument::Ticks ticked = document_.ticks();
        bool anyTicked = false;
        for (const bool box : ticked) {
            anyTicked = anyTicked || box;
        }
        if (!anyTicked) {
            messages_.show(window_, std::string(NoFolderText), MessageButtons::Ok,
                           MessageIcon::Exclamation, MessageCaption::Error);
            return false;
        }

        // A name the file system cannot hold is said now, before a question and a write that
        // could only fail.
        for (std::size_t index = 0; index < ticked.size(); ++index) {
            const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(index);
            if (const std::string why =
                    NameTooLongReason(folder, existingFileName(folder, document_.StoryFileName()));
                ticked[index] && !why.empty()) {
                messages_.show(window_, std::string(FailureText) + "\r" + why, MessageButtons::Ok,
                               MessageIcon::Exclamation, MessageCaption::Error);
                return false;
            }
        }

        const std::string question = "Your story will be saved as " + document_.StoryFileName() +
                                     ". Your chosen SimGolf directory is " + settings_.SimGolfDir +
                                     ". Continue?";
        if (messages_.show(window_, question, MessageButtons::YesNo, MessageIcon::None,
                           MessageCaption::Proceed) != MessageAnswer::Yes) {
            return false;
        }

        const std::string earlierName = earlierFileName(document_);
        const std::vector<StoryDocument::KnownFile> earlierFiles = document_.knownFiles();
        std::vector<std::size_t> writtenFolders;
        for (int k = 1; k <= ThemeCount; ++k) {
            const auto index = static_cast<std::size_t>(k - 1);
            if (!ticked[index]) {
                continue;
            }
            writeInto(index);
            writtenFolders.push_back(index);
            // The story is in the game now: its draft has done its job (the draft keeper hears
            // it from the document, which holds no unsaved change after its first file).
        }
        messages_.show(window_, std::string(SuccessText), MessageButtons::Ok, MessageIcon::None,
                       MessageCaption::Success);
        written = true;
        offerUpdate(earlierName, ticked, writtenFolders);
        offerTrash(earlierFiles, writtenFolders);
    } catch (const std::exception& error) {
        // Where the host says why, the reason follows the usual text.
        const auto* file = dynamic_cast<const FileError*>(&error);
        messages_.show(window_,
                       std::string(FailureText) + (file != nullptr && file->isDiskFull()
                                                       ? std::string("\r") + FileError::DiskFullText
                                                       : std::string()),
                       MessageButtons::Ok, MessageIcon::Exclamation, MessageCaption::Error);
    }
    return written;
}

std::string SaveCommand::writeInto(std::size_t index) {
    const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(index);
    const std::string name = existingFileName(folder, document_.StoryFileName());
    // Written beside the target and renamed over it, so a failed write never leaves a cut-off
    // story in place of the old one.
    SaveFile file(folder, name, FileEncoding::Cp1252);
    WriteStoryText(document_.story(), file);
    file.commit();
    document_.savedOne(folder + name);
    return folder + name;
}

void SaveCommand::offerUpdate(const std::string& earlierName,
                              const std::array<bool, ThemeCount>& ticked,
                              std::vector<std::size_t>& written) {
    if (earlierName.empty() || document_.openedFrom().empty()) {
        return;
    }
    // Copies of the story are only where it was opened: in another game folder a file of that name
    // is another story.
    const std::filesystem::path openedIn = pathFromUtf8(document_.openedFrom()).parent_path();
    bool fromThisGame = false;
    for (std::size_t index = 0; index < ticked.size(); ++index) {
        std::error_code error;
        fromThisGame =
            fromThisGame ||
            std::filesystem::equivalent(
                openedIn, folderPath(settings_.SimGolfDir + settings_.ThemeFolders.at(index)),
                error);
    }
    if (!fromThisGame) {
        return;
    }
    std::vector<std::string> writtenPaths;
    for (const std::size_t w : written) {
        const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(w);
        writtenPaths.push_back(folder + existingFileName(folder, document_.StoryFileName()));
    }
    std::vector<std::size_t> older;
    std::vector<std::string> names;
    for (std::size_t index = 0; index < ticked.size(); ++index) {
        if (ticked[index]) {
            continue;
        }
        const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(index);
        const std::string copy = folder + existingFileName(folder, earlierName);
        // A theme folder that is a link to one just written holds the new story already.
        if (!isFile(copy) ||
            std::any_of(writtenPaths.begin(), writtenPaths.end(),
                        [&](const std::string& path) { return sameFile(copy, path); })) {
            continue;
        }
        older.push_back(index);
        // Appended rather than concatenated: GCC 12's release builds see a false overlap in
        // "'" + name + "'" and stop on -Werror=restrict.
        std::string name = "'";
        name += ThemeName(static_cast<int>(index));
        name += '\'';
        names.push_back(std::move(name));
    }
    if (older.empty()) {
        return;
    }
    std::string folders = names.front();
    for (std::size_t n = 1; n < names.size(); ++n) {
        folders += (n + 1 == names.size() ? " and " : ", ") + names[n];
    }
    const bool one = names.size() == 1;
    const std::string question = "This story was opened from " + folders +
                                 (one ? ", which was" : ", which were") + " not ticked, so " +
                                 (one ? "its copy is" : "their copies are") + " older.\rUpdate " +
                                 (one ? "it" : "them") + " too?";
    if (messages_.show(window_, question, MessageButtons::YesNo, MessageIcon::None) !=
        MessageAnswer::Yes) {
        return;
    }
    for (const std::size_t index : older) {
        writeInto(index);
        written.push_back(index);
    }
    std::sort(written.begin(), written.end());
    messages_.show(window_, std::string(SuccessText), MessageButtons::Ok, MessageIcon::None,
                   MessageCaption::Success);
}

void SaveCommand::offerTrash(const std::vector<StoryDocument::KnownFile>& earlier,
                             const std::vector<std::size_t>& written) {
    std::vector<std::string> stale;
    for (const StoryDocument::KnownFile& file : earlier) {
        const std::string name = utf8FromPath(pathFromUtf8(file.path).filename());
        // A name that differs only in letter case is the same file, written over by its own name.
        if (foldFileNameCase(name) == foldFileNameCase(document_.StoryFileName())) {
            continue;
        }
        // Only the very file the story was in, in a folder this save wrote, and only while it
        // holds what it held then: a file of that name elsewhere, or one changed since, is
        // another story.
        const auto wrote = [&](std::size_t index) {
            const std::string folder = settings_.SimGolfDir + settings_.ThemeFolders.at(index);
            std::error_code error;
            return std::filesystem::equivalent(pathFromUtf8(file.path).parent_path(),
                                               folderPath(folder), error) &&
                   !sameFile(file.path, folder + document_.StoryFileName());
        };
        if (!file.held || !std::any_of(written.begin(), written.end(), wrote) ||
            !isFile(file.path) || FingerprintFile(file.path) != file.held) {
            continue;
        }
        stale.push_back(file.path);
    }
    if (stale.empty()) {
        return;
    }
    std::string question = "The story was saved under a new name.\rMove the earlier ";
    question += stale.size() == 1 ? "file" : "files";
    question += " to the trash?";
    for (const std::string& path : stale) {
        question += "\r" + path;
    }
    if (messages_.show(window_, question, MessageButtons::YesNo, MessageIcon::None) !=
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
        messages_.show(window_, "The earlier file could not be moved to the trash:" + failures,
                       MessageButtons::Ok, MessageIcon::Exclamation, MessageCaption::Error);
    }
}

} // namespace yarnloom
