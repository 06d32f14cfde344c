/*
 * Builds a sheet cell by cell: each cell is a view, either into a kept text or into fixed blocks
 * holding copies. endRow records where each row ends and keeps the widest row's count. appendRows
 * moves another sheet's cells, blocks and kept texts in without copying any text. The views stay
 * valid because neither blocks nor kept texts move.
 */
#include "import/ImportSheet.h"

#include "document/Text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace drovan {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 16;

} // namespace

void ImportSheet::addCell(std::string_view text) {
    // An empty cell needs no storage, so it takes no block space.
    if (text.empty()) {
        cells_.emplace_back();
        return;
    }
    // A text that does not fit the current block's remaining space starts a new block, abandoning
    // the old block's unused tail. A text larger than 64 KiB gets a block of its own size.
    if (blocks_.empty() || blockSize_ - blockUsed_ < text.size()) {
        blockSize_ = std::max(kBlockSize, text.size());
        blocks_.push_back(std::make_unique<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char *at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, text.data(), text.size());
    blockUsed_ += text.size();
    cells_.emplace_back(at, text.size());
}

void ImportSheet::endRow() {
    const std::size_t begin = rowEnds_.empty() ? 0 : rowEnds_.back();
    columns_ = std::max(columns_, cells_.size() - begin);
    rowEnds_.push_back(cells_.size());
}

bool ImportSheet::isBlankRow(std::size_t row) const {
    // Cells holding only blanks count as blank, and a row with no cells is blank.
    for (std::size_t c = firstCell(row); c < rowEnds_[row]; ++c) {
        if (!trimView(cells_[c]).empty())
            return false;
    }
    return true;
}

void ImportSheet::appendRows(ImportSheet &&sheet) {
    const std::size_t cellBase = cells_.size();
    // The moved blocks keep their addresses, so the copied views still point at valid text.
    cells_.insert(cells_.end(), sheet.cells_.begin(), sheet.cells_.end());
    rowEnds_.reserve(rowEnds_.size() + sheet.rowEnds_.size());
    for (const std::size_t end : sheet.rowEnds_)
        rowEnds_.push_back(cellBase + end);
    columns_ = std::max(columns_, sheet.columns_);
    kept_.insert(kept_.end(), std::make_move_iterator(sheet.kept_.begin()),
                 std::make_move_iterator(sheet.kept_.end()));
    // This sheet's last block stays the one it fills next.
    blocks_.insert(blocks_.begin(), std::make_move_iterator(sheet.blocks_.begin()),
                   std::make_move_iterator(sheet.blocks_.end()));
    sheet = ImportSheet{};
}

} // namespace drovan
