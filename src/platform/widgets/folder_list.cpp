#include "folder_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include "platform/host/drives.h"
#include "platform/widgets/file_list.h"
#include "platform/look/focus_frame.h"
#include "story/errors.h"

namespace yarnloom {

namespace {

// The folders from the root down to folder, each as a native path.
QStringList foldersDownTo(const QString& folder) {
    QStringList chain;
    QDir dir(folder);
    chain.prepend(QDir::toNativeSeparators(dir.absolutePath()));
    while (dir.cdUp()) {
        chain.prepend(QDir::toNativeSeparators(dir.absolutePath()));
    }
    return chain;
}

// What a line shows: the folder's own name, or the whole root.
QString lineName(const QString& folder) {
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? folder : name;
}

QString childPath(const QString& folder, const QString& name) {
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}

} // namespace

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* line) { openLineFolder(line); });
    const QString current = nativeFolderPath(QDir::currentPath());
    if (canReadFolder(current)) {
        display(current);
    }
}

QString FolderList::path() const {
    return path_;
}

void FolderList::setPath(const QString& text) {
    QString folder = text;
    if (const QString root = bareDriveRoot(text, HostDriveStyle, winePrefix());
        !root.isEmpty() && !QFileInfo(text).isDir()) {
        folder = root;
    }
    if (folder.isEmpty() || !canReadFolder(folder)) {
        throw FileError("Folder cannot be opened", text.toStdString());
    }
    folder = nativeFolderPath(folder);
    const bool moved = folder != path_;
    display(folder);
    if (moved) {
        emit changed();
    }
}

void FolderList::refresh() {
    if (path_.isEmpty()) {
        return;
    }
    if (!canReadFolder(path_)) {
        throw FileError("Folder cannot be read", path_.toStdString());
    }
    display(path_);
}

QList<QTreeWidgetItem*> FolderList::lines() const {
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(const_cast<FolderList*>(this)); *it; ++it) {
        all.append(*it);
    }
    return all;
}

void FolderList::display(const QString& folder) {
    const FolderEntries& entries = listing_->entries(folder);
    if (folder == path_ && listing_->reads() == shownReading_ && openLine_ != nullptr) {
        // The reading on show already, as after a refresh that follows setting the same folder:
        // the lines stay, and the open folder's line is the current one again.
        setCurrentItem(openLine_);
        if (isVisible()) {
            scrollToItem(openLine_);
        }
        return;
    }
    const QStringList subFolders = folderNames(entries);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    clear();
    QTreeWidgetItem* parentLine = nullptr;
    for (const QString& each : foldersDownTo(folder)) {
        auto* line = parentLine ? new QTreeWidgetItem(parentLine) : new QTreeWidgetItem(this);
        line->setText(0, lineName(each));
        line->setIcon(0, open);
        line->setData(0, PathRole, each);
        parentLine = line;
    }
    openLine_ = parentLine;
    for (const QString& name : subFolders) {
        auto* line = new QTreeWidgetItem(openLine_);
        line->setText(0, name);
        line->setIcon(0, closed);
        line->setData(0, PathRole, childPath(folder, name));
    }
    expandAll();
    path_ = folder;
    shownReading_ = listing_->reads();
    setCurrentItem(openLine_);
    // Only once shown: scrolling lays the lines out, which before the form's font has been
    // applied would use the wrong font.
    if (isVisible()) {
        scrollToItem(openLine_);
    }
}

// The frame itself is painted here, not in paintEvent, which paints the rows.
bool FolderList::event(QEvent* event) {
    const bool done = QTreeWidget::event(event);
    if (event->type() == QEvent::Paint) {
        paintFocusFrame(*this);
    }
    return done;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (isPlainEnter(*event)) {
        if (QTreeWidgetItem* line = currentItem()) {
            openLineFolder(line);
        }
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FolderList::openLineFolder(QTreeWidgetItem* line) {
    const QString folder = line->data(0, PathRole).toString();
    try {
        setPath(folder);
    } catch (const FileError&) {
        // The folder went away after it was listed; the list stays and the user picks again.
        QApplication::beep();
    }
}

} // namespace yarnloom
