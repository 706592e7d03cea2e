/*
 * Keeps a plain text file of words, one a line, and rewrites it whole when a word is added.
 * AddToWordList reads the list afresh through ReadWordList, compares normalised forms, and passes
 * the extended list to WriteWordList only when the word is new.
 */
#include "word_list.h"

#include <filesystem>
#include <system_error>

#include "spell/words.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/text.h"

namespace yarnloom {

std::string PersonalWordListPath(std::string_view appDir, char sep) {
    return std::string(appDir) + sep + "words.txt";
}

std::vector<std::string> ReadWordList(std::string_view path) {
    const std::filesystem::path file = pathFromUtf8(path);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return {};
    }
    // Read as every file of the program: a regular file only, each line of bounded length.
    FileLineReader in(path, FileEncoding::Host);
    std::vector<std::string> words;
    while (!in.atEnd()) {
        std::string word = trimBlanks(in.readLine());
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

std::vector<std::string> AddToWordList(std::string_view folder, std::string_view word) {
    std::vector<std::string> words = ReadWordList(std::string(folder) + "words.txt");
    std::string added = NormaliseWord(word);
    if (added.empty()) {
        return words;
    }
    // Listed words are normalised only for the comparison, so they go back to the file as they
    // were spelled. A listed "don’t" already covers "don't", but "Birdie" and "birdie" are two
    // entries, since case is kept.
    for (const std::string& listed : words) {
        if (NormaliseWord(listed) == added) {
            return words;
        }
    }
    words.push_back(std::move(added));
    WriteWordList(folder, words);
    return words;
}

void WriteWordList(std::string_view folder, const std::vector<std::string>& words) {
    SaveFile file(folder, "words.txt", FileEncoding::Host, Whose::OwnFile);
    for (const std::string& word : words) {
        file.writeLine(word);
    }
    // Must come after the last line: an exception from writeLine skips it, and the previous list
    // stays.
    file.commit();
}

} // namespace yarnloom
