#include "document/Parallel.h"

#if defined(__linux__)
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

void lowerThisThreadPriority() noexcept {
#if defined(__linux__)
    // On Linux the nice value is per thread; the lowest share of the processor short of idle.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#elif defined(_WIN32)
    (void)::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#endif
}

} // namespace drovan
