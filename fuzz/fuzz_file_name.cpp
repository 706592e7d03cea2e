// The name decoder and composer: any name decodes without harm, a name whose eight positions
// decode composes back to its first eight characters, and composed names decode to their choices.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "story/attributes.h"
#include "story/errors.h"
#include "story/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string name(reinterpret_cast<const char*>(data), size);
    const Choices decoded = DecodeStoryFileName(name);
    bool all = true;
    for (int n = 0; n < AttributeCount; ++n) {
        fuzz::require(decoded[n] >= -1 && decoded[n] < static_cast<int>(Attributes[n].table.size()),
                      "decoded position outside its table");
        all = all && decoded[n] >= 0;
    }
    if (all) {
        const std::string title(utf8DropChars(name, 8));
        fuzz::require(ComposeStoryFileName(decoded, title) == name + ".txt",
                      "a decoded name does not compose back");
    }

    // The bytes as choices: in range they compose and decode back; out of range they throw.
    if (size >= AttributeCount) {
        Choices choices{};
        bool inRange = true;
        for (int n = 0; n < AttributeCount; ++n) {
            choices[n] = static_cast<std::int16_t>(static_cast<int>(data[n]) % 13 - 1);
            inRange = inRange && choices[n] >= 0 &&
                      choices[n] < static_cast<int>(Attributes[n].table.size());
        }
        const std::string title(reinterpret_cast<const char*>(data) + AttributeCount,
                                size - AttributeCount);
        try {
            const std::string composed = ComposeStoryFileName(choices, title);
            fuzz::require(inRange, "an out-of-range position composed");
            fuzz::require(DecodeStoryFileName(composed) == choices,
                          "a composed name decodes otherwise");
        } catch (const ComposeError&) {
            fuzz::require(!inRange, "an in-range position did not compose");
        }
    }
    return 0;
}
