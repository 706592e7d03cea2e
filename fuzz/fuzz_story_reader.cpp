// The story reader on any bytes: it fails only with ReadError, and a story it reads is a fixed
// point: written and read again, it comes back the same, and writes the same bytes.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "story/errors.h"
#include "story/story_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Story story;
    TextLineReader reader(bytes, FileEncoding::Cp1252, {0, 256});
    try {
        ReadStoryText(story, reader);
    } catch (const ReadError&) {
        return 0;
    }
    TextLineWriter first;
    WriteStoryText(story, first);
    Story again;
    TextLineReader back(first.bytes());
    ReadStoryText(again, back);
    fuzz::require(again == story, "a story read does not read back the same");
    TextLineWriter second;
    WriteStoryText(again, second);
    fuzz::require(second.bytes() == first.bytes(), "a story read does not write the same bytes");
    return 0;
}
