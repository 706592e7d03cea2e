/*
 * Accepts a name that ends in .txt in any mix of ASCII case, such as "a.TxT"; the bare ending
 * passes too.
 */
#include "story_file_name.h"

namespace yarnloom {

bool isStoryFileName(std::string_view name) {
    constexpr std::string_view ending = ".txt";
    // Keeps the subtraction below from wrapping round.
    if (name.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = tail[i];
        const char lowered = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lowered != ending[i]) {
            return false;
        }
    }
    return true;
}

} // namespace yarnloom
