#include "line_reader.h"

#include <algorithm>
#include <cstring>

#include "errors.h"
#include "text.h"

namespace yarnloom {
namespace {

constexpr std::size_t FirstBufferBytes = 64 * 1024;

// The position of the first ch in text[from, end), or end when there is none.
std::size_t find(const std::string& text, std::size_t from, std::size_t end, char ch) {
    const void* found = std::memchr(text.data() + from, ch, end - from);
    return found == nullptr
               ? end
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

} // namespace

BufferedLineReader::BufferedLineReader(FileEncoding encoding, Limits limits)
    : streaming_(true), lineNumber_(limits.linesBefore), maxLineBytes_(limits.maxLineBytes),
      encoding_(encoding) {}

BufferedLineReader::BufferedLineReader(std::string bytes, FileEncoding encoding, Limits limits)
    : buffer_(std::move(bytes)), end_(buffer_.size()), streaming_(false), finished_(true),
      lineNumber_(limits.linesBefore), maxLineBytes_(limits.maxLineBytes), encoding_(encoding) {}

std::size_t BufferedLineReader::readBytes(char*, std::size_t) {
    return 0;
}

// Moves the unread bytes to the front, makes room (up to one byte more than the longest line, so
// a line of exactly the bound still shows its end) and reads more. False at the end of the bytes.
bool BufferedLineReader::fill() {
    if (finished_) {
        return false;
    }
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        nextCr_ = nextCr_ > begin_ ? nextCr_ - begin_ : 0;
        nextLf_ = nextLf_ > begin_ ? nextLf_ - begin_ : 0;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        const std::size_t room = std::max(FirstBufferBytes, buffer_.size() * 2);
        buffer_.resize(std::min(room, std::max(maxLineBytes_ + 1, end_ + 1)));
    }
    const std::size_t count = readBytes(buffer_.data() + end_, buffer_.size() - end_);
    if (count == 0) {
        finished_ = true;
        return false;
    }
    end_ += count;
    return true;
}

// The position of the next CR or LF at or after begin_, or end_ when the bytes here hold none.
std::size_t BufferedLineReader::nextLineEnd() {
    nextCr_ = std::max(nextCr_, begin_);
    nextLf_ = std::max(nextLf_, begin_);
    if (nextCr_ == end_ || (nextCr_ < end_ && buffer_[nextCr_] != '\r')) {
        nextCr_ = find(buffer_, nextCr_, end_, '\r');
    }
    if (nextLf_ == end_ || (nextLf_ < end_ && buffer_[nextLf_] != '\n')) {
        nextLf_ = find(buffer_, nextLf_, end_, '\n');
    }
    return std::min(nextCr_, nextLf_);
}

void BufferedLineReader::throwTooLong() const {
    throw ReadError(ReadError::Kind::LineTooLong, lineNumber_ + 1,
                    "Line " + std::to_string(lineNumber_ + 1) + " is too long");
}

std::string BufferedLineReader::take(std::size_t length) {
    const std::string_view bytes(buffer_.data() + begin_, length);
    ++lineNumber_;
    return encoding_ == FileEncoding::Cp1252 ? cp1252ToUtf8(bytes) : std::string(bytes);
}

bool BufferedLineReader::atEnd() {
    if (skipLf_) {
        if (begin_ == end_) {
            fill();
        }
        if (begin_ < end_ && buffer_[begin_] == '\n') {
            ++begin_;
        }
        skipLf_ = false;
    }
    return begin_ == end_ && !fill();
}

std::string BufferedLineReader::readLine() {
    if (atEnd()) {
        throw ReadError(ReadError::Kind::PastEnd, lineNumber_ + 1,
                        "The file ends before line " + std::to_string(lineNumber_ + 1));
    }
    for (;;) {
        const std::size_t end = nextLineEnd();
        if (end - begin_ > maxLineBytes_) {
            throwTooLong();
        }
        if (end < end_) {
            std::string line = take(end - begin_);
            skipLf_ = buffer_[end] == '\r';
            begin_ = end + 1;
            return line;
        }
        if (!fill()) {
            std::string line = take(end_ - begin_);
            begin_ = end_;
            return line;
        }
    }
}

} // namespace yarnloom
