#include "frm_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QPainter>
#include <QUrl>

#include <exception>

#include "platform/look/design_fonts.h"
#include "platform/qt_text.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_list.h"
#include "platform/widgets/image_button.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/window_placement.h"
#include "story/attributes.h"
#include "story/errors.h"
#include "ui/window_icon.h"
#include "ui_frm_file.h"

namespace yarnloom {

frmFile::frmFile(EditorSettings& settings, MessageBoxes& messages, ChooserHost& host,
                 ChooserModes mode, QWidget* parent)
    // A fixed single border with a close box only.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::frmFile>()), settings_(settings), messages_(messages), host_(host),
      ChooserMode_(mode) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    // The window's back colour is its own: the lists keep the system's, which their frames are
    // drawn from.
    for (QWidget* list : {static_cast<QWidget*>(ui_->Drive), static_cast<QWidget*>(ui_->Directory),
                          static_cast<QWidget*>(ui_->Filename)}) {
        QPalette colours = list->palette();
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colours.setColor(group, QPalette::Window,
                             QApplication::palette(list).color(group, QPalette::Window));
        }
        list->setPalette(colours);
    }
    // The folder and file lists read each folder once per user action between them.
    ui_->Filename->shareListing(ui_->Directory->listing());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    setWindowIcon(yarnloomWindowIcon());
    // Story files, by the rule yarnloom-check follows too.
    ui_->Filename->setPattern(
        QStringLiteral("*") + toQString(StoryFileEnding),
        [](const QString& name) { return isStoryFileName(toStdString(name)); });
    ui_->cmdOpen->setPictureFiles(artPath("Tick.gif"), artPath("PressTick.gif"));
    ui_->cmdCancel->setPictureFiles(artPath("Cancel.gif"), artPath("CancelPress.gif"));

    connect(ui_->Drive, &DriveList::changed, this, &frmFile::Drive_Change);
    connect(ui_->Directory, &FolderList::changed, this, &frmFile::Directory_Change);
    connect(ui_->Filename, &FileList::fileDoubleClicked, this, &frmFile::cmdOpen_Click);
    connectKeys();
    // The tick's name says what it does in this mode, whether or not the set-up below gets as
    // far as the caption.
    if (ChooserMode_ != ChooserModes::OpenMode) {
        ui_->cmdOpen->setAccessibleName(QStringLiteral("Choose Folder"));
    }

    loadSetUp();

    fitToScreen(*this, {QColor(), background_});
    centreOnScreen(*this);
}

frmFile::~frmFile() = default;

DriveList* frmFile::Drive() {
    return ui_->Drive;
}
FolderList* frmFile::Directory() {
    return ui_->Directory;
}
FileList* frmFile::Filename() {
    return ui_->Filename;
}
ImageButton* frmFile::cmdOpen() {
    return ui_->cmdOpen;
}
ImageButton* frmFile::cmdCancel() {
    return ui_->cmdCancel;
}

QString frmFile::artPath(std::string_view name) const {
    return toQString(ArtPath(PicturesHome(settings_), settings_.Separator, name));
}

void frmFile::showError(const std::string& text) {
    messages_.show(this, text, MessageButtons::Ok, MessageIcon::Exclamation, MessageCaption::Error);
}

// --- Load set-up ---

void frmFile::loadSetUp() {
    try {
        loadPictures();
        const QString sep(QChar::fromLatin1(settings_.Separator));
        if (ChooserMode_ == ChooserModes::OpenMode) {
            const QString themes = toQString(settings_.SimGolfDir) + QStringLiteral("Themes") + sep;
            // The list takes the drive the game folder begins with: its first two characters
            // on Windows, the volume holding it on POSIX.
            ui_->Drive->setDrive(toQString(settings_.SimGolfDir));
            ui_->Directory->setPath(themes);
            ui_->Filename->setPath(themes);
            ui_->Drive->refresh();
            ui_->Directory->refresh();
            ui_->Filename->refresh();
        } else {
            ui_->Filename->setEnabled(false);
            ui_->Drive->setDrive(QStringLiteral("c:"));
            ui_->Directory->setPath(QStringLiteral("c:\\"));
            ui_->Drive->refresh();
            ui_->Directory->refresh();
            setWindowTitle(QStringLiteral("Select SimGolf Folder"));
        }
    } catch (const std::exception&) {
        showError("Cannot find chosen directory, please re-check");
    }
}

void frmFile::loadPictures() {
    // On a file system that tells case apart the shared background is back.jpg.
    const QString backgroundPath = artPath("back.jpg");
    background_ = loadPicture(backgroundPath, devicePixelRatioF());
    if (background_.isNull()) {
        throw FileError("Picture cannot be read", backgroundPath.toStdString());
    }
    update();
    for (auto [button, name] :
         {std::pair{ui_->cmdCancel, "Cancel.gif"}, std::pair{ui_->cmdOpen, "Tick.gif"}}) {
        if (!button->showPicture(artPath(name))) {
            throw FileError("Picture cannot be read", artPath(name).toStdString());
        }
    }
}

void frmFile::paintEvent(QPaintEvent*) {
    if (!background_.isNull()) {
        QPainter(this).drawPixmap(0, 0, background_);
    }
}

// --- List handlers ---

void frmFile::Drive_Change() {
    try {
        ui_->Directory->setPath(ui_->Drive->drive());
        ui_->Directory->refresh();
    } catch (const std::exception&) {
        showError("Device Unavailable");
    }
}

void frmFile::Directory_Change() {
    if (ChooserMode_ != ChooserModes::OpenMode) {
        return;
    }
    try {
        ui_->Filename->setPath(ui_->Directory->path());
        ui_->Filename->refresh();
    } catch (const std::exception&) {
        showError("Directory Unavailable");
    }
}

// --- A folder typed ---

void frmFile::goToFolder() {
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("GoToFolder"));
    box.setWindowTitle(QStringLiteral("Go to Folder"));
    box.setLabelText(QStringLiteral("Folder:"));
    box.setTextValue(ui_->Directory->path());
    if (box.exec() == QDialog::Accepted) {
        showTypedFolder(box.textValue());
    }
}

void frmFile::showTypedFolder(const QString& typed) {
    // A pasted path often brings a line end or blanks with it; no folder's name is only those.
    QString path = typed.trimmed();
    if (path.isEmpty()) {
        return;
    }
    if (path.startsWith(QStringLiteral("file://"))) {
        path = QUrl(path).toLocalFile();
    } else if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/"))) {
        path = QDir::homePath() + path.mid(1);
    }
    const QFileInfo info(path);
    if (info.isFile()) {
        path = info.absolutePath();
    }
    try {
        if (!QFileInfo(path).isDir()) {
            throw FileError("No such folder", toStdString(path));
        }
        // The drive first, as a pick in the drive list does; the folder then follows.
        ui_->Drive->setDrive(QDir::toNativeSeparators(path));
        ui_->Directory->setPath(QDir::toNativeSeparators(path));
    } catch (const std::exception&) {
        showError("Cannot find chosen directory, please re-check");
    }
}

// --- Leaving ---

void frmFile::cmdCancel_Click() {
    CloseChooser();
}

void frmFile::CloseChooser() {
    host_.showAndEnable();
    host_.showFirstPart();
    // A request to unload while unloading does nothing, so the nested run from closeEvent ends.
    if (!unloading_) {
        close();
    }
}

void frmFile::closeEvent(QCloseEvent* event) {
    unloading_ = true;
    CloseChooser();
    event->accept();
}

} // namespace yarnloom
