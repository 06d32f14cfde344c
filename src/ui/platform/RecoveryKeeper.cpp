#include "platform/RecoveryKeeper.h"

#include "chargefile/RecoveryCopy.h"
#include "document/CollectionDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace drovan::ui {
namespace {

const QString kCopySuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kAsideSuffix = QStringLiteral(".unreadable");

QString lockPathOf(const QString &copy) {
    return copy + kLockSuffix;
}

// A lock held by a live run is never taken over, however old: only a run that has ended (its
// process is gone) leaves a lock that may be taken.
std::unique_ptr<QLockFile> takeLock(const QString &copy) {
    auto lock = std::make_unique<QLockFile>(lockPathOf(copy));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

class CopyFileSink final : public ByteSink {
public:
    explicit CopyFileSink(QSaveFile &file) : file_(file) {}
    bool write(std::string_view bytes) override {
        const auto size = static_cast<qint64>(bytes.size());
        return file_.write(bytes.data(), size) == size;
    }

private:
    QSaveFile &file_;
};

// Replaces the copy only once every byte is written, so a crash in the middle of a write leaves
// the previous copy whole.
bool writeCopyFile(const QString &path, const RecoveryCopy &copy) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    CopyFileSink sink(file);
    if (!writeRecoveryCopy(sink, copy) || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

// One thread that writes and removes this run's copy, in the order asked. Only the latest
// request waits: a newer copy makes an older one not yet written pointless, and a removal
// makes any waiting copy pointless.
class RecoveryKeeper::Worker {
public:
    struct Task {
        // No copy: remove the file.
        std::shared_ptr<const RecoveryCopy> copy;
        // Removed after the next copy is written.
        QString oldCopy;
    };

    explicit Worker(QString path) : path_(std::move(path)), thread_([this] { run(); }) {}
    ~Worker() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        // A waiting request is still carried out: the last copy or removal is what the next
        // start must find.
        thread_.join();
    }

    void post(Task task) {
        // A copy replaced before it was written is freed outside the lock.
        std::shared_ptr<const RecoveryCopy> replaced;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (pending_ && task.oldCopy.isEmpty())
                task.oldCopy = pending_->oldCopy;
            if (pending_)
                replaced = std::move(pending_->copy);
            pending_ = std::move(task);
        }
        changed_.notify_all();
    }

    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !pending_ && !busy_; });
    }

    int writesDone() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return writesDone_;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return pending_.has_value() || stopping_; });
            if (!pending_)
                return;
            Task task = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            const bool written = carryOut(task);
            // The snapshot is freed here, off the window's thread.
            task.copy.reset();
            lock.lock();
            busy_ = false;
            if (written)
                ++writesDone_;
            changed_.notify_all();
        }
    }

    bool carryOut(Task &task) {
        if (!task.oldCopy.isEmpty())
            oldCopies_.append(task.oldCopy);
        if (!task.copy) {
            // Nothing is left unsaved: no copy of this run's document is wanted any more,
            // including the one it was recovered from.
            QFile::remove(path_);
            removeOldCopies();
            return false;
        }
        if (!writeCopyFile(path_, *task.copy))
            return false;
        // The copy taken over is gone only once this run's own copy holds what it held.
        removeOldCopies();
        return true;
    }

    void removeOldCopies() {
        for (const QString &old : std::as_const(oldCopies_))
            QFile::remove(old);
        oldCopies_.clear();
    }

    const QString path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Task> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    int writesDone_ = 0;
    // Only the worker's thread touches these.
    QStringList oldCopies_;
    std::thread thread_;
};

RecoveryKeeper::RecoveryKeeper(CollectionDocument &document, QObject *parent)
    : QObject(parent), document_(document) {
    timer_.setSingleShot(true);
    // Well inside the two seconds a change may wait for its copy, and long enough that a burst
    // of changes costs one write.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] { writeNow(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    finish();
}

void RecoveryKeeper::finish() {
    ended_ = true;
    timer_.stop();
    // The worker finishes what it was asked before the locks go.
    worker_.reset();
    lock_.reset();
    oldLock_.reset();
}

QString RecoveryKeeper::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("recovery"));
}

void RecoveryKeeper::start(const QString &folder) {
    if (isStarted())
        return;
    folder_ = folder;
    copyPath_ =
        QDir(folder).filePath(QStringLiteral("unsaved-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + kCopySuffix);
    worker_ = std::make_unique<Worker>(copyPath_);
    // Changes made before the start (none at a normal start-up) are kept too.
    if (document_.hasUnsavedChanges()) {
        lastChangedMs_ = QDateTime::currentMSecsSinceEpoch();
        timer_.start();
    }
}

void RecoveryKeeper::documentChanged(const DocumentChange &change) {
    if (!isStarted() || ended_)
        return;
    if (change.kind == ChangeKind::Unsaved) {
        if (!document_.hasUnsavedChanges()) {
            removeCopy();
            return;
        }
    } else {
        // The unsaved note follows each change; the change itself is what has a time.
        lastChangedMs_ = QDateTime::currentMSecsSinceEpoch();
    }
    // Not restarted by later changes: a stream of changes is still copied every interval.
    if (document_.hasUnsavedChanges() && !timer_.isActive())
        timer_.start();
}

void RecoveryKeeper::adopt(std::int64_t lastChangedMs, const QString &oldCopy,
                           std::unique_ptr<QLockFile> oldLock) {
    if (!isStarted())
        return;
    lastChangedMs_ = lastChangedMs;
    oldLock_ = std::move(oldLock);
    timer_.stop();
    writeNow(oldCopy);
}

void RecoveryKeeper::discard() {
    // Not started, or finished.
    if (!worker_)
        return;
    ended_ = true;
    removeCopy();
    worker_->waitIdle();
}

void RecoveryKeeper::flush() {
    // Not started, or finished.
    if (!worker_)
        return;
    if (timer_.isActive()) {
        timer_.stop();
        writeNow();
    }
    worker_->waitIdle();
}

int RecoveryKeeper::writesDone() const {
    return worker_ ? worker_->writesDone() : 0;
}

void RecoveryKeeper::writeNow(const QString &oldCopy) {
    if (!isStarted() || ended_ || !document_.hasUnsavedChanges())
        return;
    if (!lock_) {
        QDir().mkpath(folder_);
        lock_ = takeLock(copyPath_);
        // Without its lock a copy would look like one of an ended run: better none.
        if (!lock_)
            return;
    }
    QElapsedTimer onThisThread;
    onThisThread.start();
    auto copy = std::make_shared<RecoveryCopy>();
    copy->header = document_.header();
    copy->charges = document_.charges();
    copy->statusText = document_.statusText();
    copy->workingFile = document_.workingFile();
    copy->lastChangedMs = lastChangedMs_;
    worker_->post({std::move(copy), oldCopy});
    lastSnapshotNs_ = onThisThread.nsecsElapsed();
}

void RecoveryKeeper::removeCopy() {
    timer_.stop();
    worker_->post({});
}

std::vector<OrphanedCopy> orphanedCopies(const QString &folder) {
    std::vector<OrphanedCopy> found;
    const QDir dir(folder);
    if (!dir.exists())
        return found;
    const QFileInfoList copies =
        dir.entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &copy : copies) {
        std::unique_ptr<QLockFile> lock = takeLock(copy.filePath());
        if (!lock)
            continue;
        // Taken: the run that wrote the copy has ended (it may have ended cleanly just now after
        // removing it; then there is nothing to offer).
        if (!QFileInfo::exists(copy.filePath()))
            continue;
        found.push_back({copy.filePath(), copy.lastModified(), std::move(lock)});
    }
    // A lock without its copy is what a run that ended after removing its copy, or one that was
    // killed before writing any, leaves behind.
    const QFileInfoList locks = dir.entryInfoList({QStringLiteral("*") + kCopySuffix + kLockSuffix},
                                                  QDir::Files | QDir::Hidden);
    for (const QFileInfo &lockFile : locks) {
        const QString copy = lockFile.filePath().chopped(kLockSuffix.size());
        if (!QFileInfo::exists(copy))
            (void)takeLock(copy);
    }
    std::sort(found.begin(), found.end(),
              [](const OrphanedCopy &a, const OrphanedCopy &b) { return a.modified > b.modified; });
    return found;
}

QString setCopyAside(const QString &path) {
    QString aside = path + kAsideSuffix;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QLatin1Char('.') + QString::number(n) + kAsideSuffix;
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace drovan::ui
