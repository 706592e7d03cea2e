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

// Adds word (normalised, as the checker keeps it) to the word list at folder + "words.txt" (folder
// ends in a separator) as the file holds it now, so the words another running copy added meanwhile
// stay: the list is read again, the word appended when it is not in it yet, and the list written
// safely. Returns the list's words, the new one last. A list that cannot be read (a line over the
// reader's bound, something other than a regular file) is never rewritten: its ReadError or
// FileError is thrown and the file stays as it is; a failing write throws FileError and leaves the
// previous list. The caller keeps the other copies out meanwhile (the editor with a lock file).
std::vector<std::string> AddToWordList(std::string_view folder, std::string_view word);

// Replaces the word list at folder + "words.txt" (folder ends in a separator) with words, one a
// line, written safely. Throws FileError; the previous list is then untouched.
void WriteWordList(std::string_view folder, const std::vector<std::string>& words);

} // namespace yarnloom
