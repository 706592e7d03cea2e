// dir.dat: the field parses any bytes without harm, and a game folder written by the program reads
// back exactly unless it holds a double quote (which the field cannot hold).

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "settings/settings.h"
#include "story/story_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string field = ParseDirDatField(bytes);
    fuzz::require(field.size() <= bytes.size(), "the field is longer than the file");

    // The bytes of the written file, then the start-up read of its first line.
    const std::string folder = withoutLineBreaks(bytes);
    TextLineReader file(encodeLine(DirDatLine(folder), FileEncoding::Host), FileEncoding::Host);
    const std::string readBack = ParseDirDatField(file.readLine());
    if (folder.find('"') == std::string::npos) {
        fuzz::require(readBack == folder, "a game folder does not read back");
    }
    return 0;
}
