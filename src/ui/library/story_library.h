#pragma once

#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/folder_watch.h"
#include "platform/widgets/message_box.h"
#include "story/file_rewrite.h"
#include "story/story_replace.h"
#include "ui/actions.h"
#include "ui/library/library_reader.h"
#include "ui/library/story_table_model.h"

class QComboBox;

namespace Ui {
class StoryLibrary;
}

namespace yarnloom {

class CompareView;
class KeptDraftsTab;
class PackPreview;
struct PackInfo;
struct PackPlan;
struct PackSource;
class ReplaceStories;
class ReviewedLinesView;
struct ProofStory;
struct ReviewedLine;

// Every story of a game folder's four theme folders in one table: filtered by attribute and
// searched as the writer types, checked, compared, counted by attribute, opened into the
// editor, copied between theme folders and moved to the trash. The folders are read on a
// thread of its own, and changes on disk update the rows. A window of its own, not modal.
class StoryLibrary : public QWidget {
    Q_OBJECT

public:
    explicit StoryLibrary(MessageBoxes& messages, QWidget* parent = nullptr);
    ~StoryLibrary() override;

    // Reads the theme folders of simGolfDir (as the folder box stores it); the same folder again
    // reads only what changed.
    void setGameFolder(const std::string& simGolfDir, char separator);
    // True until the last reading asked for has reported all its stories.
    bool reading() const { return reading_; }
    // True while the matches pane is yet to follow the search or the rows shown.
    bool matchesDue() const { return matchesDue_.isActive(); }

    StoryTableModel& stories() { return model_; }
    StoryFilterModel& shown() { return filter_; }

    // Every copy of each story the table shows, for a replace; with a plain text given, only those
    // whose search text may hold it.
    std::vector<ReplaceSource> replaceSources(const QString& plainText) const;
    MessageBoxes& messageBoxes() { return messages_; }

    // Story packs. exportPack writes the selected stories (all shown when none is selected) as a
    // pack, asking before it leaves out the ones that are not usable; previewPack reads a pack
    // and compares it with the game folder (nullptr, after its box, when it cannot); installPlan
    // and uninstallPack make the change one step of the history. Each says its failure in a box
    // and returns false.
    bool exportPack(const std::string& packPath, const PackInfo& info);
    std::unique_ptr<PackPreview> previewPack(const std::string& packPath);
    bool installPlan(const PackPlan& plan);
    bool uninstallPack(const std::string& name);
    // Install Pack on the pack at path, once the reading under way (if any) has finished, so
    // that the preview counts every story: for a pack dropped on the window or given on the
    // editor's command line.
    void installPackWhenRead(const QString& path);

    // On paper and in a spreadsheet, for the selected stories, else every story shown, with the
    // file given (the commands ask for it): the proof sheets as a PDF, the lines as a CSV; the
    // changes of a reviewed CSV, previewed, then applied as one step of the history. The exports
    // return false when nothing was written (a box said why); the import shows its preview
    // (reviewPreview) unless a box says why not.
    bool exportPdfTo(const QString& path);
    bool exportLinesTo(const QString& path);
    void importReviewedLinesFrom(const QString& path);
    ReviewedLinesView* reviewPreview() const;

    // The library's undo history: Ctrl+Z and Ctrl+Shift+Z in the window. Each step is a set of
    // files rewritten (a replace across stories, an import, a pack).
    QUndoStack& history() { return history_; }
    // Applies step (files the step takes away go to the desktop's trash) and, when it changed
    // any file, makes it one step of the history named text ("Replace in Stories"). The folders
    // are read again and filesChanged tells the editor. Returns what was changed and what was
    // skipped because it changed on disk since the step was worked out; throws Error, with every
    // file as it was, when a file cannot be written.
    FileRewrite::Outcome applyStep(const QString& text, FileRewrite step);

    // The Recover tab: the stories the editor kept that were not saved, as lister gives them
    // (the editor owns the drafts); showRecover brings the tab to the front, read afresh.
    KeptDraftsTab& keptDrafts() { return *kept_; }
    void showRecover();

protected:
    // Where the host does not tell of a file rewritten in place, the folders are looked at again
    // (what changed is read) when the window is activated.
    void changeEvent(QEvent* event) override;
    // A pack dropped on the window goes to Install Pack.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

signals:
    // Return or a double-click on a story: the editor is to open the file at path.
    void openRequested(const QString& path);
    // Return or a double-click on a match: the editor is to open the file at path and show the
    // match, selected in its box, if its field still holds match.text.
    void openAtRequested(const QString& path, const yarnloom::StoryMatch& match);
    // A reading has reported all its stories.
    void readingFinished();
    // Files a step of the history wrote, removed or put back (paths as the rows give them), and
    // the renames among them: the path a file was taken away from, with the path it went to.
    void filesChanged(const QStringList& paths, const QHash<QString, QString>& movedTo = {});
    // A kept draft (its file name in the drafts folder) to be taken back into the editor.
    void recoverRequested(const QString& name);

private:
    friend class FileRewriteCommand;
    // The commands, as their buttons and keys run them.
    void openCurrent();
    // The story of the match chosen in the matches pane, at that match.
    void openMatch();
    void compareCurrent();
    void copySelected();
    void trashSelected();
    void replaceInStories();
    // The pack buttons: each asks for what it needs (a file, the pack's info, the pack to take
    // out).
    void exportPackAsked();
    void installPackAsked(QString path = {});
    void installedPacksAsked();
    // On paper and in a spreadsheet: the print preview of the proof sheets; the PDF, the CSV and
    // the reviewed CSV, each asking for its file.
    void printStories();
    void exportPdf();
    void exportLines();
    void importReviewedLines();
    void tookStep(const QString& text, bool forward, const FileRewrite::Outcome& outcome);
    void emitFilesChanged(const FileRewrite::Outcome& outcome);
    // The source rows the paper commands work on, and their stories read from the first copy;
    // the files that could not be read are added to failed, one line each.
    std::vector<int> paperRows() const;
    std::vector<ProofStory> proofStories(const std::vector<int>& rows, std::string& failed) const;
    void reportUnread(const std::string& failed);
    // The theme folders whose copy holds change's exported text.
    std::vector<std::string> copiesHolding(const ReviewedLine& change) const;
    void applyReviewedLines(const std::vector<ReviewedLine>& changes);
    void connectControls();
    void connectKeys();

public:
    // The library's commands; without a window they only describe them.
    static std::vector<ActionRow> keyRows(StoryLibrary* window);

private:
    void fillLists();
    void startReading(bool fresh);
    void takeReport(const LibraryReportPtr& step);
    void watchFolders();
    void showProgress();
    void updateCount();
    void showFindings();
    // The matches pane below the table: while the search holds text, each place it occurs in the
    // stories shown (search_matches.cpp).
    void connectMatches();
    void matchesDueAfterTyping();
    void showMatches();
    void updateButtons();
    void updateCoverage();
    std::vector<PackSource> packSources() const;
    // The source rows of the selected stories, in the table's order.
    std::vector<int> selectedRows() const;
    int currentRow() const;

    std::unique_ptr<Ui::StoryLibrary> ui_;
    MessageBoxes& messages_;
    StoryTableModel model_;
    StoryFilterModel filter_;
    std::array<QComboBox*, AttributeCount> filters_{};
    std::unique_ptr<LibraryReader> reader_;
    // The readings asked for, on the background pool, each after the one before: the reader
    // remembers the last listing, so two never run at once.
    QFuture<void> readings_ = QtFuture::makeReadyFuture();
    std::shared_ptr<std::atomic<int>> latest_;
    int generation_ = 0;
    bool reading_ = false;
    int pending_ = 0; // readings asked for that have not reported their last step
    std::string simGolfDir_;
    char separator_ = '/';
    FolderWatch watcher_;
    QTimer changedOnDisk_; // gathers a burst of changes into one reading
    QTimer coverageDue_;
    QTimer progressDue_;
    int readDone_ = 0;
    int readTotal_ = 0;
    // The reading of the whole game folder has reported its last step: later readings read only
    // what changed, so the progress then counts the rows the table holds.
    bool wholeFolderRead_ = false;
    QTimer matchesDue_; // gathers keystrokes and reading batches into one look at the files
    struct ShownMatch {
        std::string path;
        std::string fileName;
        StoryMatch match;
    };
    std::vector<ShownMatch> matches_; // the pane's rows
    QPointer<CompareView> compare_;
    QPointer<ReplaceStories> replace_;
    QUndoStack history_;
    QPointer<ReviewedLinesView> review_;
    KeptDraftsTab* kept_ = nullptr; // a tab of ui_->tabs
};

} // namespace yarnloom
