/*
 * Shows a pack's install plan as a table of files and lets the user settle the ones that differ
 * from an installed copy. The constructor fills the table once, and from then on row i stands for
 * plan_.files[i], which is how a selected row finds its file. Moving to another row rebuilds the
 * detail text and the side-by-side difference; the keep and take buttons write the choice into
 * plan_ and refresh that row and the totals. The dialog changes only its own copy of the plan,
 * which the caller reads back after it is accepted.
 */
#include "ui/library/pack_preview.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

#include <utility>

#include "pack/line_diff.h"
#include "platform/look/design_fonts.h"
#include "platform/look/readable_colours.h"
#include "platform/qt_text.h"
#include "platform/widgets/screen_fit.h"
#include "settings/story_index.h"
#include "story/attributes.h"
#include "ui_pack_preview.h"

namespace yarnloom {

namespace {

enum Column { StatusColumn, InstallColumn, ThemeColumn, FileColumn, ReasonColumn };

// The one test for whether keep mine or take theirs applies: it decides which rows the buttons may
// change, which file is selected at the start and what counts as a kept copy.
bool isChoice(const PackPlanFile& file) {
    return file.status == PackFileStatus::Changed || file.status == PackFileStatus::Conflict;
}

// The switch has no default, so a compiler can warn when a new status is not handled here; Refused
// leaves it for the return at the end.
QString installText(const PackPlanFile& file) {
    switch (file.status) {
    case PackFileStatus::New:
        return QStringLiteral("Write");
    case PackFileStatus::Changed:
    case PackFileStatus::Conflict:
        return file.takeTheirs ? QStringLiteral("Take theirs") : QStringLiteral("Keep mine");
    case PackFileStatus::Identical:
        return QStringLiteral("Skip");
    case PackFileStatus::Refused:
        break;
    }
    return QStringLiteral("Refused");
}

// Each position of the decoded choices is an index into the table of the attribute at the same
// position. A negative one has no item to look up and is shown as "?".
QString attributesInWords(const std::string& fileName) {
    const Choices choices = DecodeStoryFileName(fileName);
    QStringList words;
    for (int position = 0; position < AttributeCount; ++position) {
        const Attribute& attribute = Attributes[static_cast<std::size_t>(position)];
        const int item = choices[static_cast<std::size_t>(position)];
        words << toQString(attribute.caption) + QStringLiteral(": ") +
                     (item < 0 ? QStringLiteral("?")
                               : toQString(attribute.table[static_cast<std::size_t>(item)].item));
    }
    return words.join(QStringLiteral(", "));
}

// The flags leave out ItemIsEditable, which a table item has by default, so neither table can be
// typed into. The table owns the item once setItem has taken it.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Only exactly 1 takes the singular, so zero reads "0 conflicts".
QString plural(int count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

} // namespace

// The rows are filled before currentCellChanged is connected, and a file is selected last, when
// the table, buttons and totals are ready for showFile.
PackPreview::PackPreview(PackPlan plan, const Coverage& coverage,
                         std::set<std::string> installedNames, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PackPreview>()), plan_(std::move(plan)),
      coverage_(coverage), installedNames_(std::move(installedNames)) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    fitToScreen(*this, nullptr);
    setWindowTitle(QStringLiteral("Install Pack ") + toQString(plan_.info.name));
    QString title = toQString(plan_.info.name) + QLatin1Char(' ') + toQString(plan_.info.version);
    if (!plan_.info.author.empty()) {
        title += QStringLiteral(" by ") + toQString(plan_.info.author);
    }
    if (plan_.previous) {
        title += QStringLiteral(", over version ") + toQString(plan_.previous->info.version) +
                 QStringLiteral(" installed now");
    }
    if (!plan_.info.description.empty()) {
        title += QStringLiteral("\n") + toQString(plan_.info.description);
    }
    if (!plan_.refused.empty()) {
        title += QStringLiteral("\nRefused: ") + toQString(plan_.refused);
    }
    ui_->lblPack->setText(title);
    ui_->tblFiles->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->tblFiles->horizontalHeader()->setStretchLastSection(true);
    ui_->tblDiff->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->tblDiff->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui_->tblDiff->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    fillFiles();
    connect(ui_->tblFiles, &QTableWidget::currentCellChanged, this,
            [this](int row) { showFile(row); });
    connect(ui_->cmdKeepMine, &QPushButton::clicked, this, [this] { takeTheirs(false); });
    connect(ui_->cmdTakeTheirs, &QPushButton::clicked, this, [this] { takeTheirs(true); });
    connect(ui_->cmdInstall, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing later enables the button again, so a plan that refuses the install can be looked
    // through but not accepted.
    ui_->cmdInstall->setEnabled(!plan_.refusesInstall());
    updateTotals();
    // The first file that asks for a choice, else the first file.
    int first = plan_.files.empty() ? -1 : 0;
    for (std::size_t i = 0; i < plan_.files.size(); ++i) {
        // A Refused file stops the search as well, so that its reason is in view at once: with
        // New, Identical, Refused, Changed the third row is selected.
        if (isChoice(plan_.files[i]) || plan_.files[i].status == PackFileStatus::Refused) {
            first = static_cast<int>(i);
            break;
        }
    }
    selectFile(first);
}

PackPreview::~PackPreview() = default;

// Rows go in the order of plan_.files, and showFile and takeTheirs use the row number as the index
// into it, so the table must not be sorted or have rows taken out by itself.
void PackPreview::fillFiles() {
    QTableWidget* table = ui_->tblFiles;
    table->setUpdatesEnabled(false);
    table->setRowCount(static_cast<int>(plan_.files.size()));
    for (std::size_t i = 0; i < plan_.files.size(); ++i) {
        const PackPlanFile& file = plan_.files[i];
        const int row = static_cast<int>(i);
        table->setItem(row, StatusColumn, cell(toQString(packFileStatusText(file.status))));
        table->setItem(row, InstallColumn, cell(installText(file)));
        // A negative theme means the file belongs to no theme folder: the theme cell stays empty
        // and the file cell shows the path instead of the file name.
        table->setItem(row, ThemeColumn,
                       cell(file.theme < 0 ? QString() : toQString(ThemeName(file.theme))));
        table->setItem(row, FileColumn,
                       cell(toQString(file.theme < 0 ? file.path : file.fileName)));
        table->setItem(row, ReasonColumn, cell(toQString(file.reason)));
    }
    table->setUpdatesEnabled(true);
}

void PackPreview::selectFile(int index) {
    if (index >= 0) {
        ui_->tblFiles->setCurrentCell(index, StatusColumn);
    }
    // Called directly as well, because no signal comes when index is -1 or when the cell was
    // already the current one.
    showFile(index);
}

// The old difference goes first, so that each early return leaves an empty table and not the rows
// of the file shown before. An index outside the plan, such as -1 for an empty pack, also clears
// the detail and disables both choice buttons.
void PackPreview::showFile(int index) {
    QTableWidget* diff = ui_->tblDiff;
    diff->setRowCount(0);
    const bool valid = index >= 0 && index < static_cast<int>(plan_.files.size());
    ui_->cmdKeepMine->setEnabled(valid && isChoice(plan_.files[static_cast<std::size_t>(index)]));
    ui_->cmdTakeTheirs->setEnabled(ui_->cmdKeepMine->isEnabled());
    if (!valid) {
        ui_->lblDetail->clear();
        return;
    }
    const PackPlanFile& file = plan_.files[static_cast<std::size_t>(index)];
    QString detail = toQString(file.path);
    if (file.theme >= 0) {
        detail += QStringLiteral("\n") + attributesInWords(file.fileName);
    }
    if (!file.reason.empty()) {
        detail += QStringLiteral("\n") + toQString(packFileStatusText(file.status)) +
                  QStringLiteral(": ") + toQString(file.reason);
    }
    ui_->lblDetail->setText(detail);
    if (file.status == PackFileStatus::Refused) {
        return;
    }
    // A New file has no installed copy to compare with, so its left side is an empty list and its
    // lines all appear as the pack's.
    const std::vector<DiffRow> rows = sideBySideDiff(
        file.status == PackFileStatus::New ? std::vector<std::string>{} : storyTextLines(file.mine),
        storyTextLines(file.theirs));
    diff->setRowCount(static_cast<int>(rows.size()));
    const MarkedCell changed = markedCellColours(palette());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DiffRow& line = rows[i];
        const int row = static_cast<int>(i);
        // A line number of 0 means the row has no line on that side, and its number cell is left
        // blank.
        const QString left = line.leftLine > 0 ? QString::number(line.leftLine) : QString();
        const QString right = line.rightLine > 0 ? QString::number(line.rightLine) : QString();
        QTableWidgetItem* items[] = {cell(left), cell(toQString(line.left)), cell(right),
                                     cell(toQString(line.right))};
        for (int column = 0; column < 4; ++column) {
            if (line.kind != DiffRow::Kind::Same) {
                items[column]->setBackground(changed.fill);
                items[column]->setForeground(changed.text);
            }
            diff->setItem(row, column, items[column]);
        }
    }
}

// The selection may be several separate ranges, and rows that offer no choice are passed over.
// With New, Changed and Conflict selected, Take theirs sets the last two and leaves the New row as
// it was.
void PackPreview::takeTheirs(bool theirs) {
    const QList<QTableWidgetSelectionRange> ranges = ui_->tblFiles->selectedRanges();
    for (const QTableWidgetSelectionRange& range : ranges) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            PackPlanFile& file = plan_.files[static_cast<std::size_t>(row)];
            if (isChoice(file)) {
                file.takeTheirs = theirs;
                ui_->tblFiles->item(row, InstallColumn)->setText(installText(file));
            }
        }
    }
    updateTotals();
}

// Adds the pack's stories to a copy of the grid and compares the empty cells: 12 before and 9
// after give 3. Only New files count, so switching between keep mine and take theirs does not
// alter the result.
int PackPreview::coverageGain() const {
    Coverage after = coverage_;
    std::set<std::string> added;
    for (const PackPlanFile& file : plan_.files) {
        // A name the library already has in another theme is skipped, and added lets a name that
        // is New in several themes through only once.
        if (file.status == PackFileStatus::New && !installedNames_.count(file.fileName) &&
            added.insert(file.fileName).second) {
            after.add(DecodeStoryFileName(file.fileName));
        }
    }
    return coverage_.emptyCells() - after.emptyCells();
}

// Must run again after each change of a choice, since the files to write and the copies kept
// depend on takeTheirs. Of three Changed files with one set to take theirs, two count as kept.
void PackPreview::updateTotals() {
    int kept = 0;
    for (const PackPlanFile& file : plan_.files) {
        kept += isChoice(file) && !file.takeTheirs ? 1 : 0;
    }
    QString totals =
        plural(plan_.count(PackFileStatus::New), "new", "new") + QStringLiteral(", ") +
        plural(plan_.count(PackFileStatus::Identical), "identical", "identical") +
        QStringLiteral(", ") + plural(plan_.count(PackFileStatus::Changed), "changed", "changed") +
        QStringLiteral(", ") +
        plural(plan_.count(PackFileStatus::Conflict), "conflict", "conflicts") +
        QStringLiteral(", ") + plural(plan_.count(PackFileStatus::Refused), "refused", "refused") +
        QStringLiteral(": ");
    if (plan_.refusesInstall()) {
        totals += QStringLiteral("nothing can be installed from a pack with refused files.");
    } else {
        totals += plural(plan_.written(), "file to write", "files to write") +
                  QStringLiteral(", ") +
                  plural(kept, "installed copy kept", "installed copies kept") + QLatin1Char('.');
    }
    ui_->lblTotals->setText(totals);
    ui_->lblCoverageGain->setText(
        QStringLiteral("Coverage gain: %1 of the %2 empty combinations of %3 by %4 get a story.")
            .arg(coverageGain())
            .arg(coverage_.emptyCells())
            .arg(toQString(Attributes[static_cast<std::size_t>(coverage_.rowAttribute())].caption))
            .arg(toQString(
                Attributes[static_cast<std::size_t>(coverage_.columnAttribute())].caption)));
}

} // namespace yarnloom
