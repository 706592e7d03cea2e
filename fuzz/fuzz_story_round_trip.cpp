// The story write-read round trip: a complete story whose texts the editor can hold comes back
// exactly as the file keeps it: title trimmed, author as typed, each text trimmed, and the
// responses that hold more than blanks closed up in their part.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "story/story.h"
#include "story/story_text.h"
#include "story/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    // Fields split at NUL: title, author, then the cells part by part.
    std::vector<std::string> fields(2 + PartCount * LinesPerPart);
    std::size_t field = 0;
    for (std::size_t i = 0; i < size && field < fields.size(); ++i) {
        if (data[i] == 0) {
            ++field;
        } else {
            fields[field] += static_cast<char>(data[i]);
        }
    }
    Story story;
    story.StoryTitle = fuzz::editorText(fields[0]);
    story.AuthorName = fuzz::editorText(fields[1]);
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            std::string text = fuzz::editorText(fields[2 + (part - 1) * LinesPerPart + line - 1]);
            // Saving needs the first three lines of every part; fill them as a writer would.
            if (line <= 3 && isBlank(text)) {
                text += "x";
            }
            story.StoryLines(part, line) = text;
        }
    }
    fuzz::require(CheckStoryComplete(story), "the story is not complete");

    Story expected;
    expected.StoryTitle = trimBlanks(story.StoryTitle);
    expected.AuthorName = story.AuthorName;
    for (int part = 1; part <= PartCount; ++part) {
        expected.StoryLines(part, 1) = trimBlanks(story.StoryLines(part, 1));
        int next = 2;
        for (int line = 2; line <= LinesPerPart; ++line) {
            if (!isBlank(story.StoryLines(part, line))) {
                expected.StoryLines(part, next++) = trimBlanks(story.StoryLines(part, line));
            }
        }
    }

    TextLineWriter writer;
    WriteStoryText(story, writer);
    Story back;
    TextLineReader reader(writer.bytes());
    ReadStoryText(back, reader);
    fuzz::require(back == expected, "a story the editor can hold does not come back");
    return 0;
}
