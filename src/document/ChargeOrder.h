#pragma once

#include "document/ChargeColumn.h"
#include "document/ChargeTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace drovan {

enum class SortDirection { Ascending, Descending };

// A step through the charges in the order the grid shows them.
enum class StepDirection { Next, Previous };

// How the user's locale orders texts: a weight for each Windows-1252 byte on three levels, the
// letter, its accent and its case. A weight of 0 means the locale ignores the character; other
// weights are 2 or more. The windows learn the weights from the locale; byteOrder() is the order
// of the bytes themselves.
struct TextCollation {
    std::array<std::uint8_t, 256> primary{};
    std::array<std::uint8_t, 256> secondary{};
    std::array<std::uint8_t, 256> tertiary{};

    static TextCollation byteOrder();
};

// Negative, zero or positive as `a` comes before, with or after `b`: letters first, then accents,
// then case, then the bytes themselves, so that only identical texts are equal.
int compareText(std::string_view a, std::string_view b, const TextCollation &collation);

// A folio number's digits as a number (leading zeros count for nothing, other characters are
// skipped), so that 12345.678 and 012345.678 both read 12345678. Up to twenty digits: `high`
// holds those before the last nineteen.
struct FolioDigits {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const FolioDigits &, const FolioDigits &) = default;
    friend bool operator<(const FolioDigits &a, const FolioDigits &b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};
FolioDigits folioDigitsOf(std::string_view folio);

// The order in which the main grid shows the charges: entry order, or sorted by one column in
// one direction. It is a view order only; the table keeps entry order. Charges that sort equal
// keep their entry order, in both directions. Rows are counted from 0 in both orders.
class ChargeOrder {
public:
    bool isSorted() const { return column_.has_value(); }
    std::optional<ChargeColumn> column() const { return column_; }
    SortDirection direction() const { return direction_; }
    std::size_t size() const { return rows_; }

    std::size_t entryRow(std::size_t viewRow) const {
        return isSorted() ? entryOf_[viewRow] : viewRow;
    }
    std::size_t viewRow(std::size_t entryRow) const {
        return isSorted() ? viewOf_[entryRow] : entryRow;
    }

    // Entry order, for a table of `rows` charges.
    void showEntryOrder(std::size_t rows);
    // Amounts by value, folio numbers by their digits, texts by `collation`.
    void sortBy(const ChargeTable &table, ChargeColumn column, SortDirection direction,
                const TextCollation &collation);

    // The table has just gained a row at `entryRow` (rows from there on moved down by one):
    // where it shows. Then insert() takes it there.
    std::size_t placeOfInserted(const ChargeTable &table, std::size_t entryRow) const;
    void insert(std::size_t viewRow, std::size_t entryRow);
    // The table is losing the row at `entryRow`; the rows after it move up by one.
    void remove(std::size_t entryRow);
    // The row at `entryRow` has just changed: where it shows now. Then move() takes it there.
    std::size_t placeOfChanged(const ChargeTable &table, std::size_t entryRow) const;
    void move(std::size_t entryRow, std::size_t toViewRow);

private:
    // True when entry row `a` shows before entry row `b`.
    bool before(const ChargeTable &table, std::size_t a, std::size_t b) const;
    void indexViewRows(std::size_t from, std::size_t to);

    std::optional<ChargeColumn> column_;
    SortDirection direction_ = SortDirection::Ascending;
    TextCollation collation_;
    std::size_t rows_ = 0;
    // While sorted: the entry row of each view row, and the view row of each entry row.
    std::vector<std::uint32_t> entryOf_;
    std::vector<std::uint32_t> viewOf_;
};

} // namespace drovan
