#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace drovan::ui {

inline const QString kSpreadsheetSaveFailed = QStringLiteral("ERROR in Saving the file.");

// The bytes of a file to import. Only a regular file is read, as for a charge file; nothing when
// it cannot be opened or read.
std::optional<std::string> readImportFile(const QString &path);

// Writes the bytes beside the target and replaces the target only when all were written and
// flushed; on failure the previous file stays as it was.
bool saveFileAtomically(const QString &path, std::string_view bytes);

} // namespace drovan::ui
