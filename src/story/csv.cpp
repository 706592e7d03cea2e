/*
 * Turns cells into CSV rows and CSV text back into rows. csvRow always separates with commas,
 * while parseCsv first lets separatorOf choose a separator from the first row, then walks the text
 * once, byte by byte. Its flags tell whether it stands inside quotes, just behind a closing quote
 * or in a row already begun, and endRow resets the last two for the next row.
 */
#include "csv.h"

#include <algorithm>

namespace yarnloom {

std::string csvRow(const std::vector<std::string>& cells) {
    std::string row;
    for (std::size_t n = 0; n < cells.size(); ++n) {
        if (n > 0) {
            row += ',';
        }
        const std::string& cell = cells[n];
        if (cell.find_first_of(",;\t\"\r\n") == std::string::npos) {
            row += cell;
            continue;
        }
        row += '"';
        for (const char c : cell) {
            row += c;
            // The cell a"b becomes "a""b".
            if (c == '"') {
                row += '"';
            }
        }
        row += '"';
    }
    row += "\r\n";
    return row;
}

namespace {

// The separator of the first row, counted outside quotes.
char separatorOf(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            // A doubled quote flips this twice and so changes nothing, which is why no look-ahead
            // is needed.
            quoted = !quoted;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            break;
        } else if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
            tabs += c == '\t';
        }
    }
    // The comma wins every tie, and the semicolon wins one with the tab. "a;b;c,d" has two
    // semicolons against one comma, so the semicolon is chosen.
    if (semicolons > commas && semicolons >= tabs) {
        return ';';
    }
    return tabs > commas ? '\t' : ',';
}

} // namespace

std::vector<std::vector<std::string>> parseCsv(std::string_view text) {
    if (text.starts_with(Utf8Bom)) {
        text.remove_prefix(Utf8Bom.size());
    }
    const char separator = separatorOf(text);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    long long line = 1;
    long long quoteLine = 0;
    bool quoted = false;
    bool closed = false;  // the cell's closing quote has been read
    bool rowOpen = false; // something of the row has been read
    const auto endRow = [&] {
        // The last cell has no separator behind it, so it is added here; row.front() below
        // therefore always exists. A line holding only "" is kept as a row of one empty cell,
        // because closed is set.
        row.push_back(std::move(cell));
        cell.clear();
        // An empty line is no row.
        if (row.size() > 1 || !row.front().empty() || closed) {
            rows.push_back(std::move(row));
        }
        row.clear();
        closed = false;
        rowOpen = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                    closed = true;
                }
            } else {
                // A CR LF inside quotes counts as one line, at its LF.
                line += c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
                cell += c;
            }
            continue;
        }
        if (c == separator) {
            row.push_back(std::move(cell));
            cell.clear();
            closed = false;
            rowOpen = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                // Without this skip the LF would count as a second line, and later errors would
                // name the wrong one.
                ++i;
            }
            endRow();
            ++line;
        } else if (closed) {
            throw CsvError("Text after the closing quote of a cell", line);
        } else if (c == '"' && cell.empty()) {
            quoted = true;
            // Kept so that the error for an unclosed quote names the line where it opened, not the
            // end of the text.
            quoteLine = line;
            rowOpen = true;
        } else {
            // A quote inside an unquoted cell is kept, as spreadsheets read it.
            cell += c;
            rowOpen = true;
        }
    }
    if (quoted) {
        throw CsvError("A quoted cell is never closed", quoteLine);
    }
    // Ends a last row that has no line break: "a," still gives two cells. After a final line break
    // all three are unset, so no extra row appears.
    if (rowOpen || !cell.empty() || closed) {
        endRow();
    }
    return rows;
}

} // namespace yarnloom
