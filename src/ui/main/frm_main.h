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
#include "ui/chooser/chooser_host.h"
#include "ui/main/editor_view.h"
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
class ImageButton;
class MainChooserHost;
class SaveCommand;
class StoryLibrary;
struct ProofStory;

// The main window, a view of the story document: it shows one part in its boxes and commits it,
// and holds title, author and the eight attributes in its controls. Constructing it runs the
// window's load: pictures, choice lists, the game folder from dir.dat, the background, an empty
// story on part 1 and the title colours. Closing it stores the game folder again; the close is
// never refused.
class frmMain : public QWidget, public EditorView {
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
    // What the open and browse buttons do last: show the chooser in that mode.
    void setShowChooser(std::function<void(ChooserModes)> show);
    // The mode the open or browse button set last.
    ChooserModes ChooserMode() const { return ChooserMode_; }
    // What the chooser asks of this window.
    ChooserHost& chooserHost();

    // The chooser's steps on this window. putLoadedStory: the story just opened is in the
    // document; the five response boxes are emptied in order, then the statement box, then the
    // title and author boxes take the story's and the eight lists the choices decoded from its
    // name, in file-name order.
    void putLoadedStory(const Choices& choices);
    // The folder box takes folder, then the game folder is stored. Throws Error when dir.dat
    // cannot be written; the folder box and SimGolfDir have changed by then.
    void takeFolder(const QString& folder);
    // The window comes back in front of the user, shown, active and enabled.
    void showAndEnable();
    // Forgets the draft of the story in the editor: it is saved or opened over.
    void forgetDraft();
    // The program was asked to end (SIGTERM, SIGINT, SIGHUP): the close's steps without a
    // question, whatever window is open.
    void closeForSignal();

    // EditorView: what the commands read of the window and put back into it.
    void StoreStoryPart() override;
    std::string titleText() const override;
    std::string authorText() const override;
    Choices selectedChoices() const override;
    std::array<bool, ThemeCount> tickedFolders() const override;
    Draft currentDraft() const override;
    void restoreDraft(const Draft& draft) override;

    // Where the title colours are in their cycle; the timer TimerColour steps it.
    const TitleColourCycle& titleColours() const;

    // The story as the boxes show it, played in the Play Story window from part 1 to 4.
    void showPlayWindow(int fromPart);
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

    void markChanged();
    ProofStory proofStory() const;
    // The words of the focused story box's line, of the part on show and of the story, in the
    // quiet line under the boxes, as they are typed.
    void connectWordCounts();
    void updateWordCounts();
    // Asked before a command drops the story in the editor; false: the command is not to go on.
    bool mayDropChanges();
    // The boxes and lists as the window's load leaves them, part 1 on show.
    void showFreshStory();
    void selectStartText();
    void ticksChanged();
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
    // What the title and author boxes and the lists show at the start, for a new story.
    QString startTitle_;
    QString startAuthor_;
    Choices startChoices_{};
    TitleColourCycle colours_;
    QTimer TimerColour_;
    QPixmap background_;
    bool picturesMissing_ = false;
    bool shownBefore_ = false;
    bool paintedBefore_ = false;
    bool draftOffered_ = false;
    BoxSpelling* spelling_ = nullptr;
    DraftKeeper* drafts_ = nullptr;
    std::unique_ptr<SaveCommand> save_;
    std::unique_ptr<MainChooserHost> chooserHost_;
    // Made at its first showing.
    std::unique_ptr<PlayWindow> playWindow_;
    std::unique_ptr<StoryLibrary> library_;
};

} // namespace yarnloom
