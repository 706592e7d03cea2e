#pragma once

#include <QDialog>

#include <memory>
#include <set>
#include <string>

#include "pack/pack_install.h"
#include "story/coverage.h"

namespace Ui {
class PackPreview;
}

namespace yarnloom {

// Before a pack is installed: every file of it with its status (New, Identical, Changed,
// Conflict, Refused and why), the selected file's differences from the installed copy side by
// side with its attributes in words, keep mine or take theirs for each changed or conflicting
// file, and at the bottom the totals and the empty cells of the Coverage grid the install fills.
// Nothing is written here: Install accepts the dialog and plan() holds the choices.
class PackPreview : public QDialog {
    Q_OBJECT

public:
    // coverage: the library's grid as it is; installedNames: the story file names it counts, so a
    // new copy of a story it already has fills nothing.
    PackPreview(PackPlan plan, const Coverage& coverage, std::set<std::string> installedNames,
                QWidget* parent = nullptr);
    ~PackPreview() override;

    const PackPlan& plan() const { return plan_; }
    // The empty cells of the grid the install would fill, as the choices stand.
    int coverageGain() const;

private:
    // Sets the choice of the selected Changed and Conflict files.
    void takeTheirs(bool theirs);
    void selectFile(int index);
    void fillFiles();
    void showFile(int index);
    void updateTotals();

    std::unique_ptr<Ui::PackPreview> ui_;
    PackPlan plan_;
    Coverage coverage_;
    std::set<std::string> installedNames_;
};

} // namespace yarnloom
