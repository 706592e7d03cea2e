/*
 * Shows the changes read from a reviewed CSV with a tick each, and the refused rows with their
 * reasons, and writes nothing itself. The caller waits for accepted and then asks tickedChanges
 * for what is left. Row i of the changes table stands for changes_[i], and that pairing is the
 * only link between a tick and its change.
 */
#include "reviewed_lines_view.h"

#include <QPushButton>

#include "platform/look/design_fonts.h"
#include "platform/qt_text.h"
#include "platform/widgets/screen_fit.h"
#include "ui_reviewed_lines_view.h"

namespace yarnloom {

ReviewedLinesView::ReviewedLinesView(std::vector<ReviewedChange> changes,
                                     std::vector<RefusedLine> refused, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ReviewedLinesView>()),
      changes_(std::move(changes)) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    fitToScreen(*this, nullptr);
    // Uses the member, as the parameter of nearly the same name has already been moved from.
    for (const ReviewedChange& change : changes_) {
        QStringList files;
        for (const std::string& file : change.files) {
            files << toQString(file);
        }
        auto* item = new QTreeWidgetItem(
            ui_->tblChanges,
            {toQString(change.title), QString::number(change.line.address.part),
             toQString(lineCaption(change.line.address.line)), toQString(change.line.text),
             toQString(change.line.newText), files.join(QStringLiteral(", "))});
        item->setCheckState(0, Qt::Checked);
        item->setToolTip(0, toQString(change.line.address.fileName));
    }
    for (const RefusedLine& row : refused) {
        new QTreeWidgetItem(ui_->tblRefused, {QString::number(row.row), toQString(row.id),
                                              toQString(row.newText), toQString(row.reason)});
    }
    ui_->lblChanges->setText(QStringLiteral("Changed lines: %1").arg(changes_.size()));
    ui_->lblRefused->setText(QStringLiteral("Refused rows: %1").arg(refused.size()));
    ui_->tblRefused->setVisible(!refused.empty());
    // Done after both tables are filled, because the widths are measured from their contents.
    for (QTreeWidget* table : {ui_->tblChanges, ui_->tblRefused}) {
        for (int column = 0; column < table->columnCount(); ++column) {
            table->resizeColumnToContents(column);
        }
    }
    QPushButton* apply = ui_->buttons->button(QDialogButtonBox::Apply);
    // A CSV with nothing but refused rows can be read here and closed, not applied.
    apply->setEnabled(!changes_.empty());
    // An Apply button does not make the button box emit accepted, so its click is connected to
    // accept directly.
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ReviewedLinesView::~ReviewedLinesView() = default;

// Pairs rows with changes_ by position, so the table must keep the order in which the constructor
// filled it; sorting it would return the wrong lines.
std::vector<ReviewedLine> ReviewedLinesView::tickedChanges() const {
    std::vector<ReviewedLine> ticked;
    for (int row = 0; row < ui_->tblChanges->topLevelItemCount(); ++row) {
        if (ui_->tblChanges->topLevelItem(row)->checkState(0) == Qt::Checked) {
            ticked.push_back(changes_[static_cast<std::size_t>(row)].line);
        }
    }
    return ticked;
}

int ReviewedLinesView::changeCount() const {
    return ui_->tblChanges->topLevelItemCount();
}

int ReviewedLinesView::refusedCount() const {
    return ui_->tblRefused->topLevelItemCount();
}

// row must lie between 0 and changeCount() - 1, since the item is used without a check.
void ReviewedLinesView::setTicked(int row, bool ticked) {
    ui_->tblChanges->topLevelItem(row)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace yarnloom
