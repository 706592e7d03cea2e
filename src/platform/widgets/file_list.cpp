#include "file_list.h"

#include <QDir>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/host/drives.h"
#include "platform/look/focus_frame.h"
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
    setPattern(pattern, {});
}

void FileList::setPattern(const QString& pattern, NameRule rule) {
    if (rule_ || rule) {
        shownReading_ = -1; // the rows on show may follow another rule under the same pattern
    }
    pattern_ = pattern;
    rule_ = std::move(rule);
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
        QStringList names;
        names.reserve(count());
        for (int row = 0; row < count(); ++row) {
            names.append(item(row)->text());
        }
        sizeRows(names);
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
    const FolderEntries& entries = listing_->entries(folder);
    if (folder == path_ && pattern_ == shownPattern_ && listing_->reads() == shownReading_) {
        // The reading on show already, as after a refresh that follows setting the same folder:
        // the rows stay, and only the selection goes, as with a new listing.
        setCurrentItem(nullptr);
        return;
    }
    // Names match the pattern in any letter case, as on Windows.
    const QStringList names = rule_ ? fileNames(entries, rule_) : fileNames(entries, pattern_);
    clear();
    addItems(names);
    sizeRows(names);
    path_ = folder;
    shownPattern_ = pattern_;
    shownReading_ = listing_->reads();
}

// The rows take the size of the widest name. Measuring every name is what a long list cannot
// afford, so each name's width is estimated from its characters' advances, and only the names with
// the widest estimates are measured exactly; the row is as wide as the widest of both, so that
// kerning, which makes an estimate differ by a pixel or two, cuts off no name either.
void FileList::sizeRows(const QStringList& names) {
    rows_->rowSize = QSize();
    if (names.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(font());
    // Names are mostly Latin-1: their advances in a table, the rest looked up.
    std::array<int, 256> latin1;
    latin1.fill(-1);
    QHash<QChar, int> others;
    const auto advance = [&](QChar c) {
        if (c.unicode() < latin1.size()) {
            int& width = latin1[c.unicode()];
            if (width < 0) {
                width = metrics.horizontalAdvance(c);
            }
            return width;
        }
        auto found = others.constFind(c);
        if (found == others.constEnd()) {
            found = others.insert(c, metrics.horizontalAdvance(c));
        }
        return *found;
    };
    std::vector<std::pair<int, int>> estimates; // width, row
    estimates.reserve(static_cast<std::size_t>(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        int width = 0;
        for (const QChar c : names[row]) {
            width += advance(c);
        }
        estimates.emplace_back(width, row);
    }
    constexpr std::size_t Measured = 64;
    const auto widest =
        estimates.begin() + static_cast<std::ptrdiff_t>(std::min(Measured, estimates.size()));
    std::partial_sort(estimates.begin(), widest, estimates.end(), std::greater<>());

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QSize size;
    int margins = 0;
    for (auto each = estimates.begin(); each != widest; ++each) {
        const QSize measured = rows_->measured(option, model()->index(each->second, 0));
        margins =
            std::max(margins, measured.width() - metrics.horizontalAdvance(names[each->second]));
        size = size.expandedTo(measured);
    }
    size.setWidth(std::max(size.width(), estimates.front().first + margins));
    rows_->rowSize = size;
}

} // namespace yarnloom
