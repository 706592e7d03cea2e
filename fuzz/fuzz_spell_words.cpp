// Word splitting on any bytes: the words stand in text order, apart and inside the text, and hold
// no blank; the checker without a dictionary flags none of them.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "spell/spell_checker.h"
#include "spell/words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t end = 0;
    for (const WordSpan& span : SplitWords(text)) {
        fuzz::require(span.length > 0, "an empty word");
        fuzz::require(span.start >= end, "words overlap or stand out of order");
        fuzz::require(span.start + span.length <= text.size(), "a word runs past the text");
        const std::string word = text.substr(span.start, span.length);
        fuzz::require(word.find(' ') == std::string::npos, "a word holds a blank");
        end = span.start + span.length;
    }
    const SpellChecker checker;
    fuzz::require(checker.check(text).empty(), "a word is flagged without a dictionary");
    return 0;
}
