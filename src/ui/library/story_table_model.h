#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/story_index.h"
#include "story/attributes.h"
#include "story/story_search.h"
#include "story/story_summary.h"
#include "story/text_arena.h"

namespace yarnloom {

// Findings that need the other stories of the game folder (the same title, differing copies).
// Rows with the same findings share one list: in a folder of many stories under a few titles most
// rows hold the same one, message and all.
using SharedFindings = std::shared_ptr<const std::vector<LintFinding>>;
// A game folder's own findings by file name; names not given have none.
using FolderFindings = std::unordered_map<std::string, SharedFindings>;

// One story of the library as a reading brings it: a file name, the theme folders that hold it,
// and what its first copy (in check-box order) holds.
struct LibraryRow {
    std::string fileName;
    StoryCopies copies;
    StorySummary summary;
    SharedFindings folderFindings; // none when null

    const std::vector<LintFinding>& theFolderFindings() const {
        static const std::vector<LintFinding> none;
        return folderFindings ? *folderFindings : none;
    }
};

// One story as the table holds it. The texts are the table's own: they hold until its rows next
// change.
struct StoryRow {
    std::string_view fileName;
    std::string_view title;
    std::string_view author;
    std::string_view failure; // why the file does not open; empty when it opens
    bool opens = false;
    Choices choices{};
    std::size_t words = 0;
    unsigned themes = 0; // a bit for each theme folder that holds the file, in check-box order

    bool inTheme(int theme) const { return ((themes >> theme) & 1U) != 0; }
    // The first theme folder in check-box order that holds the file; -1 when none does.
    int firstTheme() const;
};

// The stories of a game folder, one row each: "Title", "Author", "Themes", the eight attribute
// captions, "Findings", "Words", "File". Cells read as their text. The model keeps its rows in the
// order of its sort column itself, so the filter above it never sorts: a keystroke of the search
// then costs one pass over the rows, not a sort of the rows it lets through.
class StoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        TitleColumn = 0,
        AuthorColumn = 1,
        ThemesColumn = 2,
        FirstAttributeColumn = 3,
        FindingsColumn = FirstAttributeColumn + AttributeCount,
        WordsColumn,
        FileColumn,
        ColumnCount
    };

    explicit StoryTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Titles, authors, themes and files in any letter case; the attributes in their lists'
    // order; findings and words by their count, files that do not open after every count. Rows that
    // sort alike stay in file-name order. Rows read later take their places in this order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The folder the rows' files are in; every row goes.
    void setGameFolder(const std::string& simGolfDir, char separator);
    void clear();
    // Rows for new names are added; a name already shown has its row replaced.
    void put(const std::vector<LibraryRow>& rows);
    // Room for this many rows in all, which a reading says before it delivers them, so that the
    // rows are not moved again and again as they come, nor given room they never take.
    void reserve(std::size_t rows);
    // The theme folders that hold a name changed, its first copy did not.
    void restamp(const std::string& fileName, const StoryCopies& copies);
    void remove(const std::vector<std::string>& fileNames);
    // The game folder's own findings, by file name; names not given have none.
    void setFolderFindings(const FolderFindings& found);

    StoryRow row(int row) const;
    // The row of a file name, or -1.
    int rowOf(std::string_view fileName) const;
    // Whether the row's story holds query's text, as the search finds it.
    bool holds(int row, const SearchQuery& query) const;
    // The other names of the folder that the row of fileName shows (case twins), and the row
    // that shows fileName when it is such a twin (empty when it has its own).
    const std::vector<std::string>& caseTwins(int row) const { return twinsOf(entry(row)).others; }
    const std::string& shownAs(int row) const { return twinsOf(entry(row)).shownBy; }
    // Every finding of a row, in the order of the rules: the file's own and the game folder's.
    std::vector<LintFinding> findings(int row) const;
    // The path of the row's copy in theme (0 to 3), or of its first copy for -1; empty when that
    // theme does not hold it.
    std::string path(int row, int theme = -1) const;
    const std::string& gameFolder() const { return simGolfDir_; }
    char separator() const { return separator_; }

    // What the filter model asks of each row: whether its attributes are those asked for (-1
    // for any) and its text holds query. The search's answer is kept per row for the query's
    // generation, so that a search that only grows looks again only at the rows that matched
    // before.
    bool accepts(int row, const std::array<int, AttributeCount>& attributes,
                 const SearchQuery& query, std::uint32_t generation, bool narrowsPrevious) const;
    // The words of the rows accepts lets through, as the "Words" column shows them (none for a
    // file that does not open): one pass over the rows in order, answered mostly from what the
    // filter's last pass kept.
    std::size_t acceptedWords(const std::array<int, AttributeCount>& attributes,
                              const SearchQuery& query, std::uint32_t generation,
                              bool narrowsPrevious) const;

private:
    // A row keeps its story as read, in UTF-8, and little else: its texts lie one after another in
    // texts_, the texts the table shows are made when a cell is asked for, and the sort compares
    // the stored texts as they are, folding their letter case as it goes, so 100,000 stories take
    // little more memory than their own text.
    struct Entry {
        const char* text = nullptr; // the search text, file name, title, author and failure
        std::uint32_t nameSize = 0;
        std::uint32_t titleSize = 0;
        std::uint32_t authorSize = 0;
        std::uint32_t failureSize = 0;
        std::uint32_t searchSize = 0;
        std::uint32_t words = 0;
        int findingCount = 0;
        Choices choices{};
        std::uint8_t themes = 0; // as themeMask gives them
        bool opens = false;
        bool duplicateTitle = false;
        bool differsAcrossThemes = false;
        bool twinned = false;                                     // twins_ holds its name
        std::unique_ptr<const std::vector<LintFinding>> findings; // the file's own; null for none
        SharedFindings folderFindings;                            // none when null

        std::string_view search() const { return {text, searchSize}; }
        std::string_view fileName() const { return {text + searchSize, nameSize}; }
        std::string_view title() const { return {text + searchSize + nameSize, titleSize}; }
        std::string_view author() const {
            return {text + searchSize + nameSize + titleSize, authorSize};
        }
        std::string_view failure() const {
            return {text + searchSize + nameSize + titleSize + authorSize, failureSize};
        }
        std::size_t textSize() const {
            return std::size_t{nameSize} + titleSize + authorSize + failureSize + searchSize;
        }
        const std::vector<LintFinding>& theFolderFindings() const;
    };
    // Names of one folder that differ only in letter case are one file on Windows: one row
    // shows them, the first in byte order, marked, and names the others, with the theme folders
    // of all of them; each other one's row is hidden (shownBy names the row that shows it). Names
    // that fold alike in folders apart keep rows of their own. Few rows have any, so they are
    // kept by name apart from the rows.
    struct Twins {
        std::vector<std::string> others;
        std::string shownBy;
        unsigned themes = 0; // the others' theme folders, as themeMask gives them
        bool operator==(const Twins&) const = default;
    };
    // What a filter pass reads of each story, kept side by side apart from the rest, so that a
    // pass over many thousand stories stays within the processor's cache: first what every pass
    // reads, then what only a search that looks at the text does.
    struct FilterFacts {
        Choices choices{};
        std::uint32_t words = 0;       // as the "Words" column shows them
        std::uint32_t searchedFor = 0; // the query generation searchHit belongs to
        bool searchHit = false;
        bool twinHidden = false; // shown by its case twin's row
    };
    struct SearchFacts {
        SearchBits bits;
        std::string_view text; // the story's search text, in texts_
    };
    FilterFacts factsOf(const Entry& entry) const;
    Entry makeEntry(const LibraryRow& row);
    // The entry's texts no longer used, as when it goes or is replaced.
    void dropTexts(const Entry& entry);
    // Copies the texts still used into a new arena once most of the old one is unused.
    void compactTexts();
    const Twins& twinsOf(const Entry& entry) const;
    // The store index of a file name, or -1.
    int storeOf(std::string_view fileName) const;
    static void describeFindings(Entry& entry);
    static QString findingsText(const Entry& entry);
    const Entry& entry(int row) const {
        return store_.at(static_cast<std::size_t>(order_.at(static_cast<std::size_t>(row))));
    }
    // Whether the entry at store index a sorts before the one at b.
    bool before(int a, int b) const;
    // Puts the rows into sort order again: the rows from unsortedFrom on are new, and so are the
    // entries of moved (store indexes) whose sort keys changed. A layout change for the views.
    void resort(std::size_t unsortedFrom, const std::vector<int>& moved);
    void renumber();
    // Folds the case twins (rows with a case-twin finding whose names fold alike) into one row
    // each; says which rows changed.
    void foldCaseTwins(std::vector<int>& changed);

    std::vector<Entry> store_;               // each story, where it stays while it lives
    mutable std::vector<FilterFacts> facts_; // by row, so a pass reads them in order
    std::vector<SearchFacts> searchFacts_;   // by row, likewise
    std::vector<int> order_;                 // row -> store index
    std::vector<int> rowOfStore_;            // store index -> row
    std::vector<int> byName_;                // store indexes in the byte order of their file names
    TextArena texts_;                        // every entry's texts
    std::unordered_map<std::string, Twins> twins_; // by file name
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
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
    // The words of the stories shown.
    std::size_t shownWords() const;

    // Sorting is the stories' own; the filter keeps their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refilter();

    StoryTableModel* stories_ = nullptr;
    std::array<int, AttributeCount> attributes_;
    SearchQuery query_;
    std::uint32_t generation_ = 1;
    bool narrowsPrevious_ = false;
};

} // namespace yarnloom
