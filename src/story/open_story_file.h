#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "attributes.h"
#include "errors.h"
#include "story.h"
#include "story_text.h"

namespace yarnloom {

// A story file as it opened: its text and the list positions its name stands for.
struct OpenedStory {
    Story story;
    Choices choices{};
};

// Opening a story file stopped. step() says where; what the steps before it gave is kept, so a
// caller can report how far the file got.
class OpenStoryError : public Error {
public:
    enum class Step {
        File, // the file could not be opened or read; what() names it
        Text, // the text is no story: readKind() and lineNumber() say why and where
        Name, // the name has no code at position() (1 to 8)
    };

    static OpenStoryError file(const std::string& message);
    static OpenStoryError text(const ReadError& error, std::int64_t linesRead, Story story);
    static OpenStoryError name(int position, std::string character, Story story, Choices choices);

    Step step() const { return step_; }
    ReadError::Kind readKind() const { return readKind_; }
    // Text: the 1-based line where reading stopped, and how many lines were read in all.
    std::int64_t lineNumber() const { return lineNumber_; }
    std::int64_t linesRead() const { return linesRead_; }
    // Name: the first name position without a code and the character there, empty when the
    // name is shorter.
    int position() const { return position_; }
    const std::string& character() const { return character_; }
    // Text: the story as far as it was read. Name: the whole story and the decoded name, -1
    // where a position holds no code.
    const Story& story() const { return story_; }
    const Choices& choices() const { return choices_; }

private:
    OpenStoryError(Step step, const std::string& message) : Error(message), step_(step) {}

    Step step_;
    ReadError::Kind readKind_ = ReadError::Kind::PastEnd;
    std::int64_t lineNumber_ = 0;
    std::int64_t linesRead_ = 0;
    int position_ = 0;
    std::string character_;
    Story story_;
    Choices choices_{-1, -1, -1, -1, -1, -1, -1, -1};
};

// The one way a story file is opened, by the editor and the checker alike: reads the text at
// path (UTF-8) into a fresh story, then decodes the file's name without its folder. Every
// failure throws OpenStoryError; nothing outside the returned value is changed, but for lines:
// when given, it gets each line the reading went through (ReadStoryText), also before a failure.
OpenedStory OpenStoryFile(std::string_view path, std::vector<StoryFileLine>* lines = nullptr);

} // namespace yarnloom
