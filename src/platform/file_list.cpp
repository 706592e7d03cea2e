#include "file_list.h"

#include <QDir>
#include <QEvent>
#include <QHash>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

#include "platform/drives.h"
#include "story/errors.h"

namespace yarnloom {

// Every row the size of the widest, so that the view lays out any number of rows without
// measuring each.
class UniformRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return rowSize.isValid() ? rowSize : QStyledItemDelegate::sizeHint(option, index);
    }
    QSize measured(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        return QStyledItemDelegate::sizeHint(option, index);
    }

    QSize rowSize;
};

FileList::FileList(QWidget* parent) : QListWidget(parent), rows_(new UniformRows(this)) {
    setItemDelegate(rows_);
    setUniformItemSizes(true);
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
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        sizeRows();
    }
    QListWidget::changeEvent(event);
}

void FileList::display(const QString& folder) {
    // Names match the pattern in any letter case, as on Windows.
    const QStringList names = fileNames(listing_->entries(folder), pattern_);
    clear();
    addItems(names);
    sizeRows();
    path_ = folder;
}

// The rows take the size of the widest name. Measuring every name is what a long list cannot
// afford, so each name's width is first estimated from its characters' advances, and only the
// names within a tenth of the widest estimate (kerning moves a width by far less) are measured.
void FileList::sizeRows() {
    rows_->rowSize = QSize();
    if (count() == 0) {
        return;
    }
    const QFontMetrics metrics(font());
    QHash<QChar, int> advances;
    std::vector<int> estimates(static_cast<std::size_t>(count()));
    int widest = 0;
    for (int row = 0; row < count(); ++row) {
        int width = 0;
        for (const QChar c : item(row)->text()) {
            auto advance = advances.constFind(c);
            if (advance == advances.constEnd()) {
                advance = advances.insert(c, metrics.horizontalAdvance(c));
            }
            width += *advance;
        }
        estimates[static_cast<std::size_t>(row)] = width;
        widest = std::max(widest, width);
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QSize size;
    for (int row = 0; row < count(); ++row) {
        if (estimates[static_cast<std::size_t>(row)] * 10 >= widest * 9) {
            size = size.expandedTo(rows_->measured(option, model()->index(row, 0)));
        }
    }
    rows_->rowSize = size;
}

} // namespace yarnloom
