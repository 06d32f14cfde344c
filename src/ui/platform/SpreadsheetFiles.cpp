/*
 * Reads whole import files and writes files atomically. readImportFile pulls the source in 64 KiB
 * chunks until a read returns zero. saveFileAtomically replaces the target only after all bytes
 * are written and flushed.
 */
#include "platform/SpreadsheetFiles.h"

#include "platform/ChargeFileIO.h"

#include <QSaveFile>

#include <memory>

namespace drovan::ui {

std::optional<std::string> readImportFile(const QString &path) {
    const std::unique_ptr<ByteSource> source = openChargeFile(path);
    if (!source)
        return std::nullopt;
    std::string bytes;
    // The size hint only reserves memory; reading still runs until a zero-length read.
    if (const auto size = source->sizeHint())
        bytes.reserve(static_cast<std::size_t>(*size));
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
        const std::size_t had = bytes.size();
        // The buffer grows by one chunk, is read into at its tail, then trimmed to the count read;
        // a failed read discards everything.
        bytes.resize(had + kChunk);
        const std::optional<std::size_t> got = source->read(bytes.data() + had, kChunk);
        if (!got)
            return std::nullopt;
        bytes.resize(had + *got);
        if (*got == 0)
            return bytes;
    }
}

bool saveFileAtomically(const QString &path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short write on a full disk is caught by comparing the counts.
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        // Cancelling leaves any existing file at `path` untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace drovan::ui
