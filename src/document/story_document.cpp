/*
 * Changes the story being edited and keeps two flags in step with it: one for changes not saved,
 * one for changes not in a draft. An edit sets both, while keeping a draft clears only the second.
 * A save runs through beginSave, takeTitleAndAuthor and then savedOne for each file.
 */
#include "story_document.h"

#include <utility>

namespace yarnloom {

void StoryDocument::InitializeStory() {
    // The qualified name reaches the free function, which this member would otherwise hide.
    yarnloom::InitializeStory(story_);
}

void StoryDocument::StoreStoryPart(const PartTexts& boxes) {
    for (int line = 1; line <= LinesPerPart; ++line) {
        // Lines count from 1 and boxes from 0. The flags are left alone; markChanged sets them.
        story_.StoryLines(CurrentPart_, line) = boxes[static_cast<std::size_t>(line - 1)];
    }
}

void StoryDocument::setCurrentPart(std::int16_t part) {
    CurrentPart_ = part;
}

void StoryDocument::markChanged() {
    modified_ = true;
    draftStale_ = true;
}

void StoryDocument::markKept() {
    draftStale_ = false;
}

void StoryDocument::startEmpty() {
    story_ = Story{};
    StoryFileName_.clear();
    LoadedChoices_ = {-1, -1, -1, -1, -1, -1, -1, -1};
    CurrentPart_ = 1;
    openedFrom_.clear();
    savedTo_.clear();
    savePending_ = false;
    modified_ = false;
    draftStale_ = false;
}

void StoryDocument::open(OpenedStory opened, std::string path) {
    story_ = std::move(opened.story);
    LoadedChoices_ = opened.choices;
    openedFrom_ = std::move(path);
    savedTo_.clear();
    modified_ = false;
    draftStale_ = false;
}

void StoryDocument::beginSave() {
    // The list of saved files and the flags wait for savedOne, so a save that writes nothing
    // leaves the changes marked as unsaved.
    StoryFileName_.clear();
    savePending_ = true;
}

void StoryDocument::takeTitleAndAuthor(std::string title, std::string author,
                                       const Choices& choices) {
    story_.StoryTitle = std::move(title);
    story_.AuthorName = std::move(author);
    // Uses the stored title, as the parameter has been moved from.
    StoryFileName_ = ComposeStoryFileName(choices, story_.StoryTitle);
}

void StoryDocument::savedOne(std::string path) {
    // True for the first file after beginSave only: of three files, the first clears the previous
    // save's list and the others are appended.
    if (std::exchange(savePending_, false)) {
        savedTo_.clear();
        modified_ = false;
        draftStale_ = false;
    }
    savedTo_.push_back(std::move(path));
}

void StoryDocument::restore(const Draft& draft) {
    story_.StoryLines = draft.grid;
    CurrentPart_ = draft.part;
    modified_ = true;
    draftStale_ = false;
}

} // namespace yarnloom
