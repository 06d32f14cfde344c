/*
 * Opens, reads, writes and records charge files between Qt and the core reader and writer. Loads
 * go through openChargeFile, which hands the reader an OpenedFileSource over a regular file only;
 * saves go through QSaveFile with a SaveFileSink that reports any short write, so a failed save
 * cancels and leaves the target as it was. saveCollection and loadCollection wrap writeCollection
 * and the reader with dialogs and messages, and put the file in the recent list on success. A
 * test-planted FileFault, reached through the file-wide plantedFault pointer, caps reads and
 * writes or fails the final replacement.
 */
#include "platform/ChargeFileIO.h"

#include "platform/ChargeFilePreload.h"

#include "chargefile/ChargeFileReader.h"
#include "chargefile/ChargeFileWriter.h"
#include "document/CollectionDocument.h"
#include "entry/DistrictMemory.h"
#include "entry/NewCollection.h"
#include "entry/RecentFiles.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace drovan::ui {
namespace {

// Set and cleared only by PlantedFileFault; null means no fault is planted.
const FileFault *plantedFault = nullptr;

// QSaveFile lets a short write pass on a full disk and would still commit a truncated file, so
// every count is compared with what was meant.
class SaveFileSink final : public ByteSink {
public:
    SaveFileSink(QSaveFile &file, std::optional<std::uint64_t> failsAfter)
        : file_(file), failsAfter_(failsAfter) {}
    // With failsAfter_ 100 and 90 bytes written, a 30-byte write gets room 10, writes 10 bytes and
    // returns false; any later write gets room 0.
    bool write(std::string_view bytes) override {
        auto size = static_cast<qint64>(bytes.size());
        bool shortened = false;
        if (failsAfter_) {
            const std::uint64_t room = *failsAfter_ - std::min(*failsAfter_, written_);
            shortened = room < bytes.size();
            size = std::min(size, static_cast<qint64>(room));
        }
        const qint64 count = file_.write(bytes.data(), size);
        // Only a positive count adds, so an error count of -1 never lowers the total.
        if (count > 0)
            written_ += static_cast<std::uint64_t>(count);
        // Fails on a planted cut, or when the device wrote fewer bytes than asked.
        return !shortened && count == size;
    }

private:
    QSaveFile &file_;
    std::optional<std::uint64_t> failsAfter_;
    std::uint64_t written_ = 0;
};

const QString kSaveCancelled = QStringLiteral("Save CANCELLED! Work is NOT saved!");
const QString kSaved = QStringLiteral("Charges are Saved!");
const QString kSaveFailed = QStringLiteral("ERROR in Saving the file.");
const QString kSettingsFailed = QStringLiteral("ERROR in Saving the settings.");

// An opened charge file, which the source owns.
class OpenedFileSource final : public ByteSource {
public:
    OpenedFileSource(std::unique_ptr<QFile> file, std::optional<std::uint64_t> failsAfter)
        : file_(std::move(file)), source_(*file_), failsAfter_(failsAfter) {}

    // With failsAfter_ 100 and 95 bytes handed out, a 4096-byte request is cut to 5; once 100 are
    // reached, the next read fails.
    std::optional<std::size_t> read(char *buffer, std::size_t size) override {
        if (failsAfter_) {
            if (handedOut_ >= *failsAfter_)
                return std::nullopt;
            size =
                static_cast<std::size_t>(std::min<std::uint64_t>(size, *failsAfter_ - handedOut_));
        }
        const auto count = source_.read(buffer, size);
        // A read error (nullopt) adds nothing and goes straight back to the reader.
        if (count)
            handedOut_ += *count;
        return count;
    }
    std::optional<std::uint64_t> sizeHint() const override { return source_.sizeHint(); }

private:
    // Declared before source_ so the file exists when source_ binds to it in the constructor, and
    // it is destroyed after source_.
    std::unique_ptr<QFile> file_;
    FileDeviceSource source_;
    std::optional<std::uint64_t> failsAfter_;
    std::uint64_t handedOut_ = 0;
};

std::unique_ptr<QFile> openRegularFile(const QString &path) {
#ifdef Q_OS_UNIX
    // Opening a named pipe for reading waits for a writer, and a device such as /dev/zero never
    // ends: look before opening, open without waiting, and look again at what was opened, in
    // case the path changed in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    // O_NONBLOCK keeps the open itself from waiting; O_NOCTTY and O_CLOEXEC keep the descriptor
    // from becoming a controlling terminal or passing to child processes.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The second check catches a path swapped after stat; clearing O_NONBLOCK then gives the
    // reader ordinary blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // AutoCloseHandle hands the descriptor to the QFile on success; on failure it is still this
    // code's to close.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
#else
    // Here the check and the open are two separate steps on the path.
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
#endif
}

} // namespace

// A zero count is the end of the file; only a negative count, Qt's error, becomes nullopt.
std::optional<std::size_t> FileDeviceSource::read(char *buffer, std::size_t size) {
    const qint64 count = file_.read(buffer, static_cast<qint64>(size));
    if (count < 0)
        return std::nullopt;
    return static_cast<std::size_t>(count);
}

// A negative size becomes no hint at all.
std::optional<std::uint64_t> FileDeviceSource::sizeHint() const {
    const qint64 size = file_.size();
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

std::unique_ptr<ByteSource> openChargeFile(const QString &path) {
    std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return nullptr;
    // Only the read cap of a planted fault applies to a load.
    return std::make_unique<OpenedFileSource>(
        std::move(file), plantedFault ? plantedFault->readFailsAfter : std::nullopt);
}

bool saveChargeFile(const QString &path, const CollectionHeader &header, const ChargeTable &charges,
                    ChargeFileWatcher *watcher) {
    // The fault is copied once, so the whole save sees one fault throughout.
    const FileFault fault = plantedFault ? *plantedFault : FileFault{};
    QSaveFile file(path);
    // Unbuffered: each write reaches the file system at once, so its count is the real one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    SaveFileSink sink(file, fault.writeFailsAfter);
    // The flush and error check catch anything the sink missed; replaceFails cancels after a full
    // write, so the target is kept just as if the replacement had failed.
    if (!writeChargeFile(sink, header, charges, {}, watcher) || !file.flush() ||
        file.error() != QFileDevice::NoError || fault.replaceFails) {
        // Removes the temporary file; the target was never touched.
        file.cancelWriting();
        return false;
    }
    // commit replaces the target and can itself fail, which the caller sees as false.
    return file.commit();
}

bool saveFileBytes(const QString &path, std::string_view bytes) {
    const FileFault fault = plantedFault ? *plantedFault : FileFault{};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    SaveFileSink sink(file, fault.writeFailsAfter);
    if (!sink.write(bytes) || !file.flush() || file.error() != QFileDevice::NoError ||
        fault.replaceFails) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

WriteOutcome writeCollection(const QString &path, CollectionDocument &document,
                             SettingsStore &settings, ChargeFileWatcher *watcher) {
    if (!saveChargeFile(path, document.header(), document.charges(), watcher))
        return WriteOutcome::FileFailed;
    // The working file is set before the district is remembered, so a SettingsFailed result still
    // leaves it set.
    document.setWorkingFile(filePathOf(path));
    if (!rememberDistrict(settings, document.header()))
        return WriteOutcome::SettingsFailed;
    return WriteOutcome::Written;
}

SaveResult saveCollection(QWidget *parent, const Services &services, CollectionDocument &document,
                          ChargeFileWatcher *watcher) {
    FileDialogOptions options;
    options.title = QStringLiteral("Save your Charge File");
    options.directory = QDir::currentPath();
    options.filters = {QStringLiteral("Text file (*.txt)")};
    options.defaultSuffix = QStringLiteral("txt");
    if (!document.isNew() && document.workingFile())
        options.fileName = pathText(*document.workingFile());
    const std::optional<QString> path = services.prompts.saveFileName(parent, options);
    if (!path) {
        services.prompts.message(parent, kSaveCancelled);
        return {SaveOutcome::Cancelled, {}};
    }
    // SettingsFailed also takes this branch, so the user sees the save error although the file was
    // written and is the working file.
    if (writeCollection(*path, document, services.settings, watcher) != WriteOutcome::Written) {
        services.prompts.message(parent, kSaveFailed);
        return {SaveOutcome::Failed, *path};
    }
    // The list is a convenience: a store that refuses it costs the user nothing.
    (void)rememberRecentChargeFile(services.settings, *path);
    services.prompts.message(parent, kSaved);
    // Reached only on success, so a cancelled or failed save leaves the document's saved state as
    // it was.
    document.markSaved();
    return {SaveOutcome::Saved, *path};
}

LoadOutcome loadCollection(QWidget *parent, const Services &services, CollectionDocument &document,
                           const LoadOptions &options) {
    // A settings failure is shown but does not stop the load.
    if (!startLoad(services.settings, document))
        services.prompts.message(parent, kSettingsFailed);

    std::optional<QString> path = options.path;
    if (!path) {
        FileDialogOptions dialog;
        dialog.directory = QDir::currentPath();
        dialog.filters = {QStringLiteral("Text file (*.txt)"),
                          QStringLiteral("Comma Delimited (*.csv)")};
        dialog.defaultSuffix = QStringLiteral("txt");
        path = services.prompts.openFileName(parent, dialog);
        if (!path)
            return LoadOutcome::Cancelled;
    }

    const QString loadFailed = toQString(kLoadFailedMessage);
    ChargeFileReadOptions read;
    read.kind = document.header().kind();
    read.today = services.clock.today();
    read.countProblems = true;
    QElapsedTimer elapsed;
    elapsed.start();
    // Progress starts only after progressDelayMs, so a quick load shows none; with the default
    // 500, a read of 300 ms never calls it.
    const auto report = [&](std::uint64_t bytesRead, std::uint64_t size) {
        if (options.progress && elapsed.elapsed() >= options.progressDelayMs)
            options.progress(bytesRead, size);
    };
    std::optional<ChargeFileLoad> preloaded;
    // The preload is used only for the same path, district kind and date as this read; when take
    // gives nothing, because the file could not be opened, the load reads the file itself.
    if (options.preload != nullptr && options.preload->serves(*path, read.kind, read.today)) {
        ChargeFilePreload &preload = *options.preload;
        preloaded = preload.take([&] { report(preload.bytesRead(), preload.size()); });
    }
    if (!preloaded) {
        const std::unique_ptr<ByteSource> source = openChargeFile(*path);
        if (!source) {
            services.prompts.message(parent, loadFailed);
            return LoadOutcome::Failed;
        }
        // Without a size hint the progress callback gets a size of 0.
        const std::uint64_t size = source->sizeHint().value_or(0);
        if (options.progress)
            read.progress = [&](std::uint64_t bytesRead) {
                report(bytesRead, size);
            };
        preloaded = readChargeFile(*source, read);
    }
    ChargeFileLoad &load = *preloaded;
    if (options.readingDone)
        options.readingDone();
    if (!load.ok) {
        // Nothing of a half-read file reaches the document.
        services.prompts.message(parent, loadFailed);
        return LoadOutcome::Failed;
    }
    std::optional<CountedCharges> counted;
    // Problem counts come with the load only when the reader counted them, and then travel with
    // the total into the document.
    if (load.problems)
        counted = CountedCharges{load.total, std::move(*load.problems)};
    applyLoad(document, std::move(load.header), std::move(load.charges), filePathOf(*path),
              std::move(counted));
    (void)rememberRecentChargeFile(services.settings, *path);
    // The reader's messages show only after the result is applied, so the document already holds
    // the load when they appear.
    for (const std::string &message : load.messages)
        services.prompts.message(parent, toQString(message));
    return LoadOutcome::Loaded;
}

namespace {

// Relative parts and ".." are resolved against the current directory, e.g. "a/../b.txt" run from
// "/data" gives "/data/b.txt", so both spellings make one entry.
std::string recentPathOf(const QString &path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString();
}

// One file, however its letters are cased, where the file system says so.
#ifdef Q_OS_WIN
constexpr PathCase kPathCase = PathCase::Insensitive;
#else
constexpr PathCase kPathCase = PathCase::Sensitive;
#endif

} // namespace

QStringList recentChargeFiles(const SettingsStore &settings) {
    QStringList files;
    for (const std::string &file : readRecentFiles(settings, kPathCase))
        files.append(QString::fromStdString(file));
    return files;
}

bool rememberRecentChargeFile(SettingsStore &settings, const QString &path) {
    return rememberRecentFile(settings, recentPathOf(path), kPathCase);
}

bool forgetRecentChargeFile(SettingsStore &settings, const QString &path) {
    return forgetRecentFile(settings, recentPathOf(path), kPathCase);
}

FilePath filePathOf(const QString &path) {
    return FilePath::fromUtf8(path.toStdString());
}

QString pathText(const FilePath &path) {
    return QString::fromStdString(path.utf8());
}

// The pointer targets this object's own copy, so the caller's FileFault need not outlive the call;
// the destructor clears it, so no fault outlives the object.
PlantedFileFault::PlantedFileFault(const FileFault &fault) : fault_(fault) {
    plantedFault = &fault_;
}

PlantedFileFault::~PlantedFileFault() {
    plantedFault = nullptr;
}

} // namespace drovan::ui
