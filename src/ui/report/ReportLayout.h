#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace drovan::ui {

// The report's plan in lines of one height. It is worked out apart from painting, so that the
// pages can be checked without a printer.
struct ReportMetrics {
    // Lines in a page's body; the footer has its own place below them.
    int linesPerPage = 60;
    // The first page's title and header values, with the gap after them.
    int titleLines = 8;
    // The column headings and their rule, at the top of every page's table.
    int headingLines = 2;
};

// A blank line stands before each closing block.
inline constexpr int kReportBlockGap = 1;

struct ReportPage {
    // The first page carries the title and the header values.
    bool title = false;
    // The rows on this page: [firstRow, endRow), in entry order.
    std::size_t firstRow = 0;
    std::size_t endRow = 0;
    // The closing blocks on this page: [firstBlock, endBlock).
    std::size_t firstBlock = 0;
    std::size_t endBlock = 0;

    friend bool operator==(const ReportPage &, const ReportPage &) = default;
};

// The pages, in order. Every page has the column headings. A row is never split; each closing
// block (count and total, type summary, signature lines) stays whole and follows the rows. A row
// or block taller than a whole page gets a page of its own and is cut at its foot.
std::vector<ReportPage> layOutReport(std::size_t rows,
                                     const std::function<int(std::size_t)> &rowLines,
                                     const std::vector<int> &blockLines, ReportMetrics metrics);

} // namespace drovan::ui
