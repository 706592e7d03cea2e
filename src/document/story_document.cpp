/*
 * Holds the state of the one story being edited and tells its listeners after each kind of change.
 * The text lives in two places: the grid with the lines of all parts, and the boxes with the
 * current part as it is being edited, which reach the grid through StoreStoryPart and are filled
 * from it by LoadStory. draftStale_ and modified_ are separate flags, one for the draft and one
 * for the story file. A save runs as beginSave, takeTitleAndAuthor, savedOne for each written
 * file, then endSave.
 */
#include "story_document.h"

#include <algorithm>
#include <utility>

namespace yarnloom {

// The source loses its document, so its reset() does nothing and only the new handle can end the
// listening.
StoryDocument::Listening::Listening(Listening&& other) noexcept
    : document_(std::exchange(other.document_, nullptr)), id_(other.id_) {}

StoryDocument::Listening& StoryDocument::Listening::operator=(Listening&& other) noexcept {
    // Without this test a self-move would end the very listening it should keep.
    if (this != &other) {
        reset();
        document_ = std::exchange(other.document_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

void StoryDocument::Listening::reset() {
    if (document_ != nullptr) {
        // document_ is cleared before the call, so a second or nested reset() finds nothing to do.
        std::exchange(document_, nullptr)->unlisten(id_);
    }
}

StoryDocument::~StoryDocument() = default;

// The handle keeps a plain pointer to this document and must be reset before the document goes.
StoryDocument::Listening StoryDocument::listen(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return Listening(this, id);
}

// Only empties the entry while tell() is walking the list. If the first of three listeners erased
// itself there, the second would move to index 0 and the walk, going on at 1, would skip it.
void StoryDocument::unlisten(int id) {
    for (Entry& entry : listeners_) {
        if (entry.id == id) {
            entry.listener = nullptr;
        }
    }
    if (telling_ == 0) {
        std::erase_if(listeners_, [](const Entry& entry) { return !entry.listener; });
    }
}

// A listener may start or stop listening, or change the document, while it is told.
void StoryDocument::tell(StoryChange change) {
    // A count, not a flag: a listener that changes the document starts a nested tell(), and only
    // the outermost may erase entries.
    ++telling_;
    // Goes by index and reads the size anew, since a listener may add another and make the vector
    // reallocate; the new one is told in this round too.
    for (std::size_t n = 0; n < listeners_.size(); ++n) {
        if (listeners_[n].listener) {
            // Called through a copy, because the listener may stop its own listening and so empty
            // the stored function while it runs.
            const Listener listener = listeners_[n].listener;
            listener(change);
        }
    }
    if (--telling_ == 0) {
        std::erase_if(listeners_, [](const Entry& entry) { return !entry.listener; });
    }
}

// Takes the grid and the boxes, since the boxes may hold text not yet stored in the grid.
Draft StoryDocument::currentDraft() const {
    Draft draft;
    draft.savedAt = DraftTimeNow();
    draft.title = title_;
    draft.author = author_;
    draft.choices = choices_;
    draft.grid = story_.StoryLines;
    draft.boxes = boxes_;
    draft.part = CurrentPart_;
    draft.ticks = ticks_;
    return draft;
}

StoryDocument::Snapshot StoryDocument::snapshot() const {
    return {story_.StoryLines, boxes_, CurrentPart_, title_, author_, choices_};
}

// The values are also remembered, for startEmpty() to return to. Neither flag is set: this is no
// edit.
void StoryDocument::setStartFields(std::string title, std::string author, const Choices& choices) {
    startTitle_ = std::move(title);
    startAuthor_ = std::move(author);
    startChoices_ = choices;
    title_ = startTitle_;
    author_ = startAuthor_;
    choices_ = startChoices_;
    tell(StoryChange::Story);
}

void StoryDocument::InitializeStory() {
    // The qualification is needed: the plain name would find this member, which takes no argument.
    yarnloom::InitializeStory(story_);
}

void StoryDocument::StoreStoryPart() {
    StoreStoryPart(boxes_);
}

void StoryDocument::StoreStoryPart(const PartTexts& boxes) {
    for (int line = 1; line <= LinesPerPart; ++line) {
        story_.StoryLines(CurrentPart_, line) = boxes[static_cast<std::size_t>(line - 1)];
    }
    tell(StoryChange::Committed);
}

// Changes the number alone. The caller stores the old part before and loads the new one after, as
// bringPart() does.
void StoryDocument::setCurrentPart(std::int16_t part) {
    CurrentPart_ = part;
}

void StoryDocument::LoadStory() {
    for (int line = 1; line <= LinesPerPart; ++line) {
        boxes_[static_cast<std::size_t>(line - 1)] = story_.StoryLines(CurrentPart_, line);
    }
    tell(StoryChange::PartShown);
}

void StoryDocument::bringPart(std::int16_t part) {
    if (part == CurrentPart_) {
        return;
    }
    // Must come before the number changes: going from part 1 to part 2, the boxes would otherwise
    // be written over part 2.
    StoreStoryPart();
    setCurrentPart(part);
    LoadStory();
}

namespace {

// Sets field to value; true when it changed.
template <typename T> bool change(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = std::move(value);
    return true;
}

} // namespace

void StoryDocument::setBox(int line, std::string text) {
    if (change(boxes_.at(static_cast<std::size_t>(line - 1)), std::move(text))) {
        draftStale_ = true;
        tell(StoryChange::Story);
    }
}

void StoryDocument::setTitle(std::string title) {
    if (change(title_, std::move(title))) {
        draftStale_ = true;
        tell(StoryChange::Story);
    }
}

void StoryDocument::setAuthor(std::string author) {
    if (change(author_, std::move(author))) {
        draftStale_ = true;
        tell(StoryChange::Story);
    }
}

// position counts from 0, unlike the line of setBox() and the k of setTick().
void StoryDocument::setChoice(std::size_t position, std::int16_t index) {
    if (change(choices_.at(position), index)) {
        draftStale_ = true;
        tell(StoryChange::Story);
    }
}

void StoryDocument::setTick(int k, bool ticked) {
    if (change(ticks_.at(static_cast<std::size_t>(k - 1)), ticked)) {
        draftStale_ = true;
        tell(StoryChange::Story);
    }
}

void StoryDocument::setLine(int part, int line, std::string text) {
    bool changed = change(story_.StoryLines(part, line), text);
    if (part == CurrentPart_) {
        // The call stands left of || so that the box is updated even when the grid has already
        // changed. text is moved only here, after the grid took its copy.
        changed = change(boxes_.at(static_cast<std::size_t>(line - 1)), std::move(text)) || changed;
    }
    if (changed) {
        draftStale_ = true;
        tell(StoryChange::Story);
    }
}

void StoryDocument::putSnapshot(const Snapshot& snapshot) {
    story_.StoryLines = snapshot.grid;
    CurrentPart_ = snapshot.part;
    // Told before the boxes, title, author and choices are put back, so whatever a listener writes
    // to them now is overwritten by the snapshot.
    tell(StoryChange::PartShown);
    boxes_ = snapshot.boxes;
    title_ = snapshot.title;
    author_ = snapshot.author;
    choices_ = snapshot.choices;
    draftStale_ = true;
    tell(StoryChange::Story);
}

void StoryDocument::setModified(bool modified) {
    if (change(modified_, modified)) {
        tell(StoryChange::Modified);
    }
}

// The draft goes stale on each call, even when the story already counts as modified and
// setModified() tells nobody.
void StoryDocument::markChanged() {
    draftStale_ = true;
    setModified(true);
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
    held_.clear();
    savePending_ = false;
    boxes_ = {};
    title_ = startTitle_;
    author_ = startAuthor_;
    choices_ = startChoices_;
    draftStale_ = false;
    modified_ = false;
    // Told only once all fields are set, so no listener sees a mix of the old story and the new.
    tell(StoryChange::Replaced);
    tell(StoryChange::File);
    tell(StoryChange::Modified);
}

void StoryDocument::open(OpenedStory opened, std::string path) {
    story_ = std::move(opened.story);
    LoadedChoices_ = opened.choices;
    openedFrom_ = std::move(path);
    savedTo_.clear();
    // Read once more for what it holds: a later step that takes it away (the trash offer of a
    // renamed story) must know it is still this file.
    held_ = {FingerprintFile(openedFrom_)};
    // The boxes stay empty until LoadStory(); storing the part before that would blank its lines
    // in the grid.
    boxes_ = {};
    title_ = story_.StoryTitle;
    author_ = story_.AuthorName;
    choices_ = opened.choices;
    draftStale_ = false;
    modified_ = false;
    tell(StoryChange::Replaced);
    tell(StoryChange::File);
    tell(StoryChange::Modified);
}

void StoryDocument::beginSave() {
    StoryFileName_.clear();
    savePending_ = true;
    saving_ = true;
}

void StoryDocument::endSave() {
    // savePending_ is still true when savedOne() was not called, so a save that wrote nothing
    // tells nothing. Both flags are cleared either way.
    const bool saved = !std::exchange(savePending_, false);
    if (std::exchange(saving_, false) && saved) {
        tell(StoryChange::Modified);
    }
}

void StoryDocument::takeTitleAndAuthor(std::string title, std::string author,
                                       const Choices& choices) {
    story_.StoryTitle = std::move(title);
    story_.AuthorName = std::move(author);
    // Uses the stored title, as the parameter has been moved from. beginSave() clears this name,
    // so it has to run earlier.
    StoryFileName_ = ComposeStoryFileName(choices, story_.StoryTitle);
}

void StoryDocument::savedOne(std::string path) {
    // The first file of a save replaces the list of the save before, and later ones are appended:
    // two files leave two entries. Until a file is written, the old list stands.
    const bool first = std::exchange(savePending_, false);
    if (first) {
        savedTo_.clear();
        held_.clear();
        draftStale_ = false;
    }
    // Pushed together with the path, so that held_[n] belongs to savedTo_[n]; it must read path
    // before the move.
    held_.push_back(FingerprintFile(path));
    savedTo_.push_back(std::move(path));
    tell(StoryChange::File);
    if (first) {
        setModified(false);
    }
}

void StoryDocument::fileMoved(const std::string& from, const std::string& to) {
    bool moved = false;
    if (openedFrom_ == from) {
        openedFrom_ = to;
        moved = true;
    }
    // The opened file may also be among the saved ones, so both places are searched. The
    // fingerprints go by position and stay.
    for (std::string& saved : savedTo_) {
        if (saved == from) {
            saved = to;
            moved = true;
        }
    }
    if (moved) {
        tell(StoryChange::File);
    }
}

std::vector<StoryDocument::KnownFile> StoryDocument::knownFiles() const {
    std::vector<KnownFile> known;
    // Saved files take precedence over the opened one, because savedOne() has by then replaced
    // held_ with their fingerprints.
    if (!savedTo_.empty()) {
        for (std::size_t n = 0; n < savedTo_.size(); ++n) {
            known.push_back({savedTo_[n], n < held_.size() ? held_[n] : std::nullopt});
        }
    } else if (!openedFrom_.empty()) {
        known.push_back({openedFrom_, held_.empty() ? std::nullopt : held_.front()});
    }
    return known;
}

void StoryDocument::restore(const Draft& draft) {
    story_.StoryLines = draft.grid;
    CurrentPart_ = draft.part;
    // Taken from the draft, not loaded from the grid, which may lack the latest text.
    boxes_ = draft.boxes;
    title_ = draft.title;
    author_ = draft.author;
    choices_ = draft.choices;
    // A draft without ticks leaves the present ones.
    if (draft.ticks) {
        ticks_ = *draft.ticks;
    }
    // The draft already holds this state, but no story file is known to, hence modified and not
    // stale.
    draftStale_ = false;
    modified_ = true;
    tell(StoryChange::Replaced);
    tell(StoryChange::Modified);
    tell(StoryChange::PartShown);
}

} // namespace yarnloom
