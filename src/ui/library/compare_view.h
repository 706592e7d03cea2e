#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "ui/actions.h"
namespace Ui {
class CompareView;
}

namespace yarnloom {

class StoryTableModel;

// One file the compare view can show: its theme folder and name, and its path.
struct CompareCandidate {
    QString label;
    std::string path;
};

// What a row can be compared with: each of its own copies, then each copy of the other stories
// with the same title.
std::vector<CompareCandidate> compareCandidates(const StoryTableModel& stories, int row);

// Two story files side by side, part by part: the title, the author, the eight attributes their
// names give, and each part's statement and responses, a line that differs between them
// highlighted. Either side can show any of the
// candidates.
class CompareView : public QWidget {
    Q_OBJECT

public:
    // Starts with the first candidate on the left and, on the right, the first other one whose
    // bytes differ from it.
    explicit CompareView(std::vector<CompareCandidate> candidates, QWidget* parent = nullptr);
    ~CompareView() override;

    // The window's commands; without a window they only describe them.
    static std::vector<ActionRow> keyRows(CompareView* window);
    // The lines (title and author included) that differ between the two sides.
    int differingLines() const { return differing_; }
    // The attributes (from the files' names) that differ.
    int differingAttributes() const { return differingAttributes_; }

private:
    void setPair(int left, int right);
    void refresh();

    std::unique_ptr<Ui::CompareView> ui_;
    std::vector<CompareCandidate> candidates_;
    int differing_ = 0;
    int differingAttributes_ = 0;
};

} // namespace yarnloom
