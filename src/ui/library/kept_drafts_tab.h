#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "story/draft.h"

namespace Ui {
class KeptDraftsTab;
}

namespace yarnloom {

// The library's Recover tab: the stories the editor kept that were not saved (let go of at
// Don't Save, or left by a copy that ended), newest first with when they were kept and their
// title. Return, a double click or Open in Editor asks the editor to take the one selected back.
// The list comes from the editor, which owns the drafts; it is read again each time the tab shows.
class KeptDraftsTab : public QWidget {
    Q_OBJECT

public:
    explicit KeptDraftsTab(QWidget* parent = nullptr);
    ~KeptDraftsTab() override;

    void setLister(std::function<std::vector<KeptDraft>()> lister);
    void refresh();
    const std::vector<KeptDraft>& kept() const { return kept_; }

signals:
    void recoverRequested(const QString& name);

private:
    void openCurrent();

    std::unique_ptr<Ui::KeptDraftsTab> ui_;
    std::function<std::vector<KeptDraft>()> lister_;
    std::vector<KeptDraft> kept_;
};

} // namespace yarnloom
