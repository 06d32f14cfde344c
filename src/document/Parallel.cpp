/*
 * Gives each platform its own way to lower a thread's priority and to keep the reading thread on a
 * processor of its own. On Linux the constructor reads the calling thread's affinity mask, pins
 * that thread to the processor it is on, and moves `other` onto the remaining allowed processors.
 * keepOff hands helpers a closure that does the same to them, and the destructor returns both
 * threads to the full allowed set. Elsewhere processor_ stays -1 and keepOff returns an empty
 * function, which callers must test before calling.
 */
#include "document/Parallel.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#elif defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace drovan {

// Failure is ignored: the thread simply keeps its priority.
void lowerThisThreadPriority() noexcept {
#if defined(__linux__)
    // On Linux the nice value is per thread; the lowest share of the processor short of idle.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#elif defined(_WIN32)
    (void)::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#endif
}

#if defined(__linux__)
namespace {

// Processor numbers are never negative, so the default `without` of -1 removes none.
cpu_set_t setOf(const std::vector<int> &processors, int without) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int processor : processors) {
        if (processor != without)
            CPU_SET(processor, &set);
    }
    return set;
}

void move(pthread_t thread, const std::vector<int> &processors, int without = -1) {
    const cpu_set_t set = setOf(processors, without);
    (void)::pthread_setaffinity_np(thread, sizeof set, &set);
}

} // namespace

ThreadName ThreadName::current() noexcept {
    ThreadName name;
    // Kept as a plain number and cast back to pthread_t when the thread is moved.
    name.id_ = static_cast<std::uint64_t>(::pthread_self());
    return name;
}

ProcessorOfItsOwn::ProcessorOfItsOwn(ThreadName other) noexcept : other_(other) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Whenever the constructor returns early, processor_ stays -1, so the destructor and keepOff
    // do nothing.
    if (::pthread_getaffinity_np(::pthread_self(), sizeof set, &set) != 0)
        return;
    try {
        for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
            if (CPU_ISSET(processor, &set))
                allowed_.push_back(processor);
        }
    } catch (const std::bad_alloc &) {
        return;
    }
    const int here = ::sched_getcpu();
    // Nothing is pinned unless there are at least two processors left for `other`, and the current
    // processor is known and lies in the mask.
    if (allowed_.size() < 2 || here < 0 || !CPU_ISSET(here, &set))
        return;
    processor_ = here;
    move(::pthread_self(), {here});
    move(static_cast<pthread_t>(other_.id_), allowed_, here);
}

ProcessorOfItsOwn::~ProcessorOfItsOwn() {
    if (processor_ < 0)
        return;
    move(static_cast<pthread_t>(other_.id_), allowed_);
    move(::pthread_self(), allowed_);
}

std::function<void()> ProcessorOfItsOwn::keepOff() const {
    if (processor_ < 0)
        return {};
    // Captures copies rather than this object, so a helper may run it after the object is gone.
    return [allowed = allowed_, kept = processor_] {
        move(::pthread_self(), allowed, kept);
    };
}
#else
ThreadName ThreadName::current() noexcept {
    return {};
}

ProcessorOfItsOwn::ProcessorOfItsOwn(ThreadName other) noexcept : other_(other) {}

ProcessorOfItsOwn::~ProcessorOfItsOwn() = default;

std::function<void()> ProcessorOfItsOwn::keepOff() const {
    return {};
}
#endif

} // namespace drovan
