#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "story/story_replace.h"
#include "ui/actions.h"

namespace Ui {
class ReplaceStories;
}

class QTreeWidgetItem;

namespace yarnloom {

class StoryLibrary;

// Replace in Stories: a find and a replace text (plain, or a regular expression with \1
// captures) over the stories the library shows, every copy of each. Preview lists every change
// before anything is written, with a tick per change and per file and the totals; a change that
// would break its story is refused there with the reason. Replace writes the ticked changes as
// one step of the library's history. A window of its own beside the library.
class ReplaceStories : public QWidget {
    Q_OBJECT

public:
    // The window's commands; without a window they only describe them.
    static std::vector<ActionRow> keyRows(ReplaceStories* window);
    explicit ReplaceStories(StoryLibrary& library, QWidget* parent = nullptr);
    ~ReplaceStories() override;

    const std::vector<FileReplace>& changes() const { return files_; }

private:
    // The commands, as their buttons and keys run them.
    void preview();
    void replace();
    void clearPreview();
    void showTotals();
    void takeTicks();
    std::unique_ptr<TextMatcher> matcher(QString& error) const;

    std::unique_ptr<Ui::ReplaceStories> ui_;
    StoryLibrary& library_;
    std::vector<FileReplace> files_;
};

} // namespace yarnloom
