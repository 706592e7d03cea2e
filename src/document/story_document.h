#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "story/attributes.h"
#include "story/draft.h"
#include "story/file_copy.h"
#include "story/open_story_file.h"
#include "story/story.h"

namespace yarnloom {

// What a listener of the document hears about. Each is told after the document has changed.
enum class StoryChange {
    Story,     // a live field changed: a box of the part on show, title, author, a list, a tick
    Committed, // the part on show was copied into the grid
    PartShown, // a part is on show afresh (LoadStory, a draft restored)
    Modified,  // isModified() changed
    File,      // where the story came from or went to changed: opened, saved, begun anew
    Replaced,  // the whole story was replaced (new, open, a draft restored): show it all afresh
};

// The story being edited, and the one owner of it: the grid, title, author, the attributes last
// opened, the part on show, the file name of the last save, where the story came from and went
// to, and whether it holds changes that are neither saved nor opened over. It also holds the live
// story as the window shows it, uncommitted: the six texts of the part on show, the title and
// author as typed, the eight lists and the four "Save To" ticks. The boxes write into it as they
// change; windows follow it by listening (listen()) and change it only through these operations,
// each of which keeps the editor's order of steps inside it. Standard C++.
//
// A window listens like this, and stops when the returned Listening is destroyed:
//     listening_ = document.listen([this](StoryChange change) { ... });
// Undo and redo sit in the Qt layer above it (ui/main/story_history.h), which turns the writer's
// changes into steps and sets isModified() from its clean state.
class StoryDocument {
public:
    // The six texts of one part as its boxes hold them: statement, correct response, wrong
    // responses 1 to 4.
    using PartTexts = std::array<std::string, LinesPerPart>;
    using Ticks = std::array<bool, ThemeCount>;
    using Listener = std::function<void(StoryChange)>;

    // A listener's place in the list; the listener is dropped when this is destroyed or reset.
    class Listening {
    public:
        Listening() = default;
        ~Listening() { reset(); }
        Listening(Listening&& other) noexcept;
        Listening& operator=(Listening&& other) noexcept;
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        void reset();
        bool isListening() const { return document_ != nullptr; }

    private:
        friend class StoryDocument;
        Listening(StoryDocument* document, int id) : document_(document), id_(id) {}
        StoryDocument* document_ = nullptr;
        int id_ = 0;
    };

    // Everything of the story a writer changes, for a step that puts it back as a whole.
    struct Snapshot {
        StoryGrid grid;
        PartTexts boxes;
        std::int16_t part = 1;
        std::string title;
        std::string author;
        Choices choices{};
        bool operator==(const Snapshot&) const = default;
    };

    StoryDocument() = default;
    StoryDocument(const StoryDocument&) = delete;
    StoryDocument& operator=(const StoryDocument&) = delete;
    ~StoryDocument();

    // Listeners are told in the order they started listening.
    [[nodiscard]] Listening listen(Listener listener);

    // --- What it holds ---

    const Story& story() const { return story_; }
    const StoryGrid& StoryLines() const { return story_.StoryLines; }
    // Title and author as the last save or open set them (the live ones are title() and author()).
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
    // A file the story is in, with what it held when the editor read it or wrote it (none when it
    // could not be read back).
    struct KnownFile {
        std::string path;
        std::optional<FileFingerprint> held;
    };
    // The files the story is in as the editor last read or wrote them: those the last save wrote,
    // else the one it was opened from; empty for a story begun in the editor and never saved.
    std::vector<KnownFile> knownFiles() const;
    // True while the story holds changes that were neither saved nor opened over.
    bool isModified() const { return modified_; }
    // True while a change is not yet in a kept draft.
    bool isDraftStale() const { return draftStale_; }

    // The live story: the part on show's six texts as typed (line 1 to 6), title and author as
    // typed, the lists' positions in file-name order and the ticks in theme order.
    const PartTexts& boxes() const { return boxes_; }
    const std::string& box(int line) const { return boxes_.at(static_cast<std::size_t>(line - 1)); }
    const std::string& title() const { return title_; }
    const std::string& author() const { return author_; }
    const Choices& choices() const { return choices_; }
    const Ticks& ticks() const { return ticks_; }
    // Everything the editor holds as it stands, the boxes not committed, kept now.
    Draft currentDraft() const;
    Snapshot snapshot() const;

    // --- Editing ---

    // What a story begun afresh shows in title, author and lists (the window's design); they
    // take these values now.
    void setStartFields(std::string title, std::string author, const Choices& choices);
    const std::string& startTitle() const { return startTitle_; }
    // Every cell of the grid becomes empty; the part on show, title and author are left alone.
    void InitializeStory();
    // The part on show takes the boxes' texts: the live ones, or those given, exactly as typed.
    void StoreStoryPart();
    void StoreStoryPart(const PartTexts& boxes);
    // The part to show next, 1 to 4 (the arrows wrap before calling).
    void setCurrentPart(std::int16_t part);
    // Shows part CurrentPart: its boxes take the grid's texts, without committing what they held.
    void LoadStory();
    // Commits the part on show and shows part, unless it is on show already.
    void bringPart(std::int16_t part);
    // The live fields, as the writer changes them. Each tells Story when the value changes.
    void setBox(int line, std::string text);
    void setTitle(std::string title);
    void setAuthor(std::string author);
    void setChoice(std::size_t position, std::int16_t index);
    void setTick(int k, bool ticked);
    // Cell (part, line) of the grid takes text, and so does its box when part is on show.
    void setLine(int part, int line, std::string text);
    // Puts a snapshot back: grid, boxes, part on show, title, author and lists.
    void putSnapshot(const Snapshot& snapshot);
    // Whether the story holds changes not saved, as the undo history's clean state says.
    void setModified(bool modified);
    // The story now has changes not saved nor kept.
    void markChanged();
    // A draft now holds every change made so far.
    void markKept();

    // --- The story's life ---

    // The new-story command's step on the document: it holds what it holds at the program's
    // start, an empty grid, title and author, no file name, no choices opened, part 1, from no file
    // and saved nowhere, with no unsaved change; the live title, author and lists are the start
    // fields again. The ticks stay.
    void startEmpty();
    // The open command's steps on the document: the story read and the choices decoded replace
    // the story and LoadedChoices; the boxes are emptied and the live title, author and lists take
    // the story's; the file becomes where the story came from, and the story holds no unsaved
    // change.
    void open(OpenedStory opened, std::string path);
    // The save command's steps on the document, in its order: beginSave empties StoryFileName;
    // takeTitleAndAuthor sets them from the boxes, untrimmed, and composes StoryFileName from
    // choices; savedOne notes each file written, and the first ends the unsaved changes.
    void beginSave();
    void takeTitleAndAuthor(std::string title, std::string author, const Choices& choices);
    void savedOne(std::string path);
    // The save has written every file it was to write, or stopped: a story saved by it tells
    // Modified once more. Until then isSaving() holds, so the draft of a save cut between folders
    // (kill -9) is still there to restore.
    void endSave();
    bool isSaving() const { return saving_; }
    // The file at from now lives at to (renamed by another part of the program): where the story
    // was opened from or saved to follows it. The story itself is left as it is.
    void fileMoved(const std::string& from, const std::string& to);
    // A story restored from a draft: every live field, the grid and the part from it (ticks only
    // when it has them); it still holds changes not saved, all of them kept.
    void restore(const Draft& draft);

private:
    void tell(StoryChange change);
    void unlisten(int id);

    Story story_;
    std::string StoryFileName_;
    Choices LoadedChoices_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::int16_t CurrentPart_ = 1;
    std::string openedFrom_;
    std::vector<std::string> savedTo_;
    // What openedFrom_, or each of savedTo_, held when it was read or written.
    std::vector<std::optional<FileFingerprint>> held_;
    bool saving_ = false;
    bool savePending_ = false; // a save has begun and written nothing yet
    bool modified_ = false;
    bool draftStale_ = false;

    PartTexts boxes_;
    std::string title_;
    std::string author_;
    Choices choices_ = StartChoices();
    Ticks ticks_{};
    std::string startTitle_;
    std::string startAuthor_;
    Choices startChoices_ = StartChoices();

    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int telling_ = 0; // how deep tell() runs: listeners dropped meanwhile are erased after
};

} // namespace yarnloom
