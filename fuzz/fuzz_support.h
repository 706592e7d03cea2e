#pragma once

// What the harnesses share: a finding is an abort with a message, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "story/text.h"

namespace yarnloom::fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

inline void require(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

// Text the editor's boxes can hold, made from any bytes: valid UTF-8 only, no line break (a pasted
// one becomes a space) and only characters Windows-1252 holds.
inline std::string editorText(std::string_view bytes) {
    std::string text;
    const std::string spaced = withoutLineBreaks(bytes);
    std::string_view rest = spaced;
    while (!rest.empty()) {
        const std::string_view ch = utf8CharAt(rest, 0);
        rest.remove_prefix(ch.size());
        const std::string decoded = utf8ToCp1252(ch);
        // A character that converts to one byte and back to itself is one the code page holds.
        if (decoded.size() == 1 && cp1252ToUtf8(decoded) == ch) {
            text += ch;
        }
    }
    return text;
}

} // namespace yarnloom::fuzz
