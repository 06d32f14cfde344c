/*
 * Lays out and paints the charge report on a paged device: a printer or a PDF writer.
 * ReportContent takes from the document the header lines, the five cells of each charge row, and
 * the closing blocks of totals and signatures. geometryFor measures the fonts and column edges on
 * the device. layOut counts the report lines each row and block takes and hands those counts to
 * layOutReport, and printReport paints the resulting pages through paintPage. The same Geometry
 * serves both the counting and the painting, so each row is painted at the height it was counted
 * at. exportReportPdf runs printReport into a PDF held in memory and then saves it.
 */
#include "report/ChargeReport.h"

#include "document/ChargeViews.h"
#include "document/CollectionDocument.h"
#include "platform/ChargeFileIO.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <optional>

namespace drovan::ui {
namespace {

// Shares of the page's width, in column order; the names and explanations get the most.
constexpr std::array<qreal, kReportColumns> kColumnShares = {0.06, 0.13, 0.32, 0.18, 0.31};
// The title and the five header values, then a blank line.
constexpr int kTitleLines = 8;
// The column headings and the rule under them, repeated at the top of every page.
constexpr int kHeadingLines = 2;
// The last of these two lines holds the page number; the other keeps the rows clear of it.
constexpr int kFooterLines = 2;

// Fonts, sizes and column edges for one device, in its own units.
struct Geometry {
    QFont body;
    QFont bold;
    QFont title;
    // The body font's metrics on the device.
    std::optional<QFontMetricsF> metrics;
    // The height of one report line. Every row, heading, block line and footer takes a whole
    // number of these.
    qreal line = 0;
    // From a line's top to the baseline, which places the body font in the middle of the line.
    qreal ascent = 0;
    // The space kept inside each side of a column.
    qreal padding = 0;
    // The printable area's size; drawing starts at 0,0.
    QRectF area;
    // The left edge of each column, then the right edge of the last column.
    std::array<qreal, kReportColumns + 1> edges{};

    // The explanation keeps a clear gap from the amount, which is aligned on its right.
    qreal columnLeft(int column) const {
        // Example: with edges 690 and 1000 and a padding of 3, the explanation runs from 690+3+6 =
        // 699 to 997, a width of 298.
        const qreal gap = column == static_cast<int>(ReportColumn::Explanation) ? 2 * padding : 0;
        return edges[static_cast<std::size_t>(column)] + padding + gap;
    }
    qreal columnWidth(int column) const {
        return edges[static_cast<std::size_t>(column) + 1] - columnLeft(column) - padding;
    }
    ReportMetrics plan() const {
        ReportMetrics m;
        m.linesPerPage = static_cast<int>(std::floor(area.height() / line)) - kFooterLines;
        m.titleLines = kTitleLines;
        m.headingLines = kHeadingLines;
        return m;
    }
};

Geometry geometryFor(QPagedPaintDevice &device) {
    Geometry g;
    // All three fonts take the application font's family at fixed sizes: a 9 point body, bold for
    // headings, and a 15 point bold title.
    g.body = QGuiApplication::font();
    g.body.setPointSizeF(9);
    g.bold = g.body;
    g.bold.setBold(true);
    g.title = g.bold;
    g.title.setPointSizeF(15);
    // The metrics are made for this device, so the line counts match what the painter will draw on
    // it.
    g.metrics.emplace(g.body, &device);
    // Example: a line spacing of 12 units becomes 12*1.3 = 15.6, rounded up to 16.
    g.line = std::ceil(g.metrics->lineSpacing() * 1.3);
    g.ascent = g.metrics->ascent() + (g.line - g.metrics->height()) / 2;
    g.padding = g.metrics->averageCharWidth() / 2;
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiY());
    g.area = QRectF(0, 0, paint.width(), paint.height());
    qreal x = 0;
    for (std::size_t column = 0; column < kColumnShares.size(); ++column) {
        g.edges[column] = x;
        x += kColumnShares[column] * g.area.width();
    }
    // The shares add up to 1, but the last edge is set to the full width so that rounding cannot
    // leave a sliver at the right. Example: a width of 1000 gives edges 0, 60, 190, 510, 690 and
    // 1000.
    g.edges.back() = g.area.width();
    return g;
}

// Words wrap at word boundaries, and a word longer than the column breaks anywhere.
QTextOption wrapOption() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lines a text takes in a column; a long name or explanation wraps rather than losing letters.
int linesOf(const QString &text, const QFontMetricsF &metrics, const QFont &font,
            QPaintDevice *device, qreal width) {
    // Text that fits on one line needs no layout.
    if (metrics.horizontalAdvance(text) <= width)
        return 1;
    QTextLayout layout(text, font, device);
    layout.setTextOption(wrapOption());
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    // At least one line, so an empty cell still takes a row's height.
    return std::max(1, lines);
}

// The amount is not here: it is always drawn on one line, elided when it does not fit.
constexpr std::array<ReportColumn, 4> kWrappingColumns = {
    ReportColumn::Jurisdiction, ReportColumn::Folio_Number, ReportColumn::Name,
    ReportColumn::Explanation};

int rowLinesOf(const ReportContent &content, std::size_t row, const Geometry &g,
               QPaintDevice *device) {
    // A row's height is that of its tallest cell.
    int lines = 1;
    for (ReportColumn column : kWrappingColumns) {
        const int index = static_cast<int>(column);
        lines = std::max(lines, linesOf(content.cell(row, column), *g.metrics, g.body, device,
                                        g.columnWidth(index)));
    }
    return lines;
}

std::vector<int> blockLinesOf(const ReportContent &content) {
    std::vector<int> lines;
    for (const std::vector<ReportLine> &block : content.closingBlocks()) {
        int count = 0;
        // A signature takes two lines, because paintBlock leaves a blank line above each one.
        for (const ReportLine &line : block)
            count += line.kind == ReportLine::Kind::Signature ? 2 : 1;
        lines.push_back(count);
    }
    return lines;
}

std::vector<ReportPage> layOut(const ReportContent &content, const Geometry &g,
                               QPaintDevice *device) {
    // layOutReport gets the row count, a function that gives each row's line count, the line
    // counts of the closing blocks and the page plan, and from these sets which rows and blocks go
    // on which page.
    return layOutReport(
        content.rowCount(), [&](std::size_t row) { return rowLinesOf(content, row, g, device); },
        blockLinesOf(content), g.plan());
}

// Text in a line box, left or right aligned, on one line.
void drawLineText(QPainter &painter, const Geometry &g, qreal left, qreal width, qreal top,
                  const QString &text, bool right = false) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Text too wide for its box ends in an ellipsis rather than running into the next column.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    // Right alignment uses the width of the text as shown, after eliding.
    const qreal x = right ? left + width - metrics.horizontalAdvance(shown) : left;
    painter.drawText(QPointF(x, top + g.ascent), shown);
}

void paintHeadings(QPainter &painter, const Geometry &g, qreal top) {
    painter.setFont(g.bold);
    const auto &headings = ReportContent::columnHeadings();
    // The amount heading is right aligned, like the amounts under it.
    for (int column = 0; column < kReportColumns; ++column)
        drawLineText(painter, g, g.columnLeft(column), g.columnWidth(column), top,
                     headings[static_cast<std::size_t>(column)],
                     column == static_cast<int>(ReportColumn::Payment_Amount));
    // The rule sits a little below the heading's line, within the two lines the headings take, and
    // spans the full printable width.
    const qreal rule = top + g.line * 1.15;
    painter.drawLine(QPointF(0, rule), QPointF(g.area.width(), rule));
}

qreal paintRow(QPainter &painter, const Geometry &g, const ReportContent &content, std::size_t row,
               qreal top) {
    int lines = 1;
    for (int column = 0; column < kReportColumns; ++column) {
        const auto which = static_cast<ReportColumn>(column);
        const QString text = content.cell(row, which);
        const qreal left = g.columnLeft(column);
        const qreal width = g.columnWidth(column);
        // The amount is drawn right aligned on one line, which matches rowLinesOf, since it does
        // not count this column.
        if (which == ReportColumn::Payment_Amount) {
            drawLineText(painter, g, left, width, top, text, true);
            continue;
        }
        // Counted the same way as in rowLinesOf, with the same font, device and width, so the row
        // takes the height the plan gave it.
        const int needed = linesOf(text, *g.metrics, g.body, painter.device(), width);
        if (needed == 1) {
            painter.drawText(QPointF(left, top + g.ascent), text);
        } else {
            // Splits the extra height of a report line, beyond the font's own line spacing,
            // equally above and below the text.
            const qreal leading = (g.line - g.metrics->lineSpacing()) / 2;
            QTextLayout layout(text, g.body, painter.device());
            layout.setTextOption(wrapOption());
            layout.beginLayout();
            // Each wrapped line takes the height of a report line, as the plan counted it.
            for (int index = 0;; ++index) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(width);
                line.setPosition(QPointF(0, index * g.line));
            }
            layout.endLayout();
            layout.draw(&painter, QPointF(left, top + leading));
        }
        lines = std::max(lines, needed);
    }
    // The row's height: the line count of its tallest cell times the report line.
    return lines * g.line;
}

qreal paintBlock(QPainter &painter, const Geometry &g, const std::vector<ReportLine> &block,
                 qreal top) {
    // Labels run from the left margin up to the amount column, and values are right aligned within
    // the amount column.
    const int amount = static_cast<int>(ReportColumn::Payment_Amount);
    const qreal valueRight = g.columnLeft(amount) + g.columnWidth(amount);
    const qreal labelWidth = g.columnLeft(amount) - g.padding;
    for (const ReportLine &line : block) {
        painter.setFont(line.kind == ReportLine::Kind::Heading ? g.bold : g.body);
        if (line.kind == ReportLine::Kind::Signature) {
            // The blank line above the signature, which blockLinesOf counts.
            top += g.line;
            const QFontMetricsF metrics(g.body, painter.device());
            drawLineText(painter, g, g.padding, labelWidth, top, line.label);
            // The signature line starts two paddings after the label and runs to the amount
            // column's right edge, on the label's baseline.
            const qreal from = g.padding + metrics.horizontalAdvance(line.label) + g.padding * 2;
            const qreal baseline = top + g.ascent;
            painter.drawLine(QPointF(from, baseline), QPointF(valueRight, baseline));
        } else {
            drawLineText(painter, g, g.padding, labelWidth, top, line.label);
            if (!line.value.isEmpty())
                drawLineText(painter, g, g.columnLeft(amount), g.columnWidth(amount), top,
                             line.value, true);
        }
        top += g.line;
    }
    // The top of the line after the block.
    return top;
}

void paintPage(QPainter &painter, const Geometry &g, const ReportContent &content,
               const ReportPage &page, int number, int pages) {
    // Only a page marked with the title gets the title and the header lines.
    qreal top = 0;
    if (page.title) {
        painter.setFont(g.title);
        const QFontMetricsF titleMetrics(g.title, painter.device());
        painter.drawText(QPointF(0, titleMetrics.ascent()), content.title());
        // The title takes two report lines, and the header lines follow it.
        top = 2 * g.line;
        painter.setFont(g.body);
        for (const QString &line : content.headerLines()) {
            drawLineText(painter, g, 0, g.area.width(), top, line);
            top += g.line;
        }
        // The headings go below the eight lines kept for the title, whatever the number of header
        // lines drawn.
        top = kTitleLines * g.line;
    }
    paintHeadings(painter, g, top);
    top += kHeadingLines * g.line;
    painter.setFont(g.body);
    for (std::size_t row = page.firstRow; row < page.endRow; ++row)
        top += paintRow(painter, g, content, row, top);
    for (std::size_t block = page.firstBlock; block < page.endBlock; ++block)
        top =
            paintBlock(painter, g, content.closingBlocks()[block], top + kReportBlockGap * g.line);

    painter.setFont(g.body);
    const QString footer = ReportContent::pageFooter(number, pages);
    const QFontMetricsF metrics(g.body, painter.device());
    // The footer is centered in the page's last line, inside the two footer lines the plan leaves
    // free.
    const qreal footerTop = g.area.height() - g.line;
    painter.drawText(
        QPointF((g.area.width() - metrics.horizontalAdvance(footer)) / 2, footerTop + g.ascent),
        footer);
}

} // namespace

ReportContent::ReportContent(const CollectionDocument &document, const QLocale &locale,
                             const Date &printed)
    : document_(document), locale_(locale) {
    const CollectionHeader &header = document.header();
    // Five header lines in this order: code, name, tax year, charge file and date printed, which
    // matches the header part of kTitleLines.
    header_ << toQString(header.codeCaption) + QLatin1Char(' ') + toQString(header.code)
            << toQString(header.nameCaption) + QLatin1Char(' ') + toQString(header.name)
            << QString::fromLatin1(kTaxYearCaption.data(),
                                   static_cast<qsizetype>(kTaxYearCaption.size())) +
                   QLatin1Char(' ') + toQString(header.taxYear);
    // Only the file's name is shown, not its folder. A document with no working file says it is
    // not saved yet.
    const QString file = document.workingFile()
                             ? QFileInfo(pathText(*document.workingFile())).fileName()
                             : QStringLiteral("not saved yet");
    header_ << QStringLiteral("Charge File: ") + file
            << QStringLiteral("Date Printed: ") +
                   locale.toString(QDate(printed.year, printed.month, printed.day),
                                   QLocale::LongFormat);

    const ChargeTable &charges = document.charges();
    // Three closing blocks, in this order: the count and total, the totals by type, then the two
    // signature lines.
    blocks_.push_back({{ReportLine::Kind::Text, QStringLiteral("Number of charges:"),
                        locale.toString(static_cast<qulonglong>(charges.rowCount()))},
                       {ReportLine::Kind::Text, QStringLiteral("Total:"),
                        currencyAmount(document.total(), locale)}});
    std::vector<ReportLine> summary = {
        {ReportLine::Kind::Heading, QStringLiteral("Totals by type"), {}}};
    // One line for each row of typeSummary, each with its amount in the locale's currency form.
    for (const TypeSummaryRow &row : typeSummary(charges))
        summary.push_back({ReportLine::Kind::Text, toQString(row.Explanation_Button),
                           currencyAmount(row.Payment_Amount, locale)});
    blocks_.push_back(std::move(summary));
    blocks_.push_back({{ReportLine::Kind::Signature, QStringLiteral("Prepared by:"), {}},
                       {ReportLine::Kind::Signature, QStringLiteral("Date:"), {}}});
}

const std::array<QString, kReportColumns> &ReportContent::columnHeadings() {
    // Built on the first call and shared afterwards, in the column order of ReportColumn.
    static const std::array<QString, kReportColumns> headings = {
        QStringLiteral("Jur"), QStringLiteral("Folio #"), QStringLiteral("Name"),
        QStringLiteral("Amount"), QStringLiteral("Explanation")};
    return headings;
}

std::size_t ReportContent::rowCount() const {
    // Read from the document on each call. ReportContent keeps a reference to the document, so the
    // document must outlive it.
    return document_.charges().rowCount();
}

QString ReportContent::cell(std::size_t row, ReportColumn column) const {
    const ChargeTable &charges = document_.charges();
    switch (column) {
    case ReportColumn::Jurisdiction:
        return toQString(charges.jurisdiction(row));
    case ReportColumn::Folio_Number:
        return toQString(charges.folioNumber(row));
    case ReportColumn::Name:
        return toQString(charges.name(row));
    case ReportColumn::Payment_Amount:
        return currencyAmount(charges.amount(row), locale_);
    case ReportColumn::Explanation:
        return toQString(charges.explanation(row));
    }
    // Reached only for a value outside the enumeration, which gives an empty cell.
    return {};
}

QString ReportContent::pageFooter(int page, int pages) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

QPageSize reportPageSizeFor(const QLocale &locale) {
    // Letter paper for the listed territories, and A4 for every other.
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

// The same layout that printReport makes for this device, so the page count can be known before
// printing.
std::vector<ReportPage> reportPages(const ReportContent &content, QPagedPaintDevice &device) {
    return layOut(content, geometryFor(device), &device);
}

bool printReport(const ReportContent &content, QPagedPaintDevice &device) {
    // The layout is fixed before painting begins. The page numbers in the footers count every
    // page, even when only some pages are printed.
    const Geometry g = geometryFor(device);
    const std::vector<ReportPage> pages = layOut(content, g, &device);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Rules and signature lines a little heavier than a hairline, which can vanish in print.
    painter.setPen(QPen(Qt::black, g.line / 16));
    const int count = static_cast<int>(pages.size());
    // The pages the user chose in the print dialog, or all of them.
    const QPageRanges chosen = device.pageRanges();
    bool first = true;
    for (int index = 0; index < count; ++index) {
        // Page ranges count from 1, and an empty set means every page.
        if (!chosen.isEmpty() && !chosen.contains(index + 1))
            continue;
        // The device starts on its first page, so a new page is asked for only before the second
        // page painted and each one after it.
        if (!first && !device.newPage())
            return false;
        first = false;
        paintPage(painter, g, content, pages[static_cast<std::size_t>(index)], index + 1, count);
    }
    return painter.end();
}

bool exportReportPdf(const QString &path, const ReportContent &content, const QLocale &locale) {
    // The PDF is made in memory first, so that the file is written in one step and replaced
    // only when every byte is there.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return false;
        // The writer and the buffer end with this scope, before the bytes are saved.
        QPdfWriter writer(&buffer);
        writer.setTitle(kReportTitle);
        writer.setCreator(QStringLiteral("Drovan"));
        // The page size follows the locale, in portrait, with 15 mm margins on every side.
        writer.setPageLayout(QPageLayout(reportPageSizeFor(locale), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        // A failed paint returns before anything is saved, so any file at the path stays
        // untouched.
        if (!printReport(content, writer))
            return false;
    }
    // saveFileBytes gets the whole PDF at once.
    return saveFileBytes(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace drovan::ui
