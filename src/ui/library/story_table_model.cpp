/*
 * Keeps a library's stories as a sortable Qt table and filters it by attribute choices and a
 * search text. Entries lie in store_ under a store index; order_ gives the store of each row,
 * rowOfStore_ leads back, byName_ lists the stores by file name, while facts_ and searchFacts_ go
 * by row. Where rows come, go or move, resort() or renumber() brings these lists into line again,
 * and compactTexts() may run only after that. The filter model passes sorting on to the table and
 * asks accepts() about its rows, where search answers are cached under a generation number.
 */
#include "story_table_model.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/qt_text.h"
#include "story/text.h"

namespace yarnloom {

namespace {

const QString DuplicateTitleMark =
    QStringLiteral("Another story has the same title under other codes");
const QString DiffersAcrossThemesMark =
    QStringLiteral("The copies of this file differ across theme folders");

QString caseTwinMark(const std::string& fileName, const std::vector<std::string>& twins) {
    QStringList others;
    for (const std::string& twin : twins) {
        others << toQString(twin);
    }
    // Both texts go into one arg() call, which fills the places in a single pass: a file name that
    // itself holds %2 is shown as it is.
    return QStringLiteral("%1 is also in its folder as %2: on Windows, where the game runs, they "
                          "are one file")
        .arg(toQString(fileName), others.join(QStringLiteral(", ")));
}

// The theme folders holding a story, as a bit each in check-box order.
unsigned themeMask(const StoryCopies& copies) {
    // Bit n stands for theme n, so copies in themes 0 and 1 give 1 | 2 = 3. The entries keep the
    // mask in a std::uint8_t, which has room for eight themes at most.
    unsigned mask = 0;
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (copies.inTheme[static_cast<std::size_t>(theme)]) {
            mask |= 1U << theme;
        }
    }
    return mask;
}

// A mask is below this number, so it can index the two tables that follow directly: three themes
// would give 8 entries, for masks 0 to 7.
constexpr unsigned ThemeMasks = 1U << ThemeCount;

// The "Themes" cell of every set of theme folders, made once: a cell is asked for at every paint.
const std::array<QString, ThemeMasks>& themesTexts() {
    static const std::array<QString, ThemeMasks> texts = [] {
        std::array<QString, ThemeMasks> made;
        for (unsigned mask = 0; mask < ThemeMasks; ++mask) {
            QStringList names;
            for (int theme = 0; theme < ThemeCount; ++theme) {
                if ((mask & (1U << theme)) != 0) {
                    names << toQString(ThemeName(theme));
                }
            }
            // Mask 0 joins no names and so gives an empty text.
            made[mask] = names.join(QStringLiteral(", "));
        }
        return made;
    }();
    return texts;
}

// Where each set of theme folders sorts among the others by its text in any letter case.
const std::array<int, ThemeMasks>& themesRanks() {
    static const std::array<int, ThemeMasks> ranks = [] {
        // The masks are sorted by their texts, then turned round into a rank for each mask. If
        // they sort as 0, 2, 1, 3, mask 2 gets rank 1 and mask 1 gets rank 2. before() then
        // compares two numbers instead of folding two texts at each step of a sort.
        std::array<unsigned, ThemeMasks> masks{};
        for (unsigned mask = 0; mask < ThemeMasks; ++mask) {
            masks[mask] = mask;
        }
        const auto& texts = themesTexts();
        std::stable_sort(masks.begin(), masks.end(), [&](unsigned a, unsigned b) {
            return texts[a].toCaseFolded() < texts[b].toCaseFolded();
        });
        std::array<int, ThemeMasks> made{};
        for (unsigned at = 0; at < ThemeMasks; ++at) {
            const unsigned mask = masks[at];
            // Texts that fold alike share the rank of the first of them, so before() finds them
            // equal and goes on to the file name.
            const bool same =
                at > 0 && texts[mask].toCaseFolded() == texts[masks[at - 1]].toCaseFolded();
            made[mask] = same ? made[masks[at - 1]] : static_cast<int>(at);
        }
        return made;
    }();
    return ranks;
}

// Each search text starts on 16 bytes, as the search reads it 16 bytes at a time: a keystroke
// that reads most texts then takes no more loads than their bytes need (measured: 5 % of its time).
constexpr std::size_t SearchAlignment = 16;

// Needs nothing but < of the type, and so serves numbers, string views and QStrings alike.
template <class T> int compareValues(const T& x, const T& y) {
    return x < y ? -1 : y < x ? 1 : 0;
}

// -1, 0 or 1 as the texts compare in any letter case: as QString::toCaseFolded() of each would,
// in UTF-16 order, which for texts in ASCII is their bytes with A to Z lowered. Texts that hold
// anything else are compared through Qt from the first such byte on.
int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // The or of the two bytes reaches 0x80 as soon as either does, so one test covers both.
        // All bytes before this point were equal once lowered, so comparing the whole texts gives
        // the same answer as comparing what is left.
        if ((x | y) >= 0x80) {
            return compareValues(toQString(a).toCaseFolded(), toQString(b).toCaseFolded());
        }
        const auto lower = [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        };
        // For "Ab" and "aC" the first bytes both lower to a, then b against c gives -1.
        if (lower(x) != lower(y)) {
            return lower(x) < lower(y) ? -1 : 1;
        }
    }
    // One is the other's beginning: folding never makes the rest empty.
    return compareValues(a.size(), b.size());
}

// -1, 0 or 1 as the texts compare as QStrings, in UTF-16 order: their bytes' order in ASCII.
int compareTexts(std::string_view a, std::string_view b) {
    const auto ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) && ascii(b)) {
        return compareValues(a, b);
    }
    // Beyond ASCII the byte order can differ from the UTF-16 order: a character above U+FFFF is a
    // surrogate pair starting at 0xD800 or higher, which sorts before U+FFFD, while its UTF-8
    // bytes sort after it.
    return compareValues(toQString(a), toQString(b));
}

} // namespace

StoryTableModel::StoryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int StoryTableModel::rowCount(const QModelIndex& parent) const {
    // Rows exist only under the invalid root index; a cell has no children, which keeps the model
    // a flat table.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int StoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Without the base's round of virtual calls: the filter asks for an index of every row at every
// keystroke.
QModelIndex StoryTableModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || column >= ColumnCount ||
        row >= static_cast<int>(order_.size())) {
        return {};
    }
    // The index carries a row and a column but no pointer, so it means whichever story order_ has
    // at that row. That is why resort() has to move the persistent indexes itself.
    return createIndex(row, column);
}

int StoryRow::firstTheme() const {
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (inTheme(theme)) {
            return theme;
        }
    }
    // No folder holds the story; path() turns this into an empty path.
    return -1;
}

const std::vector<LintFinding>& StoryTableModel::Entry::theFolderFindings() const {
    // A null folderFindings means no findings. The shared empty list lets callers loop over the
    // result without testing for that.
    static const std::vector<LintFinding> none;
    return folderFindings ? *folderFindings : none;
}

StoryTableModel::Entry StoryTableModel::makeEntry(const LibraryRow& row) {
    const StorySummary& summary = row.summary;
    const std::string_view search = summary.search.folded();
    // A story file's texts are short by its format; a size that does not fit is no story's.
    const auto size = [](std::string_view text) {
        // The entry keeps its sizes in 32 bits. They are all checked before texts_.add() runs, so
        // a throw leaves no bytes of this story in the arena.
        if (text.size() > UINT32_MAX) {
            throw std::length_error("a story text too long for the library");
        }
        return static_cast<std::uint32_t>(text.size());
    };
    Entry entry;
    entry.nameSize = size(row.fileName);
    entry.titleSize = size(summary.title);
    entry.authorSize = size(summary.author);
    entry.failureSize = size(summary.failure);
    entry.searchSize = size(search);
    // The five texts are stored as one run, which compactTexts() later copies as a single piece of
    // textSize() bytes. The search text comes first so that it is the one to get the aligned
    // start.
    entry.text = texts_.add({search, row.fileName, summary.title, summary.author, summary.failure},
                            SearchAlignment);
    // A larger count is held at UINT32_MAX instead of wrapping round to a small number.
    entry.words = static_cast<std::uint32_t>(std::min<std::size_t>(summary.words, UINT32_MAX));
    entry.choices = summary.choices;
    entry.themes = static_cast<std::uint8_t>(themeMask(row.copies));
    entry.opens = summary.opens;
    if (!summary.findings.empty()) {
        // Stays null for a story without findings of its own; the readers of this pointer test it
        // first.
        entry.findings = std::make_unique<const std::vector<LintFinding>>(summary.findings);
    }
    entry.folderFindings = row.folderFindings;
    // Comes last, as it counts the findings of both lists set above.
    describeFindings(entry);
    return entry;
}

void StoryTableModel::dropTexts(const Entry& entry) {
    // The arena is told only how many bytes fell out of use, not which. They stay where they are
    // until compactTexts() copies the live ones elsewhere.
    texts_.release(entry.textSize());
}

void StoryTableModel::compactTexts() {
    if (!texts_.worthCompacting()) {
        return;
    }
    // The live texts are copied into a new arena while the old one still exists, since entry.text
    // points into the old one until its turn comes.
    TextArena kept;
    for (std::size_t i = 0; i < store_.size(); ++i) {
        Entry& entry = store_[i];
        entry.text = kept.add({{entry.text, entry.textSize()}}, SearchAlignment);
        // searchFacts_ holds a view of the same bytes and has to be pointed at the copy too, or it
        // would dangle once the old arena goes. The row comes from rowOfStore_, which must
        // therefore be up to date whenever this method is called.
        searchFacts_[static_cast<std::size_t>(rowOfStore_[i])].text = entry.search();
    }
    texts_ = std::move(kept);
}

const StoryTableModel::Twins& StoryTableModel::twinsOf(const Entry& entry) const {
    static const Twins none;
    // The flag spares most calls the building of a key string and the lookup, which counts because
    // data() and factsOf() come through here. The reference returned leads into twins_ and lasts
    // only until that record is erased or the map replaced.
    if (!entry.twinned) {
        return none;
    }
    const auto found = twins_.find(std::string(entry.fileName()));
    return found == twins_.end() ? none : found->second;
}

QString StoryTableModel::findingsText(const Entry& entry) {
    // A story that does not open has no count to show, so its failure text takes the cell.
    return entry.opens ? QString::number(entry.findingCount) : toQString(entry.failure());
}

void StoryTableModel::describeFindings(Entry& entry) {
    // These values are derived from the two lists, so this has to run again after either of them
    // changes. Both marks below come from the folder's findings alone, not from the story's own.
    entry.findingCount = static_cast<int>((entry.findings ? entry.findings->size() : 0) +
                                          entry.theFolderFindings().size());
    entry.duplicateTitle = false;
    entry.differsAcrossThemes = false;
    for (const LintFinding& finding : entry.theFolderFindings()) {
        entry.duplicateTitle = entry.duplicateTitle || finding.rule == LintRule::DuplicateTitle;
        entry.differsAcrossThemes =
            entry.differsAcrossThemes || finding.rule == LintRule::DiffersAcrossThemes;
    }
}

QVariant StoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(order_.size())) {
        return {};
    }
    const Entry& e = entry(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (column) {
        case TitleColumn:
            return toQString(e.title());
        case AuthorColumn:
            return toQString(e.author());
        case ThemesColumn:
            // A row that stands for hidden case twins shows their folders with its own: a mask of
            // 3 and twins with 6 give 7, all of the first three themes.
            return themesTexts()[e.themes | twinsOf(e).themes];
        case FindingsColumn:
            return findingsText(e);
        case WordsColumn:
            return e.opens ? QString::number(e.words) : QString();
        case FileColumn:
            return toQString(e.fileName());
        default: {
            // Whatever is not a named column is taken for an attribute column, and e.choices is
            // indexed by its distance from the first of them.
            const auto n = static_cast<std::size_t>(column - FirstAttributeColumn);
            return toQString(attributeWord(column - FirstAttributeColumn, e.choices[n]));
        }
        }
    case Qt::DecorationRole:
        if ((column == TitleColumn && (e.duplicateTitle || !twinsOf(e).others.empty())) ||
            (column == ThemesColumn && e.differsAcrossThemes)) {
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        if (column == FindingsColumn && !e.opens) {
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        }
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // Tested before the plain duplicate title, because a title cell can carry both marks and
        // then has to show them joined in one text.
        if (const Twins& twins = twinsOf(e); column == TitleColumn && !twins.others.empty()) {
            const QString mark = caseTwinMark(std::string(e.fileName()), twins.others);
            return e.duplicateTitle ? mark + QStringLiteral(". ") + DuplicateTitleMark : mark;
        }
        if (column == TitleColumn && e.duplicateTitle) {
            return DuplicateTitleMark;
        }
        if (column == ThemesColumn && e.differsAcrossThemes) {
            return DiffersAcrossThemesMark;
        }
        if (column == FindingsColumn && !e.opens) {
            return findingsText(e);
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
    case WordsColumn:
        return QStringLiteral("Words");
    case FileColumn:
        return QStringLiteral("File");
    default:
        // The attribute columns lie between FirstAttributeColumn and FindingsColumn, in the order
        // of Attributes.
        if (section >= FirstAttributeColumn && section < FindingsColumn) {
            return toQString(
                Attributes[static_cast<std::size_t>(section - FirstAttributeColumn)].caption);
        }
        return {};
    }
}

// --- Order ---

bool StoryTableModel::before(int a, int b) const {
    const Entry& one = store_[static_cast<std::size_t>(a)];
    const Entry& two = store_[static_cast<std::size_t>(b)];
    // -1, 0 or 1 by the sort column alone.
    const auto order = [&]() -> int {
        switch (sortColumn_) {
        case TitleColumn:
            return compareFolded(one.title(), two.title());
        case AuthorColumn:
            return compareFolded(one.author(), two.author());
        case ThemesColumn:
            return compareValues(themesRanks()[one.themes], themesRanks()[two.themes]);
        case FileColumn:
            // Left to the file name comparison further down, which looks at the sort order for
            // this column only.
            return 0;
        case FindingsColumn:
            if (one.opens != two.opens) {
                // Stories that open come before those that do not, and the other way round when
                // descending. The two groups are never mixed, as one sorts by a number and the
                // other by its failure text.
                return one.opens ? -1 : 1;
            }
            return one.opens ? compareValues(one.findingCount, two.findingCount)
                             : compareTexts(one.failure(), two.failure());
        case WordsColumn:
            if (one.opens != two.opens) {
                // The cell of a story that does not open is empty, so its word count must not
                // place it among the others.
                return one.opens ? -1 : 1;
            }
            return compareValues(one.words, two.words);
        default: {
            const auto n = static_cast<std::size_t>(sortColumn_ - FirstAttributeColumn);
            return compareValues(one.choices[n], two.choices[n]);
        }
        }
    }();
    if (order != 0) {
        return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
    }
    const int byFile = compareFolded(one.fileName(), two.fileName());
    if (byFile != 0) {
        // As a tie-break the file name runs upwards even in a descending sort; only a descending
        // sort by the file column itself turns it round.
        return sortOrder_ == Qt::AscendingOrder || sortColumn_ != FileColumn ? byFile < 0
                                                                             : byFile > 0;
    }
    return a < b;
}

void StoryTableModel::renumber() {
    // Rebuilds the inverse of order_: with order_ 2, 0, 1 the stores 0, 1, 2 get the rows 1, 2, 0.
    // A store that order_ does not name would keep -1.
    rowOfStore_.assign(store_.size(), -1);
    for (std::size_t row = 0; row < order_.size(); ++row) {
        rowOfStore_[static_cast<std::size_t>(order_[row])] = static_cast<int>(row);
    }
}

void StoryTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) {
        return;
    }
    // Column and direction are remembered, so that rows put in or changed later go to their places
    // under the same order.
    sortColumn_ = column;
    sortOrder_ = order;
    resort(0, {});
}

// Puts order_ in order and everything kept by row with it. Rows before unsortedFrom must be in
// order already, apart from the stores in moved; rows from there on are new. Passing 0 sorts
// everything, passing order_.size() places only the moved ones. A store in moved must lie before
// unsortedFrom and be named once, or it would end up in order_ twice.
void StoryTableModel::resort(std::size_t unsortedFrom, const std::vector<int>& moved) {
    // Without a sort column the rows stay as they were added, and the facts already lie at the
    // right rows.
    if (sortColumn_ < 0 || order_.empty()) {
        renumber();
        return;
    }
    // Has to be sent before the persistent indexes are read, as views and proxies may make some of
    // their own in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> stores;
    stores.reserve(static_cast<std::size_t>(persistent.size()));
    for (const QModelIndex& each : persistent) {
        // Notes which story each persistent index means while order_ still has the old rows; after
        // the sort rowOfStore_ gives its new row.
        stores.push_back(order_[static_cast<std::size_t>(each.row())]);
    }
    const std::vector<int> oldRowOfStore = rowOfStore_;
    const auto less = [this](int a, int b) { return before(a, b); };
    if (unsortedFrom == 0) {
        std::stable_sort(order_.begin(), order_.end(), less);
    } else {
        // The rows that moved come out and go back in with the new ones; the rest is in order.
        std::vector<int> fresh(order_.begin() + static_cast<std::ptrdiff_t>(unsortedFrom),
                               order_.end());
        order_.resize(unsortedFrom);
        if (!moved.empty()) {
            std::vector<char> leaving(store_.size(), 0);
            for (const int store : moved) {
                leaving[static_cast<std::size_t>(store)] = 1;
            }
            order_.erase(std::remove_if(order_.begin(), order_.end(),
                                        [&](int store) {
                                            return leaving[static_cast<std::size_t>(store)] != 0;
                                        }),
                         order_.end());
            fresh.insert(fresh.end(), moved.begin(), moved.end());
        }
        std::sort(fresh.begin(), fresh.end(), less);
        const std::size_t middle = order_.size();
        order_.insert(order_.end(), fresh.begin(), fresh.end());
        std::inplace_merge(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(middle),
                           order_.end(), less);
    }
    renumber();
    const auto reorder = [&](auto& byRow) {
        std::remove_reference_t<decltype(byRow)> moved(order_.size());
        for (std::size_t row = 0; row < order_.size(); ++row) {
            // order_ is new here but byRow still lies by the old rows, so each story's facts are
            // fetched from the row it had before. This needs rowOfStore_ to have been right for
            // new rows too when resort() began.
            moved[row] = byRow[static_cast<std::size_t>(
                oldRowOfStore[static_cast<std::size_t>(order_[row])])];
        }
        byRow = std::move(moved);
    };
    reorder(facts_);
    reorder(searchFacts_);
    QModelIndexList now;
    now.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        now.push_back(
            index(rowOfStore_[static_cast<std::size_t>(stores[static_cast<std::size_t>(i)])],
                  persistent[i].column()));
    }
    changePersistentIndexList(persistent, now);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- Rows ---

void StoryTableModel::setGameFolder(const std::string& simGolfDir, char separator) {
    // The rows belong to the old folder, and path() would join their names to the new one if they
    // stayed.
    clear();
    simGolfDir_ = simGolfDir;
    separator_ = separator;
}

void StoryTableModel::clear() {
    beginResetModel();
    // The sort column is left alone, so the next rows put in are sorted as before. All lists go
    // within one reset, as each refers to the others by index, and the views in searchFacts_ go
    // before the arena they point into.
    store_.clear();
    facts_.clear();
    searchFacts_.clear();
    order_.clear();
    rowOfStore_.clear();
    byName_.clear();
    texts_.clear();
    twins_.clear();
    endResetModel();
}

int StoryTableModel::storeOf(std::string_view fileName) const {
    // A binary search by the bytes of the names, letter case included, so byName_ must be kept in
    // exactly that order. Gives -1 for an unknown name.
    const auto at = std::lower_bound(
        byName_.begin(), byName_.end(), fileName, [this](int store, std::string_view name) {
            return store_[static_cast<std::size_t>(store)].fileName() < name;
        });
    return at != byName_.end() && store_[static_cast<std::size_t>(*at)].fileName() == fileName ? *at
                                                                                               : -1;
}

// Replaces the rows whose file names are known and appends the others, then sorts once for all of
// them. Lookups see only the rows stored before the call, so each name should come once in rows.
void StoryTableModel::put(const std::vector<LibraryRow>& rows) {
    std::vector<Entry> added;
    std::vector<const SearchBits*> addedBits;
    std::vector<int> moved;
    for (const LibraryRow& row : rows) {
        const int found = storeOf(row.fileName);
        if (found < 0) {
            added.push_back(makeEntry(row));
            // Points into rows, which outlives the call, so the bits need no copy until the row is
            // inserted.
            addedBits.push_back(&row.summary.search.bits());
            continue;
        }
        Entry& entry = store_[static_cast<std::size_t>(found)];
        // A row read again keeps the game folder's findings until they are worked out anew.
        SharedFindings folderFindings = std::move(entry.folderFindings);
        if (entry.twinned) {
            // The record of twins goes with the old entry; setFolderFindings() finds the twins
            // anew.
            twins_.erase(std::string(entry.fileName()));
        }
        dropTexts(entry);
        entry = makeEntry(row);
        entry.folderFindings = std::move(folderFindings);
        describeFindings(entry);
        const int at = rowOfStore_[static_cast<std::size_t>(found)];
        facts_[static_cast<std::size_t>(at)] = factsOf(entry);
        searchFacts_[static_cast<std::size_t>(at)] = {row.summary.search.bits(), entry.search()};
        // Sent while the row is still in its old place; resort() moves it later and announces that
        // as a layout change.
        emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
        moved.push_back(found);
    }
    // Taken before the insertion, so that resort() can tell the old rows from the new ones.
    const std::size_t first = order_.size();
    if (!added.empty()) {
        // Qt wants the last row inclusive: three rows added to ten are rows 10 to 12.
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + added.size()) - 1);
        const std::size_t firstStore = store_.size();
        for (std::size_t i = 0; i < added.size(); ++i) {
            Entry& entry = added[i];
            const int store = static_cast<int>(store_.size());
            byName_.push_back(store);
            facts_.push_back(factsOf(entry));
            searchFacts_.push_back({*addedBits[i], entry.search()});
            // The entry is moved away here, so its facts and search view have to be taken before
            // this line.
            store_.push_back(std::move(entry));
            order_.push_back(store);
            rowOfStore_.push_back(static_cast<int>(order_.size()) - 1);
        }
        // The new names take their places in the index by name.
        const auto byName = [this](int a, int b) {
            return store_[static_cast<std::size_t>(a)].fileName() <
                   store_[static_cast<std::size_t>(b)].fileName();
        };
        // The old part of byName_ is sorted already, so only the new tail is sorted and then
        // merged in. This must wait until store_ holds all the new entries, because the comparison
        // reads their names there.
        const auto middle = byName_.end() - static_cast<std::ptrdiff_t>(store_.size() - firstStore);
        std::stable_sort(middle, byName_.end(), byName);
        std::inplace_merge(byName_.begin(), middle, byName_.end(), byName);
        endInsertRows();
    }
    if (!added.empty() || !moved.empty()) {
        resort(first, moved);
    }
    // Replaced entries leave unused bytes behind. By now the rows are numbered again, as the
    // copying needs.
    compactTexts();
}

void StoryTableModel::reserve(std::size_t rows) {
    if (rows <= store_.capacity()) {
        return;
    }
    store_.reserve(rows);
    facts_.reserve(rows);
    searchFacts_.reserve(rows);
    order_.reserve(rows);
    rowOfStore_.reserve(rows);
    byName_.reserve(rows);
}

void StoryTableModel::restamp(const std::string& fileName, const StoryCopies& copies) {
    const int found = storeOf(fileName);
    if (found < 0) {
        return;
    }
    Entry& entry = store_[static_cast<std::size_t>(found)];
    entry.themes = static_cast<std::uint8_t>(themeMask(copies));
    const int at = rowOfStore_[static_cast<std::size_t>(found)];
    emit dataChanged(index(at, ThemesColumn), index(at, ThemesColumn));
    if (sortColumn_ == ThemesColumn) {
        // No row is new, so the whole table counts as sorted except this one story, which is taken
        // out and merged back in. Under another sort column the change cannot move it.
        resort(order_.size(), {found});
    }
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
    std::vector<char> gone(store_.size(), 0);
    // Going upwards keeps the row numbers still to come valid: for rows 2, 3 and 7, row 7 goes
    // first, then 2 and 3 together. Taking 2 and 3 first would have made row 7 into row 5.
    for (auto end = doomed.end(); end != doomed.begin();) {
        auto begin = end - 1;
        while (begin != doomed.begin() && *(begin - 1) == *begin - 1) {
            --begin;
        }
        beginRemoveRows({}, *begin, *(end - 1));
        for (auto it = begin; it != end; ++it) {
            // Only marked for now. store_ stays whole while the views are told, so the rows that
            // remain still reach their entries through order_.
            gone[static_cast<std::size_t>(order_[static_cast<std::size_t>(*it)])] = 1;
        }
        order_.erase(order_.begin() + *begin, order_.begin() + *(end - 1) + 1);
        facts_.erase(facts_.begin() + *begin, facts_.begin() + *(end - 1) + 1);
        searchFacts_.erase(searchFacts_.begin() + *begin, searchFacts_.begin() + *(end - 1) + 1);
        endRemoveRows();
        end = begin;
    }
    // The store closes up; the rows keep their order.
    std::vector<int> newStore(store_.size(), -1);
    std::vector<Entry> kept;
    kept.reserve(store_.size() - doomed.size());
    for (std::size_t i = 0; i < store_.size(); ++i) {
        if (gone[i] == 0) {
            newStore[i] = static_cast<int>(kept.size());
            kept.push_back(std::move(store_[i]));
        } else {
            if (store_[i].twinned) {
                twins_.erase(std::string(store_[i].fileName()));
            }
            dropTexts(store_[i]);
        }
    }
    store_ = std::move(kept);
    for (int& store : order_) {
        store = newStore[static_cast<std::size_t>(store)];
    }
    // The names keep their order.
    std::erase_if(byName_, [&](int store) { return gone[static_cast<std::size_t>(store)] != 0; });
    for (int& store : byName_) {
        store = newStore[static_cast<std::size_t>(store)];
    }
    // rowOfStore_ has been out of date since the first run was removed, and compactTexts() reads
    // it.
    renumber();
    compactTexts();
}

void StoryTableModel::setFolderFindings(const FolderFindings& found) {
    std::vector<int> moved;
    for (std::size_t i = 0; i < store_.size(); ++i) {
        Entry& entry = store_[i];
        const auto it = found.find(std::string(entry.fileName()));
        // An empty list is treated like a missing one, so that a null pointer is the one form of
        // having no findings.
        SharedFindings now = it == found.end() || it->second->empty() ? nullptr : it->second;
        // Compares the findings themselves, not the pointers: a new list with the same content
        // causes no repaint and no move.
        const bool same =
            now == nullptr ? entry.folderFindings == nullptr : entry.theFolderFindings() == *now;
        // The same findings shown, but from now on in the list the other rows share.
        entry.folderFindings = std::move(now);
        if (same) {
            continue;
        }
        describeFindings(entry);
        const int at = rowOfStore_[i];
        emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
        moved.push_back(static_cast<int>(i));
    }
    std::vector<int> twinsChanged;
    // Runs after the findings are in place, and reports the stores whose twins changed, so that
    // only their rows are updated and repainted.
    foldCaseTwins(twinsChanged);
    for (const int i : twinsChanged) {
        const int at = rowOfStore_[static_cast<std::size_t>(i)];
        facts_[static_cast<std::size_t>(at)].twinHidden =
            !twinsOf(store_[static_cast<std::size_t>(i)]).shownBy.empty();
        emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
    }
    if (sortColumn_ == FindingsColumn && !moved.empty()) {
        // Held back to the end, because the loops above find their rows through rowOfStore_ and a
        // sort in between would do the work several times.
        resort(order_.size(), moved);
    }
}

void StoryTableModel::foldCaseTwins(std::vector<int>& changed) {
    // The rows' findings are their first copy's, so the twins are found from the copies: names
    // that fold alike and share a theme folder.
    std::unordered_map<std::string, std::vector<int>> byFolded;
    for (std::size_t i = 0; i < store_.size(); ++i) {
        byFolded[foldFileNameCase(store_[i].fileName())].push_back(static_cast<int>(i));
    }
    std::unordered_map<int, Twins> found; // by store index
    for (auto& [folded, members] : byFolded) {
        if (members.size() < 2) {
            continue;
        }
        // The first name in byte order is the one shown, whatever order the stories were read in:
        // of "Rain" and "rain" it is "Rain", as capitals come first in ASCII.
        std::sort(members.begin(), members.end(), [this](int a, int b) {
            return store_[static_cast<std::size_t>(a)].fileName() <
                   store_[static_cast<std::size_t>(b)].fileName();
        });
        const int shown = members.front();
        const Entry& shownEntry = store_[static_cast<std::size_t>(shown)];
        for (std::size_t k = 1; k < members.size(); ++k) {
            const Entry& other = store_[static_cast<std::size_t>(members[k])];
            // Each name is compared with the shown one only. Masks 1 and 2 share no folder, so
            // both rows stay; masks 3 and 2 share the second folder, so the later name is hidden.
            if ((other.themes & shownEntry.themes) == 0) {
                continue; // in other folders only: a name of its own there
            }
            Twins& shows = found[shown];
            shows.others.emplace_back(other.fileName());
            shows.themes |= other.themes;
            found[members[k]].shownBy = shownEntry.fileName();
        }
    }
    std::unordered_map<std::string, Twins> twins;
    for (std::size_t i = 0; i < store_.size(); ++i) {
        Entry& entry = store_[i];
        const auto now = found.find(static_cast<int>(i));
        static const Twins none;
        const Twins& after = now == found.end() ? none : now->second;
        // Must come before the flag is set and the record moved away: twinsOf() still answers from
        // the old flag and the old map, which is replaced only after the loop.
        if (twinsOf(entry) != after) {
            changed.push_back(static_cast<int>(i));
        }
        entry.twinned = now != found.end();
        if (entry.twinned) {
            twins.emplace(std::string(entry.fileName()), std::move(now->second));
        }
    }
    twins_ = std::move(twins);
}

int StoryTableModel::rowOf(std::string_view fileName) const {
    const int store = storeOf(fileName);
    return store < 0 ? -1 : rowOfStore_[static_cast<std::size_t>(store)];
}

StoryRow StoryTableModel::row(int at) const {
    const Entry& e = entry(at);
    StoryRow row;
    row.fileName = e.fileName();
    row.title = e.title();
    row.author = e.author();
    row.failure = e.failure();
    row.opens = e.opens;
    row.choices = e.choices;
    row.words = e.words;
    row.themes = e.themes;
    return row;
}

bool StoryTableModel::holds(int row, const SearchQuery& query) const {
    const SearchFacts& search = searchFacts_.at(static_cast<std::size_t>(row));
    // The bits can only rule a text out, so the text itself is read when they do not. Unlike
    // accepts(), this leaves the cached answers alone and can take any query.
    return search.bits.mayContain(query) && SearchText::textContains(search.text, query);
}

std::vector<LintFinding> StoryTableModel::findings(int at) const {
    const Entry& e = entry(at);
    std::vector<LintFinding> all;
    if (e.findings) {
        all = *e.findings;
    }
    all.insert(all.end(), e.theFolderFindings().begin(), e.theFolderFindings().end());
    // The two lists are joined one after the other, so the whole has to be put in order again.
    orderLintFindings(all);
    return all;
}

std::string StoryTableModel::path(int at, int theme) const {
    const StoryRow r = row(at);
    if (theme < 0) {
        // A negative theme asks for the first folder that holds the story.
        theme = r.firstTheme();
    }
    if (theme < 0 || theme >= ThemeCount || !r.inTheme(theme)) {
        return {};
    }
    std::string path = ThemeFolderPath(simGolfDir_, separator_, theme);
    // The name is added straight on, so ThemeFolderPath() has to give the folder with its closing
    // separator.
    path += r.fileName;
    return path;
}

StoryTableModel::FilterFacts StoryTableModel::factsOf(const Entry& entry) const {
    FilterFacts facts;
    facts.twinHidden = !twinsOf(entry).shownBy.empty();
    facts.choices = entry.choices;
    // Counts as 0 for a story that does not open, which lets acceptedWords() add up rows without
    // asking whether they open.
    facts.words = entry.opens ? entry.words : 0;
    return facts;
}

std::size_t StoryTableModel::acceptedWords(const std::array<int, AttributeCount>& attributes,
                                           const SearchQuery& query, std::uint32_t generation,
                                           bool narrowsPrevious) const {
    std::size_t words = 0;
    for (std::size_t row = 0; row < facts_.size(); ++row) {
        // Goes through the same test as the filter, so a search already answered for this
        // generation is not run again just to count.
        if (accepts(static_cast<int>(row), attributes, query, generation, narrowsPrevious)) {
            words += facts_[row].words;
        }
    }
    return words;
}

bool StoryTableModel::accepts(int row, const std::array<int, AttributeCount>& attributes,
                              const SearchQuery& query, std::uint32_t generation,
                              bool narrowsPrevious) const {
    // The facts are written to although the method is const, as they hold the cached answer. The
    // tests run from cheap to dear, and a row turned away before the search keeps its older answer
    // and generation.
    FilterFacts& facts = facts_[static_cast<std::size_t>(row)];
    if (facts.twinHidden) {
        return false;
    }
    for (std::size_t n = 0; n < attributes.size(); ++n) {
        // A negative choice in the filter lets every value through.
        if (attributes[n] >= 0 && facts.choices[n] != attributes[n]) {
            return false;
        }
    }
    if (query.empty()) {
        return true;
    }
    // Valid only if the caller raises generation whenever the query changes; a change of
    // attributes alone needs no new search.
    if (facts.searchedFor == generation) {
        return facts.searchHit;
    }
    // A row that missed the last query cannot match a narrower one. At generation 7 a miss from 6
    // is carried over without reading the text, while a hit from 6, or a row last searched at 5,
    // has to be searched.
    if (narrowsPrevious && facts.searchedFor == generation - 1 && !facts.searchHit) {
        facts.searchedFor = generation;
        return false;
    }
    const SearchFacts& search = searchFacts_[static_cast<std::size_t>(row)];
    facts.searchHit = search.bits.mayContain(query) && SearchText::textContains(search.text, query);
    facts.searchedFor = generation;
    return facts.searchHit;
}

// --- The filter ---

StoryFilterModel::StoryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // -1 stands for no choice in an attribute, so at first every story passes.
    attributes_.fill(-1);
}

void StoryFilterModel::sort(int column, Qt::SortOrder order) {
    if (stories_ != nullptr) {
        // The table sorts itself and the proxy keeps the order of its source, so the base class is
        // not called and nothing is sorted twice.
        stories_->sort(column, order);
    }
}

void StoryFilterModel::setStories(StoryTableModel* stories) {
    // Set before the base learns of the model, since from then on the base or a view may ask
    // filterAcceptsRow(), which reads this pointer.
    stories_ = stories;
    setSourceModel(stories);
}

void StoryFilterModel::setAttributeFilter(int attribute, int position) {
    // at() throws for an attribute out of range.
    int& current = attributes_.at(static_cast<std::size_t>(attribute));
    if (current == position) {
        return;
    }
    current = position;
    refilter();
}

int StoryFilterModel::attributeFilter(int attribute) const {
    return attributes_.at(static_cast<std::size_t>(attribute));
}

void StoryFilterModel::setSearch(const QString& text) {
    SearchQuery query(text.toStdString());
    // The same query keeps its generation, and with it the cached answers.
    if (query == query_) {
        return;
    }
    // Has to be asked while query_ is still the old query. The generation then goes up by exactly
    // one, as accepts() looks for misses under generation - 1.
    narrowsPrevious_ = query.narrows(query_);
    query_ = std::move(query);
    ++generation_;
    refilter();
}

// The rows shown again in one layout change: when a keystroke lets through rows spread over the
// whole table, inserting or removing each run of them would cost the views far more.
void StoryFilterModel::refilter() {
    invalidate();
}

std::size_t StoryFilterModel::shownWords() const {
    // Passes the same query and generation as filterAcceptsRow(), so both share the cached answers
    // in the table.
    return stories_ == nullptr
               ? 0
               : stories_->acceptedWords(attributes_, query_, generation_, narrowsPrevious_);
}

bool StoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return stories_->accepts(sourceRow, attributes_, query_, generation_, narrowsPrevious_);
}

} // namespace yarnloom
