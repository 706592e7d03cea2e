#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yarnloom {

// One list item: its text in the list and its one-letter code in the file name. The position in
// its table is the position in the list.
struct CodeEntry {
    std::string_view item;
    std::string_view code;
};

inline constexpr std::array<CodeEntry, 11> StyleCodes{{
    {"Adventure", "A"},
    {"Comedy", "C"},
    {"Family", "F"},
    {"Golf", "G"},
    {"Horror", "H"},
    {"Life", "L"},
    {"Mystery", "M"},
    {"Pets", "P"},
    {"Romance", "R"},
    {"Sci-Fi", "S"},
    {"Miscellaneous", "x"},
}};

inline constexpr std::array<CodeEntry, 5> GenderCodes{{
    {"Male", "M"},
    {"Female", "F"},
    {"Same As Opponent", "S"},
    {"Opposite To Opponent", "O"},
    {"Don't Care", "x"},
}};

inline constexpr std::array<CodeEntry, 6> StatusCodes{{
    {"Married", "M"},
    {"Single", "S"},
    {"Not Married", "N"},
    {"Divorced", "D"},
    {"Widowed", "W"},
    {"Don't Care", "x"},
}};

inline constexpr std::array<CodeEntry, 11> PersonalityCodes{{
    {"Outgoing", "O"},
    {"Shy", "S"},
    {"Active", "A"},
    {"Lazy", "L"},
    {"Playful", "P"},
    {"Boring/Serious", "B"},
    {"Nice", "N"},
    {"Grouchy", "G"},
    {"Neat", "T"},
    {"Messy", "M"},
    {"Don't Care", "x"},
}};

inline constexpr std::array<CodeEntry, 4> AgeCodes{{
    {"Character 1 Older", "O"},
    {"Character 2 Older", "Y"},
    {"Same Age Characters", "S"},
    {"Don't Care", "x"},
}};

using CodeTable = std::span<const CodeEntry>;

inline constexpr int AttributeCount = 8;

// The eight attributes in the order of their letters in a story file name.
struct Attribute {
    std::string_view list;    // the list control's name
    std::string_view caption; // its label's caption
    CodeTable table;
    // Every list starts on its last item ("Don't Care", or "Miscellaneous" for the style).
    int startPosition() const { return static_cast<int>(table.size()) - 1; }
};

inline constexpr std::array<Attribute, AttributeCount> Attributes{{
    {"cmbStoryStyle", "Story Style", StyleCodes},
    {"cmbGender(1)", "Character 1 Gender", GenderCodes},
    {"cmbStatus(1)", "Character 1 Status", StatusCodes},
    {"cmbPersonality(1)", "Character 1 Personality", PersonalityCodes},
    {"cmbAge", "Character Ages", AgeCodes},
    {"cmbGender(2)", "Character 2 Gender", GenderCodes},
    {"cmbStatus(2)", "Character 2 Status", StatusCodes},
    {"cmbPersonality(2)", "Character 2 Personality", PersonalityCodes},
}};

// List positions in name-position order; -1 means no selection or no matching code.
using Choices = std::array<std::int16_t, AttributeCount>;

// The start-up selections, which encode as xxxxxxxx.
Choices StartChoices();

// The ending of a story file's name, as the editor saves it and the game reads it.
inline constexpr std::string_view StoryFileEnding = ".txt";

// Whether a file of this name (without its folder, UTF-8) is a story file: its name ends in
// StoryFileEnding in any letter case (".txt", ".TXT", ".Txt"), as on Windows, where the game
// runs. The one rule for what the chooser lists and what yarnloom-check reads in a folder.
bool isStoryFileName(std::string_view fileName);

// The eight codes, the title exactly as given, then StoryFileEnding. Throws ComposeError when a
// position lies outside its table.
std::string ComposeStoryFileName(const Choices& positions, std::string_view title);

// The list position that the character at each name position 1 to 8 stands for, -1 where it is
// no code of that position's table. Characters are counted, not bytes; the rest of the name is not
// read.
Choices DecodeStoryFileName(std::string_view fileName);

} // namespace yarnloom
