/*
 * Translates between list positions and the letters that open a story file's name. Composing and
 * decoding both walk the Attributes table in order, so the order of its rows fixes which letter
 * means what.
 */
#include "attributes.h"

#include "errors.h"
#include "text.h"

namespace yarnloom {

Choices StartChoices() {
    Choices choices{};
    // Gives 10, 4, 5, 10, 3, 4, 5, 10: the last index of each table, whose code is x.
    for (int n = 0; n < AttributeCount; ++n) {
        choices[n] = static_cast<std::int16_t>(Attributes[n].startPosition());
    }
    return choices;
}

std::string ComposeStoryFileName(const Choices& positions, std::string_view title) {
    std::string name;
    for (int n = 0; n < AttributeCount; ++n) {
        const CodeTable table = Attributes[n].table;
        const int p = positions[n];
        // A position of -1 (no selection) is refused here too, so a decoded name with an unknown
        // letter cannot be composed again unchanged.
        if (p < 0 || p >= static_cast<int>(table.size())) {
            throw ComposeError("List position " + std::to_string(p) +
                               " has no code at name position " + std::to_string(n + 1));
        }
        name += table[p].code;
    }
    name += title;
    name += StoryFileEnding;
    return name;
}

bool isStoryFileName(std::string_view fileName) {
    if (fileName.size() < StoryFileEnding.size()) {
        return false;
    }
    const std::string_view ending = fileName.substr(fileName.size() - StoryFileEnding.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = ending[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != StoryFileEnding[i]) {
            return false;
        }
    }
    return true;
}

Choices DecodeStoryFileName(std::string_view fileName) {
    Choices values;
    // Positions whose character matches no code keep this -1. A name starting "AMS" gives 0, 0, 1:
    // Adventure, Male, Single.
    values.fill(-1);
    for (int n = 0; n < AttributeCount; ++n) {
        const std::string_view character = utf8CharAt(fileName, n);
        const CodeTable table = Attributes[n].table;
        // Every entry is compared; the codes of one table differ, so at most one matches.
        for (std::size_t p = 0; p < table.size(); ++p) {
            if (table[p].code == character) {
                values[n] = static_cast<std::int16_t>(p);
            }
        }
    }
    return values;
}

} // namespace yarnloom
