#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_rewrite.h"
#include "story.h"

namespace yarnloom {

// One match in a text (UTF-8): where it starts and how long it is, in bytes, and what replaces it.
struct TextMatch {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string replacement;
    bool operator==(const TextMatch&) const = default;
};

// What a find or a replace looks for in one text. The editor's own is PlainMatcher; the library
// adds regular expressions on Qt's.
class TextMatcher {
public:
    virtual ~TextMatcher() = default;
    // Every match in text, in order, none overlapping another.
    virtual std::vector<TextMatch> matches(std::string_view text) const = 0;
};

// The words the writer typed, found as the game's code page holds them: in any letter case (as
// the library's search) unless matchCase, and with wholeWord only where neither neighbour is a
// letter or a digit. Nothing matches an empty text, nor one the code page cannot hold.
class PlainMatcher : public TextMatcher {
public:
    PlainMatcher(std::string_view find, std::string replace, bool matchCase, bool wholeWord);
    std::vector<TextMatch> matches(std::string_view text) const override;

private:
    std::string find_; // in the code page, folded unless matchCase
    std::string replace_;
    bool matchCase_;
    bool wholeWord_;
    bool impossible_ = false;
};

// A text of a story as its box shows it: the title, the author, or a line of a part.
struct StoryField {
    enum class Kind { Title, Author, Line };
    Kind kind = Kind::Line;
    int part = 0; // Line: 1 to 4
    int line = 0; // Line: 1 to 6
    bool operator==(const StoryField&) const = default;
};

// "Title", "Author", "Statement", "Correct Response", "Wrong Response 2".
std::string fieldName(const StoryField& field);

// Every field in the order a find goes through them: title, author, then each part's six lines.
const std::vector<StoryField>& storyFieldOrder();

// The text of field in story, as its box shows it once the story is opened.
const std::string& fieldText(const Story& story, const StoryField& field);

// One place a find stops in a story: the field, its text, and the match in that text.
struct StoryMatch {
    StoryField field;
    std::string text;
    TextMatch match;
    bool operator==(const StoryMatch&) const = default;
};

// Every match of matcher in story, in storyFieldOrder, at most limit of them.
std::vector<StoryMatch> findInStory(const Story& story, const TextMatcher& matcher,
                                    std::size_t limit);

// One text of a story file changed by a replace.
struct FieldChange {
    StoryField field;
    std::string before; // the text as its box shows it
    std::string after;
    std::vector<TextMatch> matches; // in before
    // Why the change cannot be made ("would be empty"), empty when it can. A refused change is
    // never ticked.
    std::string refusal;
    bool ticked = true;
    std::int64_t fileLine = 0; // 1-based line of the file that holds the text
};

// A replace in one story file, worked out from its bytes.
struct FileReplace {
    std::string folder; // ends with the separator
    std::string name;
    std::string bytes; // the file as it was read
    std::vector<FieldChange> changes;
    // The name the file takes when its title change is made (the name is its codes, its title and
    // its extension); empty when the title does not change or the name does not follow the title.
    std::string renamedTo;
    bool ticked = true;

    // The name after the ticked changes.
    std::string targetName() const;
    // The file's bytes with the ticked changes made, every other byte as it was.
    std::string replacedBytes() const;
    int tickedChanges() const;
};

// Works out the replace in the story file folder + name, whose bytes are given. No changes (and
// nothing else filled in) when nothing matches or the file is no story that opens.
FileReplace previewReplace(std::string folder, std::string name, std::string bytes,
                           const TextMatcher& matcher);

// A story file a replace looks through.
struct ReplaceSource {
    std::string folder; // ends with the separator
    std::string name;
};

// previewReplace on each file as it is on disk now, in order; only the files with changes are
// kept. A file that cannot be read is passed over and its path added to unreadable.
std::vector<FileReplace> previewReplaces(const std::vector<ReplaceSource>& sources,
                                         const TextMatcher& matcher,
                                         std::vector<std::string>& unreadable);

// The ticked changes of the ticked files as one step: each file rewritten, a renamed file made
// under its new name and the old one taken away.
FileRewrite rewriteOf(const std::vector<FileReplace>& files);

} // namespace yarnloom
