#pragma once

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "ui/actions.h"
#include "ui/chooser/chooser_host.h"

namespace Ui {
class frmFile;
}

namespace yarnloom {

class DriveList;
class FileList;
class FolderList;
class ImageButton;

// The chooser: picks a story file to open (open mode) or the game folder (folder mode), as the
// main window's button asked. A new one is made for every showing and deletes itself when it
// closes, so nothing carries over. It has no owner window; the disabled main window keeps the
// user in it. Constructing it runs the load set-up for the mode, whose one failure message
// appears before the dialog does.
class frmFile : public QWidget {
    Q_OBJECT

public:
    frmFile(EditorSettings& settings, MessageBoxes& messages, ChooserHost& host, ChooserModes mode,
            QWidget* parent = nullptr);
    ~frmFile() override;

    DriveList* Drive();
    FolderList* Directory();
    FileList* Filename();
    ImageButton* cmdOpen();
    ImageButton* cmdCancel();
    const QPixmap& backgroundPicture() const { return background_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // The chooser's commands; without a window they only describe them.
    static std::vector<ActionRow> keyRows(frmFile* window);

private:
    // The handlers, as the controls' events and the commands run them.
    void Drive_Change();
    void Directory_Change();
    // Confirm: open the selected story, or take the open folder as the game folder.
    void cmdOpen_Click();
    void cmdCancel_Click();
    // Ctrl+L: asks for a folder in a small "Go to Folder" box, as file dialogs do, and shows it.
    void goToFolder();
    // Shows the folder typed or pasted (a file's path shows its folder, "~" is the home folder,
    // a file:// address its path) in the lists, as if the writer had walked there; one that
    // cannot be opened shows the set-up's failure box and leaves the lists as they were.
    void showTypedFolder(const QString& typed);
    void connectKeys();
    void loadSetUp();
    void loadPictures();
    void openStory();
    void takeFolder();
    void CloseChooser();
    void showError(const std::string& text);
    QString artPath(std::string_view name) const;

    std::unique_ptr<Ui::frmFile> ui_;
    EditorSettings& settings_;
    MessageBoxes& messages_;
    ChooserHost& host_;
    const ChooserModes ChooserMode_;
    QPixmap background_;
    bool unloading_ = false;
};

} // namespace yarnloom
