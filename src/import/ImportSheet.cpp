#include "import/ImportSheet.h"

#include "document/Text.h"

#include <algorithm>

namespace drovan {

void ImportSheet::endRow() {
    const std::size_t begin = rowEnds_.empty() ? 0 : rowEnds_.back();
    columns_ = std::max(columns_, cellEnds_.size() - begin);
    rowEnds_.push_back(cellEnds_.size());
}

std::size_t ImportSheet::cellCount(std::size_t row) const {
    return rowEnds_[row] - firstCell(row);
}

std::string_view ImportSheet::cell(std::size_t row, std::size_t column) const {
    const std::size_t first = firstCell(row);
    if (column >= rowEnds_[row] - first)
        return {};
    const std::size_t index = first + column;
    const std::size_t begin = index == 0 ? 0 : cellEnds_[index - 1];
    return std::string_view(text_).substr(begin, cellEnds_[index] - begin);
}

bool ImportSheet::isBlankRow(std::size_t row) const {
    for (std::size_t c = 0; c < cellCount(row); ++c) {
        if (!trimView(cell(row, c)).empty())
            return false;
    }
    return true;
}

void ImportSheet::appendRows(const ImportSheet &sheet) {
    const std::size_t textBase = text_.size();
    const std::size_t cellBase = cellEnds_.size();
    text_.append(sheet.text_);
    cellEnds_.reserve(cellBase + sheet.cellEnds_.size());
    for (const std::size_t end : sheet.cellEnds_)
        cellEnds_.push_back(textBase + end);
    rowEnds_.reserve(rowEnds_.size() + sheet.rowEnds_.size());
    for (const std::size_t end : sheet.rowEnds_)
        rowEnds_.push_back(cellBase + end);
    columns_ = std::max(columns_, sheet.columns_);
}

void ImportSheet::reserve(std::size_t bytes, std::size_t cells) {
    text_.reserve(bytes);
    cellEnds_.reserve(cells);
}

} // namespace drovan
