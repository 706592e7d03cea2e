#pragma once

#include <string_view>

namespace yarnloom {

// True for the name of a story file: it ends in ".txt" in any letter case, as the game's own
// files are named and as Windows matches "*.txt". The name is without its folder.
bool isStoryFileName(std::string_view name);

} // namespace yarnloom
