#pragma once

#include <cstddef>
#include <new>

namespace drovan::detail {

// The size of a huge page, from which a block is bulk.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large blocks (a million charges) are asked to be backed by huge pages where the system offers
// them: touching fresh memory page by page is most of the cost of loading a big file.
// With `populate`, a block that will be filled from its start at once is given its pages in one
// step, not one page fault at a time as it fills.
void *allocateBulk(std::size_t bytes, bool populate = false);
void freeBulk(void *block, std::size_t bytes) noexcept;
// Gives the pages of memory about to be filled (a large string's reserved room, say) at once,
// huge where the system offers them. Run on a second thread, it takes the page faults off the
// thread that fills the memory. Changes no byte; does nothing where the system cannot.
void prefault(void *memory, std::size_t bytes) noexcept;

template <typename T> struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <typename U> BulkAllocator(const BulkAllocator<U> &) noexcept {}
    T *allocate(std::size_t n) { return static_cast<T *>(allocateBulk(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { freeBulk(p, n * sizeof(T)); }
    template <typename U> bool operator==(const BulkAllocator<U> &) const noexcept { return true; }
};

} // namespace drovan::detail

namespace drovan {

// Readies `bytes` of the calling thread's heap for the large blocks about to be asked for on it
// (glibc): room at the heap's top, given its pages at once, huge where the system offers them.
// From then on blocks up to 32 MB come from the heap and up to 64 MB of it stays when freed, as
// glibc itself sets once a block that large has been freed. Does nothing elsewhere.
void readyHeapRoom(std::size_t bytes) noexcept;

} // namespace drovan
