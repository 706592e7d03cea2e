/*
 * Turns a path into a story with its decoded choices, or into one OpenStoryError naming the step
 * that failed. The text is read first and the name decoded after it, so a failure over the name
 * still carries the whole story, and one in the text carries what was read up to there.
 */
#include "open_story_file.h"

#include <utility>

#include "files.h"
#include "paths.h"
#include "story_text.h"
#include "text.h"

namespace yarnloom {

OpenStoryError OpenStoryError::file(const std::string& message) {
    return OpenStoryError(Step::File, message);
}

OpenStoryError OpenStoryError::text(const ReadError& error, std::int64_t linesRead, Story story) {
    OpenStoryError result(Step::Text, error.what());
    result.readKind_ = error.kind();
    result.lineNumber_ = error.lineNumber();
    result.linesRead_ = linesRead;
    result.story_ = std::move(story);
    return result;
}

OpenStoryError OpenStoryError::name(int position, std::string character, Story story,
                                    Choices choices) {
    OpenStoryError result(Step::Name,
                          "The file name has no code at position " + std::to_string(position));
    result.position_ = position;
    result.character_ = std::move(character);
    result.story_ = std::move(story);
    result.choices_ = choices;
    return result;
}

OpenedStory OpenStoryFile(std::string_view path, std::vector<StoryFileLine>* lines) {
    OpenedStory opened;
    try {
        StoryFileReader reader(path);
        // ReadError is caught inside the reader's scope because the error also reports the
        // reader's line count. The OpenStoryError thrown here passes the outer handler, which
        // takes only FileError.
        try {
            ReadStoryText(opened.story, reader, lines);
        } catch (const ReadError& error) {
            throw OpenStoryError::text(error, reader.lineNumber(), std::move(opened.story));
        }
    } catch (const FileError& error) {
        throw OpenStoryError::file(error.what());
    }

    const std::string name = utf8FromPath(pathFromUtf8(path).filename());
    opened.choices = DecodeStoryFileName(name);
    for (int n = 0; n < AttributeCount; ++n) {
        if (opened.choices[static_cast<std::size_t>(n)] < 0) {
            // The loop counts from 0 and the reported position from 1. The first gap ends the
            // search, but choices goes along whole, so later gaps can still be found in it.
            throw OpenStoryError::name(n + 1,
                                       std::string(utf8CharAt(name, static_cast<std::size_t>(n))),
                                       std::move(opened.story), opened.choices);
        }
    }
    return opened;
}

} // namespace yarnloom
