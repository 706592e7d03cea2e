// Reading lines: the line ends, the bound on a line's length, line numbers past 2^31, and files
// read as streams that only a regular file may feed.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "story/errors.h"
#include "story/files.h"
#include "story/line_reader.h"
#include "story/open_story_file.h"
#include "story/story_text.h"
#include "support/chunked_line_reader.h"
#include "support/files.h"
#include "support/sanitizers.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace yarnloom;
namespace fs = std::filesystem;
using yarnloom::testing::ChunkedLineReader;
using yarnloom::testing::TempFolder;

namespace {

// Asking atEnd() before each read is what keeps this from throwing, since readLine() past the end
// raises ReadError. The reader is left at its end, so its line number is then the count of lines
// returned.
std::vector<std::string> allLines(LineReader& reader) {
    std::vector<std::string> lines;
    while (!reader.atEnd()) {
        lines.push_back(reader.readLine());
    }
    return lines;
}

struct SplitCase {
    // Also the suffix of the gtest test name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// gtest finds this by argument-dependent lookup. Without it a failure would show the parameter as
// a dump of the struct's raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEnds : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineEnds, SameLinesWholeOrInPiecesOfAnySize) {
    const SplitCase& c = GetParam();
    TextLineReader whole(c.bytes);
    EXPECT_EQ(allLines(whole), c.lines);
    EXPECT_EQ(whole.lineNumber(), static_cast<std::int64_t>(c.lines.size()));
    // A CR and its LF may fall into different pieces and must still be one line end. With chunk 3,
    // "ab\r\ncd\r\n" arrives as "ab\r", "\ncd", "\r\n", so the first pair is split; with chunk 1
    // every pair is.
    for (std::size_t chunk = 1; chunk <= 5; ++chunk) {
        ChunkedLineReader pieces(c.bytes, chunk);
        EXPECT_EQ(allLines(pieces), c.lines) << "pieces of " << chunk;
        EXPECT_TRUE(pieces.atEnd());
        try {
            pieces.readLine();
            ADD_FAILURE() << "read past the end";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadError::Kind::PastEnd);
            EXPECT_EQ(error.lineNumber(), static_cast<std::int64_t>(c.lines.size()) + 1);
        }
    }
}

// An end of line closes a line and opens none, so a final one adds no empty line. CR followed by
// LF is one end, in any other order each counts alone: "\r\n\r\n\n\r" is CRLF, CRLF, LF, CR, hence
// four empty lines. The last case needs explicit lengths, as a string built from a plain literal
// would stop at the NUL; its byte e9 comes out as the UTF-8 pair c3 a9.
INSTANTIATE_TEST_SUITE_P(
    Reader, LineEnds,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"NoLineEnd", "abc", {"abc"}},
                      SplitCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}},
                      SplitCase{"LoneCr", "ab\rcd\r", {"ab", "cd"}},
                      SplitCase{"LoneLf", "ab\ncd", {"ab", "cd"}},
                      SplitCase{"LfThenCrIsTwoEnds", "ab\n\rcd", {"ab", "", "cd"}},
                      SplitCase{"CrCrLf", "ab\r\r\ncd", {"ab", "", "cd"}},
                      SplitCase{"EmptyLines", "\r\n\r\n\n\r", {"", "", "", ""}},
                      SplitCase{"CodePageAndNul",
                                std::string("\x81\xe9\0z\r\n", 6),
                                {std::string("\xc2\x81\xc3\xa9\0z", 6)}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(LineBound, ALineOfTheBoundReadsAndOneByteMoreFails) {
    // No lines counted beforehand, and at most 8 bytes in a line. The line end is not part of the
    // 8, so "12345678\r\n" still fits.
    const BufferedLineReader::Limits limits{0, 8};
    // The bound must hold whether a line is gathered from many pieces or comes in one: a piece of
    // 100 bytes holds either whole input.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{100}}) {
        SCOPED_TRACE(chunk);
        ChunkedLineReader fits("12345678\r\n12345678", chunk, limits);
        EXPECT_EQ(allLines(fits), (std::vector<std::string>{"12345678", "12345678"}));
        ChunkedLineReader tooLong("ok\r\n123456789\r\n", chunk, limits);
        EXPECT_EQ(tooLong.readLine(), "ok");
        try {
            tooLong.readLine();
            ADD_FAILURE() << "no failure";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadError::Kind::LineTooLong);
            EXPECT_EQ(error.lineNumber(), 2);
        }
    }
}

TEST(LineBound, IsOneMebibyte) {
    const std::string longest(MaxLineBytes, 'x');
    TextLineReader fits(longest + "\r\n");
    EXPECT_EQ(fits.readLine(), longest);
    for (const std::string& bytes : {longest + "x", "title\r\n" + longest + "x\r\n"}) {
        TextLineReader reader(bytes);
        Story story;
        try {
            ReadStoryText(story, reader);
            ADD_FAILURE() << "no failure";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadError::Kind::LineTooLong);
            EXPECT_EQ(error.lineNumber(), bytes.starts_with("title") ? 2 : 1);
        }
    }
}

// A file of 2^31 CRs would take minutes; a reader that has already counted that far shows the
// same numbers.
TEST(LineNumbers, GoPastTwoToTheThirtyFirst) {
    // 2147483646 lines count as read already, so the first read gives INT_MAX itself and the
    // second is the first number an int cannot hold. The sums are done in 64 bits, because INT_MAX
    // + 3 would overflow as an int.
    const std::int64_t before = std::int64_t{INT_MAX} - 1;
    TextLineReader reader("\r\r\r", FileEncoding::Cp1252, {before});
    for (std::int64_t n = 1; n <= 3; ++n) {
        reader.readLine();
        EXPECT_EQ(reader.lineNumber(), before + n);
    }
    try {
        reader.readLine();
        FAIL() << "no failure";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.lineNumber(), std::int64_t{INT_MAX} + 3);
        EXPECT_STREQ(error.what(), "The file ends before line 2147483650");
    }

    Story story;
    ChunkedLineReader blanks(std::string(1000, '\r'), 64, {before});
    try {
        ReadStoryText(story, blanks);
        FAIL() << "no failure";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadError::Kind::PastEnd);
        EXPECT_EQ(error.lineNumber(), before + 1001);
    }
}

TEST(FileLineReader, ReadsAFileBiggerThanItsBufferAsTheTextReaderDoes) {
    TempFolder dir;
    std::string bytes;
    for (int i = 0; i < 40000; ++i) {
        // The three kinds of line end take turns, so a buffer boundary may meet any of them. The
        // whole comes to about 442 kB.
        bytes += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    }
    bytes += "\xe9nd";
    const std::string path = dir.file("big.txt", bytes);
    StoryFileReader file(path);
    TextLineReader memory(bytes);
    EXPECT_EQ(allLines(file), allLines(memory));
    EXPECT_EQ(file.lineNumber(), 40001);

    FileLineReader host(path, FileEncoding::Host);
    // Skips the ASCII lines to reach the last one.
    for (int i = 0; i < 40000; ++i) {
        host.readLine();
    }
    EXPECT_EQ(host.readLine(), "\xe9nd") << "host encoding keeps the bytes";
}

TEST(FileLineReader, OnlyARegularFileOpens) {
    TempFolder dir;
    // Not "nul.txt": on Windows that name is the NUL device in every folder.
    const std::string nul = dir.file("zero.txt", std::string("\0\r\n", 3));
    // The expected string is built with a length, since "\0" as a literal would compare as an
    // empty string.
    EXPECT_EQ(StoryFileReader(nul).readLine(), std::string(1, '\0'));
    EXPECT_THROW(StoryFileReader(dir.path().string()), FileError);
    EXPECT_THROW(StoryFileReader((dir.path() / "missing.txt").string()), FileError);
#ifdef _WIN32
    // Windows' devices have names in every folder; they fail at once, as a FIFO does on POSIX.
    for (const std::string& path : {std::string("NUL"), dir.folder() + "nul.txt"}) {
        try {
            StoryFileReader reader(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Not a regular file: " + path);
        }
    }
#else
    // A FIFO with no writer would block a plain open for ever; a device never ends.
    const fs::path fifo = dir.path() / "fifo.txt";
    // An assertion that ends the test: with no FIFO there, the open below would fail for another
    // reason than the one tested.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
        try {
            StoryFileReader reader(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Not a regular file: " + path);
        }
    }
    // The targets are relative, so they resolve inside the temporary folder. A link may be made
    // before its target exists, which is what lets the two point at each other.
    fs::create_symlink("loop-b.txt", dir.path() / "loop-a.txt");
    fs::create_symlink("loop-a.txt", dir.path() / "loop-b.txt");
    try {
        StoryFileReader reader((dir.path() / "loop-a.txt").string());
        ADD_FAILURE() << "opened a link loop";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "A loop of symbolic links: " + (dir.path() / "loop-a.txt").string());
    }
    // What counts is the file a link leads to, so a link to a regular file opens like the file
    // itself.
    fs::create_symlink("zero.txt", dir.path() / "link.txt");
    EXPECT_EQ(StoryFileReader((dir.path() / "link.txt").string()).readLine(), std::string(1, '\0'));
#endif
}

// A 2 GiB file with no line end stops after its first mebibyte (bench/ measures time and memory).
TEST(FileLineReader, AHugeSparseFileEndsWithLineTooLong) {
#ifdef YARNLOOM_UNDER_SANITIZER
    GTEST_SKIP() << "not under the sanitizers";
#endif
    TempFolder dir;
    const std::string path = dir.file("GMSOOFMNHuge.txt", "");
    // The added bytes read as zeros, so no line end ever comes. The shift is done in uintmax_t
    // because 2 << 30 does not fit an int.
    fs::resize_file(path, std::uintmax_t{2} << 30);
    Story story;
    StoryFileReader reader(path);
    try {
        ReadStoryText(story, reader);
        FAIL() << "no failure";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadError::Kind::LineTooLong);
        EXPECT_EQ(error.lineNumber(), 1);
    }
    // The editor's open and the checker go the same way.
    try {
        // Here the ReadError arrives wrapped: the step is Text, and the kind and line number are
        // carried over unchanged.
        OpenStoryFile(path);
        FAIL() << "opened";
    } catch (const OpenStoryError& error) {
        EXPECT_EQ(error.step(), OpenStoryError::Step::Text);
        EXPECT_EQ(error.readKind(), ReadError::Kind::LineTooLong);
        EXPECT_EQ(error.lineNumber(), 1);
    }
}

} // namespace
