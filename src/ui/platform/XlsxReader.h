#pragma once

#include "import/ImportSheet.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace drovan::ui {

// A spreadsheet program's workbook (.xlsx): a zip of XML parts. Only what an import needs is
// read: the sheets' names and, for one sheet, every cell's value as text.
class XlsxWorkbook {
public:
    // False when the file is no workbook that can be read.
    bool open(const QString &path);

    // In the order the workbook lists them.
    const QStringList &sheetNames() const { return sheetNames_; }

    // The sheet's cells, rows and columns at their places in the sheet (row 1 first, gaps as
    // empty cells): shared and inline strings, the cached values of formulas, and numbers as the
    // shortest text that reads back to the same number. Nothing when the sheet cannot be read.
    std::optional<ImportSheet> readSheet(int index) const;

private:
    QString path_;
    QStringList sheetNames_;
    QStringList sheetParts_;
    QStringList sharedStrings_;
};

} // namespace drovan::ui
