/*
 * Checks the thread helpers. runParts calls a function once for each part index and rethrows a
 * part's exception only after every part has ended. partCountFor and partStart split a number of
 * items into consecutive ranges of nearly equal size. On Linux, ProcessorOfItsOwn pins the thread
 * that creates it to one processor and, while it lives, keeps a named thread off that processor.
 * Each thread's affinity is read back through pthread_getaffinity_np before, during and after.
 */
#include "document/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace drovan {
namespace {

TEST(RunParts, RunsEveryPartOnceAndRethrowsAfterAllHaveEnded) {
    // Part counts of 1, 2 and 5 cover the single part and uneven counts.
    for (const std::size_t parts : {1u, 2u, 5u}) {
        SCOPED_TRACE(parts);
        // Each part increments only its own atomic counter, so the counts stay exact if the parts
        // run on different threads.
        std::vector<std::atomic<int>> runs(parts);
        runParts(parts, [&](std::size_t part) { ++runs[part]; });
        for (const auto &count : runs)
            EXPECT_EQ(count.load(), 1);

        std::vector<std::atomic<int>> ended(parts);
        // Only the last part throws, so the ended counts show that the other parts were not cut
        // short and that runParts waited for all of them before rethrowing.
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
    // Fewer items than the second argument give a single part, and so do zero items.
    EXPECT_EQ(partCountFor(0, 100), 1u);
    EXPECT_EQ(partCountFor(99, 100), 1u);
    // hardware_concurrency may report 0, so the bound is taken as at least 1.
    EXPECT_LE(partCountFor(1'000'000, 100), std::max(1U, std::thread::hardware_concurrency()));
    for (const std::size_t parts : {1u, 3u, 7u}) {
        // The boundaries start at 0 and end at the item count. Each range holds 100 / parts items
        // or one more, so 7 parts have 14 or 15 items each.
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

#if defined(__linux__)
namespace drovan {
namespace {

// Lists the processor numbers in a thread's affinity mask, or nothing when the mask cannot be
// read.
std::vector<int> processorsOf(pthread_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(thread, sizeof set, &set) != 0)
        return {};
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &set))
            processors.push_back(processor);
    }
    return processors;
}

} // namespace

TEST(ProcessorOfItsOwn, TheReadingKeepsItsProcessorWhileItLastsAndTheOthersGetTheirsBack) {
    // The test's own thread is the one that must give up a processor, and its name is taken here
    // so the reading thread can point to it.
    const pthread_t windows = pthread_self();
    const ThreadName windowsName = ThreadName::current();
    const std::vector<int> before = processorsOf(windows);
    // An empty list means the affinity could not be read, and every comparison below would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    std::vector<int> reading;
    std::vector<int> windowsMeanwhile;
    std::vector<int> helper;
    int kept = -1;
    // The ProcessorOfItsOwn lives in an inner block, so its destructor has run before the reader's
    // affinity is compared with readerBefore.
    std::thread reader([&] {
        const std::vector<int> readerBefore = processorsOf(pthread_self());
        {
            const ProcessorOfItsOwn own(windowsName);
            reading = processorsOf(pthread_self());
            // -1 marks a reader pinned to anything other than exactly one processor.
            kept = reading.size() == 1 ? reading.front() : -1;
            windowsMeanwhile = processorsOf(windows);
            // keepOff gives a callable only when there is a processor to keep; called in a helper
            // thread, it confines that thread to the other processors.
            if (const std::function<void()> keepOff = own.keepOff()) {
                std::thread([&] {
                    keepOff();
                    helper = processorsOf(pthread_self());
                }).join();
            }
        }
        EXPECT_EQ(processorsOf(pthread_self()), readerBefore);
    });
    reader.join();
    // With a single processor nothing is pinned or taken away, and no helper is started.
    if (before.size() < 2) {
        // One processor: nothing to keep.
        EXPECT_EQ(reading, before);
        EXPECT_EQ(windowsMeanwhile, before);
        EXPECT_TRUE(helper.empty());
    } else {
        ASSERT_EQ(reading.size(), 1u);
        // The named thread and the helper must each hold every processor except the one the reader
        // kept.
        std::vector<int> others = before;
        std::erase(others, kept);
        EXPECT_EQ(windowsMeanwhile, others);
        EXPECT_EQ(helper, others);
    }
    // Once the object has ended, the named thread has its whole set of processors back.
    EXPECT_EQ(processorsOf(windows), before);
}
} // namespace drovan
#endif
