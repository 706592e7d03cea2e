// The line reader: bytes handed out in pieces of any size give the same lines, the same line
// numbers and the same failure as all bytes at once; no line holds a line end.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "story/errors.h"
#include "story/line_reader.h"
#include "story/text.h"
#include "support/chunked_line_reader.h"

namespace {

using namespace yarnloom;

// Runs the same bytes through a reader that has them all at once and one that gets them in pieces,
// then compares both with a simple splitter written out below. readAll drains a reader until it
// throws and keeps what it saw in an Outcome. The first two input bytes set the piece size, the
// limits and the starting line number, and the rest is the text.
struct Outcome {
    std::vector<std::string> lines;
    std::optional<ReadError::Kind> failure;
    std::int64_t failedAt = 0;
    std::int64_t lineNumber = 0;
};

Outcome readAll(LineReader& reader) {
    Outcome outcome;
    try {
        while (!reader.atEnd()) {
            outcome.lines.push_back(reader.readLine());
        }
        // One read too many makes a complete text end in an exception as well, so there is a
        // failure kind and line to compare in either case.
        reader.readLine();
        fuzz::fail("read past the end without a failure");
    } catch (const ReadError& error) {
        outcome.failure = error.kind();
        outcome.failedAt = error.lineNumber();
    }
    outcome.lineNumber = reader.lineNumber();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t piece = 1 + data[0] % 17;
    const std::size_t maxLine = 1 + data[1] % 64;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    // The shift takes the starting number up to 255 * 2^24 = 4278190080, past what 32 bits with a
    // sign can hold.
    const BufferedLineReader::Limits limits{static_cast<std::int64_t>(data[0]) << 24, maxLine};

    TextLineReader whole(bytes, FileEncoding::Cp1252, limits);
    testing::ChunkedLineReader pieces(bytes, piece, limits);
    const Outcome a = readAll(whole);
    const Outcome b = readAll(pieces);
    fuzz::require(a.lines == b.lines, "pieces give other lines");
    fuzz::require(a.failure == b.failure && a.failedAt == b.failedAt, "pieces fail otherwise");
    fuzz::require(a.lineNumber == b.lineNumber, "pieces count otherwise");
    fuzz::require(a.lineNumber == limits.linesBefore + static_cast<std::int64_t>(a.lines.size()),
                  "line number is not the count of lines");
    for (const std::string& line : a.lines) {
        fuzz::require(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
    }

    // The same text split by the plainest reading of the rule: a line ends at CR, CR LF or LF.
    Outcome reference;
    std::string line;
    bool tooLong = false;
    // Runs one step past the last byte, to close a final line that has no line end.
    for (std::size_t i = 0; i <= bytes.size() && !tooLong; ++i) {
        const bool end = i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n';
        if (!end) {
            line += bytes[i];
            continue;
        }
        // The limit counts bytes before the conversion to UTF-8, and a line of exactly maxLine
        // bytes is still allowed.
        if (line.size() > maxLine) {
            tooLong = true;
            break;
        }
        // "a\n" is one line, since nothing follows its line end, but "a\n\n" is two.
        if (i < bytes.size() || !line.empty()) {
            reference.lines.push_back(cp1252ToUtf8(line));
        }
        line.clear();
        // Without this skip, "a\r\nb" would gain an empty line in the middle.
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') {
            ++i;
        }
    }
    const std::size_t expectedLines = reference.lines.size();
    fuzz::require(a.lines == reference.lines, "lines differ from the plain reading");
    fuzz::require(a.failure == (tooLong ? ReadError::Kind::LineTooLong : ReadError::Kind::PastEnd),
                  "the reader fails otherwise than the plain reading");
    fuzz::require(a.failedAt == limits.linesBefore + static_cast<std::int64_t>(expectedLines) + 1,
                  "the failure names another line");
    return 0;
}
