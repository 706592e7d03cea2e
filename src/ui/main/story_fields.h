#pragma once

#include <QObject>

#include <array>
#include <cstddef>
#include <string>

#include "document/story_document.h"
#include "settings/editor_settings.h"
#include "story/attributes.h"
#include "story/word_count.h"
#include "ui/main/find_bar.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;

namespace Ui {
class frmMain;
}

namespace yarnloom {

class StoryHistory;

// The main window's story controls as a view of the document: the title, author, statement and
// response boxes, the eight lists and the four "Save To" ticks show what the document holds, by
// listening to it, and every change the writer makes goes to the story's history as a step
// (one made by code reaches the document directly). A story box commits the part on show when
// it loses the focus, and its own undo keys give way to the story's. The quiet line under the
// boxes counts the words of the focused line, the part and the story as they are typed. It is
// also what the find bar reads and shows.
class StoryFields : public QObject, public FindHost {
public:
    // Fills the lists, takes what the design shows as the start of a new story, the remembered
    // ticks, and starts following the document.
    StoryFields(Ui::frmMain& form, EditorSettings& settings, StoryDocument& document,
                StoryHistory& history);
    ~StoryFields() override;

    // Title, author, the statement and the five responses.
    std::array<QLineEdit*, 8> boxes() const;
    // The title box's start text is selected, so the first typing replaces it.
    void selectStartText();

    // FindHost: what the find bar reads and shows.
    std::string fieldText(const StoryField& field) const override;
    bool fieldOf(const QWidget* box, StoryField& field, std::size_t& from,
                 std::size_t& to) const override;
    void selectInField(const StoryField& field, std::size_t start, std::size_t length) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void documentChanged(StoryChange change);
    void showStoryFields();
    void showPartBoxes();
    void keepCutTexts();
    void connectFields();
    void updateWordCounts();
    Choices selectedChoices() const;
    std::array<bool, ThemeCount> tickedFolders() const;
    void loadRememberedTicks();

    Ui::frmMain& ui_;
    EditorSettings& settings_;
    StoryDocument& document_;
    StoryHistory& history_;
    std::array<QLineEdit*, 5> txtAnswer_{};
    // The eight attribute lists in file-name order, as story/attributes.h lists them.
    std::array<QComboBox*, AttributeCount> lists_{};
    std::array<QCheckBox*, ThemeCount> chkFolder_{};
    bool showing_ = false; // the controls are taking the document's values: no step is made
    // A list's choice before its change, until the list says whether the writer made it.
    Choices choiceBefore_{};
    std::array<bool, AttributeCount> choicePending_{};
    StoryDocument::Listening listening_;
    WordTally wordTally_; // each line's words, counted again only when the line changed
    StoryDocument::Listening wordCounts_; // the quiet line of word counts follows the document
};

} // namespace yarnloom
