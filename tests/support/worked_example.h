/*
 * Gives tests one small story in two forms, the bytes of a fixture file and a Story built in
 * memory.
 */
#pragma once

#include <string>

#include "story/story.h"
#include "support/files.h"

namespace yarnloom::testing {

// The bytes of a file in tests/fixtures.
inline std::string fixtureBytes(const std::string& name) {
    // A misspelt name gives an empty string rather than a failure.
    return readWholeFile(pathFromUtf8(std::string(YARNLOOM_FIXTURES) + "/" + name));
}

// "Rainy Day Chat" by Course Crew; tests/fixtures/rainy_day_chat.txt holds it as written.
inline Story rainyDayChat() {
    Story story;
    story.StoryTitle = "Rainy Day Chat";
    story.AuthorName = "Course Crew";
    const char* rows[4][4] = {
        {"Looks like rain again.", "Good thing we brought umbrellas.", "I hate rain.", ""},
        {"Shall we wait in the clubhouse?", "Yes, let us get a drink.", "No, I will play on.",
         "Maybe later."},
        {"The coffee here is good.", "Best on the course.", "Too bitter for me.", ""},
        {"The sun is back out!", "Back to the first tee, then.", "I am staying here.", ""},
    };
    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 4; ++line) {
            story.StoryLines(part, line) = rows[part - 1][line - 1];
        }
    }
    return story;
}

} // namespace yarnloom::testing
