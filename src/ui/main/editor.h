#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "story/story_replace.h"
#include "ui/actions.h"
#include "ui/chooser/chooser_host.h"

namespace yarnloom {

class DraftKeeper;
class EditHistory;
class FindBar;
class GameFolderBox;
class HelpWindow;
class MainChooserHost;
class PlayWindow;
class SaveCommand;
class StoryHistory;
class StoryLibrary;
class frmMain;

// The editor on one story document: the main window, the story's history, its drafts, the save
// command, and the windows beside it (Play Story, the Story Library, Edit History, Help), each
// made at its first showing and owned here. It runs the main window's commands (one row each in
// its actions table, editor_keys.cpp). Constructing it runs the editor's load: the game folder
// from dir.dat, the main window, an empty story on part 1. Closing the main window stores the
// game folder again and keeps the draft.
class Editor : public QObject {
public:
    Editor(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages);
    ~Editor() override;

    frmMain& window() { return *window_; }
    // The story's undo history: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y from any box; a command adds its
    // own steps here (see story_history.h).
    StoryHistory& history() { return *history_; }
    GameFolderBox& gameFolder() { return *gameFolder_; }
    // What the chooser asks of the editor.
    ChooserHost& chooserHost();
    // What the open and browse commands do last: show the chooser in that mode.
    void setShowChooser(std::function<void(ChooserModes)> show) { showChooser_ = std::move(show); }
    // The mode the open or browse command set last.
    ChooserModes ChooserMode() const { return ChooserMode_; }
    // The main window comes back in front of the user, shown, active and enabled.
    void showAndEnable();
    // The program was asked to end (SIGTERM, SIGINT, SIGHUP): the close's steps without a
    // question, whatever window is open.
    void closeForSignal();
    // The story as the boxes show it, played in the Play Story window from part 1 to 4.
    void showPlayWindow(int fromPart);
#ifdef YARNLOOM_PACKS
    // A pack given on the command line: the library, on the game folder, previews it and asks
    // to install it, as its Install Pack does (editor_library.cpp).
    void installPack(const QString& path);
#endif

    // The commands' rows; without an editor (null) they only describe them, as the help lists
    // them.
    static std::vector<ActionRow> keyRows(Editor* editor);

protected:
    // The main window's first showing, and its close.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdFindFolder_Click();
    void cmdInfo_Click();
    void lblChange_Click(int index);
    // Asked before a command drops the story in the editor; false: the command is not to go on.
    bool mayDropChanges();
    bool closing();
    void reportMissingPictures();
    // The find bar over the main window, made when first asked for.
    FindBar& findBar();
    void showEditHistory();
    // How the editor is used, and every window's keys.
    void showHelp();
    // The story library beside the window, and a story it opens (editor_library.cpp).
    void showLibrary();
    // Each returns true when the story was opened.
    bool openFromLibrary(const QString& path);
    bool openFromLibraryAt(const QString& path, const StoryMatch& match);
    void followLibraryChanges(const QStringList& paths, const QHash<QString, QString>& movedTo);
    // The library's Recover tab, and a kept draft it takes back into the editor (its file name in
    // the drafts folder), after the question before unsaved changes are dropped.
    void showRecover();
    void recoverDraft(const QString& name);

    EditorSettings& settings_;
    StoryDocument& document_;
    MessageBoxes& messages_;
    std::unique_ptr<StoryHistory> history_;
    std::unique_ptr<frmMain> window_;
    // The window's child, as its timer and the tests find it.
    DraftKeeper* drafts_ = nullptr;
    // Destroyed before the window: its box is the window's.
    std::unique_ptr<GameFolderBox> gameFolder_;
    std::unique_ptr<SaveCommand> save_;
    std::unique_ptr<MainChooserHost> chooserHost_;
    ChooserModes ChooserMode_ = ChooserModes::OpenMode;
    std::function<void(ChooserModes)> showChooser_;
    bool shownBefore_ = false;
    FindBar* find_ = nullptr;
    // The windows beside the main window, made at their first showing.
    std::unique_ptr<PlayWindow> playWindow_;
    std::unique_ptr<StoryLibrary> library_;
    std::unique_ptr<EditHistory> editHistory_;
    std::unique_ptr<HelpWindow> help_;
};

} // namespace yarnloom
