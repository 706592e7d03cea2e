// Moving stories to the trash and copying them into another theme folder.

#include "platform/host/trash.h"
#include "platform/qt_text.h"
#include "story/errors.h"
#include "story/file_copy.h"
#include "ui/library/story_library.h"
#include "ui_story_library.h"

namespace yarnloom {

namespace {

std::string storyCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " story" : " stories");
}

} // namespace

// Moves every copy of the selected stories, in whichever theme folders hold them, to the trash
// after one question for all.
void StoryLibrary::trashSelected() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        return;
    }
    // The paths are gathered before the question, which runs the event loop: row numbers might
    // point at other stories by the time it is answered.
    std::vector<std::string> paths;
    for (const int row : rows) {
        for (int theme = 0; theme < ThemeCount; ++theme) {
            if (std::string path = model_.path(row, theme); !path.empty()) {
                paths.push_back(std::move(path));
            }
        }
    }
    std::string question = "Move " + storyCount(rows.size()) + " to the trash?";
    // Two stories, one of them in three theme folders, make four paths for two rows, so the
    // question also tells the number of files.
    if (paths.size() > rows.size()) {
        question += "\rThat is " + std::to_string(paths.size()) +
                    " files: the copies in every theme folder.";
    }
    if (messages_.show(this, question, MessageButtons::YesNo, MessageIcon::Exclamation) !=
        MessageAnswer::Yes) {
        return;
    }
    std::string failed;
    for (const std::string& path : paths) {
        // An empty reason means the file was moved. A failure is noted and the loop goes on, so
        // one stuck file does not hold back the others.
        if (const QString why = moveToTrash(toQString(path)); !why.isEmpty()) {
            failed += "\r" + path + ": " + toStdString(why);
        }
    }
    // Read again even after failures, as some of the files may have gone.
    startReading(false);
    if (!failed.empty()) {
        messages_.show(this, "These files could not be moved to the trash:" + failed,
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

void StoryLibrary::copySelected() {
    const std::vector<int> rows = selectedRows();
    // The index in the list is used directly as the theme number, so the entries of cmbCopyInto
    // must stand in theme order. It is -1 when none is chosen.
    const int target = ui_->cmbCopyInto->currentIndex();
    if (rows.empty() || target < 0) {
        return;
    }
    const std::string folder = ThemeFolderPath(model_.gameFolder(), model_.separator(), target);
    const std::string targetName = ThemeName(target);
    std::string failed;
    std::size_t copied = 0;
    for (const int row : rows) {
        // Its own copy of the name: a question below runs the event loop, where the rows may
        // change.
        const StoryRow story = model_.row(row);
        const std::string fileName(story.fileName);
        const int source = story.firstTheme();
        if (source == target || folder.empty()) {
            continue; // the story shown is the one in that folder
        }
        const std::string from = model_.path(row, source);
        // The target as it is now on the disk decides, not the table's last reading of it.
        const auto mayReplace = [&] {
            const std::string question = targetName + " already holds a different " + fileName +
                                         ".\rReplace it with the copy from " + ThemeName(source) +
                                         "?";
            return messages_.show(this, question, MessageButtons::YesNo,
                                  MessageIcon::Exclamation) == MessageAnswer::Yes;
        };
        try {
            // mayReplace is handed over as a callback, so the question comes up from within the
            // copying. Only Copied is counted; another outcome, such as after a No, adds neither
            // to the count nor to the failures.
            if (CopyFileChecked(from, folder, fileName, mayReplace) == CopyOutcome::Copied) {
                ++copied;
            }
        } catch (const Error& error) {
            // Caught for each story, so the rest of the selection is still tried and the errors
            // are shown together at the end.
            failed += std::string("\r") + error.what();
        }
    }
    // Both messages can appear in one run, when some stories were copied and others failed.
    if (copied > 0) {
        startReading(false);
        messages_.show(this, "Copied " + storyCount(copied) + " into '" + targetName + "'.",
                       MessageButtons::Ok, MessageIcon::None);
    }
    if (!failed.empty()) {
        messages_.show(this, "These stories could not be copied into " + targetName + ":" + failed,
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

} // namespace yarnloom
