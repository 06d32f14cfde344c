#pragma once

#include "chargefile/ByteStream.h"

#include <QString>

#include "Services.h"

#include <functional>
#include <string_view>

class QFileDevice;
class QWidget;

namespace drovan {
struct CollectionHeader;
class ChargeTable;
class CollectionDocument;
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

enum class SaveOutcome { Cancelled, Failed, Saved };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Cancelled;
    QString path; // the chosen path; empty when cancelled
};

// The program's one save of the collection, run by the main window's Save and by the submission
// wizard: asks for the path (the working file proposed unless the collection is new), writes the
// charge file, sets the working file, remembers the district in the settings, tells the user and
// marks the document saved. `onLine` sees every line as it is written; after a failure it has
// seen only part of the file.
SaveResult saveCollection(QWidget *parent, const Services &services, CollectionDocument &document,
                          const std::function<void(std::string_view)> &onLine = {});

} // namespace drovan::ui
