// The checker's report on any file with any name: the JSON line parses and is one line, and the
// text line is one line with no control character, whatever the name and the text hold.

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

const fs::path& folder() {
    static const fs::path path = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("yarnloom-fuzz-checker-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return path;
}

void requireOneLine(const std::string& text, const char* what) {
    yarnloom::fuzz::require(
        !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    // The name runs to the first NUL; a slash would name another folder, so it becomes "_".
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), std::size_t{200});
    std::string name = input.substr(0, std::min(split, input.size()));
    for (char& c : name) {
        c = c == '/' ? '_' : c;
    }
    if (name.empty() || name == "." || name == "..") {
        name = "x" + name;
    }
    const std::string text = split < input.size() ? input.substr(split + 1) : std::string();
    const fs::path file = folder() / name;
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
                const auto byte = static_cast<unsigned char>(c);
                fuzz::require(byte >= 0x20 && byte != 0x7F, "a control byte in the text line");
            }
        }
    }
    fs::remove(file);
    return 0;
}
