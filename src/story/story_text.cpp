#include "story_text.h"

#include <utility>

#include "errors.h"
#include "text.h"

namespace yarnloom {

std::string encodeLine(std::string_view text, FileEncoding encoding) {
    std::string line = withoutLineBreaks(text);
    if (encoding == FileEncoding::Cp1252) {
        line = utf8ToCp1252(line);
    }
    line += "\r\n";
    return line;
}

void TextLineWriter::writeLine(std::string_view text) {
    bytes_ += encodeLine(text, FileEncoding::Cp1252);
}

void WriteStoryText(const Story& story, LineWriter& out) {
    out.writeLine(" " + story.StoryTitle);
    if (!story.AuthorName.empty()) {
        out.writeLine(" - " + story.AuthorName);
    }
    out.writeLine("");
    for (int part = 1; part <= PartCount; ++part) {
        out.writeLine(story.StoryLines(part, 1));
        for (int line = 2; line <= LinesPerPart; ++line) {
            const std::string& text = story.StoryLines(part, line);
            // A response of blanks would read back as the end of its part and shift the rest.
            if (!isBlank(text)) {
                out.writeLine(" " + text);
            }
        }
        out.writeLine("");
    }
    out.writeLine(Signature);
}

namespace {

// A text the boxes could not hold whole counts as too long a line, as one over the reader's bound.
std::string fieldOfLine(std::string text, const LineReader& in) {
    if (utf8Length(text) > MaxFieldChars) {
        throw ReadError(ReadError::Kind::LineTooLong, in.lineNumber(),
                        "Line " + std::to_string(in.lineNumber()) + " is too long");
    }
    return text;
}

} // namespace

void ReadStoryText(Story& story, LineReader& in, std::vector<StoryFileLine>* lines) {
    using Role = StoryFileLine::Role;
    // Takes the line over when it is recorded: each line is read once, and not copied for this.
    const auto record = [&](std::string& text, Role role, int part = 0, int line = 0) {
        if (lines != nullptr) {
            lines->push_back({in.lineNumber(), std::move(text), role, part, line});
        }
    };

    std::string first = in.readLine();
    story.StoryTitle = fieldOfLine(trimBlanks(first), in);
    record(first, Role::Title);
    InitializeStory(story);

    // The author line is looked at untrimmed: " - " or whatever else its first three
    // characters are is cut off, and the separator after it is skipped unseen.
    const std::string second = in.readLine();
    if (lines != nullptr) {
        std::string copy = second;
        record(copy, Role::Author);
    }
    if (second.empty()) {
        story.AuthorName.clear();
    } else {
        if (utf8Length(second) < 3) {
            throw ReadError(ReadError::Kind::InvalidAuthorLine, in.lineNumber(),
                            "Line " + std::to_string(in.lineNumber()) +
                                " is too short for an author line");
        }
        story.AuthorName = std::string(utf8DropChars(second, 3));
        std::string unseen = in.readLine();
        record(unseen, Role::Unseen);
    }

    for (int part = 1; part <= PartCount; ++part) {
        std::string raw;
        std::string text;
        do {
            raw = in.readLine();
            text = trimBlanks(raw);
            if (text.empty()) {
                record(raw, Role::Blank);
            }
        } while (text.empty());
        for (int line = 1; line <= LinesPerPart; ++line) {
            if (line > 1) {
                raw = in.readLine();
                text = trimBlanks(raw);
            }
            if (text.empty()) {
                record(raw, Role::Blank);
                break;
            }
            record(raw, Role::Cell, part, line);
            story.StoryLines(part, line) = fieldOfLine(std::move(text), in);
            if (in.atEnd()) {
                break;
            }
        }
    }
}

} // namespace yarnloom
