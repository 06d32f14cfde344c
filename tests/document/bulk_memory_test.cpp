#include "document/BulkMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace drovan {
namespace {

// Prefaulting a large string's room, part of it written already and the rest not yet, changes
// none of its bytes and leaves the rest writable.
TEST(BulkMemory, PrefaultingMemoryChangesNoByte) {
    constexpr std::size_t kBytes = std::size_t{9} << 20;
    std::string text;
    text.reserve(kBytes);
    for (std::size_t i = 0; text.size() < kBytes / 2; ++i)
        text += static_cast<char>('A' + i % 26);
    const std::string before = text;
    detail::prefault(text.data(), text.capacity());
    EXPECT_EQ(text, before);
    text.append(kBytes / 2, 'z');
    EXPECT_EQ(text.substr(0, before.size()), before);
    EXPECT_EQ(text.back(), 'z');

    // Small or odd pieces are let be.
    char few[10] = "unchanged";
    detail::prefault(few + 1, 5);
    EXPECT_EQ(std::string(few), "unchanged");
}

} // namespace
} // namespace drovan
