#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace drovan {

// How many parts `items` splits into for runParts: one per processor, none smaller than
// `smallest` (a thread costs more than so few items), and at least one.
inline std::size_t partCountFor(std::size_t items, std::size_t smallest) {
    const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(items / std::max<std::size_t>(smallest, 1), 1, processors);
}

// The first item of `part` when `items` split into `parts` nearly equal parts.
inline std::size_t partStart(std::size_t items, std::size_t parts, std::size_t part) {
    return items * part / parts;
}

// Puts the calling thread below the others of the program, for work that only has to keep pace
// with a thread that is waited for: on a busy or small machine it yields to that thread. A thread
// cannot be raised again, so work it leaves must be finished by another. Does nothing where the
// system cannot.
void lowerThisThreadPriority() noexcept;

// A thread, named so that another thread can move it between processors.
class ThreadName {
public:
    // The calling thread.
    static ThreadName current() noexcept;

private:
    friend class ProcessorOfItsOwn;
    std::uint64_t id_ = 0;
};

// Start-up reads the file named on the command line on one thread while the windows are made on
// another and the rows' problems are counted on a third. On two processors the system now and
// then runs the reading beside one of them, and the read, which the first window waits for, slows
// by as much; so while it lasts it keeps a processor to itself.
//
// Made on the reading thread: that thread stays on the processor it runs on, and `other` (the
// windows' thread) keeps off it until this goes; keepOff() gives what keeps a helper thread off
// it. Nothing is done where the process may use only one processor, or the system cannot.
class ProcessorOfItsOwn {
public:
    explicit ProcessorOfItsOwn(ThreadName other) noexcept;
    // The reading thread and `other` may use all their processors again.
    ~ProcessorOfItsOwn();
    ProcessorOfItsOwn(const ProcessorOfItsOwn &) = delete;
    ProcessorOfItsOwn &operator=(const ProcessorOfItsOwn &) = delete;

    // Run by a thread that helps the read, at its start: it keeps off the reading's processor.
    std::function<void()> keepOff() const;

private:
    ThreadName other_;
    // The processor kept, or -1.
    int processor_ = -1;
    // The processors the two threads may use otherwise.
    std::vector<int> allowed_;
};

// Runs work(part) for every part of [0, parts), side by side: part 0 on this thread, each other
// on a thread of its own, or on this one when no thread can be started. Returns when every part
// has ended, rethrowing the exception of the first part that threw.
template <typename Work> void runParts(std::size_t parts, const Work &work) {
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts);
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            threads.emplace_back(run, part);
        } catch (const std::system_error &) {
            run(part);
        }
    }
    run(0);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace drovan
