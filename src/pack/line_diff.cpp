/*
 * Turns story bytes into lines and lays two lists of lines side by side. sideBySideDiff() fills a
 * table of longest common runs from the ends, then walks it from the start; lines that do not
 * match pile up as a pending run on each side, which addRun() turns into rows at the next match or
 * at the end.
 */
#include "line_diff.h"

#include <cstdint>

#include "story/text.h"

namespace yarnloom {

namespace {

// 2000 lines against 2000 is just within the limit; the table then takes about 16 MB, at four
// bytes a cell.
constexpr std::size_t MaxComparedPairs = 4'000'000;

// Pairs a run of removed lines with a run of added ones.
void addRun(std::vector<DiffRow>& rows, const std::vector<std::string>& left,
            const std::vector<std::string>& right, std::size_t leftFrom, std::size_t leftTo,
            std::size_t rightFrom, std::size_t rightTo) {
    // Three lines on the left and one on the right give one paired row, then two Removed rows. The
    // increment comes after the text is taken, which makes the stored number 1-based.
    while (leftFrom < leftTo || rightFrom < rightTo) {
        DiffRow row;
        if (leftFrom < leftTo) {
            row.left = left[leftFrom];
            row.leftLine = static_cast<int>(++leftFrom);
        }
        if (rightFrom < rightTo) {
            row.right = right[rightFrom];
            row.rightLine = static_cast<int>(++rightFrom);
        }
        row.kind = row.leftLine == 0       ? DiffRow::Kind::Added
                   : row.rightLine == 0    ? DiffRow::Kind::Removed
                   : row.left == row.right ? DiffRow::Kind::Same
                                           : DiffRow::Kind::Changed;
        rows.push_back(std::move(row));
    }
}

} // namespace

std::vector<std::string> storyTextLines(std::string_view bytes) {
    const std::string text = cp1252ToUtf8(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a", CR LF, CR LF, "b" gives "a", an empty line and "b": the LF after a CR is skipped, so
    // the pair ends one line, not two.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<DiffRow> sideBySideDiff(const std::vector<std::string>& left,
                                    const std::vector<std::string>& right) {
    std::vector<DiffRow> rows;
    const std::size_t n = left.size();
    const std::size_t m = right.size();
    if (n * m > MaxComparedPairs) {
        addRun(rows, left, right, 0, n, 0, m);
        return rows;
    }
    // common[i][j]: the longest common lines of left[i..] and right[j..].
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    // Each cell needs its neighbours below and to the right, hence the backward order. The extra
    // last row and column stay 0 and stand for a side that has run out.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[at(i, j)] = left[i] == right[j]
                                   ? common[at(i + 1, j + 1)] + 1
                                   : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t runLeft = 0;
    std::size_t runRight = 0;
    while (i < n || j < m) {
        if (i < n && j < m && left[i] == right[j]) {
            addRun(rows, left, right, runLeft, i, runRight, j);
            rows.push_back({DiffRow::Kind::Same, left[i], right[j], static_cast<int>(i + 1),
                            static_cast<int>(j + 1)});
            runLeft = ++i;
            // On a tie the right side advances first. A B C against A X C skips X, then B, and
            // meets at C, so B and X come out as one Changed row.
            runRight = ++j;
        } else if (j < m && (i == n || common[at(i, j + 1)] >= common[at(i + 1, j)])) {
            ++j;
        } else {
            ++i;
        }
    }
    addRun(rows, left, right, runLeft, n, runRight, m);
    return rows;
}

} // namespace yarnloom
