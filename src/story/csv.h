#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "errors.h"

namespace yarnloom {

// Comma-separated values as RFC 4180 writes them and as spreadsheet programs save them again.

// The UTF-8 byte-order mark, which spreadsheet programs need to read the file as UTF-8.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// One row as RFC 4180 writes it: the cells separated by commas and ended by CR LF. A cell that
// holds a comma, a quote, a CR or an LF is quoted, its quotes doubled, and so is one that holds a
// semicolon or tab, so the reader never takes those for the separator; the others are written
// as they are.
std::string csvRow(const std::vector<std::string>& cells);

// A CSV text that does not parse: a quoted cell is never closed, or text follows a closing quote.
class CsvError : public Error {
public:
    CsvError(const std::string& message, long long lineNumber)
        : Error(message + " (line " + std::to_string(lineNumber) + ")"), line_(lineNumber) {}
    long long lineNumber() const { return line_; }

private:
    long long line_;
};

// The rows of a CSV text. A leading byte-order mark is passed over; rows end at CR LF, a lone LF
// or a lone CR; the separator is the comma, or the semicolon or tab when the first row holds more
// of those than of commas (spreadsheets in many locales save with semicolons). Quoted cells may
// hold separators, doubled quotes and line breaks, kept as they are. An empty line is no row;
// trailing empty cells are kept. Throws CsvError.
std::vector<std::vector<std::string>> parseCsv(std::string_view text);

} // namespace yarnloom
