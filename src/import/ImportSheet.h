#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// The cells of one sheet of a spreadsheet file, as Windows-1252 text, row by row. The texts sit
// in one string, so a file of a hundred thousand rows costs a few large allocations.
class ImportSheet {
public:
    // Adds to the cell being built; endCell closes it.
    void appendToCell(std::string_view text) { text_.append(text); }
    void appendToCell(char c) { text_.push_back(c); }
    void endCell() { cellEnds_.push_back(text_.size()); }
    void addCell(std::string_view text) {
        appendToCell(text);
        endCell();
    }
    // Closes the row; a row may have no cells.
    void endRow();

    std::size_t rowCount() const { return rowEnds_.size(); }
    // The widest row's cell count.
    std::size_t columnCount() const { return columns_; }
    std::size_t cellCount(std::size_t row) const;
    // Empty for a cell the row does not have.
    std::string_view cell(std::size_t row, std::size_t column) const;
    // True when every cell of the row is blank.
    bool isBlankRow(std::size_t row) const;

    void reserve(std::size_t bytes, std::size_t cells);
    // The rows of `sheet` after this sheet's own, as if they had been added here.
    void appendRows(const ImportSheet &sheet);

private:
    std::size_t firstCell(std::size_t row) const { return row == 0 ? 0 : rowEnds_[row - 1]; }

    std::string text_;
    std::vector<std::size_t> cellEnds_; // end of each cell in text_
    std::vector<std::size_t> rowEnds_;  // one past each row's last cell in cellEnds_
    std::size_t columns_ = 0;
};

} // namespace drovan
