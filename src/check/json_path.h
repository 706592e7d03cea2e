#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "story/text.h"

namespace yarnloom {

// bytes in base64 (RFC 4648, with padding).
inline std::string base64(std::string_view bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            text += k <= count ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

// Puts path under key. A POSIX file name may be any bytes, which JSON cannot hold: a path that
// is not valid UTF-8 keeps its readable form under key (each such byte as U+FFFD when dumped
// with error_handler_t::replace) and its bytes in base64 under key + "_bytes", so a reader can
// find the file again.
inline void putPath(nlohmann::ordered_json& json, const std::string& key, std::string_view path) {
    json[key] = std::string(path);
    for (std::string_view rest = path; !rest.empty();) {
        const Utf8Char first = decodeUtf8(rest);
        if (!first.valid) {
            json[key + "_bytes"] = base64(path);
            return;
        }
        rest.remove_prefix(first.length);
    }
}

} // namespace yarnloom
