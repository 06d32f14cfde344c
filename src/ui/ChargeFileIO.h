#pragma once

#include "chargefile/ByteStream.h"
#include "document/FilePath.h"

#include <QString>

#include <functional>

class QFileDevice;

namespace drovan {
struct CollectionHeader;
class ChargeTable;
class CollectionDocument;
class SettingsStore;
} // namespace drovan

namespace drovan::ui {

// Reads a QFile (or any file device) for the charge file reader.
class FileDeviceSource final : public ByteSource {
public:
    explicit FileDeviceSource(QFileDevice &file) : file_(file) {}
    std::optional<std::size_t> read(char *buffer, std::size_t size) override;
    std::optional<std::uint64_t> sizeHint() const override;

private:
    QFileDevice &file_;
};

// Writes the charge file next to the target and replaces the target only when every byte was
// written and flushed; on any failure the previous file stays as it was.
bool saveChargeFile(const QString &path, const CollectionHeader &header, const ChargeTable &charges,
                    const std::function<void(std::string_view)> &onLine = {});

enum class SaveOutcome {
    // Written; the file is the working file and the district is remembered. The caller shows
    // "Charges are Saved!" and then marks the document saved.
    Saved,
    // Nothing was written: the earlier file and the document are as they were.
    FileFailed,
    // The file was written and is the working file, but the district could not be remembered.
    SettingsFailed,
};

// The save of a collection, shared by the main window and the submission wizard: writes the
// charge file atomically (see saveChargeFile, whose onLine it passes on), then sets the working
// file and remembers the district. Asks nothing and shows nothing.
SaveOutcome saveCollection(const QString &path, CollectionDocument &document,
                           SettingsStore &settings,
                           const std::function<void(std::string_view line)> &onLine = {});

// Paths between Qt and the core.
FilePath filePathOf(const QString &path);
QString pathText(const FilePath &path);

} // namespace drovan::ui
