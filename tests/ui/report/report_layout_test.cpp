/*
 * Tests layOutReport, which takes row heights in lines and the heights of the closing blocks and
 * splits them into pages under ReportMetrics: lines a page, title lines on the first page, heading
 * lines on every page. Each ReportPage holds a title flag and half-open ranges of rows and blocks.
 * Data rows fix exact plans for small cases, a sweep checks ordering and fullness rules over many
 * page heights and row counts, and two cases cover pages too small for their content. describe
 * turns plans into text so a failed QCOMPARE shows both plans readably.
 */
#include "report/ReportLayout.h"

#include <QtTest>

#include <vector>

using namespace drovan::ui;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<ReportPage>)

namespace {

// Argument order matches the comparison text: title flag, row range, then block range, each end
// exclusive.
ReportPage page(bool title, std::size_t firstRow, std::size_t endRow, std::size_t firstBlock,
                std::size_t endBlock) {
    return ReportPage{title, firstRow, endRow, firstBlock, endBlock};
}

// Each page becomes for example "title rows 0-10 blocks 0-0", joined by "; ".
QString describe(const std::vector<ReportPage> &pages) {
    QStringList parts;
    for (const ReportPage &p : pages)
        parts << QStringLiteral("%1rows %2-%3 blocks %4-%5")
                     .arg(p.title ? QStringLiteral("title ") : QString())
                     .arg(p.firstRow)
                     .arg(p.endRow)
                     .arg(p.firstBlock)
                     .arg(p.endBlock);
    return parts.join(QStringLiteral("; "));
}

// Lines each page uses, title and headings included.
std::vector<int> linesUsed(const std::vector<ReportPage> &pages, const std::vector<int> &rowLines,
                           const std::vector<int> &blockLines, const ReportMetrics &m) {
    // Counts lines the way the expected plans imply: each block costs kReportBlockGap lines before
    // its own height.
    std::vector<int> used;
    for (const ReportPage &p : pages) {
        int lines = (p.title ? m.titleLines : 0) + m.headingLines;
        for (std::size_t row = p.firstRow; row < p.endRow; ++row)
            lines += rowLines[row];
        for (std::size_t block = p.firstBlock; block < p.endBlock; ++block)
            lines += kReportBlockGap + blockLines[block];
        used.push_back(lines);
    }
    return used;
}

} // namespace

class ReportLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pages_data() {
        QTest::addColumn<std::vector<int>>("rowLines");
        QTest::addColumn<std::vector<int>>("blockLines");
        QTest::addColumn<std::vector<ReportPage>>("expected");
        // Pages of 20 lines: the first has 8 title lines, every page 2 heading lines.
        QTest::newRow("no charges: the closing blocks still come, the third on a page of its own")
            << std::vector<int>{} << std::vector<int>{2, 5, 4}
            << std::vector<ReportPage>{page(true, 0, 0, 0, 2), page(false, 0, 0, 2, 3)};
        // 10 + 5 rows = 15, then 1 + 2 = 18 and 1 + 1 = 20, exactly full.
        QTest::newRow("a few charges and the blocks on one page")
            << std::vector<int>(5, 1) << std::vector<int>{2, 1}
            << std::vector<ReportPage>{page(true, 0, 5, 0, 2)};
        // 20 - 8 - 2 = 10 rows on the title page and 20 - 2 = 18 after, so 40 rows go 10, 18, 12.
        QTest::newRow("the first page holds 10 rows, the next ones 18")
            << std::vector<int>(40, 1) << std::vector<int>{}
            << std::vector<ReportPage>{page(true, 0, 10, 0, 0), page(false, 10, 28, 0, 0),
                                       page(false, 28, 40, 0, 0)};
        // The second page holds 2 + 15 = 17 lines; a one-line gap and the 2-line block reach
        // exactly 20.
        QTest::newRow("a block fits exactly at the foot of the last row's page")
            << std::vector<int>(25, 1) << std::vector<int>{2}
            << std::vector<ReportPage>{page(true, 0, 10, 0, 0), page(false, 10, 25, 0, 1)};
        // With a 3-line block, 17 + 1 + 3 = 21 > 20, so the third page carries no rows and only
        // the block.
        QTest::newRow("a block one line too tall moves whole to the next page")
            << std::vector<int>(25, 1) << std::vector<int>{3}
            << std::vector<ReportPage>{page(true, 0, 10, 0, 0), page(false, 10, 25, 0, 0),
                                       page(false, 25, 25, 0, 1)};
        // Nine rows make 10 + 9 = 19; the 3-line row would make 22, so all of it moves.
        QTest::newRow("a wrapped row is never split")
            << std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 3} << std::vector<int>{}
            << std::vector<ReportPage>{page(true, 0, 9, 0, 0), page(false, 9, 10, 0, 0)};
        // The 30-line row cannot fit anywhere, so it starts a page and stands alone; the row after
        // it starts another.
        QTest::newRow("a row taller than a page gets a page to itself")
            << std::vector<int>{1, 30, 1} << std::vector<int>{}
            << std::vector<ReportPage>{page(true, 0, 1, 0, 0), page(false, 1, 2, 0, 0),
                                       page(false, 2, 3, 0, 0)};
    }
    void pages() {
        QFETCH(std::vector<int>, rowLines);
        QFETCH(std::vector<int>, blockLines);
        QFETCH(std::vector<ReportPage>, expected);
        // Same order as the comment above the rows: 20 lines a page, 8 title lines, 2 heading
        // lines.
        const ReportMetrics metrics{20, 8, 2};
        const std::vector<ReportPage> pages = layOutReport(
            rowLines.size(), [&](std::size_t row) { return rowLines[row]; }, blockLines, metrics);
        QCOMPARE(describe(pages), describe(expected));
    }

    void everyRowAndBlockOnceInOrderAndNoPageOverfull() {
        const std::vector<int> blockLines = {2, 5, 6};
        // From 12 lines a page up, every row and block fits with the headings: the tallest block
        // needs 2 + 1 + 6 = 9.
        for (int perPage : {12, 13, 20, 57, 100}) {
            for (std::size_t rows : {0, 1, 9, 10, 11, 199, 200, 1000}) {
                std::vector<int> rowLines(rows);
                for (std::size_t row = 0; row < rows; ++row)
                    rowLines[row] = row % 7 == 3 ? 2 : row % 11 == 5 ? 3 : 1;
                const ReportMetrics metrics{perPage, 8, 2};
                const std::vector<ReportPage> pages = layOutReport(
                    rows, [&](std::size_t row) { return rowLines[row]; }, blockLines, metrics);
                const QString name =
                    QStringLiteral("%1 lines a page, %2 rows").arg(perPage).arg(rows);
                QVERIFY2(!pages.empty(), qPrintable(name));
                QVERIFY2(pages.front().title, qPrintable(name));
                // Rows must follow each other without gaps or repeats from page to page, so each
                // page starts where the last ended.
                std::size_t nextRow = 0;
                std::size_t nextBlock = 0;
                for (std::size_t index = 0; index < pages.size(); ++index) {
                    const ReportPage &p = pages[index];
                    QCOMPARE(p.title, index == 0);
                    QVERIFY2(p.firstRow == nextRow, qPrintable(name));
                    QVERIFY2(p.endRow >= p.firstRow, qPrintable(name));
                    nextRow = p.endRow;
                    if (p.endBlock > p.firstBlock) {
                        // The blocks come after the last row.
                        QCOMPARE(nextRow, rows);
                        QVERIFY2(p.firstBlock == nextBlock, qPrintable(name));
                        nextBlock = p.endBlock;
                    }
                    // No page but the title page is empty of rows and blocks.
                    QVERIFY2(p.title || p.endRow > p.firstRow || p.endBlock > p.firstBlock,
                             qPrintable(name));
                }
                QCOMPARE(nextRow, rows);
                QCOMPARE(nextBlock, blockLines.size());
                const std::vector<int> used = linesUsed(pages, rowLines, blockLines, metrics);
                // At least 11 lines are allowed, the 8 title and 2 heading lines plus one one-line
                // row, which the title page may hold when the page is shorter.
                for (int lines : used)
                    QVERIFY2(lines <= std::max(perPage, 11), qPrintable(name));
            }
        }
    }

    // The title page keeps no row but still comes first, so the plan is never empty and page one
    // stays the title page.
    void aTallFirstRowOnASmallPageLeavesTheTitleAlone() {
        const std::vector<ReportPage> pages = layOutReport(
            2, [](std::size_t row) { return row == 0 ? 5 : 1; }, {3}, ReportMetrics{14, 8, 2});
        // 8 + 2 + 5 would overrun 14 lines; on the next page 2 + 5 + 1 + 1 + 3 fit.
        QCOMPARE(describe(pages), describe({page(true, 0, 0, 0, 0), page(false, 0, 2, 0, 1)}));
    }

    // 8 + 2 title lines already overrun 4, yet the title page takes the first row; 2 + 1 + 1 then
    // fills the next page exactly.
    void aPageTooSmallForItsTitleStillTakesOneLine() {
        const std::vector<ReportPage> pages = layOutReport(
            3, [](std::size_t) { return 1; }, {}, ReportMetrics{4, 8, 2});
        QCOMPARE(describe(pages), describe({page(true, 0, 1, 0, 0), page(false, 1, 3, 0, 0)}));
    }
};

QTEST_APPLESS_MAIN(ReportLayoutTest)
#include "report_layout_test.moc"
