#include "document/BulkMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace drovan::detail {
namespace {

#if defined(__linux__)
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif
#endif

bool isBulk(std::size_t bytes) {
#if defined(__linux__)
    return bytes >= kHugePage;
#else
    (void)bytes;
    return false;
#endif
}

} // namespace

void *allocateBulk(std::size_t bytes, bool populate) {
    if (!isBulk(bytes))
        return ::operator new(bytes);
#if defined(__linux__)
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *block = std::aligned_alloc(kHugePage, rounded);
    if (block == nullptr)
        throw std::bad_alloc();
    // Advice only: where huge pages are off this changes nothing.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    // Linux 5.14 and later; an older kernel refuses it and the pages come as they are touched.
    if (populate)
        ::madvise(block, rounded, kPopulateWrite);
    return block;
#else
    (void)populate;
    return ::operator new(bytes);
#endif
}

void prefault(void *memory, std::size_t bytes) noexcept {
#if defined(__linux__)
    if (!isBulk(bytes))
        return;
    // The whole pages inside the memory: advice for those it shares with other memory could
    // reach bytes that are not ours to touch.
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kPage - 1);
    if (last <= first)
        return;
    void *const start = reinterpret_cast<void *>(first);
    ::madvise(start, last - first, MADV_HUGEPAGE);
    ::madvise(start, last - first, kPopulateWrite);
#else
    (void)memory;
    (void)bytes;
#endif
}

void freeBulk(void *block, std::size_t bytes) noexcept {
    if (!isBulk(bytes)) {
        ::operator delete(block);
        return;
    }
    std::free(block);
}

} // namespace drovan::detail

namespace drovan {

void readyHeapRoom(std::size_t bytes) noexcept {
#if defined(__GLIBC__)
    constexpr std::size_t kLargestFromHeap = std::size_t{32} << 20;
    bytes = std::min(bytes, kLargestFromHeap);
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestFromHeap));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargestFromHeap));
    // Freed, the room joins the heap's top, where the next large blocks are cut from.
    void *room = std::malloc(bytes);
    if (room == nullptr)
        return;
    detail::prefault(room, bytes);
    std::free(room);
#else
    (void)bytes;
#endif
}

} // namespace drovan
