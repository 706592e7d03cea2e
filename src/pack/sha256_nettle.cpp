#include "sha256.h"

#include <nettle/sha2.h>

namespace yarnloom {

static_assert(SHA256_DIGEST_SIZE == Sha256Digest().size());

Sha256Digest sha256(std::string_view bytes) {
    // Nettle, which libarchive already links, rather than a hash of our own.
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    Sha256Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

} // namespace yarnloom
