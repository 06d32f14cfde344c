#include "platform/ChargeFilePreload.h"

#include "platform/ChargeFileIO.h"

#include <chrono>
#include <system_error>

namespace drovan::ui {
namespace {

// Reads the opened file until the preload is told to stop; then a read fails, which ends the
// reader's work at once.
class StoppableSource final : public ByteSource {
public:
    StoppableSource(ByteSource &source, const std::atomic<bool> &stop)
        : source_(source), stop_(stop) {}
    std::optional<std::size_t> read(char *buffer, std::size_t size) override {
        if (stop_.load(std::memory_order_relaxed))
            return std::nullopt;
        return source_.read(buffer, size);
    }
    std::optional<std::uint64_t> sizeHint() const override { return source_.sizeHint(); }

private:
    ByteSource &source_;
    const std::atomic<bool> &stop_;
};

} // namespace

ChargeFilePreload::ChargeFilePreload(QString path, DistrictKind kind, Date today)
    : path_(std::move(path)), kind_(kind), today_(today) {
    try {
        thread_ = std::thread([this] { read(); });
    } catch (const std::system_error &) {
        // No thread to spare: the load reads the file itself.
        taken_ = true;
    }
}

ChargeFilePreload::~ChargeFilePreload() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool ChargeFilePreload::serves(const QString &path, DistrictKind kind, Date today) const {
    return !taken_ && path == path_ && kind == kind_ && today == today_;
}

void ChargeFilePreload::read() {
    std::optional<ChargeFileLoad> result;
    // The read keeps a processor to itself while the windows are made and its problems counted.
    std::optional<ProcessorOfItsOwn> own(std::in_place, maker_);
    try {
        if (const std::unique_ptr<ByteSource> file = openChargeFile(path_)) {
            size_ = file->sizeHint().value_or(0);
            StoppableSource source(*file, stop_);
            ChargeFileReadOptions options;
            options.kind = kind_;
            options.today = today_;
            options.countProblems = true;
            options.countingThreadStarts = own->keepOff();
            options.progress = [this](std::uint64_t bytes) {
                bytesRead_.store(bytes, std::memory_order_relaxed);
            };
            result = readChargeFile(source, options);
        }
    } catch (const std::bad_alloc &) {
        // The load tries again on the window's thread, where running short is reported.
        result.reset();
    }
    // Before the windows' thread can go on with the result.
    own.reset();
    const std::lock_guard lock(mutex_);
    result_ = std::move(result);
    done_ = true;
    ended_.notify_all();
}

std::optional<ChargeFileLoad> ChargeFilePreload::take(const std::function<void()> &waiting,
                                                      int sliceMs) {
    if (taken_)
        return std::nullopt;
    taken_ = true;
    std::unique_lock lock(mutex_);
    while (!ended_.wait_for(lock, std::chrono::milliseconds(sliceMs), [this] { return done_; })) {
        lock.unlock();
        if (waiting)
            waiting();
        lock.lock();
    }
    return std::move(result_);
}

} // namespace drovan::ui
