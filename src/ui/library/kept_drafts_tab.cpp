// The library's list of kept drafts, for taking an unsaved story back into the editor.

#include "kept_drafts_tab.h"

#include <QTreeWidgetItem>

#include "platform/qt_text.h"
#include "ui_kept_drafts_tab.h"

namespace yarnloom {

KeptDraftsTab::KeptDraftsTab(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::KeptDraftsTab>()) {
    ui_->setupUi(this);
    // Return and a double click both activate a row.
    connect(ui_->lstKept, &QTreeWidget::itemActivated, this, &KeptDraftsTab::openCurrent);
    connect(ui_->cmdRecover, &QPushButton::clicked, this, &KeptDraftsTab::openCurrent);
    connect(ui_->lstKept, &QTreeWidget::currentItemChanged, this,
            [this] { ui_->cmdRecover->setEnabled(ui_->lstKept->currentItem() != nullptr); });
    // No lister is set yet, so this shows the empty state: lblNone visible and the button off
    // until setLister() fills the list.
    refresh();
}

// Defined here because the unique_ptr needs the complete Ui::KeptDraftsTab to delete it, and the
// header only declares that class.
KeptDraftsTab::~KeptDraftsTab() = default;

void KeptDraftsTab::setLister(std::function<std::vector<KeptDraft>()> lister) {
    lister_ = std::move(lister);
    refresh();
}

void KeptDraftsTab::refresh() {
    kept_ = lister_ ? lister_() : std::vector<KeptDraft>{};
    ui_->lstKept->clear();
    // Items are added in the order of kept_, and openCurrent() uses an item's position as the
    // index into it. Sorting the widget alone would recover the wrong draft.
    for (const KeptDraft& draft : kept_) {
        auto* item = new QTreeWidgetItem(ui_->lstKept);
        item->setText(0, toQString(draft.savedAt));
        item->setText(1, toQString(draft.title));
        item->setText(2, draft.discarded ? QStringLiteral("Don't Save")
                                         : QStringLiteral("The editor ended"));
    }
    ui_->lstKept->resizeColumnToContents(0);
    if (!kept_.empty()) {
        ui_->lstKept->setCurrentItem(ui_->lstKept->topLevelItem(0));
    }
    ui_->lblNone->setVisible(kept_.empty());
    ui_->cmdRecover->setEnabled(!kept_.empty());
}

void KeptDraftsTab::openCurrent() {
    // Gives -1 when there is no current item, which the check below turns into doing nothing.
    const int row = ui_->lstKept->indexOfTopLevelItem(ui_->lstKept->currentItem());
    if (row < 0 || row >= static_cast<int>(kept_.size())) {
        return;
    }
    emit recoverRequested(toQString(kept_[static_cast<std::size_t>(row)].name));
}

} // namespace yarnloom
