#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "story/attributes.h"
#include "story/draft.h"
#include "story/open_story_file.h"
#include "story/story.h"

namespace yarnloom {

// The story being edited, and the one owner of it: the grid, title, author, the attributes last
// opened, the part on show, the file name of the last save, where the story came from and went
// to, and whether it holds changes that are neither saved nor opened over. Windows are views of
// it: they show what it holds and change it only through these operations, each of which keeps
// the editor's order of steps inside it. Standard C++.
class StoryDocument {
public:
    // The six texts of one part as its boxes hold them: statement, correct response, wrong
    // responses 1 to 4.
    using PartTexts = std::array<std::string, LinesPerPart>;

    // --- What it holds ---

    const Story& story() const { return story_; }
    const StoryGrid& StoryLines() const { return story_.StoryLines; }
    const std::string& StoryTitle() const { return story_.StoryTitle; }
    const std::string& AuthorName() const { return story_.AuthorName; }
    // Composed by each save; empty until then and while a save has begun.
    const std::string& StoryFileName() const { return StoryFileName_; }
    // The eight list positions the last open decoded; -1 before any.
    const Choices& LoadedChoices() const { return LoadedChoices_; }
    // The part on show, 1 to 4.
    std::int16_t CurrentPart() const { return CurrentPart_; }
    // The story file the story was opened from, empty for a story begun in the editor.
    const std::string& openedFrom() const { return openedFrom_; }
    // The files the last save wrote, in theme order; empty before a save.
    const std::vector<std::string>& savedTo() const { return savedTo_; }
    // True while the story holds changes that were neither saved nor opened over.
    bool isModified() const { return modified_; }
    // True while a change is not yet in a kept draft.
    bool isDraftStale() const { return draftStale_; }

    // --- Editing ---

    // Every cell of the grid becomes empty; the part on show, title and author are left alone.
    void InitializeStory();
    // The part on show takes the boxes' texts, exactly as typed.
    void StoreStoryPart(const PartTexts& boxes);
    // The part to show next, 1 to 4 (the arrows wrap before calling).
    void setCurrentPart(std::int16_t part);
    // The writer changed a box or a list: the story now has changes not saved nor kept.
    void markChanged();
    // A draft now holds every change made so far.
    void markKept();

    // --- The story's life ---

    // The new-story command's step on the document: it holds what it holds at the program's
    // start, an empty grid, title and author, no file name, no choices opened, part 1, from no file
    // and saved nowhere, with no unsaved change. The commit watchers stay.
    void startEmpty();
    // The open command's steps on the document: the story read and the choices decoded replace
    // the story and LoadedChoices; the file becomes where the story came from, and the story
    // holds no unsaved change.
    void open(OpenedStory opened, std::string path);
    // The save command's steps on the document, in its order: beginSave empties StoryFileName;
    // takeTitleAndAuthor sets them from the boxes, untrimmed, and composes StoryFileName from
    // choices; savedOne notes each file written, and the first ends the unsaved changes.
    void beginSave();
    void takeTitleAndAuthor(std::string title, std::string author, const Choices& choices);
    void savedOne(std::string path);
    // A story restored from a draft: grid and part from it (the boxes, title, author and lists
    // are the view's); it still holds changes not saved, all of them kept.
    void restore(const Draft& draft);

private:
    Story story_;
    std::string StoryFileName_;
    Choices LoadedChoices_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::int16_t CurrentPart_ = 1;
    std::string openedFrom_;
    std::vector<std::string> savedTo_;
    bool savePending_ = false; // a save has begun and written nothing yet
    bool modified_ = false;
    bool draftStale_ = false;
};

} // namespace yarnloom
