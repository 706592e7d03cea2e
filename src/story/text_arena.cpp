#include "text_arena.h"

#include <cstdint>
#include <cstring>

namespace yarnloom {

char* TextArena::allocate(std::size_t size, std::size_t alignment) {
    live_ += size;
    // A block starts at the alignment new gives, which is at least 16.
    const std::size_t skip =
        (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    if (skip + size > left_) {
        // A text of a quarter block or more has a block of its own, so the room left in the
        // current one is not given up for it.
        if (size >= BlockSize / 4) {
            auto own = std::make_unique_for_overwrite<char[]>(size);
            char* const at = own.get();
            blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
            return at;
        }
        // Pages of a block that are never written take no memory.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
        next_ = blocks_.back().get();
        left_ = BlockSize;
    } else {
        next_ += skip;
        left_ -= skip;
    }
    char* const at = next_;
    next_ += size;
    left_ -= size;
    return at;
}

char* TextArena::add(std::initializer_list<std::string_view> pieces, std::size_t alignment) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    char* const at = allocate(size, alignment);
    char* to = at;
    for (const std::string_view piece : pieces) {
        if (!piece.empty()) {
            std::memcpy(to, piece.data(), piece.size());
            to += piece.size();
        }
    }
    return at;
}

void TextArena::release(std::size_t size) {
    live_ -= size;
    dead_ += size;
}

void TextArena::clear() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    live_ = 0;
    dead_ = 0;
}

} // namespace yarnloom
