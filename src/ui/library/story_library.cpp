#include "story_library.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableWidgetItem>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/host/background_work.h"
#include "platform/look/design_fonts.h"
#include "platform/look/readable_colours.h"
#include "platform/qt_text.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/wrapping_layout.h"
#include "story/coverage.h"
#include "ui/library/compare_view.h"
#include "ui/library/kept_drafts_tab.h"
#include "ui/library/replace_stories.h"
#include "ui/library/story_cell_delegate.h"
#include "ui/window_icon.h"
#include "ui_story_library.h"

namespace yarnloom {

namespace {

// A file that does not open has this one finding in the pane, with the reason it stopped.
constexpr const char* OpenFailureRule = "does-not-open";

// Positions in Attributes, which are also the positions in both coverage lists, since fillLists
// adds the captions in that order.
constexpr int DefaultCoverageRows = 0;    // Story Style
constexpr int DefaultCoverageColumns = 3; // Character 1 Personality

// The flags leave out editing, so the panes are read-only. The table that the item is set into
// owns it.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Puts a wrapping layout in the place of a row the form lays out in one line (or a grid, in
// cells of perCell), holding the same controls in the same order; the row's spacer becomes its
// stretch. A laptop's screen at 150 % leaves the window 910 pixels, less than one line takes.
void wrapInstead(QLayout* designed, int perCell) {
    auto* parent = qobject_cast<QBoxLayout*>(designed->parent());
    const int at = parent->indexOf(designed);
    auto* wrapping = new WrappingLayout(perCell);
    wrapping->setObjectName(designed->objectName());
    std::vector<QWidget*> widgets;
    int stretchAt = -1;
    while (QLayoutItem* item = designed->takeAt(0)) {
        if (item->widget() != nullptr) {
            widgets.push_back(item->widget());
        } else if (item->spacerItem() != nullptr) {
            stretchAt = static_cast<int>(widgets.size());
        }
        delete item;
    }
    delete parent->takeAt(at);
    parent->insertLayout(at, wrapping);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (static_cast<int>(i) == stretchAt) {
            wrapping->addStretch();
        }
        wrapping->addWidget(widgets[i]);
    }
}

} // namespace

StoryLibrary::StoryLibrary(MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::StoryLibrary>()), messages_(messages),
      latest_(std::make_shared<std::atomic<int>>(0)) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    // The library goes with the main window: closing that one ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(yarnloomWindowIcon());
    filters_ = {ui_->cmbFilter_1, ui_->cmbFilter_2, ui_->cmbFilter_3, ui_->cmbFilter_4,
                ui_->cmbFilter_5, ui_->cmbFilter_6, ui_->cmbFilter_7, ui_->cmbFilter_8};
    wrapInstead(ui_->layoutFilters, 2);
    wrapInstead(ui_->layoutActions, 1);
    wrapInstead(ui_->layoutPaper, 1);
    for (QComboBox* list : filters_) {
        // As narrow as a cell leaves it; the open list shows the items in full.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(6);
    }

    filter_.setStories(&model_);
    QTableView* table = ui_->tblStories;
    table->setModel(&filter_);
    table->setItemDelegate(new StoryCellDelegate(table));
    // Every row one line high, so a table of many thousand rows lays itself out at once.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    const int widths[StoryTableModel::ColumnCount] = {200, 130, 190, 100, 100, 100, 120,
                                                      120, 100, 100, 120, 90,  70,  260};
    // Wide enough for the caption and the sort mark; the rows are not measured, there may be
    // many thousand.
    const QFontMetrics header(table->horizontalHeader()->font());
    for (int column = 0; column < StoryTableModel::ColumnCount; ++column) {
        const QString caption =
            model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        table->setColumnWidth(column,
                              std::max(widths[column], header.horizontalAdvance(caption) + 28));
    }
    table->sortByColumn(StoryTableModel::TitleColumn, Qt::AscendingOrder);
    // The findings right after the title, where a narrow window still shows them.
    table->horizontalHeader()->moveSection(StoryTableModel::FindingsColumn,
                                           StoryTableModel::TitleColumn + 1);

    QHeaderView* findings = ui_->tblFindings->horizontalHeader();
    findings->setStretchLastSection(true);
    ui_->tblFindings->verticalHeader()->hide();
    ui_->tblFindings->setColumnWidth(0, 170);
    ui_->tblFindings->setColumnWidth(1, 50);
    ui_->tblFindings->setColumnWidth(2, 50);
    ui_->splitStories->setSizes({460, 0, 120});
    // A short window (a laptop at 150 %) keeps three stories and a finding in view, and a match
    // while the search holds text.
    const int line = table->verticalHeader()->defaultSectionSize();
    const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + 3 * line + bar +
                            2 * table->frameWidth());
    ui_->tblFindings->setMinimumHeight(findings->sizeHint().height() + line + bar +
                                       2 * ui_->tblFindings->frameWidth());
    ui_->tblMatches->setMinimumHeight(ui_->tblMatches->horizontalHeader()->sizeHint().height() +
                                      line + bar + 2 * ui_->tblMatches->frameWidth());
    ui_->splitStories->setStretchFactor(0, 4);
    ui_->splitStories->setStretchFactor(1, 2);
    ui_->splitStories->setStretchFactor(2, 1);
    // The grid is small: each column as wide as its item, so the whole grid is in view.
    ui_->tblCoverage->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->tblCoverage->horizontalHeader()->setMinimumSectionSize(76);

    fillLists();

    qRegisterMetaType<LibraryReportPtr>();
    reader_ = std::make_unique<LibraryReader>(latest_);
    connect(reader_.get(), &LibraryReader::report, this, &StoryLibrary::takeReport,
            Qt::QueuedConnection);

    changedOnDisk_.setSingleShot(true);
    changedOnDisk_.setInterval(150);
    coverageDue_.setSingleShot(true);
    coverageDue_.setInterval(0);
    progressDue_.setSingleShot(true);
    progressDue_.setInterval(200);
    connect(&progressDue_, &QTimer::timeout, this, &StoryLibrary::showProgress);
    kept_ = new KeptDraftsTab(ui_->tabs);
    kept_->setObjectName(QStringLiteral("tabRecover"));
    ui_->tabs->addTab(kept_, QStringLiteral("Recover"));
    connect(kept_, &KeptDraftsTab::recoverRequested, this, &StoryLibrary::recoverRequested);
    connectControls();
    connectMatches();
    connectKeys();
    updateCount();
    updateButtons();
    ui_->txtSearch->setFocus();
}

StoryLibrary::~StoryLibrary() {
    delete compare_;
    delete replace_;
    // A reading in progress stops at its next file, and those still to come at once; the reader
    // goes only when none runs. What they reported meanwhile goes with this window unread.
    latest_->store(-1);
    readings_.waitForFinished();
}

void StoryLibrary::showRecover() {
    if (ui_->tabs->currentWidget() == kept_) {
        kept_->refresh();
    } else {
        ui_->tabs->setCurrentWidget(kept_);
    }
}

void StoryLibrary::fillLists() {
    for (std::size_t n = 0; n < filters_.size(); ++n) {
        QComboBox* list = filters_[n];
        list->addItem(QStringLiteral("Any"));
        for (const CodeEntry& entry : Attributes[n].table) {
            list->addItem(toQString(entry.item));
        }
    }
    for (int theme = 0; theme < ThemeCount; ++theme) {
        ui_->cmbCopyInto->addItem(toQString(ThemeName(theme)));
    }
    for (const Attribute& attribute : Attributes) {
        ui_->cmbCoverageRows->addItem(toQString(attribute.caption));
        ui_->cmbCoverageColumns->addItem(toQString(attribute.caption));
    }
    ui_->cmbCoverageRows->setCurrentIndex(DefaultCoverageRows);
    ui_->cmbCoverageColumns->setCurrentIndex(DefaultCoverageColumns);
}

void StoryLibrary::connectControls() {
    for (std::size_t n = 0; n < filters_.size(); ++n) {
        connect(filters_[n], &QComboBox::currentIndexChanged, this, [this, n](int index) {
            filter_.setAttributeFilter(static_cast<int>(n), index - 1);
        });
    }
    connect(ui_->txtSearch, &QLineEdit::textChanged, &filter_, &StoryFilterModel::setSearch);
    const auto rowsChanged = [this] {
        updateCount();
        coverageDue_.start();
    };
    connect(&filter_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(&filter_, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(&filter_, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(&filter_, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(&filter_, &QAbstractItemModel::dataChanged, this, [this] {
        showFindings();
        coverageDue_.start();
    });
    QItemSelectionModel* selection = ui_->tblStories->selectionModel();
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this] {
        showFindings();
        updateButtons();
    });
    connect(selection, &QItemSelectionModel::selectionChanged, this, &StoryLibrary::updateButtons);
    connect(ui_->tblStories, &QTableView::doubleClicked, this, &StoryLibrary::openCurrent);
    // The buttons run their actions' rows (keys.cpp).
#ifdef YARNLOOM_PACKS
    setAcceptDrops(true); // a pack dropped on the window is installed
#else
    // A build without story packs (Windows) shows none of their buttons.
    for (QPushButton* button : {ui_->cmdExportPack, ui_->cmdInstallPack, ui_->cmdInstalledPacks}) {
        button->hide();
    }
#endif

    connect(ui_->cmbCoverageRows, &QComboBox::currentIndexChanged, this,
            &StoryLibrary::updateCoverage);
    connect(ui_->cmbCoverageColumns, &QComboBox::currentIndexChanged, this,
            &StoryLibrary::updateCoverage);
    connect(ui_->tabs, &QTabWidget::currentChanged, this, &StoryLibrary::updateCoverage);
    // The drafts change outside the library (a Don't Save, a copy ending): read when shown.
    connect(ui_->tabs, &QTabWidget::currentChanged, this, [this] {
        if (ui_->tabs->currentWidget() == kept_) {
            kept_->refresh();
        }
    });
    connect(&coverageDue_, &QTimer::timeout, this, [this] {
        if (ui_->tabs->currentWidget() == ui_->tabCoverage) {
            updateCoverage();
        }
    });

    connect(&watcher_, &FolderWatch::changed, this, [this] { changedOnDisk_.start(); });
    connect(&changedOnDisk_, &QTimer::timeout, this, [this] {
        watchFolders();
        startReading(false);
    });
}

#ifndef YARNLOOM_PACKS
void StoryLibrary::dragEnterEvent(QDragEnterEvent* event) {
    QWidget::dragEnterEvent(event);
}

void StoryLibrary::dropEvent(QDropEvent* event) {
    QWidget::dropEvent(event);
}
#endif

// --- Reading ---

void StoryLibrary::setGameFolder(const std::string& simGolfDir, char separator) {
    // Before the first reading generation_ is 0, so the first call counts as a new folder even if
    // its arguments equal the initial values.
    const bool same = simGolfDir == simGolfDir_ && separator == separator_ && generation_ > 0;
    simGolfDir_ = simGolfDir;
    separator_ = separator;
    if (!same) {
        // The old rows go at once. Reports of the old folder still in the queue are dropped by
        // their generation, which startReading raises below.
        model_.setGameFolder(simGolfDir, separator);
    }
    watchFolders();
    startReading(!same);
}

void StoryLibrary::startReading(bool fresh) {
    if (fresh) {
        wholeFolderRead_ = false;
        latest_->store(++generation_);
        progressDue_.stop();
        ui_->prgReading->setRange(0, 1);
        ui_->prgReading->setValue(0);
        ui_->prgReading->setFormat(QStringLiteral("Reading the theme folders"));
    }
    reading_ = true;
    ++pending_;
    const int generation = generation_;
    const auto read = [reader = reader_.get(), generation, folder = simGolfDir_,
                       separator = separator_,
                       fresh] { reader->read(generation, folder, separator, fresh); };
    readings_ = readings_.then(&backgroundPool(), read);
    if (fresh) {
        pending_ = 1;
    }
}

void StoryLibrary::takeReport(const LibraryReportPtr& step) {
    if (step->generation != generation_) {
        return; // a reading of a folder the window no longer shows
    }
    model_.remove(step->removed);
    for (const auto& [name, copies] : step->restamped) {
        model_.restamp(name, copies);
    }
    if (!step->rows.empty()) {
        // What this reading still brings, this batch included.
        model_.reserve(static_cast<std::size_t>(model_.rowCount()) + step->rows.size() +
                       static_cast<std::size_t>(std::max(step->total - step->done, 0)));
        model_.put(step->rows);
    }
    if (!wholeFolderRead_) {
        readDone_ = step->done;
        readTotal_ = step->total;
    } else if (step->last) {
        // A reading reads one file per name, the first copy, as the rows show.
        readDone_ = readTotal_ = model_.rowCount();
    }
    if (step->last) {
        wholeFolderRead_ = true;
    }
    if (step->last) {
        showProgress();
    } else if (!progressDue_.isActive()) {
        progressDue_.start();
    }
    if (step->last) {
        if (step->folderFindings) {
            model_.setFolderFindings(*step->folderFindings);
        }
        if (--pending_ <= 0) {
            pending_ = 0;
            reading_ = false;
            emit readingFinished();
        }
    }
    updateCount();
    updateButtons();
}

// A progress bar repaints itself at once at every new value, so it takes them at most a few times a
// second.
void StoryLibrary::showProgress() {
    // A direct call for the last step makes a waiting tick needless.
    progressDue_.stop();
    QProgressBar* progress = ui_->prgReading;
    // Qt shows a busy bar for the range 0 to 0. With no files the range is 0 to 1 and the value 1,
    // so the bar is full beside "0 of 0 files read".
    progress->setRange(0, std::max(readTotal_, 1));
    progress->setValue(readTotal_ == 0 ? 1 : readDone_);
    progress->setFormat(QStringLiteral("%1 of %2 files read").arg(readDone_).arg(readTotal_));
}

void StoryLibrary::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        !watcher_.seesWritesInPlace() && !simGolfDir_.empty() && !reading_) {
        startReading(false);
    }
}

// The theme folders, and the folder above them, so a theme folder made later is read too.
void StoryLibrary::watchFolders() {
    QStringList wanted;
    if (!simGolfDir_.empty()) {
        for (int theme = 0; theme < ThemeCount; ++theme) {
            QString folder = toQString(ThemeFolderPath(simGolfDir_, separator_, theme));
            folder.chop(1);
            if (QFileInfo(folder).isDir()) {
                wanted << folder;
            }
        }
        const QString themes =
            toQString(NormaliseGameFolder(simGolfDir_, separator_)) + QStringLiteral("Themes");
        if (QFileInfo(themes).isDir()) {
            wanted << themes;
        }
    }
    watcher_.setFolders(wanted);
}

// --- What the window shows ---

void StoryLibrary::updateCount() {
    ui_->lblCount->setText(
        QStringLiteral("%1 of %2 stories").arg(filter_.rowCount()).arg(model_.rowCount()));
    const std::size_t words = filter_.shownWords();
    ui_->lblWords->setText(QStringLiteral("%1 %2").arg(words).arg(
        words == 1 ? QStringLiteral("word") : QStringLiteral("words")));
}

// Gives a row of model_, not of the table: with a filter on, the table's row 2 may be the model's
// row 40. -1 means no current cell.
int StoryLibrary::currentRow() const {
    const QModelIndex current = ui_->tblStories->selectionModel()->currentIndex();
    if (!current.isValid()) {
        return -1;
    }
    return filter_.mapToSource(current).row();
}

std::vector<int> StoryLibrary::selectedRows() const {
    std::vector<int> rows;
    const QModelIndexList selected = ui_->tblStories->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected) {
        rows.push_back(filter_.mapToSource(index).row());
    }
    // The selection lists rows in the order of its ranges, so they are sorted into the table's
    // order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StoryLibrary::showFindings() {
    QTableWidget* pane = ui_->tblFindings;
    pane->setRowCount(0);
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const StoryRow summary = model_.row(row);
    const auto add = [pane](const QString& rule, int part, int line, const std::string& message) {
        const int at = pane->rowCount();
        pane->insertRow(at);
        pane->setItem(at, 0, cell(rule));
        pane->setItem(at, 1, cell(part > 0 ? QString::number(part) : QString()));
        pane->setItem(at, 2, cell(line > 0 ? QString::number(line) : QString()));
        pane->setItem(at, 3, cell(toQString(message)));
    };
    if (!summary.opens) {
        add(QString::fromLatin1(OpenFailureRule), 0, 0, std::string(summary.failure));
    }
    for (const LintFinding& finding : model_.findings(row)) {
        add(toQString(lintRuleId(finding.rule)), finding.part, finding.line, finding.message);
    }
}

void StoryLibrary::updateButtons() {
    const bool any = ui_->tblStories->selectionModel()->hasSelection();
    const int row = currentRow();
    ui_->cmdOpen->setEnabled(row >= 0);
    ui_->cmdCopy->setEnabled(any);
    ui_->cmdTrash->setEnabled(any);
    ui_->cmdCompare->setEnabled(row >= 0 && compareCandidates(model_, row).size() >= 2);
}

void StoryLibrary::openCurrent() {
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    emit openRequested(toQString(model_.path(row)));
}

void StoryLibrary::compareCurrent() {
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    std::vector<CompareCandidate> candidates = compareCandidates(model_, row);
    if (candidates.size() < 2) {
        return;
    }
    delete compare_;
    // A window of its own, not the library's child, so that it takes the activation (and its
    // keys) as any window does.
    compare_ = new CompareView(std::move(candidates));
    fitToScreen(*compare_, this);
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
}

void StoryLibrary::replaceInStories() {
    if (!replace_) {
        // A window of its own, as the compare view is, so it takes the activation and its keys.
        replace_ = new ReplaceStories(*this);
        fitToScreen(*replace_, this);
    }
    replace_->show();
    replace_->raise();
    replace_->activateWindow();
}

std::vector<ReplaceSource> StoryLibrary::replaceSources(const QString& plainText) const {
    const SearchQuery query(toStdString(plainText));
    std::vector<ReplaceSource> sources;
    const int shown = filter_.rowCount();
    for (int i = 0; i < shown; ++i) {
        const int row = filter_.mapToSource(filter_.index(i, 0)).row();
        if (!plainText.isEmpty() && !model_.holds(row, query)) {
            continue;
        }
        const std::string fileName(model_.row(row).fileName);
        for (int theme = 0; theme < ThemeCount; ++theme) {
            if (!model_.path(row, theme).empty()) {
                sources.push_back(
                    {ThemeFolderPath(model_.gameFolder(), model_.separator(), theme), fileName});
            }
        }
    }
    return sources;
}

// --- Coverage ---

void StoryLibrary::updateCoverage() {
    if (ui_->tabs->currentWidget() != ui_->tabCoverage) {
        return;
    }
    const int rowAttribute = ui_->cmbCoverageRows->currentIndex();
    const int columnAttribute = ui_->cmbCoverageColumns->currentIndex();
    Coverage coverage(rowAttribute, columnAttribute);
    int counted = 0;
    const int shown = filter_.rowCount();
    for (int i = 0; i < shown; ++i) {
        const StoryRow row = model_.row(filter_.mapToSource(filter_.index(i, 0)).row());
        if (row.opens) {
            coverage.add(row.choices);
            ++counted;
        }
    }

    QTableWidget* grid = ui_->tblCoverage;
    grid->clear();
    grid->setRowCount(coverage.rows());
    grid->setColumnCount(coverage.columns());
    const CodeTable rows = Attributes[static_cast<std::size_t>(rowAttribute)].table;
    const CodeTable columns = Attributes[static_cast<std::size_t>(columnAttribute)].table;
    // The grid's values are the first items of each list.
    QStringList rowNames;
    for (int r = 0; r < coverage.rows(); ++r) {
        rowNames << toQString(rows[static_cast<std::size_t>(r)].item);
    }
    QStringList columnNames;
    for (int c = 0; c < coverage.columns(); ++c) {
        columnNames << toQString(columns[static_cast<std::size_t>(c)].item);
    }
    grid->setVerticalHeaderLabels(rowNames);
    grid->setHorizontalHeaderLabels(columnNames);
    const MarkedCell empty = markedCellColours(palette());
    for (int r = 0; r < coverage.rows(); ++r) {
        for (int c = 0; c < coverage.columns(); ++c) {
            const int count = coverage.count(r, c);
            QTableWidgetItem* item = cell(QString::number(count));
            item->setTextAlignment(Qt::AlignCenter);
            if (count == 0) {
                item->setBackground(empty.fill);
                item->setForeground(empty.text);
                item->setToolTip(QStringLiteral("No story yet"));
                item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("No story yet"));
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grid->setItem(r, c, item);
        }
    }
    ui_->lblCoverage->setText(
        QStringLiteral("%1 of %2 combinations have no story yet, counting the %3 stories shown "
                       "that open.")
            .arg(coverage.emptyCells())
            .arg(coverage.rows() * coverage.columns())
            .arg(counted));
}

} // namespace yarnloom
