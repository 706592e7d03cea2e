#include "story_text.h"

#include "errors.h"
#include "text.h"

namespace yarnloom {

std::string TextLineReader::readLine() {
    if (atEnd()) {
        throw ReadError(ReadError::Kind::PastEnd, lineNumber_ + 1,
                        "The file ends before line " + std::to_string(lineNumber_ + 1));
    }
    const std::size_t end = bytes_.find_first_of("\r\n", position_);
    std::string line;
    if (end == std::string::npos) {
        line = bytes_.substr(position_);
        position_ = bytes_.size();
    } else {
        line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        if (bytes_[end] == '\r' && position_ < bytes_.size() && bytes_[position_] == '\n') {
            ++position_;
        }
    }
    ++lineNumber_;
    return cp1252ToUtf8(line);
}

void TextLineWriter::writeLine(std::string_view text) {
    bytes_ += utf8ToCp1252(text);
    bytes_ += "\r\n";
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
            if (!text.empty()) {
                out.writeLine(" " + text);
            }
        }
        out.writeLine("");
    }
    out.writeLine(Signature);
}

void ReadStoryText(Story& story, LineReader& in) {
    story.StoryTitle = trimBlanks(in.readLine());
    InitializeStory(story);

    // The author line is looked at untrimmed: " - " or whatever else its first three
    // characters are is cut off, and the separator after it is skipped unseen.
    const std::string second = in.readLine();
    if (second.empty()) {
        story.AuthorName.clear();
    } else {
        if (utf8Length(second) < 3) {
            throw ReadError(ReadError::Kind::InvalidAuthorLine, in.lineNumber(),
                            "Line " + std::to_string(in.lineNumber()) +
                                " is too short for an author line");
        }
        story.AuthorName = std::string(utf8DropChars(second, 3));
        in.readLine();
    }

    for (int part = 1; part <= PartCount; ++part) {
        std::string text;
        do {
            text = trimBlanks(in.readLine());
        } while (text.empty());
        for (int line = 1; line <= LinesPerPart; ++line) {
            if (line > 1) {
                text = trimBlanks(in.readLine());
            }
            if (text.empty()) {
                break;
            }
            story.StoryLines(part, line) = text;
            if (in.atEnd()) {
                break;
            }
        }
    }
}

} // namespace yarnloom
