#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "story.h"
#include "story_text.h"

namespace yarnloom {

// Every line of some stories as one CSV for a proofreader or a spreadsheet, and the lines they
// changed read back.

// One story as the CSV lists it.
struct LinesCsvStory {
    std::string fileName;            // without folder; the lines' ids are made of it
    std::vector<std::string> themes; // the theme folders that hold it, by name
    Story story;
};

// The columns, in their order. "New Text" is written empty, for the reviewer.
inline constexpr std::array<std::string_view, 9> LinesCsvColumns = {
    "File", "Themes", "Title", "Author", "Part", "Line", "Id", "Text", "New Text"};

// "Statement", "Correct Response", "Wrong Response 1" to "Wrong Response 4" for line 1 to 6.
std::string lineCaption(int line);

// The id of a line, the same in every export of the same file: the file name, the part and the
// line within it, joined by colons, which no story file's name holds ("NAME.txt:2:3").
std::string lineId(std::string_view fileName, int part, int line);

struct LineAddress {
    std::string fileName;
    int part = 0; // 1 to 4
    int line = 0; // 1 to 6
    bool operator==(const LineAddress&) const = default;
};
// The line an id names, or nothing when it is no line id.
std::optional<LineAddress> parseLineId(std::string_view id);

// The CSV, in UTF-8 with a byte-order mark, rows ended by CR LF: the column captions, then one
// row per line that holds text, story by story in the order given, part by part, line by line.
std::string linesCsv(const std::vector<LinesCsvStory>& stories);

// A row whose new text is not empty and differs from its text.
struct ReviewedLine {
    long long row = 0; // the row's number in the CSV, the captions' row being 1
    LineAddress address;
    std::string text; // as exported
    std::string newText;
};

// A changed row that cannot be applied, and why, in words.
struct RefusedLine {
    long long row = 0;
    std::string id;
    std::string newText;
    std::string reason;
};

struct LinesReview {
    std::vector<ReviewedLine> changes;
    std::vector<RefusedLine> refused;
};

// The story a file name stands for now, or nullptr when there is none.
using CurrentStory = std::function<const Story*(std::string_view fileName)>;

// Reads a reviewed CSV (as linesCsv writes it, or as a spreadsheet saves it again: with or
// without byte-order mark, commas or semicolons, CR LF or LF; columns found by their captions)
// and checks each changed row against the stories as they are now. A row is refused when its id
// names no line or no story, when the line's text is no longer the exported text (it changed
// since), when another row changes the same line, or when the new text could not be a line of a
// story file: a line break, blanks only, or a character the game's code page cannot hold.
// Throws CsvError for a text that does not parse and Error when a column is missing.
LinesReview reviewLinesCsv(std::string_view csv, const CurrentStory& current);

// The bytes of a story file with the given lines changed, nothing else: each changed line keeps
// its line end and its leading blanks (a response's blank), and gets the new text in the game's
// code page. lines are the file's lines as ReadStoryText went through them. Throws Error when a
// change names a cell that the file does not hold or that no longer holds the change's text.
std::string withReviewedLines(std::string_view bytes, const std::vector<StoryFileLine>& lines,
                              const std::vector<ReviewedLine>& changes);

// The lines of a story file's bytes as ReadStoryText goes through them. Throws Error when the
// bytes do not read as a story.
std::vector<StoryFileLine> storyFileLines(std::string_view bytes);

// True when lines hold change's line with the change's text (trimmed), so it can be applied.
bool holdsReviewedText(const std::vector<StoryFileLine>& lines, const ReviewedLine& change);

// The most bytes a story file read for a change may hold: far beyond any story (24 lines of at
// most MaxLineBytes, and the title, author and signature).
inline constexpr std::size_t MaxStoryFileBytes = 32 * MaxLineBytes;

// Changes the lines of the story file at path (withReviewedLines) in one safe write. Returns the
// bytes the file held before, so the change can be taken back. Throws Error (FileError when the
// file cannot be read or written); the file is then as it was.
std::string applyReviewedLines(std::string_view path, const std::vector<ReviewedLine>& changes);

// Writes bytes over the file at path in one safe write, as they are. Throws FileError.
void writeFileBytes(std::string_view path, std::string_view bytes);

} // namespace yarnloom
