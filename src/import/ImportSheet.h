#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// The cells of one sheet of a spreadsheet file, as Windows-1252 text, row by row. A cell is a
// view: of a text the sheet keeps whole (a file read where its cells lie, without a copy of each)
// or of the sheet's own copy of it. Views into the sheet's own storage do not survive a copy of
// the sheet, so a sheet is moved, never copied.
class ImportSheet {
public:
    ImportSheet() = default;
    ImportSheet(ImportSheet &&) noexcept = default;
    ImportSheet &operator=(ImportSheet &&) noexcept = default;
    ImportSheet(const ImportSheet &) = delete;
    ImportSheet &operator=(const ImportSheet &) = delete;

    // A cell of the given text, copied into the sheet.
    void addCell(std::string_view text);
    // A cell that lies in a text the sheet keeps (see keep).
    void addKeptCell(std::string_view text) { cells_.push_back(text); }
    // Keeps `text` as long as the sheet, for cells that lie in it.
    void keep(std::shared_ptr<const std::string> text) { kept_.push_back(std::move(text)); }
    // Closes the row; a row may have no cells.
    void endRow();

    std::size_t rowCount() const { return rowEnds_.size(); }
    // The widest row's cell count.
    std::size_t columnCount() const { return columns_; }
    std::size_t cellCount(std::size_t row) const { return rowEnds_[row] - firstCell(row); }
    // Empty for a cell the row does not have.
    std::string_view cell(std::size_t row, std::size_t column) const {
        const std::size_t first = firstCell(row);
        return column < rowEnds_[row] - first ? cells_[first + column] : std::string_view{};
    }
    // True when every cell of the row is blank.
    bool isBlankRow(std::size_t row) const;

    void reserve(std::size_t cells) { cells_.reserve(cells); }
    // The rows of `sheet` after this sheet's own, as if they had been added here.
    void appendRows(ImportSheet &&sheet);

private:
    std::size_t firstCell(std::size_t row) const { return row == 0 ? 0 : rowEnds_[row - 1]; }

    std::vector<std::string_view> cells_;
    std::vector<std::size_t> rowEnds_; // one past each row's last cell in cells_
    std::size_t columns_ = 0;
    std::vector<std::shared_ptr<const std::string>> kept_;
    // The copied cells' texts, in blocks that never move.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockSize_ = 0;
};

} // namespace drovan
