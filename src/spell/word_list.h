#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yarnloom {

// The writer's personal word list in the home folder: appDir + sep + "words.txt".
std::string PersonalWordListPath(std::string_view appDir, char sep);

// The words of a word list file, one a line (UTF-8; CR LF, CR or LF line ends; blanks at either
// end and empty lines left out). A missing file is an empty list. Throws FileError when the file
// is there but cannot be read.
std::vector<std::string> ReadWordList(std::string_view path);

// Replaces the word list at folder + "words.txt" (folder ends in a separator) with words, one a
// line, written safely. Throws FileError; the previous list is then untouched.
void WriteWordList(std::string_view folder, const std::vector<std::string>& words);

} // namespace yarnloom
