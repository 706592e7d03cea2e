// The arena that holds the library's texts: a text stays where it was put, whole, however many
// come after it, and the arena counts what is no longer used.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "story/text_arena.h"

using namespace yarnloom;

namespace {

// A text of size bytes that differs from its neighbours: which one it is, repeated.
std::string textNumbered(std::size_t number, std::size_t size) {
    std::string text;
    const std::string mark = std::to_string(number) + ";";
    while (text.size() < size) {
        text += mark;
    }
    text.resize(size);
    return text;
}

} // namespace

TEST(TextArena, TextsStayWhereTheyArePutWhileTheArenaGrows) {
    TextArena arena;
    std::vector<std::string> wanted;
    std::vector<std::string_view> held;
    // Several blocks' worth, in sizes that leave blocks partly used, with empty texts, and early
    // on texts of a block of their own (a quarter block and more, one larger than a block).
    const std::size_t sizes[] = {0,
                                 1,
                                 600,
                                 4093,
                                 TextArena::BlockSize / 4 - 1,
                                 517,
                                 TextArena::BlockSize / 4,
                                 2,
                                 TextArena::BlockSize + 7};
    const std::size_t small[] = {0, 1, 600, 4093, 517};
    std::size_t total = 0;
    for (std::size_t n = 0; n < 3000; ++n) {
        const std::size_t size =
            n < 2 * std::size(sizes) ? sizes[n % std::size(sizes)] : small[n % std::size(small)];
        wanted.push_back(textNumbered(n, size));
        // In pieces: the first third, nothing, and the rest.
        const std::string_view text = wanted.back();
        const char* const at =
            arena.add({text.substr(0, size / 3), std::string_view(), text.substr(size / 3)});
        held.emplace_back(at, size);
        total += size;
    }
    ASSERT_EQ(arena.liveBytes(), total);
    for (std::size_t n = 0; n < wanted.size(); ++n) {
        ASSERT_EQ(held[n], wanted[n]) << n;
    }
}

TEST(TextArena, ATextAskedToStartOnSixteenBytesDoesAndTheOthersTakeNoRoomForIt) {
    TextArena arena;
    std::vector<std::pair<const char*, std::string>> held;
    for (std::size_t n = 0; n < 5000; ++n) {
        const std::string text = textNumbered(n, n % 37);
        const std::size_t alignment = n % 3 == 0 ? 16 : 1;
        const char* const at = arena.add({text}, alignment);
        if (alignment == 16) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u) << n;
        } else if (!held.empty() && !held.back().second.empty() && !text.empty()) {
            // Right after the text before it, in the same block.
            ASSERT_EQ(at, held.back().first + held.back().second.size()) << n;
        }
        held.emplace_back(at, text);
    }
    for (const auto& [at, text] : held) {
        ASSERT_EQ(std::string_view(at, text.size()), text);
    }
}

TEST(TextArena, CountsWhatIsNoLongerUsedAndSaysWhenCopyingTheRestPays) {
    TextArena arena;
    const std::string text(1000, 'x');
    for (int n = 0; n < 2000; ++n) {
        arena.add({text});
    }
    EXPECT_EQ(arena.liveBytes(), 2'000'000u);
    EXPECT_FALSE(arena.worthCompacting());
    arena.release(1'000'000);
    // As much unused as used: not yet.
    EXPECT_EQ(arena.deadBytes(), 1'000'000u);
    EXPECT_FALSE(arena.worthCompacting());
    arena.release(1000);
    // More unused than used, but less than a block.
    EXPECT_FALSE(arena.worthCompacting());
    arena.release(TextArena::BlockSize - 1'001'000);
    EXPECT_TRUE(arena.worthCompacting());

    // A small arena mostly unused is not worth copying.
    TextArena small;
    small.add({text});
    small.release(text.size());
    EXPECT_FALSE(small.worthCompacting());

    arena.clear();
    EXPECT_EQ(arena.liveBytes(), 0u);
    EXPECT_EQ(arena.deadBytes(), 0u);
    const char* const at = arena.add({"after", " clear"});
    EXPECT_EQ(std::string_view(at, 11), "after clear");
}
