/*
 * Turns one story file into a row a list can show, whether or not it opens. An opened story is
 * linted, indexed for search and counted before its title and author are moved out; a failed open
 * arrives as an OpenStoryError, whose partial story fills the same fields and whose step, put into
 * words, becomes the failure text. The attribute lookup turns the stored list positions back into
 * words.
 */
#include "story_summary.h"

#include "word_count.h"

#include <utility>

#include "paths.h"
#include "text.h"

namespace yarnloom {

// Texts are built by appending: GCC 12 warns wrongly about a literal added to a temporary string
// (its bug 105329), and warnings stop the build.
std::string openFailureText(const OpenStoryError& error) {
    std::string text;
    switch (error.step()) {
    case OpenStoryError::Step::File:
        text = "the file cannot be read: ";
        text += error.what();
        return text;
    case OpenStoryError::Step::Text:
        switch (error.readKind()) {
        case ReadError::Kind::PastEnd:
            text = "the file ends too early";
            break;
        case ReadError::Kind::InvalidAuthorLine:
            text = "the author line is shorter than three characters";
            break;
        case ReadError::Kind::LineTooLong:
            text = "line too long";
            break;
        }
        text += " (line ";
        text += std::to_string(error.lineNumber());
        text += ")";
        return text;
    // Leaves the switch for the name wording below; the other two steps have returned by then.
    case OpenStoryError::Step::Name:
        break;
    }
    text = "the file name does not decode (name position ";
    text += std::to_string(error.position());
    text += ": ";
    if (error.character().empty()) {
        text += "the name is too short)";
    } else {
        text += "'";
        text += escapeControls(error.character());
        text += "' is no ";
        // The position counts from 1 here, so position 3 reads Attributes[2]; a position of 0
        // would index far outside the table.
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
        summary.opens = true;
        // Lint, search and word count read the story whole, so they must come before the moves
        // below, which take its title and author away.
        summary.findings = lintStory(opened.story, opened.choices, lines);
        summary.search = SearchText(opened.story);
        summary.words = countStoryWords(opened.story.StoryLines);
        summary.title = std::move(opened.story.StoryTitle);
        summary.author = std::move(opened.story.AuthorName);
        summary.choices = opened.choices;
    } catch (const OpenStoryError& error) {
        // opens is still false and findings still empty here, since both are set only after
        // OpenStoryFile returns.
        summary.failure = openFailureText(error);
        summary.title = error.story().StoryTitle;
        summary.author = error.story().AuthorName;
        // The name's words show where they decode, whichever step stopped the open.
        summary.choices = DecodeStoryFileName(utf8FromPath(pathFromUtf8(path).filename()));
        summary.search = SearchText(error.story());
        summary.words = countStoryWords(error.story().StoryLines);
    }
    return summary;
}

std::string_view attributeWord(int attribute, int position) {
    if (attribute < 0 || attribute >= AttributeCount) {
        return {};
    }
    const CodeTable table = Attributes[static_cast<std::size_t>(attribute)].table;
    // Positions count from 0: in a table of five items 4 is the last, and 5 gives an empty view.
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) {
        return {};
    }
    return table[static_cast<std::size_t>(position)].item;
}

} // namespace yarnloom
