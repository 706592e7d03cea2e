#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "settings/settings.h"

namespace yarnloom {

// Which "Save To" boxes were ticked when the editor last ran, kept in its own settings file
// (EditorIniPath, INI) so dir.dat stays the one line the game's tools expect.

// The ticks the file holds, in theme order. Nothing when the file is missing or unreadable, or
// when one of the four is absent or neither true nor false: the window then keeps its design's.
std::optional<std::array<bool, ThemeCount>> ReadRememberedTicks(std::string_view appDir, char sep);

// Writes the ticks, keeping whatever else the file holds. False when the file could not be
// written.
bool RememberTicks(std::string_view appDir, char sep, const std::array<bool, ThemeCount>& ticks);

} // namespace yarnloom
