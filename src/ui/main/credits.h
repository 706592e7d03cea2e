#pragma once

#include <string_view>

namespace yarnloom {

// The credits box: four lines, each ended by a CR but the last.
inline constexpr std::string_view CreditsText =
    "SimGolf Yarnloom and its logo are by Kesmor\r"
    "Programming by Kesmor\r"
    "Artwork by Kesmor\r"
    "Thanks to Firaxis Games for SimGolf and for the use of its icons";

} // namespace yarnloom
