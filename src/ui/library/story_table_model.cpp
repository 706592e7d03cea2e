#include "story_table_model.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <algorithm>
#include <utility>

#include "platform/qt_text.h"

namespace yarnloom {

namespace {

const QString DuplicateTitleMark =
    QStringLiteral("Another story has the same title under other codes");
const QString DiffersAcrossThemesMark =
    QStringLiteral("The copies of this file differ across theme folders");

QString themesText(const StoryCopies& copies) {
    QStringList names;
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (copies.inTheme[static_cast<std::size_t>(theme)]) {
            names << toQString(ThemeName(theme));
        }
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

StoryTableModel::StoryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int StoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

StoryTableModel::Entry StoryTableModel::makeEntry(LibraryRow row) {
    Entry entry;
    entry.title = toQString(row.summary.title);
    entry.author = toQString(row.summary.author);
    entry.themes = themesText(row.copies);
    entry.file = toQString(row.fileName);
    entry.row = std::move(row);
    describeFindings(entry);
    return entry;
}

void StoryTableModel::describeFindings(Entry& entry) {
    const LibraryRow& row = entry.row;
    entry.findingCount = static_cast<int>(row.summary.findings.size() + row.folderFindings.size());
    entry.findings =
        row.summary.opens ? QString::number(entry.findingCount) : toQString(row.summary.failure);
    entry.duplicateTitle = false;
    entry.differsAcrossThemes = false;
    for (const LintFinding& finding : row.folderFindings) {
        entry.duplicateTitle = entry.duplicateTitle || finding.rule == LintRule::DuplicateTitle;
        entry.differsAcrossThemes =
            entry.differsAcrossThemes || finding.rule == LintRule::DiffersAcrossThemes;
    }
}

QVariant StoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) {
        return {};
    }
    const Entry& entry = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    const bool attribute = column >= FirstAttributeColumn && column < FindingsColumn;
    const int position =
        attribute
            ? entry.row.summary.choices[static_cast<std::size_t>(column - FirstAttributeColumn)]
            : -1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (column) {
        case TitleColumn:
            return entry.title;
        case AuthorColumn:
            return entry.author;
        case ThemesColumn:
            return entry.themes;
        case FindingsColumn:
            return entry.findings;
        case FileColumn:
            return entry.file;
        default:
            return toQString(attributeWord(column - FirstAttributeColumn, position));
        }
    case SortRole:
        switch (column) {
        case FindingsColumn:
            // Files that do not open after every count.
            return entry.row.summary.opens ? entry.findingCount : 1'000'000;
        default:
            return attribute ? QVariant(position) : data(index, Qt::DisplayRole);
        }
    case Qt::DecorationRole:
        if ((column == TitleColumn && entry.duplicateTitle) ||
            (column == ThemesColumn && entry.differsAcrossThemes)) {
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (column == TitleColumn && entry.duplicateTitle) {
            return DuplicateTitleMark;
        }
        if (column == ThemesColumn && entry.differsAcrossThemes) {
            return DiffersAcrossThemesMark;
        }
        if (column == FindingsColumn && !entry.row.summary.opens) {
            return entry.findings;
        }
        return {};
    default:
        return {};
    }
}

QVariant StoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case TitleColumn:
        return QStringLiteral("Title");
    case AuthorColumn:
        return QStringLiteral("Author");
    case ThemesColumn:
        return QStringLiteral("Themes");
    case FindingsColumn:
        return QStringLiteral("Findings");
    case FileColumn:
        return QStringLiteral("File");
    default:
        if (section >= FirstAttributeColumn && section < FindingsColumn) {
            return toQString(
                Attributes[static_cast<std::size_t>(section - FirstAttributeColumn)].caption);
        }
        return {};
    }
}

void StoryTableModel::setGameFolder(const std::string& simGolfDir, char separator) {
    clear();
    simGolfDir_ = simGolfDir;
    separator_ = separator;
}

void StoryTableModel::clear() {
    beginResetModel();
    rows_.clear();
    rowOfName_.clear();
    endResetModel();
}

void StoryTableModel::put(std::vector<LibraryRow> rows) {
    std::vector<Entry> added;
    for (LibraryRow& row : rows) {
        const auto found = rowOfName_.find(row.fileName);
        if (found == rowOfName_.end()) {
            added.push_back(makeEntry(std::move(row)));
            continue;
        }
        Entry& entry = rows_[static_cast<std::size_t>(found->second)];
        // A row read again keeps the game folder's findings until they are worked out anew.
        row.folderFindings = std::move(entry.row.folderFindings);
        entry = makeEntry(std::move(row));
        emit dataChanged(index(found->second, 0), index(found->second, ColumnCount - 1));
    }
    if (added.empty()) {
        return;
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    for (Entry& entry : added) {
        rowOfName_.emplace(entry.row.fileName, static_cast<int>(rows_.size()));
        rows_.push_back(std::move(entry));
    }
    endInsertRows();
}

void StoryTableModel::restamp(const std::string& fileName, const StoryCopies& copies) {
    const int at = rowOf(fileName);
    if (at < 0) {
        return;
    }
    Entry& entry = rows_[static_cast<std::size_t>(at)];
    entry.row.copies = copies;
    entry.themes = themesText(copies);
    emit dataChanged(index(at, ThemesColumn), index(at, ThemesColumn));
}

void StoryTableModel::remove(const std::vector<std::string>& fileNames) {
    std::vector<int> doomed;
    for (const std::string& name : fileNames) {
        if (const int at = rowOf(name); at >= 0) {
            doomed.push_back(at);
        }
    }
    if (doomed.empty()) {
        return;
    }
    // From the last row up, runs of neighbouring rows at once.
    std::sort(doomed.begin(), doomed.end());
    for (auto end = doomed.end(); end != doomed.begin();) {
        auto begin = end - 1;
        while (begin != doomed.begin() && *(begin - 1) == *begin - 1) {
            --begin;
        }
        beginRemoveRows({}, *begin, *(end - 1));
        for (auto it = begin; it != end; ++it) {
            rowOfName_.erase(rows_[static_cast<std::size_t>(*it)].row.fileName);
        }
        rows_.erase(rows_.begin() + *begin, rows_.begin() + *(end - 1) + 1);
        endRemoveRows();
        end = begin;
    }
    reindexFrom(static_cast<std::size_t>(doomed.front()));
}

void StoryTableModel::reindexFrom(std::size_t first) {
    for (std::size_t i = first; i < rows_.size(); ++i) {
        rowOfName_[rows_[i].row.fileName] = static_cast<int>(i);
    }
}

void StoryTableModel::setFolderFindings(
    const std::unordered_map<std::string, std::vector<LintFinding>>& found) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Entry& entry = rows_[i];
        const auto it = found.find(entry.row.fileName);
        std::vector<LintFinding> now = it == found.end() ? std::vector<LintFinding>{} : it->second;
        if (now == entry.row.folderFindings) {
            continue;
        }
        entry.row.folderFindings = std::move(now);
        describeFindings(entry);
        const int at = static_cast<int>(i);
        emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
    }
}

int StoryTableModel::rowOf(std::string_view fileName) const {
    const auto found = rowOfName_.find(std::string(fileName));
    return found == rowOfName_.end() ? -1 : found->second;
}

std::vector<LintFinding> StoryTableModel::findings(int at) const {
    const LibraryRow& r = row(at);
    std::vector<LintFinding> all = r.summary.findings;
    all.insert(all.end(), r.folderFindings.begin(), r.folderFindings.end());
    orderLintFindings(all);
    return all;
}

std::string StoryTableModel::path(int at, int theme) const {
    const LibraryRow& r = row(at);
    if (theme < 0) {
        theme = r.copies.first();
    }
    if (theme < 0 || theme >= ThemeCount || !r.copies.inTheme[static_cast<std::size_t>(theme)]) {
        return {};
    }
    return ThemeFolderPath(simGolfDir_, separator_, theme) + r.fileName;
}

bool StoryTableModel::matchesSearch(int at, const SearchQuery& query, std::uint32_t generation,
                                    bool narrowsPrevious) const {
    const Entry& entry = rows_[static_cast<std::size_t>(at)];
    if (entry.searchedFor == generation) {
        return entry.searchHit;
    }
    if (narrowsPrevious && entry.searchedFor == generation - 1 && !entry.searchHit) {
        entry.searchedFor = generation;
        return false;
    }
    entry.searchHit = entry.row.summary.search.contains(query);
    entry.searchedFor = generation;
    return entry.searchHit;
}

// --- The filter ---

StoryFilterModel::StoryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    attributes_.fill(-1);
    setSortRole(StoryTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void StoryFilterModel::setStories(StoryTableModel* stories) {
    stories_ = stories;
    setSourceModel(stories);
}

void StoryFilterModel::setAttributeFilter(int attribute, int position) {
    int& current = attributes_.at(static_cast<std::size_t>(attribute));
    if (current == position) {
        return;
    }
    current = position;
    invalidateRowsFilter();
}

int StoryFilterModel::attributeFilter(int attribute) const {
    return attributes_.at(static_cast<std::size_t>(attribute));
}

void StoryFilterModel::setSearch(const QString& text) {
    SearchQuery query(text.toStdString());
    if (query == query_) {
        return;
    }
    narrowsPrevious_ = query.narrows(query_);
    query_ = std::move(query);
    ++generation_;
    invalidateRowsFilter();
}

bool StoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const LibraryRow& row = stories_->row(sourceRow);
    for (std::size_t n = 0; n < attributes_.size(); ++n) {
        if (attributes_[n] >= 0 && row.summary.choices[n] != attributes_[n]) {
            return false;
        }
    }
    if (query_.empty()) {
        return true;
    }
    return stories_->matchesSearch(sourceRow, query_, generation_, narrowsPrevious_);
}

} // namespace yarnloom
