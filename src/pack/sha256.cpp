/*
 * Turns a digest into lower-case hexadecimal text and checks whether text has that form.
 */
#include "sha256.h"

namespace yarnloom {

std::string sha256Hex(std::string_view bytes) {
    const Sha256Digest digest = sha256(bytes);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // High half first: byte 0xA7 gives "a", then "7".
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

bool isSha256Hex(std::string_view text) {
    // Two digits a byte: 32 bytes need exactly 64.
    if (text.size() != 2 * Sha256Digest().size()) {
        return false;
    }
    for (const char ch : text) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace yarnloom
