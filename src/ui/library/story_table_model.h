#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/story_index.h"
#include "story/attributes.h"
#include "story/story_search.h"
#include "story/story_summary.h"

namespace yarnloom {

// One story of the library: a file name, the theme folders that hold it, and what its first
// copy (in check-box order) holds.
struct LibraryRow {
    std::string fileName;
    StoryCopies copies;
    StorySummary summary;
    // Findings that need the other stories of the game folder (the same title, differing copies).
    std::vector<LintFinding> folderFindings;
};

// The stories of a game folder, one row each: "Title", "Author", "Themes", the eight attribute
// captions, "Findings", "File". Cells read as their text; SortRole gives what a column sorts by.
class StoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        TitleColumn = 0,
        AuthorColumn = 1,
        ThemesColumn = 2,
        FirstAttributeColumn = 3,
        FindingsColumn = FirstAttributeColumn + AttributeCount,
        FileColumn,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;

    explicit StoryTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The folder the rows' files are in; every row goes.
    void setGameFolder(const std::string& simGolfDir, char separator);
    void clear();
    // Rows for new names go at the end; a name already shown has its row replaced.
    void put(std::vector<LibraryRow> rows);
    // The theme folders that hold a name changed, its first copy did not.
    void restamp(const std::string& fileName, const StoryCopies& copies);
    void remove(const std::vector<std::string>& fileNames);
    // The game folder's own findings, by file name; names not given have none.
    void setFolderFindings(const std::unordered_map<std::string, std::vector<LintFinding>>& found);

    const LibraryRow& row(int row) const { return rows_.at(static_cast<std::size_t>(row)).row; }
    // The row of a file name, or -1.
    int rowOf(std::string_view fileName) const;
    // Every finding of a row: the file's own, then the game folder's.
    std::vector<LintFinding> findings(int row) const;
    // The path of the row's copy in theme (0 to 3), or of its first copy for -1; empty when that
    // theme does not hold it.
    std::string path(int row, int theme = -1) const;
    const std::string& gameFolder() const { return simGolfDir_; }
    char separator() const { return separator_; }

    // The search as the filter model asks it: whether the row matches query, kept per row for
    // the query's generation so that a search that only grows looks again only at the rows that
    // matched before.
    bool matchesSearch(int row, const SearchQuery& query, std::uint32_t generation,
                       bool narrowsPrevious) const;

private:
    struct Entry {
        LibraryRow row;
        QString title;
        QString author;
        QString themes;
        QString file;
        QString findings;
        int findingCount = 0;
        bool duplicateTitle = false;
        bool differsAcrossThemes = false;
        mutable std::uint32_t searchedFor = 0; // the query generation searchHit belongs to
        mutable bool searchHit = false;
    };
    static Entry makeEntry(LibraryRow row);
    static void describeFindings(Entry& entry);
    void reindexFrom(std::size_t first);

    std::vector<Entry> rows_;
    std::unordered_map<std::string, int> rowOfName_;
    std::string simGolfDir_;
    char separator_ = '/';
};

// The rows a writer asked for: every attribute that has a choice other than "Any" must match
// exactly, and the search must occur in the title, author or lines.
class StoryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit StoryFilterModel(QObject* parent = nullptr);

    void setStories(StoryTableModel* stories);
    // position -1 is "Any".
    void setAttributeFilter(int attribute, int position);
    int attributeFilter(int attribute) const;
    void setSearch(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    StoryTableModel* stories_ = nullptr;
    std::array<int, AttributeCount> attributes_;
    SearchQuery query_;
    std::uint32_t generation_ = 1;
    bool narrowsPrevious_ = false;
};

} // namespace yarnloom
