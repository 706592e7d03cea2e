#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "story/draft.h"
#include "ui/actions.h"
#include "ui/chooser/chooser_host.h"
#include "ui/main/find_bar.h"
#include "ui/main/title_colours.h"
#include "ui/play/play_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class frmMain;
}

namespace yarnloom {

class BoxSpelling;
class DraftKeeper;
class EditHistory;
class HelpWindow;
class ImageButton;
class MainChooserHost;
class SaveCommand;
class StoryHistory;
class StoryLibrary;
struct ProofStory;

// The main window, a view of the story document: its boxes, lists and ticks show what the document
// holds, by listening to it, and write every change the writer makes into it through the story's
// undo history (history()). Constructing it runs the
// window's load: pictures, choice lists, the game folder from dir.dat, the background, an empty
// story on part 1 and the title colours. Closing it stores the game folder again; the close is
// never refused.
class frmMain : public QWidget, public FindHost {
    Q_OBJECT

public:
    frmMain(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
            QWidget* parent = nullptr);
    ~frmMain() override;

    // SimGolfDir becomes the folder box's text, ending in a separator unless empty, and dir.dat is
    // rewritten with it. Throws Error when dir.dat cannot be written; SimGolfDir is updated then.
    void SaveDirectory();
    // Every story line becomes empty; the part on show and the boxes are left alone.
    void InitializeStory();
    // Shows part CurrentPart in the six story boxes, without committing what they held.
    void LoadStory();
    // Commits the part on show: the document's part CurrentPart takes the six boxes' texts.
    void StoreStoryPart();
    // The story's undo history: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y from any box; a command of this
    // window adds its own steps here (see story_history.h).
    StoryHistory& history() { return *history_; }
    // What the open and browse buttons do last: show the chooser in that mode.
    void setShowChooser(std::function<void(ChooserModes)> show);
    // The mode the open or browse button set last.
    ChooserModes ChooserMode() const { return ChooserMode_; }
    // What the chooser asks of this window.
    ChooserHost& chooserHost();

    // The chooser's steps on this window. The folder box takes folder, then the game folder is
    // stored. Throws Error when dir.dat cannot be written; the folder box and SimGolfDir have
    // changed by then.
    void takeFolder(const QString& folder);
    // The window comes back in front of the user, shown, active and enabled.
    void showAndEnable();
    // The program was asked to end (SIGTERM, SIGINT, SIGHUP): the close's steps without a
    // question, whatever window is open.
    void closeForSignal();

    // FindHost: what the find bar reads and shows (find_host.cpp).
    std::string fieldText(const StoryField& field) const override;
    bool fieldOf(const QWidget* box, StoryField& field, std::size_t& from,
                 std::size_t& to) const override;
    void selectInField(const StoryField& field, std::size_t start, std::size_t length) override;

    // Where the title colours are in their cycle; the timer TimerColour steps it.
    const TitleColourCycle& titleColours() const;

    // The story as the boxes show it, played in the Play Story window from part 1 to 4.
    void showPlayWindow(int fromPart);
    // The story's steps in the Edit History window.
    void showEditHistory();
    // The story as the boxes show it on paper (paper_host.cpp): its proof sheet in a print
    // preview, or as a PDF to a file asked for or given. exportPdfTo returns false when the file
    // could not be written (a box said why).
    void printStory();
    void exportPdf();
    bool exportPdfTo(const QString& path);

signals:
    // The disabled window was activated (a click on it, the task switcher): whatever disabled
    // it, the chooser, is to come to the front again.
    void activatedWhileDisabled();
    // LoadStory has shown part in the boxes.
    void partShown(int part);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands, as the controls' clicks and the keys run them.
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdOpen_Click();
    void cmdFindFolder_Click();
    void cmdInfo_Click();
    void lblChange_Click(int index);
    // One step of the colour cycle, as the timer runs it.
    void TimerColour_Timer();
    // A click on the title or the footer: pauses or resumes the colour cycle.
    void toggleTitleColours();
    // The story library beside the window, and a story it opens (library_host.cpp).
    void showLibrary();
    void openFromLibrary(const QString& path);
    void followLibraryChanges(const QStringList& paths);
    // The library's Recover tab, and a kept draft it takes back into the editor (its file name in
    // the drafts folder), after the question before unsaved changes are dropped.
    void showRecover();
    void recoverDraft(const QString& name);
    // The find bar over the window, made when first asked for (find_host.cpp).
    FindBar& findBar();

    // The window shows what changed in the document.
    void documentChanged(StoryChange change);
    void showStoryFields();
    void showPartBoxes();
    void keepCutTexts();
    // Title, author, the statement and the five responses.
    std::array<QLineEdit*, 8> storyBoxes() const;
    // Every change the writer makes to a box, list or tick goes to the history as a step.
    void connectStoryFields();
    Choices selectedChoices() const;
    std::array<bool, ThemeCount> tickedFolders() const;
    ProofStory proofStory() const;
    // The words of the focused story box's line, of the part on show and of the story, in the
    // quiet line under the boxes, as they are typed.
    void connectWordCounts();
    void updateWordCounts();
    // Asked before a command drops the story in the editor; false: the command is not to go on.
    bool mayDropChanges();
    // The title box's start text is selected, so the first typing replaces it.
    void selectStartText();
    void loadRememberedTicks();
    // Spell checking starts once the window has been painted, so the start-up is not delayed.
    void loadSpelling();

    void keepTextColoursWhileDisabled();
    void styleSunkenBoxes();
    void loadPictures();
    void FillCodeTables();
    void FillChoiceLists();
    void StartTitleColours();
    void paintTitleColours();
    void connectControls();
    void connectKeys();
    static std::vector<ActionRow> keyRows(frmMain* window);
    // The help window: how the editor is used, and every window's keys (help_window.cpp).
    void showHelp();
    void installTextRules();
    bool focusMovedWithinWindow(const QFocusEvent& event) const;
    // SaveDirectory for the callers that have no guard of their own: a failure is shown and
    // the program carries on.
    void saveDirectoryReportingFailure();
    void reportDirDatFailure();
    void reportMissingPictures();
    bool showArt(ImageButton* button, std::string_view name);
    QString artPath(std::string_view name) const;

    std::unique_ptr<Ui::frmMain> ui_;
    EditorSettings& settings_;
    StoryDocument& document_;
    MessageBoxes& messages_;
    ChooserModes ChooserMode_ = ChooserModes::OpenMode;
    std::function<void(ChooserModes)> showChooser_;
    std::array<QLineEdit*, 5> txtAnswer_{};
    // The eight attribute lists in file-name order, as story/attributes.h lists them.
    std::array<QComboBox*, AttributeCount> lists_{};
    // Each list's code table, by name position; FillCodeTables takes them from the story core.
    std::array<CodeTable, AttributeCount> codeTables_{};
    std::array<QCheckBox*, ThemeCount> chkFolder_{};
    TitleColourCycle colours_;
    QTimer TimerColour_;
    QPixmap background_;
    bool picturesMissing_ = false;
    bool shownBefore_ = false;
    bool paintedBefore_ = false;
    bool draftOffered_ = false;
    BoxSpelling* spelling_ = nullptr;
    DraftKeeper* drafts_ = nullptr;
    StoryHistory* history_ = nullptr;
    bool showing_ = false; // the controls are taking the document's values: no step is made
    // A list's choice before its change, until the list says whether the writer made it.
    Choices choiceBefore_{};
    std::array<bool, AttributeCount> choicePending_{};
    StoryDocument::Listening listening_;
    StoryDocument::Listening wordCounts_; // the quiet line of word counts follows the document
    std::unique_ptr<SaveCommand> save_;
    std::unique_ptr<MainChooserHost> chooserHost_;
    // Made at its first showing.
    std::unique_ptr<PlayWindow> playWindow_;
    std::unique_ptr<StoryLibrary> library_;
    FindBar* find_ = nullptr;
    std::unique_ptr<EditHistory> editHistory_;
    std::unique_ptr<HelpWindow> help_;
};

} // namespace yarnloom
