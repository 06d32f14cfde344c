#pragma once

#include "chargefile/ByteStream.h"
#include "document/FilePath.h"

#include <QString>
#include <QStringList>

#include "platform/Services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QFileDevice;
class QWidget;

namespace drovan {
struct CollectionHeader;
class ChargeTable;
class ChargeFileWatcher;
class CollectionDocument;
class SettingsStore;
} // namespace drovan

namespace drovan::ui {

class ChargeFilePreload;

// Reads a QFile (or any file device) for the charge file reader.
class FileDeviceSource final : public ByteSource {
public:
    explicit FileDeviceSource(QFileDevice &file) : file_(file) {}
    std::optional<std::size_t> read(char *buffer, std::size_t size) override;
    std::optional<std::uint64_t> sizeHint() const override;

private:
    QFileDevice &file_;
};

// Opens a charge file for the reader. Only a regular file is read: a named pipe, a socket, a
// device or a folder is refused before anything could wait on it or read from it without end,
// and the open itself never waits. Null when refused or when the file cannot be opened.
std::unique_ptr<ByteSource> openChargeFile(const QString &path);

// Writes the charge file next to the target and replaces the target only when every byte was
// written and flushed; on any failure the previous file stays as it was and no temporary file is
// left.
bool saveChargeFile(const QString &path, const CollectionHeader &header, const ChargeTable &charges,
                    ChargeFileWatcher *watcher = nullptr);

// Writes other files (a report, an export) the same way, with the same planted faults.
bool saveFileBytes(const QString &path, std::string_view bytes);

// The step that writes: the charge file atomically (see saveChargeFile, whose watcher it passes
// on), then the working file and the remembered district. Asks nothing and shows nothing.
enum class WriteOutcome {
    // Written; the file is the working file and the district is remembered.
    Written,
    // Nothing was written: the earlier file and the document are as they were.
    FileFailed,
    // The file was written and is the working file, but the district could not be remembered.
    SettingsFailed,
};
WriteOutcome writeCollection(const QString &path, CollectionDocument &document,
                             SettingsStore &settings, ChargeFileWatcher *watcher = nullptr);

enum class SaveOutcome { Cancelled, Failed, Saved };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Cancelled;
    QString path; // the chosen path; empty when cancelled
};

// The program's one save of the collection, run by the main window's Save and by the submission
// wizard: asks for the path (the working file proposed unless the collection is new), writes it
// with writeCollection, tells the user and marks the document saved. `watcher` sees the file as it
// is written; after a failure it has seen only part of it.
SaveResult saveCollection(QWidget *parent, const Services &services, CollectionDocument &document,
                          ChargeFileWatcher *watcher = nullptr);

enum class LoadOutcome { Cancelled, Failed, Loaded };

struct LoadOptions {
    // A file chosen already (a recent file, the command line, a drop): no file dialog.
    std::optional<QString> path;
    // Shows how far a long load has come, once it has taken `progressDelayMs`.
    std::function<void(std::uint64_t bytesRead, std::uint64_t size)> progress;
    int progressDelayMs = 500;
    // The reading has ended, before any message shows.
    std::function<void()> readingDone;
    // The file read already at start-up, taken when it is the file and the reading this load
    // would do.
    ChargeFilePreload *preload = nullptr;
};

// The program's one load of a charge file, run from the welcome state: clears the Add dialog's
// remembered entries, asks for the file unless one is given, reads it, shows the reader's messages
// and applies the result. A file that cannot be opened or read leaves the document as it was and
// shows "ERROR in loading the file.".
LoadOutcome loadCollection(QWidget *parent, const Services &services, CollectionDocument &document,
                           const LoadOptions &options = {});

// The charge files last loaded or saved, for File > "Open Recent" (see entry/RecentFiles.h):
// a successful load and a successful save put their file first. Paths are kept absolute and
// clean, so that one file is one entry however it was named.
QStringList recentChargeFiles(const SettingsStore &settings);
// False when the store refused the list.
[[nodiscard]] bool rememberRecentChargeFile(SettingsStore &settings, const QString &path);
[[nodiscard]] bool forgetRecentChargeFile(SettingsStore &settings, const QString &path);

// Paths between Qt and the core.
FilePath filePathOf(const QString &path);
QString pathText(const FilePath &path);

// A fault that a test plants in the file work above, to see a load or a save fail at a chosen
// point through the windows that call it.
struct FileFault {
    // Bytes a load hands to the reader before its next read fails.
    std::optional<std::uint64_t> readFailsAfter;
    // Bytes a save writes before its next write comes up short, as on a full disk.
    std::optional<std::uint64_t> writeFailsAfter;
    // The final replacement of the old file by the new one fails.
    bool replaceFails = false;
};

// Plants a fault for as long as it lives; one at a time.
class PlantedFileFault {
public:
    explicit PlantedFileFault(const FileFault &fault);
    ~PlantedFileFault();
    PlantedFileFault(const PlantedFileFault &) = delete;
    PlantedFileFault &operator=(const PlantedFileFault &) = delete;

private:
    FileFault fault_;
};

} // namespace drovan::ui
