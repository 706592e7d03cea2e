#include "sha256.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <windows.h>

#include <bcrypt.h>

namespace yarnloom {

Sha256Digest sha256(std::string_view bytes) {
    // Windows' own CNG, which every Windows since Vista has, rather than a hash of our own or a
    // library more to build and ship. Its hash takes at most 4 GiB at a time.
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(
            BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        throw std::runtime_error("Windows offers no SHA-256");
    }
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool done = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    constexpr std::size_t most = std::numeric_limits<ULONG>::max();
    for (std::size_t at = 0; done && at < bytes.size(); at += most) {
        const std::size_t size = std::min(most, bytes.size() - at);
        // CNG does not write to the input; its parameter is only not const.
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at));
        done = BCRYPT_SUCCESS(BCryptHashData(hash, data, static_cast<ULONG>(size), 0));
    }
    Sha256Digest digest{};
    done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), digest.size(), 0));
    if (hash != nullptr) {
        BCryptDestroyHash(hash);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!done) {
        throw std::runtime_error("Windows could not make a SHA-256");
    }
    return digest;
}

} // namespace yarnloom
