/*
 * Searches the fields of a story and turns a replacement into new file bytes, with a preview in
 * between. PlainMatcher compares in Windows-1252, one byte a character, and maps each hit back to
 * UTF-8 offsets. previewReplace reads a file's bytes, matches the fields line by line and records
 * the new text with the reason it is refused, if there is one. FileReplace then patches the
 * accepted and ticked changes into the original bytes, so the rest of the file stays byte for
 * byte. rewriteOf gathers such files into one FileRewrite. Changes must stay in file order from
 * the preview on.
 */
#include "story_replace.h"

#include "story.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "errors.h"
#include "file_copy.h"
#include "files.h"
#include "line_reader.h"
#include "paths.h"
#include "story_search.h"
#include "story_text.h"
#include "text.h"

namespace yarnloom {
namespace {

// Letters and digits of Windows-1252: what a whole word may not touch.
bool isWordByte(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return true;
    }
    switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

// A round trip through the code page: a character it lacks cannot come back as itself, so the
// texts differ.
bool holdsOnlyCodePage(std::string_view utf8) {
    return cp1252ToUtf8(utf8ToCp1252(utf8)) == utf8;
}

// Where each character of a UTF-8 text starts, and its end last: the code page's text has one
// byte for each.
std::vector<std::size_t> characterStarts(std::string_view text) {
    // "aé" takes three bytes and gives {0, 1, 3}: code page byte 1 starts at offset 1 and ends at
    // offset 3. The last entry lets a match at the very end of the text find its end.
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    for (std::size_t at = 0; at < text.size(); at += decodeUtf8(text.substr(at)).length) {
        starts.push_back(at);
    }
    starts.push_back(text.size());
    return starts;
}

// Offsets are UTF-8 bytes of the original text. Matches must be sorted and must not overlap, or
// match.start - at would wrap around.
std::string replaced(std::string_view text, const std::vector<TextMatch>& matches) {
    std::string out;
    std::size_t at = 0;
    for (const TextMatch& match : matches) {
        out.append(text.substr(at, match.start - at));
        out += match.replacement;
        at = match.start + match.length;
    }
    out.append(text.substr(at));
    return out;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t CodeLetters = 8;
constexpr std::size_t ExtensionLength = 4; // ".txt"

// The name with title in place of the one it holds, when the name is its codes, that title and
// ".txt"; empty otherwise.
std::string renamedFor(const std::string& name, const std::string& title,
                       const std::string& newTitle) {
    // The size is compared first, so the substr calls below cannot start past the end. With the
    // title "Lost" and the new title "Found", ABCDEFGHLost.TXT (8 + 4 + 4 characters) becomes
    // ABCDEFGHFound.TXT; the extension keeps its letter case.
    if (name.size() != CodeLetters + title.size() + ExtensionLength ||
        name.compare(CodeLetters, title.size(), title) != 0 ||
        !sameIgnoringAsciiCase(name.substr(name.size() - ExtensionLength), ".txt")) {
        return {};
    }
    std::string renamed =
        name.substr(0, CodeLetters) + newTitle + name.substr(name.size() - ExtensionLength);
    // On a file system that ignores letter case the new file would be the old one, and taking
    // the old one away would lose it: such a name stays.
    return sameIgnoringAsciiCase(renamed, name) ? std::string() : renamed;
}

// Gives a phrase that says what is wrong, or an empty string when the change may be made.
// renamedTo matters for a title only. folder must end with its separator, as the name is joined
// straight to it.
std::string refusalOf(const FieldChange& change, const std::string& folder,
                      const std::string& renamedTo) {
    if (utf8Length(change.after) > MaxFieldChars) {
        return "would be longer than " + std::to_string(MaxFieldChars) + " characters";
    }
    // A line break inside a field would split its line and move the lines after it.
    if (!holdsOnlyCodePage(change.after) || lineBreakAt(std::string_view(change.after)) != 0 ||
        withoutLineBreaks(change.after) != change.after) {
        return "would hold a character a story file cannot";
    }
    switch (change.field.kind) {
    case StoryField::Kind::Title:
        if (isBlank(change.after)) {
            return "would be empty";
        }
        if (!renamedTo.empty()) {
            if (isRefusedFileName(renamedTo)) {
                return "would give a file name Windows refuses";
            }
            std::error_code error;
            // An error while asking counts as a taken name, so a rename is accepted only when the
            // file system clearly says the name is free.
            if (std::filesystem::exists(pathFromUtf8(folder + renamedTo), error) || error) {
                return "would rename the file to " + renamedTo + ", which is already there";
            }
        }
        return {};
    case StoryField::Kind::Author:
        return {};
    case StoryField::Kind::Line:
        if (isBlank(change.after)) {
            // A line of blanks ends its part in the file: the lines after it would move.
            return change.field.line <= 2 ? "would be empty, and a part needs it"
                                          : "would be empty, which ends its part early";
        }
        return {};
    }
    return {};
}

// The lines of the file's bytes: where each starts, where its text ends, where the next starts. A
// line ends at CR, CR LF or a lone LF, as the reader splits them.
struct LineSpan {
    std::size_t start;
    std::size_t textEnd;
    std::size_t end;
};

// The bytes "ab", CR, LF, "c" give {0, 2, 4} and {4, 5, 5}. Entry n - 1 is line n of the file; a
// break at the very end of the bytes starts no further line.
std::vector<LineSpan> lineSpans(std::string_view bytes) {
    std::vector<LineSpan> spans;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            spans.push_back({start, bytes.size(), bytes.size()});
            break;
        }
        const std::size_t next = end + lineBreakAt(bytes.substr(end));
        spans.push_back({start, end, next});
        start = next;
    }
    return spans;
}

// targetName, tickedChanges and replacedBytes share this test, so name, count and bytes agree. A
// refused change stays out even when it is ticked.
bool made(const FileReplace& file, const FieldChange& change) {
    return file.ticked && change.ticked && change.refusal.empty();
}

} // namespace

// find_ is kept in the code page, but replace_ in UTF-8, since it is spliced into UTF-8 text.
// impossible_ is worked out from find itself: once converted, a character the code page lacks
// could pass for another one. A field is one line, so a find text with a line break matches
// nothing.
PlainMatcher::PlainMatcher(std::string_view find, std::string replace, bool matchCase,
                           bool wholeWord)
    : find_(matchCase ? utf8ToCp1252(find) : foldForSearch(find)), replace_(std::move(replace)),
      matchCase_(matchCase), wholeWord_(wholeWord),
      impossible_(!holdsOnlyCodePage(find) || find.find_first_of("\r\n") != std::string::npos) {}

std::vector<TextMatch> PlainMatcher::matches(std::string_view text) const {
    std::vector<TextMatch> found;
    if (impossible_ || find_.empty()) {
        return found;
    }
    const std::string haystack = matchCase_ ? utf8ToCp1252(text) : foldForSearch(text);
    const std::vector<std::size_t> starts = characterStarts(text);
    if (haystack.size() + 1 != starts.size()) {
        return found; // not one byte a character: no text of a story file
    }
    std::size_t from = 0;
    while ((from = haystack.find(find_, from)) != std::string::npos) {
        const std::size_t end = from + find_.size();
        // With whole words, "cat" in "concat cat" is turned down at 3, where "n" stands before it,
        // and taken at 7. A rejected hit moves on by one byte only, because a good one may overlap
        // it; an accepted hit is jumped over, so matches stay sorted and apart as replaced needs.
        const bool whole =
            !wholeWord_ ||
            ((from == 0 || !isWordByte(static_cast<unsigned char>(haystack[from - 1]))) &&
             (end == haystack.size() || !isWordByte(static_cast<unsigned char>(haystack[end]))));
        if (!whole) {
            ++from;
            continue;
        }
        found.push_back({starts[from], starts[end] - starts[from], replace_});
        from = end;
    }
    return found;
}

std::string fieldName(const StoryField& field) {
    switch (field.kind) {
    case StoryField::Kind::Title:
        return "Title";
    case StoryField::Kind::Author:
        return "Author";
    case StoryField::Kind::Line:
        break;
    }
    return std::string(LineNames.at(static_cast<std::size_t>(field.line - 1)));
}

const std::vector<StoryField>& storyFieldOrder() {
    static const std::vector<StoryField> order = [] {
        std::vector<StoryField> fields = {{StoryField::Kind::Title}, {StoryField::Kind::Author}};
        for (int part = 1; part <= PartCount; ++part) {
            for (int line = 1; line <= LinesPerPart; ++line) {
                fields.push_back({StoryField::Kind::Line, part, line});
            }
        }
        return fields;
    }();
    return order;
}

const std::string& fieldText(const Story& story, const StoryField& field) {
    switch (field.kind) {
    case StoryField::Kind::Title:
        return story.StoryTitle;
    case StoryField::Kind::Author:
        return story.AuthorName;
    case StoryField::Kind::Line:
        break;
    }
    return story.StoryLines(field.part, field.line);
}

std::vector<StoryMatch> findInStory(const Story& story, const TextMatcher& matcher,
                                    std::size_t limit) {
    std::vector<StoryMatch> found;
    for (const StoryField& field : storyFieldOrder()) {
        const std::string& text = fieldText(story, field);
        if (text.empty()) {
            continue;
        }
        for (TextMatch& match : matcher.matches(text)) {
            if (found.size() == limit) {
                return found;
            }
            found.push_back({field, text, std::move(match)});
        }
    }
    return found;
}

std::string FileReplace::targetName() const {
    for (const FieldChange& change : changes) {
        // renamedTo is filled in by the preview even when the title change is refused or later
        // unticked, so it counts only together with a title change that is made.
        if (change.field.kind == StoryField::Kind::Title && made(*this, change) &&
            !renamedTo.empty()) {
            return renamedTo;
        }
    }
    return name;
}

int FileReplace::tickedChanges() const {
    int count = 0;
    for (const FieldChange& change : changes) {
        count += made(*this, change) ? 1 : 0;
    }
    return count;
}

// Copies the bytes between changes as they are and puts each new text in its place. copied only
// moves forward, so changes must be in file order.
std::string FileReplace::replacedBytes() const {
    const std::vector<LineSpan> spans = lineSpans(bytes);
    std::string out;
    out.reserve(bytes.size() + 64);
    std::size_t copied = 0;
    for (const FieldChange& change : changes) {
        if (!made(*this, change) || change.fileLine < 1 ||
            static_cast<std::size_t>(change.fileLine) > spans.size()) {
            continue;
        }
        const LineSpan& span = spans[static_cast<std::size_t>(change.fileLine - 1)];
        const std::string_view text =
            std::string_view(bytes).substr(span.start, span.textEnd - span.start);
        // What the box shows is the line without its blanks at both ends, or an author line
        // without its first three characters (one byte each in the code page).
        std::size_t lead = 0;
        std::size_t trail = 0;
        if (change.field.kind == StoryField::Kind::Author) {
            lead = std::min<std::size_t>(3, text.size());
        } else {
            // For a line of two blanks, "Hello" and two blanks, lead is 2 and trail is 9 - 1 - 6 =
            // 2, so the blanks on both sides stay.
            lead = text.find_first_not_of(' ');
            trail = text.size() - 1 - text.find_last_not_of(' ');
        }
        out.append(bytes, copied, span.start + lead - copied);
        out += utf8ToCp1252(change.after);
        // Stops before the trailing blanks, so they and the line break go out with the next
        // append.
        copied = span.textEnd - trail;
    }
    out.append(bytes, copied, std::string::npos);
    return out;
}

// Comes back without changes both when nothing matches and when the text is no story; the caller
// cannot tell the two apart. folder, name and bytes are filled in only along with changes.
FileReplace previewReplace(std::string folder, std::string name, std::string bytes,
                           const TextMatcher& matcher) {
    FileReplace file;
    Story story;
    std::vector<StoryFileLine> lines;
    try {
        TextLineReader reader(bytes);
        ReadStoryText(story, reader, &lines);
    } catch (const Error&) {
        return file;
    }
    std::string newTitle;
    for (const StoryFileLine& line : lines) {
        FieldChange change;
        switch (line.role) {
        case StoryFileLine::Role::Title:
            change.field = {StoryField::Kind::Title};
            change.before = story.StoryTitle;
            break;
        case StoryFileLine::Role::Author:
            if (line.text.empty()) {
                continue;
            }
            change.field = {StoryField::Kind::Author};
            change.before = story.AuthorName;
            break;
        case StoryFileLine::Role::Cell:
            change.field = {StoryField::Kind::Line, line.part, line.line};
            change.before = story.StoryLines(line.part, line.line);
            break;
        default:
            continue;
        }
        change.matches = matcher.matches(change.before);
        if (change.matches.empty()) {
            continue;
        }
        change.after = replaced(change.before, change.matches);
        // A replacement that gives the same text, such as "cat" for "cat", is no change and must
        // not be offered or cause a rewrite.
        if (change.after == change.before) {
            continue;
        }
        change.fileLine = line.number;
        if (change.field.kind == StoryField::Kind::Title) {
            // Worked out before refusalOf, which checks the new name against the folder. name is
            // still needed here, so it is moved into file only after the loop.
            file.renamedTo = renamedFor(name, story.StoryTitle, change.after);
        }
        change.refusal = refusalOf(change, folder, file.renamedTo);
        change.ticked = change.refusal.empty();
        file.changes.push_back(std::move(change));
    }
    if (!file.changes.empty()) {
        file.folder = std::move(folder);
        file.name = std::move(name);
        file.bytes = std::move(bytes);
    }
    return file;
}

std::vector<FileReplace> previewReplaces(const std::vector<ReplaceSource>& sources,
                                         const TextMatcher& matcher,
                                         std::vector<std::string>& unreadable) {
    // Far above any story file: the reader's longest line for each of its few dozen lines.
    constexpr std::size_t Limit = std::size_t{64} << 20;
    std::vector<FileReplace> files;
    for (const ReplaceSource& source : sources) {
        std::string bytes;
        try {
            bytes = ReadFileBytes(source.folder + source.name, Limit);
        } catch (const FileError&) {
            unreadable.push_back(source.folder + source.name);
            continue;
        }
        FileReplace file = previewReplace(source.folder, source.name, std::move(bytes), matcher);
        if (!file.changes.empty()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

// Files without a change to make are left out. A target that differs from the name means a title
// change also renames the file; both calls get the previewed bytes beside the new ones.
FileRewrite rewriteOf(const std::vector<FileReplace>& files) {
    FileRewrite step;
    for (const FileReplace& file : files) {
        if (file.tickedChanges() == 0) {
            continue;
        }
        const std::string target = file.targetName();
        if (target == file.name) {
            step.add(file.folder, file.name, file.bytes, file.replacedBytes());
        } else {
            step.addRename(file.folder, file.name, target, file.bytes, file.replacedBytes());
        }
    }
    return step;
}

} // namespace yarnloom
