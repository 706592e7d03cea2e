// Windows-1252 both ways: every byte string comes back from UTF-8 exactly; any UTF-8 text made of
// characters the code page holds comes back exactly; nothing crashes on invalid UTF-8; the escapes
// of the checker's text leave no control character.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "story/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = cp1252ToUtf8(bytes);
    fuzz::require(utf8ToCp1252(utf8) == bytes, "code page bytes do not come back");
    fuzz::require(utf8Length(utf8) == bytes.size(), "one byte is not one character");

    const std::string converted = utf8ToCp1252(bytes);
    fuzz::require(converted.size() <= bytes.size(), "conversion grew the text");
    const std::string held = fuzz::editorText(bytes);
    fuzz::require(cp1252ToUtf8(utf8ToCp1252(held)) == held, "held characters do not come back");

    for (const std::string& text : {bytes, utf8}) {
        const std::string escaped = escapeControls(text);
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            const auto c = static_cast<unsigned char>(escaped[i]);
            fuzz::require(c >= 0x20 && c != 0x7F, "an escaped text holds a control byte");
            fuzz::require(!(c == 0xC2 && i + 1 < escaped.size() &&
                            static_cast<unsigned char>(escaped[i + 1]) < 0xA0),
                          "an escaped text holds a C1 control");
        }
        fuzz::require(escapeControls(escaped) == escaped, "escaping twice changes the text");
    }
    return 0;
}
