#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class QLockFile;

namespace drovan {
class CollectionDocument;
struct DocumentChange;
struct RecoveryCopy;
} // namespace drovan

namespace drovan::ui {

// Keeps a recovery copy of the collection while it has unsaved changes, so that a crash or a
// power cut costs no typed charges. A change starts a short timer; when it runs out, the
// document is copied here on the window's thread (the rows are one value, cheap to copy) and the
// copy is turned into bytes and written atomically on a worker thread, so a large collection
// never makes typing wait. Nothing left unsaved removes the copy.
//
// Each run writes its own copy, named with a unique id, and holds a lock file beside it for as
// long as it runs: a copy whose lock can be taken was left by a run that has ended.
class RecoveryKeeper final : public QObject {
    Q_OBJECT
public:
    explicit RecoveryKeeper(CollectionDocument &document, QObject *parent = nullptr);
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper &) = delete;
    RecoveryKeeper &operator=(const RecoveryKeeper &) = delete;

    // The per-user data folder's place for copies.
    static QString defaultFolder();
    // Starts keeping copies in `folder`; until then the keeper writes nothing.
    void start(const QString &folder);
    bool isStarted() const { return !folder_.isEmpty(); }
    QString folder() const { return folder_; }
    // This run's copy; empty until started.
    QString copyPath() const { return copyPath_; }

    // The main window passes on every change of the document.
    void documentChanged(const DocumentChange &change);

    // The document now holds a copy left by an ended run: it keeps that copy's time of the last
    // change, and the old copy (and `oldLock`, held by this run meanwhile) goes once this run's
    // own copy is written.
    void adopt(std::int64_t lastChangedMs, const QString &oldCopy,
               std::unique_ptr<QLockFile> oldLock);

    // The program ends with nothing to keep: the copy goes now, before the process does.
    void discard();

    // Writes a copy waiting for its timer at once, then waits until the worker is idle.
    void flush();
    // The run ends: what the worker was asked is carried out and this run's locks are released,
    // so the next start finds what it must (a copy kept is then offered). Writes nothing after.
    void finish();

    // How long after a change the copy is written.
    int delayMs() const { return timer_.interval(); }
    void setDelayMs(int ms) { timer_.setInterval(ms); }

    // For tests: the number of copies written, and time spent on the window's thread by the last
    // snapshot.
    int writesDone() const;
    qint64 lastSnapshotNs() const { return lastSnapshotNs_; }

private:
    class Worker;
    // Copies the document for the worker; `oldCopy` goes once the copy is written.
    void writeNow(const QString &oldCopy = {});
    void removeCopy();

    CollectionDocument &document_;
    QTimer timer_;
    QString folder_;
    QString copyPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> oldLock_;
    std::unique_ptr<Worker> worker_;
    std::int64_t lastChangedMs_ = 0;
    bool ended_ = false;
    qint64 lastSnapshotNs_ = 0;
};

// A copy left by a run that has ended, locked by this run while it is held.
struct OrphanedCopy {
    QString path;
    QDateTime modified;
    std::unique_ptr<QLockFile> lock;
};

// The copies in `folder` whose runs have ended, newest first. Copies of runs still going (their
// lock is held, by this process too) are left alone. Lock files of ended runs without a copy
// are tidied away.
std::vector<OrphanedCopy> orphanedCopies(const QString &folder);

// Puts an unreadable copy aside under a name that is never offered again, beside it; the
// new path, or empty when even that failed (the copy then stays where it was).
QString setCopyAside(const QString &path);

} // namespace drovan::ui
