// The draft reader on any bytes: it either refuses them with DraftError or reads a draft that
// writes back to a text it reads again as the same draft. No other failure, no crash.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "story/draft.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Draft draft;
    try {
        draft = ParseDraft(text);
    } catch (const DraftError&) {
        return 0;
    }
    const std::string written = DraftText(draft);
    fuzz::require(ParseDraft(written) == draft, "a draft does not read back as itself");
    fuzz::require(DraftText(ParseDraft(written)) == written, "a draft's text is not stable");
    return 0;
}
