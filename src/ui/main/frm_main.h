#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/widgets/message_box.h"
#include "story/draft.h"
#include "ui/chooser/chooser_host.h"
#include "ui/global.h"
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
class ImageButton;

// The main window and its only editor. Constructing it runs the window's load: pictures, choice
// lists, the game folder from dir.dat, the background, an empty story on part 1 and the title
// colours. Closing it stores the game folder again; the close is never refused.
class frmMain : public QWidget, public ChooserHost {
    Q_OBJECT

public:
    frmMain(Global& global, MessageBoxes& messages, QWidget* parent = nullptr);
    ~frmMain() override;

    // SimGolfDir becomes the folder box's text, ending in a separator unless empty, and dir.dat is
    // rewritten with it. Throws Error when dir.dat cannot be written; SimGolfDir is updated then.
    void SaveDirectory();
    // Every story line becomes empty; the part on show and the boxes are left alone.
    void InitializeStory();
    // Shows part CurrentPart in the six story boxes, without committing what they held.
    void LoadStory() override;
    // What the open and browse buttons do last: show the chooser.
    void setShowChooser(std::function<void()> show);

    // What the chooser hands back (ChooserHost).
    void putLoadedStory() override;
    void takeFolder(const QString& folder) override;
    void showAndEnable() override;

    // Where the title colours are in their cycle; the timer TimerColour steps it.
    const TitleColourCycle& titleColours() const;

    // The story as the boxes show it, played in the Play Story window from part 1 to 4.
    void showPlayWindow(int fromPart);

signals:
    // The disabled window was activated (a click on it, the task switcher): whatever disabled
    // it, the chooser, is to come to the front again.
    void activatedWhileDisabled();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands, as the controls' clicks run them.
    void cmdSave_Click();
    void cmdOpen_Click();
    void cmdFindFolder_Click();
    void cmdInfo_Click();
    void lblChange_Click(int index);
    // One step of the colour cycle, as the timer runs it.
    void TimerColour_Timer();
    // A click on the title or the footer: pauses or resumes the colour cycle.
    void toggleTitleColours();

    // Drafts of a story that is not saved: kept every 30 s while there are changes and at the
    // close, offered back at the next start, dropped by a save that writes a file or an open.
    void markChanged();
    Draft currentDraft() const;
    void keepDraft();
    void DraftTimer_Timer();
    void offerDraft();
    void restoreDraft(const Draft& draft);
    void forgetDraft();
    // Spell checking starts once the window has been painted, so the start-up is not delayed.
    void loadSpelling();

    void keepTextColoursWhileDisabled();
    void styleSunkenBoxes();
    void loadPictures();
    void FillCodeTables();
    void FillChoiceLists();
    void StoreStoryPart();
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
    Choices selectedChoices();

    std::unique_ptr<Ui::frmMain> ui_;
    Global& global_;
    MessageBoxes& messages_;
    std::function<void()> showChooser_;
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
    QTimer DraftTimer_;
    bool unsaved_ = false;    // changes neither saved nor opened over
    bool draftStale_ = false; // changes since the draft was last kept
    // Made at its first showing.
    std::unique_ptr<PlayWindow> playWindow_;
};

} // namespace yarnloom
