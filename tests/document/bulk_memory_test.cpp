#include "document/BulkMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__GLIBC__)
#include <sys/resource.h>
#endif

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

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
long minorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A large block asked for after the heap was readied lies in memory given its pages already:
// writing 8 MB, 2,048 pages, costs a handful of page faults at most.
TEST(BulkMemory, ABlockFromAReadiedHeapNeedsNoFreshPages) {
    constexpr std::size_t kBlock = std::size_t{8} << 20;
    readyHeapRoom(2 * kBlock);
    const long before = minorFaultsOfThisThread();
    auto *block = static_cast<unsigned char *>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, kBlock);
    const long faults = minorFaultsOfThisThread() - before;
    EXPECT_EQ(block[kBlock - 1] + block[kBlock / 2], 14);
    std::free(block);
    EXPECT_LT(faults, 64);
}
#endif

} // namespace
} // namespace drovan
