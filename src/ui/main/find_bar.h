#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "story/story_replace.h"

namespace Ui {
class FindBar;
}

namespace yarnloom {

// What the find bar asks of the editor: the texts as the writer sees them (the boxes of the part
// on show, the title and author boxes, the document's grid for the other parts), where the writer
// is, and a match to show.
class FindHost {
public:
    virtual ~FindHost() = default;
    virtual std::string fieldText(const StoryField& field) const = 0;
    // The field whose box is box and its selection, or the cursor when from == to (UTF-8 bytes);
    // false when box is none of the story's boxes.
    virtual bool fieldOf(const QWidget* box, StoryField& field, std::size_t& from,
                         std::size_t& to) const = 0;
    // Puts the field's part on show and selects the bytes [start, start + length) in its box.
    virtual void selectInField(const StoryField& field, std::size_t start, std::size_t length) = 0;
};

// The main window's find bar: a text found in the title, the author and the four parts, in that
// order, with match case and whole word as the library's replace has them. Next and previous go
// from where the writer is and wrap around; the part with the match comes on show and the match
// is selected in its box.
class FindBar : public QFrame {
    Q_OBJECT

public:
    FindBar(FindHost& host, QWidget* parent);
    ~FindBar() override;

    // Shows the bar with the focus in its box, the text selected to be typed over.
    void open();
    // Hides it; the focus goes back to the story.
    void dismiss();
    void findNext();
    void findPrevious();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool forward);

    std::unique_ptr<Ui::FindBar> ui_;
    FindHost& host_;
    QPointer<QWidget> returnTo_; // where the focus was when the bar opened
    // The match shown last: a box that lost the focus to the bar keeps only its cursor.
    StoryField lastField_;
    std::size_t lastStart_ = 0;
    std::size_t lastEnd_ = 0;
};

} // namespace yarnloom
