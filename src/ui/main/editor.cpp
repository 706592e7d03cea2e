#include "editor.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <exception>

#include "platform/widgets/screen_fit.h"
#include "settings/settings.h"
#include "ui/chooser/frm_file.h"
#include "ui/library/compare_view.h"
#include "ui/library/replace_stories.h"
#include "ui/library/story_library.h"
#ifdef YARNLOOM_SPELL
#include "ui/main/story_spelling.h"
#endif
#include "ui/main/credits.h"
#include "ui/main/draft_keeper.h"
#include "ui/main/edit_history.h"
#include "ui/main/find_bar.h"
#include "ui/main/frm_main.h"
#include "ui/main/game_folder_box.h"
#include "ui/main/help_window.h"
#include "ui/main/main_chooser_host.h"
#include "ui/main/save_command.h"
#include "ui/main/story_fields.h"
#include "ui/main/story_history.h"
#include "ui/play/play_window.h"
#include "ui_frm_main.h"

namespace yarnloom {

namespace {

constexpr std::string_view DiscardQuestion =
    "This story has changes that are not saved.\rSave them first?";

} // namespace

Editor::Editor(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages)
    : settings_(settings), document_(document), messages_(messages) {
    history_ = std::make_unique<StoryHistory>(document_, nullptr);
    drafts_ = new DraftKeeper(settings_, document_, messages_, nullptr);
    // The theme folders' names depend on the path style.
    settings_.ThemeFolders = ThemeFolderNames(settings_.Separator);
    settings_.SimGolfDir = ReadDirDat(DirDatPath(settings_.AppDir, settings_.Separator));
    window_ = std::make_unique<frmMain>(settings_, document_, *history_);
    drafts_->setParent(window_.get());
    gameFolder_ =
        std::make_unique<GameFolderBox>(*window_->form().txtDirectory, settings_, messages_);
    save_ = std::make_unique<SaveCommand>(settings_, document_, messages_, window_.get(),
                                          [this] { gameFolder_->SaveDirectory(); });
    chooserHost_ = std::make_unique<MainChooserHost>(*this, document_);
#ifdef YARNLOOM_SPELL
    // The author box holds a name, which no dictionary knows.
    std::vector<QLineEdit*> spelt;
    for (QLineEdit* box : window_->fields().boxes()) {
        if (box != window_->form().txtAuthorName) {
            spelt.push_back(box);
        }
    }
    checkStorySpelling(*window_, spelt, settings_, messages_);
#endif
    makeActions(*window_, keyRows(this));
    window_->installEventFilter(this);

    document_.setCurrentPart(1);
    document_.InitializeStory();
    document_.LoadStory();
    // A second running copy opens beside the first, not on top of it.
    if (const int others = drafts_->otherRunningCopies(); others > 0) {
        window_->move(window_->pos() + QPoint(32, 32) * others);
    }
}

Editor::~Editor() {
    window_->removeEventFilter(this);
}

ChooserHost& Editor::chooserHost() {
    return *chooserHost_;
}

bool Editor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.get() && event->type() == QEvent::Show &&
        !std::exchange(shownBefore_, true)) {
        // Once the window is up, and each after any box already up (the start's own), so that
        // no question opens over another.
        if (window_->picturesMissing()) {
            // So the user sees which buttons lack their pictures.
            QMetaObject::invokeMethod(
                this, [this] { messages_.afterBoxes([this] { reportMissingPictures(); }); },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            drafts_, [this] { messages_.afterBoxes([this] { drafts_->offer(); }); },
            Qt::QueuedConnection);
    }
    if (watched == window_.get() && event->type() == QEvent::Close && !closing()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The main window closes: never refused, but while the chooser has the window disabled it takes
// no input, its close box included (closing it then would leave the chooser open over a program
// that has ended), and a draft that cannot be kept asks first.
bool Editor::closing() {
    if (!window_->isEnabled()) {
        return false;
    }
    gameFolder_->saveReportingFailure();
    return drafts_->closing();
}

void Editor::closeForSignal() {
    // No box, no question and no refusal: the program is ending whatever is answered, and a box
    // would keep it from ending (at a log-out nobody is there to answer it).
    try {
        gameFolder_->SaveDirectory();
    } catch (const std::exception&) {
    }
    drafts_->closing(false);
    window_->hide();
}

void Editor::reportMissingPictures() {
    messages_.show(window_.get(),
                   "Some pictures could not be found in " +
                       ArtPath(PicturesHome(settings_), settings_.Separator, "") +
                       ".\rThe buttons without a picture still work. Start SimGolf Yarnloom from "
                       "the folder that holds its Art folder to see them all",
                   MessageButtons::Ok, MessageIcon::Exclamation);
}

// --- The commands ---

bool Editor::mayDropChanges() {
    if (!document_.isModified()) {
        return true;
    }
    switch (messages_.show(window_.get(), std::string(DiscardQuestion),
                           MessageButtons::SaveDiscardCancel, MessageIcon::Exclamation)) {
    case MessageAnswer::Save:
        // Its own boxes say how it went; a save asked off or failed keeps the story here.
        return save_->run();
    case MessageAnswer::Discard:
        return drafts_->keepDiscarded();
    default:
        return false;
    }
}

// A story begun afresh: the editor as at the start; the game folder, the ticks, the title
// colours and the window itself stay as they are.
void Editor::cmdNew_Click() {
    if (!mayDropChanges()) {
        return;
    }
    drafts_->forget();
    document_.startEmpty();
    document_.LoadStory();
    window_->form().txtStoryTitle->setFocus(Qt::OtherFocusReason);
    window_->fields().selectStartText();
}

void Editor::cmdOpen_Click() {
    if (!mayDropChanges()) {
        return;
    }
    ChooserMode_ = ChooserModes::OpenMode;
    gameFolder_->saveReportingFailure();
    window_->setEnabled(false);
    if (showChooser_) {
        showChooser_(ChooserMode_);
    }
}

void Editor::cmdFindFolder_Click() {
    ChooserMode_ = ChooserModes::FolderMode;
    window_->setEnabled(false);
    if (showChooser_) {
        showChooser_(ChooserMode_);
    }
}

void Editor::cmdInfo_Click() {
    messages_.show(window_.get(), std::string(CreditsText), MessageButtons::Ok, MessageIcon::None,
                   MessageCaption::Credits);
}

void Editor::lblChange_Click(int index) {
    document_.StoreStoryPart();
    document_.setCurrentPart(index == 1 ? PreviousPart(document_.CurrentPart())
                                        : NextPart(document_.CurrentPart()));
    document_.LoadStory();
    window_->form().txtStatement->setFocus(Qt::OtherFocusReason);
}

void Editor::showAndEnable() {
    // Showing the window brings it to the front, so the writer carries on here.
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->setEnabled(true);
}

FindBar& Editor::findBar() {
    if (find_ == nullptr) {
        find_ = new FindBar(window_->fields(), window_.get());
    }
    return *find_;
}

// --- The windows beside the main window ---

// The story as the boxes show it, nothing committed, and the window beside the editor so the
// writer sees both.
void Editor::showPlayWindow(int fromPart) {
    if (!playWindow_) {
        playWindow_ = std::make_unique<PlayWindow>();
        playWindow_->followDocument(document_);
        fitToScreen(*playWindow_, window_.get());
    }
    playWindow_->play(document_.currentDraft(), fromPart);
}

// The story's steps, beside the editor as the play window is.
void Editor::showEditHistory() {
    if (!editHistory_) {
        editHistory_ = std::make_unique<EditHistory>(history_->stack());
        fitToScreen(*editHistory_, window_.get());
    }
    editHistory_->show();
    editHistory_->raise();
    editHistory_->activateWindow();
}

void Editor::showHelp() {
    if (!help_) {
        const std::vector<WindowKeys> windows = {
            {QStringLiteral("Main window"), keyRows(nullptr)},
            {QStringLiteral("Chooser"), frmFile::keyRows(nullptr),
             QStringLiteral("Return in the folder list opens the highlighted folder, in the file "
                            "list the highlighted story.")},
            {QStringLiteral("Play Story"), PlayWindow::keyRows(nullptr)},
            {QStringLiteral("Story Library"), StoryLibrary::keyRows(nullptr),
             QStringLiteral("Return in the table opens the story in the editor; Delete moves the "
                            "selected stories to the trash.")},
            {QStringLiteral("Compare Copies"), CompareView::keyRows(nullptr)},
            {QStringLiteral("Replace in Stories"), ReplaceStories::keyRows(nullptr),
             QStringLiteral("Return in either box shows the preview.")},
            {QStringLiteral("Edit History"), EditHistory::keyRows(nullptr),
             QStringLiteral("Choosing a step (the arrows or a click) takes the story back or "
                            "forward to it.")},
        };
        help_ = std::make_unique<HelpWindow>(windows);
        fitToScreen(*help_, window_.get());
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

} // namespace yarnloom
