#include "sha256.h"

#include <array>
#include <cstdint>

#include <nettle/sha2.h>

namespace yarnloom {

std::string sha256Hex(std::string_view bytes) {
    // Nettle, which libarchive already links, rather than a hash of our own.
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

bool isSha256Hex(std::string_view text) {
    if (text.size() != 2 * SHA256_DIGEST_SIZE) {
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
