#include "file_list.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>

#include "platform/drives.h"
#include "platform/focus_frame.h"
#include "story/errors.h"

namespace yarnloom {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (isEnabled()) {
            emit fileDoubleClicked();
        }
    });
}

void FileList::setPath(const QString& folder) {
    if (folder.isEmpty() || !canReadFolder(folder)) {
        throw FileError("Folder cannot be read", folder.toStdString());
    }
    display(nativeFolderPath(folder));
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern;
    if (!path_.isEmpty() && canReadFolder(path_)) {
        display(path_);
    }
}

QString FileList::selectedFileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileList::refresh() {
    if (path_.isEmpty()) {
        return;
    }
    if (!canReadFolder(path_)) {
        throw FileError("Folder cannot be read", path_.toStdString());
    }
    display(path_);
}

void FileList::changeEvent(QEvent* event) {
    // A greyed list holds no choice, so nothing can be confirmed from it.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        clearSelection();
    }
    QListWidget::changeEvent(event);
}

// A key on its own, or from the keypad: Ctrl+Return is the dialog's, not the list's.
bool isPlainEnter(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The frame itself is painted here, not in paintEvent, which paints the rows.
bool FileList::event(QEvent* event) {
    const bool done = QListWidget::event(event);
    if (event->type() == QEvent::Paint) {
        paintFocusFrame(*this);
    }
    return done;
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (isPlainEnter(*event)) {
        if (QListWidgetItem* entry = currentItem(); entry != nullptr && isEnabled()) {
            setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
            emit fileDoubleClicked();
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FileList::display(const QString& folder) {
    // Name filters without QDir::CaseSensitive match in any letter case, as on Windows.
    const QStringList names =
        QDir(folder).entryList({pattern_}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    clear();
    addItems(names);
    path_ = folder;
}

} // namespace yarnloom
