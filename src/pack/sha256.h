#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace yarnloom {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 of bytes, from the system's own well-kept library: nettle on Linux, CNG on Windows.
Sha256Digest sha256(std::string_view bytes);

// The SHA-256 of bytes as 64 lower-case hexadecimal digits, as a pack's manifest and its install
// record hold it.
std::string sha256Hex(std::string_view bytes);

// Whether text is such a hash: exactly 64 digits 0-9 and a-f.
bool isSha256Hex(std::string_view text);

} // namespace yarnloom
