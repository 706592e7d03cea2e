// The checker's report on any file with any name: the JSON line parses and is one line, and the
// text line is one line with no control character, whatever the name and the text hold; with
// --lint the same, and every finding in its place.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "check/checker.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Splits each fuzz input into a file name and a content, writes that file into a folder of this
// process, and runs the checker on it with and without lint, as JSON and as text. The checks tie
// the returned status to the printed output, so the two cannot drift apart unnoticed. The folder
// is made on the first call and reused, while the file is removed after each input.
const fs::path& folder() {
    static const fs::path path = [] {
        // On Linux /dev/shm is held in memory, which spares the disk one file write per input.
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps fuzzers running side by side from overwriting each other's files.
        fs::path made = base / ("yarnloom-fuzz-checker-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return path;
}

// The first newline must also be the last byte: "a\n" passes and "a\nb\n" fails. Testing for empty
// first matters, since back() on an empty string is undefined.
void requireOneLine(const std::string& text, const char* what) {
    yarnloom::fuzz::require(
        !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    // The name runs to the first NUL; a slash would name another folder, so it becomes "_".
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Without a NUL, find gives npos and the minimum gives 200, which stays under the usual
    // 255-byte limit for a file name. The byte at the split belongs to neither half: in 300 bytes
    // without a NUL, the name is bytes 0 to 199 and the text starts at 201.
    const std::size_t split = std::min(input.find('\0'), std::size_t{200});
    std::string name = input.substr(0, std::min(split, input.size()));
    for (char& c : name) {
        c = c == '/' ? '_' : c;
    }
    // These three would name a folder instead of a file. With the prefix they become "x", "x." and
    // "x..".
    if (name.empty() || name == "." || name == "..") {
        name = "x" + name;
    }
    const std::string text = split < input.size() ? input.substr(split + 1) : std::string();
    const fs::path file = folder() / name;
    // The temporary stream is closed at the end of this statement, so the checker sees the whole
    // content.
    std::ofstream(file, std::ios::binary) << text;

    const std::string path = file.string();
    for (const bool json : {true, false}) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runChecker({path}, json, out, err);
        fuzz::require(status == 0 || status == 1, "a readable file was not checked");
        requireOneLine(out.str(), "not one line per file");
        if (json) {
            const nlohmann::json object = nlohmann::json::parse(out.str());
            fuzz::require(object.at("ok").get<bool>() == (status == 0),
                          "ok does not match the status");
        } else {
            for (const char c : out.str().substr(0, out.str().size() - 1)) {
                // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail the
                // comparison with 0x20.
                const auto byte = static_cast<unsigned char>(c);
                fuzz::require(byte >= 0x20 && byte != 0x7F, "a control byte in the text line");
            }
        }
    }
    // With --lint: the same first line, then only findings, each in its place.
    for (const bool json : {true, false}) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runChecker({path}, CheckOptions{json, true, nullptr}, out, err);
        fuzz::require(status == 0 || status == 1, "a readable file was not linted");
        if (json) {
            requireOneLine(out.str(), "not one line per file with --lint");
            // The ordered type keeps the keys as they were printed; plain json sorts them, which
            // would make the test for the last key meaningless.
            const nlohmann::ordered_json object = nlohmann::ordered_json::parse(out.str());
            fuzz::require((--object.end()).key() == "lint", "lint is not the last key");
            const nlohmann::ordered_json& lint = object.at("lint");
            fuzz::require(lint.is_array(), "lint is no array");
            // A story that reads well but has one finding must still give status 1.
            fuzz::require((status == 0) == (object.at("ok").get<bool>() && lint.empty()),
                          "the status does not follow ok and the findings");
            for (const auto& finding : lint) {
                const auto& part = finding.at("part");
                const auto& line = finding.at("line");
                fuzz::require(part.is_null() == line.is_null(), "a place with half a cell");
                // The null test comes first because get<int> throws on null; a finding without a
                // cell concerns the file as a whole.
                fuzz::require(part.is_null() || (part.get<int>() >= 1 && part.get<int>() <= 4 &&
                                                 line.get<int>() >= 1 && line.get<int>() <= 6),
                              "a cell outside the grid");
                fuzz::require(!finding.at("rule").get<std::string>().empty() &&
                                  !finding.at("message").get<std::string>().empty(),
                              "a finding without rule or message");
            }
        } else {
            std::ostringstream plain;
            std::ostringstream plainErr;
            runChecker({path}, false, plain, plainErr);
            const std::string text = out.str();
            // rfind from position 0 tests for a prefix. The plain line is compared without its
            // newline.
            fuzz::require(text.rfind(plain.str().substr(0, plain.str().size() - 1), 0) == 0,
                          "the lint changed the file's own line");
            // The rest begins right after the plain line, normally at its newline, so the first
            // getline yields an empty line that is skipped. Anything appended to the file's own
            // line would turn up here and fail the place test.
            std::istringstream lines(text.substr(plain.str().size() - 1));
            for (std::string line; std::getline(lines, line);) {
                if (line.empty()) {
                    continue;
                }
                fuzz::require(line.rfind("  part ", 0) == 0 || line.rfind("  file: ", 0) == 0,
                              "a lint line without its place");
                for (const char c : line) {
                    const auto byte = static_cast<unsigned char>(c);
                    fuzz::require(byte >= 0x20 && byte != 0x7F, "a control byte in a lint line");
                }
            }
        }
    }
    fs::remove(file);
    return 0;
}
