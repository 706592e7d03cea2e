#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "story/lines_csv.h"

namespace Ui {
class ReviewedLinesView;
}

namespace yarnloom {

// One changed line as the preview shows it: the change and the story files it would rewrite.
struct ReviewedChange {
    ReviewedLine line;
    std::string title;
    std::vector<std::string> files; // the copies that hold the exported text, by theme name
};

// The preview of a reviewed CSV: every changed line, ticked, with the files it would rewrite,
// and every refused row with why. Apply accepts the dialog with the ticked changes.
class ReviewedLinesView : public QDialog {
    Q_OBJECT

public:
    ReviewedLinesView(std::vector<ReviewedChange> changes, std::vector<RefusedLine> refused,
                      QWidget* parent = nullptr);
    ~ReviewedLinesView() override;

    // The changes still ticked, in the CSV's order.
    std::vector<ReviewedLine> tickedChanges() const;
    int changeCount() const;
    int refusedCount() const;
    // Ticks or unticks the change shown at row.
    void setTicked(int row, bool ticked);

private:
    std::unique_ptr<Ui::ReviewedLinesView> ui_;
    std::vector<ReviewedChange> changes_;
};

} // namespace yarnloom
