#pragma once

#include "chargefile/ChargeFileReader.h"
#include "document/Parallel.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace drovan::ui {

// A charge file named at start-up, read on a thread of its own while the windows are made, so
// that the load which follows finds it read, or nearly. It reads exactly as that load would: the
// load takes the result only when the path, the district kind and the date agree.
class ChargeFilePreload {
public:
    ChargeFilePreload(QString path, DistrictKind kind, Date today);
    // Stops a read still running and waits for its thread.
    ~ChargeFilePreload();
    ChargeFilePreload(const ChargeFilePreload &) = delete;
    ChargeFilePreload &operator=(const ChargeFilePreload &) = delete;

    // True when a load of `path` with this kind and date reads what this read gives, and the
    // result has not been taken yet.
    bool serves(const QString &path, DistrictKind kind, Date today) const;

    // The bytes read so far, and the file's size once it is open.
    std::uint64_t bytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }
    std::uint64_t size() const { return size_.load(std::memory_order_relaxed); }

    // Waits for the read to end, calling `waiting` every `sliceMs` meanwhile, and gives its
    // result; nothing when the file could not be opened (the load then opens it itself and tells
    // the user). Once only.
    std::optional<ChargeFileLoad> take(const std::function<void()> &waiting, int sliceMs = 50);

private:
    void read();

    // The thread that made the preload: the windows' thread.
    const ThreadName maker_ = ThreadName::current();
    const QString path_;
    const DistrictKind kind_;
    const Date today_;
    std::atomic<std::uint64_t> bytesRead_{0};
    std::atomic<std::uint64_t> size_{0};
    std::atomic<bool> stop_{false};
    bool taken_ = false;

    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::optional<ChargeFileLoad> result_;
    std::thread thread_;
};

} // namespace drovan::ui
