#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace yarnloom {

// How a file's lines are stored: story files in the game's code page, dir.dat in the host's
// encoding for file names (the program's UTF-8 on Linux).
enum class FileEncoding { Cp1252, Host };

// The longest line read. The editor's boxes hold a story line this long (less an author line's
// lead-in, MaxFieldChars); a longer line is refused before it fills memory, so a huge file that
// merely has a story's name costs next to nothing.
inline constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

// Hands out the lines of a text file one at a time, as UTF-8 without line end. A line ends at
// CR, CR LF or a lone LF.
class LineReader {
public:
    virtual ~LineReader() = default;
    // Throws ReadError: PastEnd when nothing is left to read, LineTooLong for a line longer than
    // the reader's bound. A failing file throws FileError.
    virtual std::string readLine() = 0;
    // May read ahead (a CR's LF, the next bytes) to know; throws like readLine.
    virtual bool atEnd() = 0;
    // How many lines have been read so far.
    virtual std::int64_t lineNumber() const = 0;
};

// Splits bytes into lines. The bytes are either all in memory from the start, or pulled from
// readBytes() as they are needed, so memory stays bounded by the longest line. Line ends are found
// with memchr and each line is copied once, into the string handed out.
class BufferedLineReader : public LineReader {
public:
    std::string readLine() override;
    bool atEnd() override;
    std::int64_t lineNumber() const override { return lineNumber_; }

    struct Limits {
        // Lines counted before the first one, so line numbers near any count can be tried.
        std::int64_t linesBefore = 0;
        std::size_t maxLineBytes = MaxLineBytes;
    };

protected:
    // A reader that pulls its bytes from readBytes().
    BufferedLineReader(FileEncoding encoding, Limits limits);
    // A reader over bytes that are all here; readBytes() is never called.
    BufferedLineReader(std::string bytes, FileEncoding encoding, Limits limits);

    // Puts up to size further bytes at buffer and says how many; 0 only at the end.
    virtual std::size_t readBytes(char* buffer, std::size_t size);

private:
    bool fill();
    std::size_t nextLineEnd();
    [[noreturn]] void throwTooLong() const;
    std::string take(std::size_t length);

    std::string buffer_; // unread bytes are buffer_[begin_, end_)
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // No CR in [begin_, nextCr_) and no LF in [begin_, nextLf_): each byte is searched once.
    std::size_t nextCr_ = 0;
    std::size_t nextLf_ = 0;
    bool streaming_;
    bool finished_ = false; // readBytes() has reported the end
    bool skipLf_ = false;   // the last line ended in CR; an LF right after belongs to it
    std::int64_t lineNumber_;
    std::size_t maxLineBytes_;
    FileEncoding encoding_;
};

// Lines of a text held in memory, Windows-1252 unless told otherwise.
class TextLineReader : public BufferedLineReader {
public:
    explicit TextLineReader(std::string bytes, FileEncoding encoding = FileEncoding::Cp1252,
                            Limits limits = {})
        : BufferedLineReader(std::move(bytes), encoding, limits) {}
};

} // namespace yarnloom
