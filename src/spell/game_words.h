#pragma once

#include <string>
#include <vector>

namespace yarnloom {

// The words of the game's world that no general dictionary should flag: golf words, the names of
// the game and its people, the words of the attributes' list items, and the names of the sample
// stories' characters.
std::vector<std::string> GameWords();

} // namespace yarnloom
