#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yarnloom {

// One row of two texts shown side by side.
struct DiffRow {
    enum class Kind {
        Same,    // the line is on both sides
        Changed, // a line on each side, not the same
        Removed, // a line on the left only
        Added,   // a line on the right only
    };
    Kind kind = Kind::Same;
    std::string left;  // empty for Added
    std::string right; // empty for Removed
    int leftLine = 0;  // 1-based line numbers; 0 where the side has none
    int rightLine = 0;
    bool operator==(const DiffRow&) const = default;
};

// The lines of a story file's bytes as UTF-8 (read in the game's code page), split at CR LF, CR or
// a lone LF; no last empty line after a final line end.
std::vector<std::string> storyTextLines(std::string_view bytes);

// The rows that show left and right side by side, line by line: the longest run of common lines
// kept as Same, a run of lines taken out beside a run put in paired as Changed, the rest Removed
// or Added. Texts too long to compare in reasonable time (over four million line pairs) are
// paired line by line instead.
std::vector<DiffRow> sideBySideDiff(const std::vector<std::string>& left,
                                    const std::vector<std::string>& right);

} // namespace yarnloom
