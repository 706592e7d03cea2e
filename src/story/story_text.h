#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "story.h"

namespace yarnloom {

// Receives the lines of a text file one at a time, as UTF-8 without line end. The writer adds the
// line end (CR LF) and converts to the file's code page. A failing write throws FileError.
class LineWriter {
public:
    virtual ~LineWriter() = default;
    virtual void writeLine(std::string_view text) = 0;
};

// The bytes of one written line: text in the file's encoding, then CR LF. A line break inside
// text (CR LF, CR or LF) is written as one space, so a line never splits into two.
std::string encodeLine(std::string_view text, FileEncoding encoding);

// Collects the Windows-1252 bytes of the written lines, each ended by CR LF.
class TextLineWriter : public LineWriter {
public:
    void writeLine(std::string_view text) override;
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The most characters a title, author or story box holds: a line of the reader's bound less the
// " - " an author line starts with, so whatever the boxes hold is saved as lines that read back.
inline constexpr std::size_t MaxFieldChars = MaxLineBytes - 3;

inline constexpr std::string_view Signature = "*** Made with Kesmor's Yarnloom ***";

// Writes the title line, the author line when there is an author, an empty line, the four part
// blocks (statement, then each response that holds more than blanks with a leading blank, then an
// empty line) and the signature. A failing write goes straight back; what was written stays
// written.
void WriteStoryText(const Story& story, LineWriter& out);

// One line of a story file as the reader took it, for tools that look at the file as it was
// written (the lint): text is the line untrimmed, as UTF-8 without its line end.
struct StoryFileLine {
    enum class Role {
        Title,  // line 1, kept trimmed as the title
        Author, // line 2, the author after its first three characters, untrimmed; empty: none
        Unseen, // the line after an author line, thrown away unread
        Blank,  // empty or blanks only: passed over before a statement, or the end of a part
        Cell,   // kept trimmed in the grid at part and line
    };
    std::int64_t number = 0; // 1-based line of the file
    std::string text;
    Role role = Role::Blank;
    int part = 0; // Cell: 1 to 4, else 0
    int line = 0; // Cell: 1 to 6 within the part, else 0
    bool operator==(const StoryFileLine&) const = default;
};

// Reads the story text into story, in this order: the title (trimmed), then the grid is cleared,
// then the author and the four parts. A failure (reading past the end, a second line of one or
// two characters, a line too long for the reader or a title or story text longer than
// MaxFieldChars, which no box could hold) is thrown straight back as ReadError, and what was set
// before it stays set. Nothing after part 4's last stored line is read. When lines is given, every
// line read is appended to it in file order, the one a failure stopped at included when it was
// read.
void ReadStoryText(Story& story, LineReader& in, std::vector<StoryFileLine>* lines = nullptr);

} // namespace yarnloom
