#pragma once

#include "report/ReportLayout.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <vector>

class QPagedPaintDevice;
class QPageSize;

namespace drovan {
class CollectionDocument;
struct Date;
} // namespace drovan

namespace drovan::ui {

inline const QString kReportTitle = QStringLiteral("Utility Charges in Arrears");

// The table's columns, as the main grid's first five.
enum class ReportColumn { Jurisdiction, Folio_Number, Name, Payment_Amount, Explanation };
inline constexpr int kReportColumns = 5;

// A line of the closing section: a label, and a count or amount under the Amount column.
struct ReportLine {
    enum class Kind { Text, Heading, Signature };
    Kind kind = Kind::Text;
    QString label;
    QString value;
};

// What the report says, read from the document when it is printed. Cells are made as they are
// painted, so a big collection is not copied.
class ReportContent {
public:
    ReportContent(const CollectionDocument &document, const QLocale &locale, const Date &printed);

    const QString &title() const { return kReportTitle; }
    // The district's code and name with their captions, the tax year, the working file's name
    // and the date printed.
    const QStringList &headerLines() const { return header_; }
    static const std::array<QString, kReportColumns> &columnHeadings();
    std::size_t rowCount() const;
    // A cell as the main grid shows it: amounts in the locale's currency format.
    QString cell(std::size_t row, ReportColumn column) const;
    // The count and total; the type summary; the signature and date lines.
    const std::vector<std::vector<ReportLine>> &closingBlocks() const { return blocks_; }
    static QString pageFooter(int page, int pages);

private:
    const CollectionDocument &document_;
    QLocale locale_;
    QStringList header_;
    std::vector<std::vector<ReportLine>> blocks_;
};

// Letter where offices use it, A4 elsewhere.
QPageSize reportPageSizeFor(const QLocale &locale);

// The plan that printReport follows on this device's pages.
std::vector<ReportPage> reportPages(const ReportContent &content, QPagedPaintDevice &device);

// Paints every page on a printer or a PDF writer. False when the device cannot be painted on.
bool printReport(const ReportContent &content, QPagedPaintDevice &device);

// Writes the report as a PDF file. The file is replaced only once the whole PDF is written; on
// any failure an earlier file of that name stays as it was.
bool exportReportPdf(const QString &path, const ReportContent &content, const QLocale &locale);

} // namespace drovan::ui
