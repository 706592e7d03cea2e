// The story library beside the main window: Ctrl+L shows it on the game folder, and a story
// it opens goes into the editor as the chooser's does.

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/widgets/screen_fit.h"
#include "story/open_story_file.h"
#include "ui/library/kept_drafts_tab.h"
#include "ui/library/story_library.h"
#include "ui/main/draft_keeper.h"
#include "ui/main/editor.h"
#include "ui/main/frm_main.h"
#include "ui/main/game_folder_box.h"
#include "ui/main/main_chooser_host.h"
#include "ui/main/story_fields.h"

namespace yarnloom {

void Editor::showLibrary() {
    if (!library_) {
        library_ = std::make_unique<StoryLibrary>(messages_);
        connect(library_.get(), &StoryLibrary::openRequested, this, &Editor::openFromLibrary);
        connect(library_.get(), &StoryLibrary::openAtRequested, this, &Editor::openFromLibraryAt);
        connect(library_.get(), &StoryLibrary::filesChanged, this, &Editor::followLibraryChanges);
        connect(library_.get(), &StoryLibrary::recoverRequested, this, &Editor::recoverDraft);
        library_->keptDrafts().setLister([this] { return drafts_->keptDrafts(); });
        fitToScreen(*library_, window_.get());
    }
    // As the open button does: the library reads the folder the box holds.
    gameFolder_->saveReportingFailure();
    library_->setGameFolder(settings_.SimGolfDir, settings_.Separator);
    library_->show();
    library_->raise();
    library_->activateWindow();
}

// The chooser's open: the question before unsaved changes are dropped, then the file read into a
// story of its own, so a file that does not open leaves the editor's story as it was, then the
// same steps as the chooser's host runs.
#ifdef YARNLOOM_PACKS
void Editor::installPack(const QString& path) {
    showLibrary();
    library_->installPackWhenRead(path);
}
#endif

bool Editor::openFromLibrary(const QString& path) {
    if (!window_->isEnabled()) {
        // The chooser is open: it comes to the front instead.
        emit window_->activatedWhileDisabled();
        return false;
    }
    showAndEnable();
    if (!mayDropChanges()) {
        return false;
    }
    try {
        const std::string file = path.toStdString();
        chooserHost().takeStory(OpenStoryFile(file), file);
    } catch (const std::exception&) {
        messages_.show(window_.get(), "Error loading story. Possible invalid story file",
                       MessageButtons::Ok, MessageIcon::Exclamation, MessageCaption::Error);
        return false;
    }
    return true;
}

// A match of the library's search: the story opened as above, then its part on show and the
// match selected, as the find bar shows one. A file changed since the library read it may no
// longer hold the match there: then the story shows its first part, as an open does.
bool Editor::openFromLibraryAt(const QString& path, const StoryMatch& match) {
    if (!openFromLibrary(path)) {
        return false;
    }
    StoryFields& fields = window_->fields();
    if (fields.fieldText(match.field) == match.text &&
        match.match.start + match.match.length <= match.text.size()) {
        fields.selectInField(match.field, match.match.start, match.match.length);
    }
    return true;
}

void Editor::showRecover() {
    showLibrary();
    library_->showRecover();
}

// As a restore at the start, once the story in the editor may go; the list then shows what is
// kept now (a draft of an ended copy taken back is no longer there).
void Editor::recoverDraft(const QString& name) {
    if (!window_->isEnabled()) {
        // The chooser is open: it comes to the front instead.
        emit window_->activatedWhileDisabled();
        return;
    }
    showAndEnable();
    if (!mayDropChanges()) {
        return;
    }
    drafts_->recover(name.toStdString());
    if (library_) {
        library_->keptDrafts().refresh();
    }
}

// A step of the library's history (a replace across stories, its undo) rewrote the file the story
// in the editor is in: the editor reads it again on the part it shows, after asking when that
// drops unsaved changes. A file the step renamed (a title replaced) is the story's file under its
// new name from then on, whatever the answer. A file the step took away leaves the story in the
// editor as it is. The chooser being open changes nothing: it opens a story of its own, and until
// then the editor's story is the one the library changed.
void Editor::followLibraryChanges(const QStringList& paths,
                                  const QHash<QString, QString>& movedTo) {
    for (auto move = movedTo.cbegin(); move != movedTo.cend(); ++move) {
        document_.fileMoved(move.key().toStdString(), move.value().toStdString());
    }
    std::string file =
        document_.savedTo().empty() ? document_.openedFrom() : document_.savedTo().front();
    const auto among = [&paths](const std::string& path) {
        return !path.empty() && paths.contains(QString::fromStdString(path));
    };
    if (!among(file) &&
        std::none_of(document_.savedTo().begin(), document_.savedTo().end(), among)) {
        return;
    }
    if (!QFileInfo::exists(QString::fromStdString(file))) {
        return;
    }
    if (document_.isModified()) {
        if (messages_.show(library_.get(),
                           "The Story Library has changed the file of the story you are "
                           "editing:\r" +
                               file + "\rRead it again and drop your unsaved changes?",
                           MessageButtons::YesNo, MessageIcon::Exclamation) != MessageAnswer::Yes ||
            !drafts_->keepDiscarded()) {
            return;
        }
    }
    const std::int16_t part = document_.CurrentPart();
    try {
        chooserHost().takeStory(OpenStoryFile(file), file);
    } catch (const std::exception&) {
        messages_.show(library_.get(), "Error loading story. Possible invalid story file",
                       MessageButtons::Ok, MessageIcon::Exclamation, MessageCaption::Error);
        return;
    }
    document_.setCurrentPart(part);
    document_.LoadStory();
}

} // namespace yarnloom
