#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace yarnloom {

// The texts of many records in a few large blocks, so that each text costs its bytes and no
// allocation of its own. A text stays where it was put until the arena is cleared: a record may
// keep a pointer to it. Texts no longer used are only counted; the owner copies what it still
// uses into a new arena once they are many (see worthCompacting).
class TextArena {
public:
    TextArena() = default;
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;

    // Room for size bytes in one piece, at an address that is a multiple of alignment (a power
    // of two, at most 16).
    char* allocate(std::size_t size, std::size_t alignment = 1);
    // The pieces one after another in one piece of room; where the first begins.
    char* add(std::initializer_list<std::string_view> pieces, std::size_t alignment = 1);
    // size bytes put here before are no longer used.
    void release(std::size_t size);
    void clear();

    std::size_t liveBytes() const { return live_; }
    std::size_t deadBytes() const { return dead_; }
    // True when more bytes are unused than used, and at least a block of them.
    bool worthCompacting() const { return dead_ > live_ && dead_ >= BlockSize; }

    static constexpr std::size_t BlockSize = std::size_t{1} << 20;

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr; // the free room of the last ordinary block
    std::size_t left_ = 0;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
};

} // namespace yarnloom
