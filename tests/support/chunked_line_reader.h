#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "story/line_reader.h"

namespace yarnloom::testing {

// Hands its bytes out a few at a time, as a file read in small pieces would, so every line end
// falls on every possible boundary.
class ChunkedLineReader : public BufferedLineReader {
public:
    ChunkedLineReader(std::string bytes, std::size_t chunk, Limits limits = {})
        : BufferedLineReader(FileEncoding::Cp1252, limits), bytes_(std::move(bytes)),
          chunk_(chunk) {}

protected:
    std::size_t readBytes(char* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, chunk_, bytes_.size() - position_});
        bytes_.copy(buffer, count, position_);
        position_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t chunk_;
    std::size_t position_ = 0;
};

} // namespace yarnloom::testing
