#include "word_list.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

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
    // Only a regular file: reading a folder throws from inside the stream.
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, error)) {
        in.open(file, std::ios::binary);
    }
    if (!in.is_open()) {
        throw FileError("Cannot read the file", std::string(path));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw FileError("Cannot read the file", std::string(path));
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string word = trimBlanks(std::string_view(bytes).substr(start, end - start));
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
        start = end + 1;
    }
    return words;
}

void WriteWordList(std::string_view folder, const std::vector<std::string>& words) {
    SaveFile file(folder, "words.txt", FileEncoding::Host);
    for (const std::string& word : words) {
        file.writeLine(word);
    }
    file.commit();
}

} // namespace yarnloom
