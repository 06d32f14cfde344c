/*
 * Splits the report's rows, then its closing blocks, into pages by counting lines. Each row or
 * block goes onto the current page if it fits, and otherwise onto a new page unless the current
 * one still holds nothing. With the default metrics the first page starts with 10 lines used (8
 * title plus 2 headings). One-line rows 0 to 49 fill it to 60, and row 50 opens page two with 2
 * lines already used.
 */
#include "report/ReportLayout.h"

#include <algorithm>

namespace drovan::ui {

std::vector<ReportPage> layOutReport(std::size_t rows,
                                     const std::function<int(std::size_t)> &rowLines,
                                     const std::vector<int> &blockLines, ReportMetrics metrics) {
    metrics.titleLines = std::max(0, metrics.titleLines);
    metrics.headingLines = std::max(0, metrics.headingLines);
    // A page always has room for at least one line below its title and headings.
    const int perPage =
        std::max(metrics.linesPerPage, metrics.titleLines + metrics.headingLines + 1);

    std::vector<ReportPage> pages;
    ReportPage page;
    page.title = true;
    int used = metrics.titleLines + metrics.headingLines;
    // The title counts as content: what does not fit below it goes to the next page.
    const auto isEmpty = [&page] {
        return !page.title && page.endRow == page.firstRow && page.endBlock == page.firstBlock;
    };
    const auto nextPage = [&](std::size_t row, std::size_t block) {
        pages.push_back(page);
        page = ReportPage{};
        page.firstRow = page.endRow = row;
        page.firstBlock = page.endBlock = block;
        used = metrics.headingLines;
    };

    for (std::size_t row = 0; row < rows; ++row) {
        // A row that reports zero or fewer lines still takes one line.
        const int height = std::max(1, rowLines(row));
        if (used + height > perPage && !isEmpty())
            nextPage(row, 0);
        page.endRow = row + 1;
        used += height;
    }
    for (std::size_t block = 0; block < blockLines.size(); ++block) {
        const int height = kReportBlockGap + std::max(0, blockLines[block]);
        if (used + height > perPage && !isEmpty())
            nextPage(rows, block);
        if (page.endBlock == page.firstBlock)
            page.firstBlock = page.endBlock = block;
        page.endBlock = block + 1;
        used += height;
    }
    // The last page is always added, so no rows and no blocks still give one page with the title.
    pages.push_back(page);
    return pages;
}

} // namespace drovan::ui
