/*
 * Saves a collection document as a charge file and reports the outcome to the user. saveCollection
 * asks for a path, and writeCollection writes the file, then records the working file and the
 * remembered district. saveChargeFile streams the writer's bytes into a QSaveFile, so the target
 * is replaced only after the writes, the flush and the error check all succeed. FileDeviceSource
 * adapts a Qt file to the reader's source interface.
 */
#include "ChargeFileIO.h"

#include "Prompts.h"
#include "chargefile/ChargeFileWriter.h"
#include "document/CollectionDocument.h"
#include "entry/DistrictMemory.h"

#include <QDir>
#include <QSaveFile>

namespace drovan::ui {
namespace {

// QSaveFile lets a short write pass on a full disk and would still commit a truncated file, so
// every count is compared with what was meant.
class SaveFileSink final : public ByteSink {
public:
    explicit SaveFileSink(QSaveFile &file) : file_(file) {}
    // Returns true only when the whole span was written.
    bool write(std::string_view bytes) override {
        const auto size = static_cast<qint64>(bytes.size());
        return file_.write(bytes.data(), size) == size;
    }

private:
    QSaveFile &file_;
};

const QString kSaveCancelled = QStringLiteral("Save CANCELLED! Work is NOT saved!");
const QString kSaved = QStringLiteral("Charges are Saved!");
const QString kSaveFailed = QStringLiteral("ERROR in Saving the file.");

} // namespace

// A negative count from Qt means an error and becomes nullopt; zero passes through as it is.
std::optional<std::size_t> FileDeviceSource::read(char *buffer, std::size_t size) {
    const qint64 count = file_.read(buffer, static_cast<qint64>(size));
    if (count < 0)
        return std::nullopt;
    return static_cast<std::size_t>(count);
}

std::optional<std::uint64_t> FileDeviceSource::sizeHint() const {
    const qint64 size = file_.size();
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

bool saveChargeFile(const QString &path, const CollectionHeader &header, const ChargeTable &charges,
                    const std::function<void(std::string_view)> &onLine) {
    // QSaveFile writes to a temporary file and puts it in place only on commit, so cancelWriting
    // leaves any existing file at path untouched.
    QSaveFile file(path);
    // Unbuffered: each write reaches the file system at once, so its count is the real one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    SaveFileSink sink(file);
    // The flush and the error state are checked after the writer too, since a failure may show up
    // only there.
    if (!writeChargeFile(sink, header, charges, onLine) || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

WriteOutcome writeCollection(const QString &path, CollectionDocument &document,
                             SettingsStore &settings,
                             const std::function<void(std::string_view line)> &onLine) {
    if (!saveChargeFile(path, document.header(), document.charges(), onLine))
        return WriteOutcome::FileFailed;
    // The working file changes only after the commit; a settings failure afterwards still leaves
    // it set and the file on disk.
    document.setWorkingFile(filePathOf(path));
    if (!rememberDistrict(settings, document.header()))
        return WriteOutcome::SettingsFailed;
    return WriteOutcome::Written;
}

SaveResult saveCollection(QWidget *parent, const Services &services, CollectionDocument &document,
                          const std::function<void(std::string_view)> &onLine) {
    FileDialogOptions options;
    options.title = QStringLiteral("Save your Charge File");
    options.directory = QDir::currentPath();
    options.filters = {QStringLiteral("Text file (*.txt)")};
    options.defaultSuffix = QStringLiteral("txt");
    // A new document's dialog opens with no suggested name, even when the document has a working
    // file.
    if (!document.isNew() && document.workingFile())
        options.fileName = pathText(*document.workingFile());
    const std::optional<QString> path = services.prompts.saveFileName(parent, options);
    if (!path) {
        services.prompts.message(parent, kSaveCancelled);
        return {SaveOutcome::Cancelled, {}};
    }
    // FileFailed and SettingsFailed both show the same error and return Failed with the chosen
    // path; the document is marked saved only when everything succeeded.
    if (writeCollection(*path, document, services.settings, onLine) != WriteOutcome::Written) {
        services.prompts.message(parent, kSaveFailed);
        return {SaveOutcome::Failed, *path};
    }
    services.prompts.message(parent, kSaved);
    document.markSaved();
    return {SaveOutcome::Saved, *path};
}

FilePath filePathOf(const QString &path) {
    return FilePath::fromUtf8(path.toStdString());
}

QString pathText(const FilePath &path) {
    return QString::fromStdString(path.utf8());
}

} // namespace drovan::ui
