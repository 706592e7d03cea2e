/*
 * Collects the details of a pack and lets the user confirm only while packInfoProblem reports
 * nothing. An edit in any field runs check, which judges the same trimmed values that info gives
 * the caller.
 */
#include "ui/library/export_pack_dialog.h"

#include <QPushButton>

#include "platform/look/design_fonts.h"
#include "platform/qt_text.h"
#include "platform/widgets/screen_fit.h"
#include "ui_export_pack_dialog.h"

namespace yarnloom {

ExportPackDialog::ExportPackDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ExportPackDialog>()) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    fitToScreen(*this, nullptr);
    for (QLineEdit* box : {ui_->txtName, ui_->txtVersion, ui_->txtAuthor, ui_->txtWebsite}) {
        connect(box, &QLineEdit::textChanged, this, &ExportPackDialog::check);
    }
    connect(ui_->txtDescription, &QPlainTextEdit::textChanged, this, &ExportPackDialog::check);
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Otherwise only edits run check, so the message and the OK button get their first state here.
    check();
}

ExportPackDialog::~ExportPackDialog() = default;

PackInfo ExportPackDialog::info() const {
    return {toStdString(ui_->txtName->text().trimmed()),
            toStdString(ui_->txtVersion->text().trimmed()),
            toStdString(ui_->txtAuthor->text().trimmed()),
            toStdString(ui_->txtDescription->toPlainText().trimmed()),
            toStdString(ui_->txtWebsite->text().trimmed())};
}

void ExportPackDialog::check() {
    // The first four characters give way to "The ", so "the name is empty" would show as "The name
    // is empty."; a non-empty problem must have at least four, or substr throws.
    const std::string problem = packInfoProblem(info());
    ui_->lblProblem->setText(
        toQString(problem.empty() ? std::string() : "The " + problem.substr(4) + "."));
    ui_->buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.empty());
}

} // namespace yarnloom
