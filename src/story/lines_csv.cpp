/*
 * Exports story lines as rows of a CSV file and brings edited rows back into the story files. Each
 * row carries an id made of file name, part and line, by which reviewLinesCsv finds the line again
 * and sorts the edits into changes and refusals without writing anything. applyReviewedLines then
 * reads the file afresh, finds the changed lines by their numbers, replaces their text and saves
 * the result. The exported text is compared both at the review and before the save, so an edit
 * made in between is not overwritten.
 */
#include "lines_csv.h"

#include <filesystem>
#include <map>
#include <utility>

#include "csv.h"
#include "errors.h"
#include "file_copy.h"
#include "files.h"
#include "line_reader.h"
#include "text.h"

namespace yarnloom {

std::string lineCaption(int line) {
    // Lines count from 1 and the names from 0; at() throws for a line outside the table.
    return std::string(LineNames.at(static_cast<std::size_t>(line - 1)));
}

std::string lineId(std::string_view fileName, int part, int line) {
    return std::string(fileName) + ':' + std::to_string(part) + ':' + std::to_string(line);
}

std::optional<LineAddress> parseLineId(std::string_view id) {
    // NAME:P:L, each of P and L one digit.
    if (id.size() < 5 || id[id.size() - 2] != ':' || id[id.size() - 4] != ':') {
        return std::nullopt;
    }
    // Other characters need no test of their own: a letter gives a number above nine and a blank
    // one below zero, and the range check refuses both.
    const int part = id[id.size() - 3] - '0';
    const int line = id[id.size() - 1] - '0';
    if (part < 1 || part > PartCount || line < 1 || line > LinesPerPart) {
        return std::nullopt;
    }
    const std::string_view name = id.substr(0, id.size() - 4);
    // A colon in the name would make the id ambiguous, so a:1:2:3 is refused rather than read as
    // part 2 of a:1.
    if (name.empty() || name.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    return LineAddress{std::string(name), part, line};
}

std::string linesCsv(const std::vector<LinesCsvStory>& stories) {
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8.
    std::string csv(Utf8Bom);
    csv += csvRow(std::vector<std::string>(LinesCsvColumns.begin(), LinesCsvColumns.end()));
    for (const LinesCsvStory& entry : stories) {
        std::string themes;
        for (const std::string& theme : entry.themes) {
            themes += themes.empty() ? theme : ", " + theme;
        }
        for (int part = 1; part <= PartCount; ++part) {
            for (int line = 1; line <= LinesPerPart; ++line) {
                const std::string& text = entry.story.StoryLines(part, line);
                if (text.empty()) {
                    continue;
                }
                // The last cell is the empty New Text, which reviewLinesCsv takes as no change
                // until someone fills it in.
                csv += csvRow({entry.fileName, themes, entry.story.StoryTitle,
                               entry.story.AuthorName, std::to_string(part), lineCaption(line),
                               lineId(entry.fileName, part, line), text, ""});
            }
        }
    }
    return csv;
}

namespace {

// Why a new text cannot be a line of a story file; empty when it can.
std::string refusedTextReason(std::string_view text) {
    // A line break would turn one line of the file into two and shift all the lines after it.
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        return "The new text holds a line break";
    }
    if (isBlank(text)) {
        return "The new text is blanks only";
    }
    for (std::string_view rest = text; !rest.empty();) {
        // Goes character by character, since one may take several bytes. What passes here can be
        // stored by utf8ToCp1252 in withReviewedLines.
        const Utf8Char c = decodeUtf8(rest);
        if (!c.valid || !cp1252CanHold(c.codePoint)) {
            return "The new text holds a character the game's code page cannot hold";
        }
        rest.remove_prefix(c.length);
    }
    return {};
}

} // namespace

// A file without rows or without a needed column throws; a bad row only joins the refused ones,
// and the rest are still reviewed.
LinesReview reviewLinesCsv(std::string_view csv, const CurrentStory& current) {
    const std::vector<std::vector<std::string>> rows = parseCsv(csv);
    if (rows.empty()) {
        throw Error("The file holds no rows");
    }
    // Columns are found by caption, so they may be reordered or joined by others; of two with the
    // same caption the first counts.
    const auto column = [&](std::string_view caption) {
        const std::vector<std::string>& header = rows.front();
        for (std::size_t n = 0; n < header.size(); ++n) {
            if (header[n] == caption) {
                return n;
            }
        }
        throw Error("The file has no column \"" + std::string(caption) + "\"");
    };
    const std::size_t idColumn = column("Id");
    const std::size_t textColumn = column("Text");
    const std::size_t newTextColumn = column("New Text");

    LinesReview review;
    std::map<std::string, long long> changedBy; // id -> the row that changes it
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const std::vector<std::string>& row = rows[n];
        // A row may be shorter than the header; its missing cells read as empty.
        const auto cell = [&](std::size_t c) { return c < row.size() ? row[c] : std::string(); };
        std::string newText = cell(newTextColumn);
        const std::string text = cell(textColumn);
        // Rows without a new text are passed over before any check, so an outdated id in one of
        // them is not reported.
        if (newText.empty() || newText == text) {
            continue;
        }
        // Counts the header as row 1, as a spreadsheet does: the first row of data, n = 1, is row
        // 2.
        const long long number = static_cast<long long>(n) + 1;
        const std::string id = cell(idColumn);
        const auto refuse = [&](std::string reason) {
            review.refused.push_back({number, id, newText, std::move(reason)});
        };
        const std::optional<LineAddress> address = parseLineId(id);
        if (!address) {
            refuse("The id names no line of a story");
            continue;
        }
        const Story* story = current(address->fileName);
        if (story == nullptr) {
            refuse("No story has the file name " + address->fileName);
            continue;
        }
        if (story->StoryLines(address->part, address->line) != text) {
            refuse("The line has changed since it was exported");
            continue;
        }
        if (std::string reason = refusedTextReason(newText); !reason.empty()) {
            refuse(std::move(reason));
            continue;
        }
        // This comes after the other checks, so only an accepted row claims its line. If rows 4
        // and 9 both change one line, row 9 is refused and names row 4; had row 4 been refused,
        // row 9 would stand.
        if (const auto [it, added] = changedBy.emplace(id, number); !added) {
            refuse("Row " + std::to_string(it->second) + " changes the same line");
            continue;
        }
        // newText is moved only here, because refuse still copies it until the last check is done.
        review.changes.push_back({number, *address, text, std::move(newText)});
    }
    return review;
}

namespace {

// The pointer leads into lines and holds only while that vector is unchanged; null when the file
// has no such cell.
const StoryFileLine* cellLine(const std::vector<StoryFileLine>& lines, const LineAddress& address) {
    for (const StoryFileLine& line : lines) {
        if (line.role == StoryFileLine::Role::Cell && line.part == address.part &&
            line.line == address.line) {
            return &line;
        }
    }
    return nullptr;
}

} // namespace

bool holdsReviewedText(const std::vector<StoryFileLine>& lines, const ReviewedLine& change) {
    const StoryFileLine* line = cellLine(lines, change.address);
    // Blanks around the text in the file do not count as a change.
    return line != nullptr && trimBlanks(line->text) == change.text;
}

std::vector<StoryFileLine> storyFileLines(std::string_view bytes) {
    Story story;
    std::vector<StoryFileLine> lines;
    // Decodes from Windows-1252, so the lines come out as UTF-8 and can be compared with the text
    // from the CSV file.
    TextLineReader reader{std::string(bytes)};
    try {
        ReadStoryText(story, reader, &lines);
    } catch (const ReadError& error) {
        throw Error(std::string("The file no longer opens as a story: ") + error.what());
    }
    return lines;
}

std::string withReviewedLines(std::string_view bytes, const std::vector<StoryFileLine>& lines,
                              const std::vector<ReviewedLine>& changes) {
    // The new text of each changed line of the file, by its number.
    std::map<std::int64_t, const ReviewedLine*> byNumber;
    for (const ReviewedLine& change : changes) {
        // Each change is checked before any output is built, so one outdated line stops the whole
        // file. The check also ensures that cellLine below does not return null.
        if (!holdsReviewedText(lines, change)) {
            throw Error("The line has changed since it was exported");
        }
        byNumber[cellLine(lines, change.address)->number] = &change;
    }
    std::string result;
    result.reserve(bytes.size());
    std::int64_t number = 1;
    std::size_t start = 0;
    // The count here has to agree with the line numbers from the reader, so CR, LF and CR LF must
    // each end one line; otherwise a new text would land on the wrong line.
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        const std::string_view text = bytes.substr(start, end - start);
        const std::size_t breakLength = lineBreakAt(bytes.substr(end));
        if (const auto it = byNumber.find(number); it != byNumber.end()) {
            // Blanks in front stay and those behind go with the old text: with the new text Hi,
            // two blanks, Hello and a blank become two blanks and Hi.
            const std::size_t blanks = text.find_first_not_of(' ');
            result += text.substr(0, blanks == std::string_view::npos ? text.size() : blanks);
            result += utf8ToCp1252(it->second->newText);
        } else {
            // Other lines are copied as raw bytes, without decoding, so they stay exactly as they
            // were.
            result += text;
        }
        // Each line keeps its own kind of break, and a last line without one gets none.
        result += bytes.substr(end, breakLength);
        start = end + breakLength;
        ++number;
    }
    return result;
}

void writeFileBytes(std::string_view path, std::string_view bytes) {
    // On POSIX a backslash may be part of a file name, so only the slash separates there.
    const std::size_t cut = path.find_last_of(std::filesystem::path::preferred_separator == '/'
                                                  ? std::string_view("/")
                                                  : std::string_view("/\\"));
    // The separator stays with the folder: dir/a.txt splits into dir/ and a.txt, and a bare name
    // leaves the folder empty.
    const std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    SaveFile file(path.substr(0, nameStart), path.substr(nameStart), FileEncoding::Cp1252);
    file.writeBytes(bytes);
    file.commit();
}

std::string applyReviewedLines(std::string_view path, const std::vector<ReviewedLine>& changes) {
    // A story file is a few kilobytes; the reader's line bound is far beyond any.
    std::string bytes = ReadFileBytes(path, MaxStoryFileBytes);
    // Lines and result come from the same bytes, so the numbers fit. Both are complete before
    // writeFileBytes starts, and a refused change leaves the file untouched. The caller gets back
    // the bytes from before the change.
    writeFileBytes(path, withReviewedLines(bytes, storyFileLines(bytes), changes));
    return bytes;
}

} // namespace yarnloom
