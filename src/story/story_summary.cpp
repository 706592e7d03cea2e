/*
 * A story file is reduced to one record for lists, whether or not it opens. On success the opened
 * story feeds the lint and the search text before its title and author are moved out; on failure
 * the same fields come from the partial story that the exception carries, along with a message
 * built from its step and place.
 */
#include "story_summary.h"

#include <utility>

#include "paths.h"
#include "text.h"

namespace yarnloom {

std::string openFailureText(const OpenStoryError& error) {
    switch (error.step()) {
    case OpenStoryError::Step::File:
        return std::string("the file cannot be read: ") + error.what();
    case OpenStoryError::Step::Text: {
        const std::string line = " (line " + std::to_string(error.lineNumber()) + ")";
        switch (error.readKind()) {
        case ReadError::Kind::PastEnd:
            return "the file ends too early" + line;
        case ReadError::Kind::InvalidAuthorLine:
            return "the author line is shorter than three characters" + line;
        case ReadError::Kind::LineTooLong:
            // Leaves only the inner switch, for the return just below it.
            break;
        }
        return "line too long" + line;
    }
    case OpenStoryError::Step::Name:
        break;
    }
    std::string text =
        "the file name does not decode (name position " + std::to_string(error.position()) + ": ";
    if (error.character().empty()) {
        text += "the name is too short)";
    } else {
        // Appended piece by piece: GCC 12's -Wrestrict misreads "..." + std::string&&.
        text += '\'';
        text += escapeControls(error.character());
        text += "' is no ";
        // position() counts from 1 and Attributes from 0, so an error at name position 3 takes the
        // caption of Attributes[2].
        text += Attributes[static_cast<std::size_t>(error.position() - 1)].caption;
        text += " code)";
    }
    return text;
}

StorySummary summarizeStoryFile(std::string_view path) {
    StorySummary summary;
    try {
        std::vector<StoryFileLine> lines;
        OpenedStory opened = OpenStoryFile(path, &lines);
        // Reached only when the open did not throw, so a failed file keeps the default false.
        summary.opens = true;
        // The lint and SearchText must run before the moves below, which take the title and author
        // out of the story they read.
        summary.findings = lintStory(opened.story, opened.choices, lines);
        summary.search = SearchText(opened.story);
        summary.title = std::move(opened.story.StoryTitle);
        summary.author = std::move(opened.story.AuthorName);
        summary.choices = opened.choices;
    } catch (const OpenStoryError& error) {
        summary.failure = openFailureText(error);
        summary.title = error.story().StoryTitle;
        summary.author = error.story().AuthorName;
        // The name's words show where they decode, whichever step stopped the open.
        summary.choices = DecodeStoryFileName(utf8FromPath(pathFromUtf8(path).filename()));
        // Built from what was read before the stop, so a file that does not open can still be
        // found by that text.
        summary.search = SearchText(error.story());
    }
    return summary;
}

std::string_view attributeWord(int attribute, int position) {
    if (attribute < 0 || attribute >= AttributeCount) {
        return {};
    }
    const CodeTable table = Attributes[static_cast<std::size_t>(attribute)].table;
    // The -1 that Choices holds for a missing code ends here with an empty view, before it can be
    // used as an index.
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) {
        return {};
    }
    return table[static_cast<std::size_t>(position)].item;
}

} // namespace yarnloom
