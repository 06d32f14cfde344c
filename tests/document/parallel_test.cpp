#include "document/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace drovan {
namespace {

TEST(RunParts, RunsEveryPartOnceAndRethrowsAfterAllHaveEnded) {
    for (const std::size_t parts : {1u, 2u, 5u}) {
        SCOPED_TRACE(parts);
        std::vector<std::atomic<int>> runs(parts);
        runParts(parts, [&](std::size_t part) { ++runs[part]; });
        for (const auto &count : runs)
            EXPECT_EQ(count.load(), 1);

        std::vector<std::atomic<int>> ended(parts);
        const auto failing = [&](std::size_t part) {
            ++ended[part];
            if (part == parts - 1)
                throw std::runtime_error("part failed");
        };
        EXPECT_THROW(runParts(parts, failing), std::runtime_error);
        for (const auto &count : ended)
            EXPECT_EQ(count.load(), 1);
    }
}

TEST(RunParts, SplitsItemsIntoWholeNearlyEqualParts) {
    EXPECT_EQ(partCountFor(0, 100), 1u);
    EXPECT_EQ(partCountFor(99, 100), 1u);
    EXPECT_LE(partCountFor(1'000'000, 100), std::max(1U, std::thread::hardware_concurrency()));
    for (const std::size_t parts : {1u, 3u, 7u}) {
        EXPECT_EQ(partStart(100, parts, 0), 0u);
        EXPECT_EQ(partStart(100, parts, parts), 100u);
        for (std::size_t part = 0; part < parts; ++part) {
            const std::size_t size = partStart(100, parts, part + 1) - partStart(100, parts, part);
            EXPECT_GE(size, 100 / parts);
            EXPECT_LE(size, 100 / parts + 1);
        }
    }
}

} // namespace
} // namespace drovan
