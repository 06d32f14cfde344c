#pragma once

#include "document/ChargeColumn.h"
#include "document/ChargeTable.h"
#include "document/Currency.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// How the main grid paints a cell: red marks a value that needs fixing before submission.
enum class CellState { Normal, Red };

// The red-cell rule for one value of a column. The Amount column takes the amount's plain text
// (Currency::toPlain), so that only an amount that is exactly zero is red.
CellState cellStateOf(ChargeColumn column, std::string_view value);
CellState cellStateOf(Currency amount);
// The same for a cell of the table.
CellState cellStateOf(const ChargeTable &charges, std::size_t row, ChargeColumn column);
// True when any cell of a row is red.
bool hasRedCell(const ChargeTable::Texts &texts, Currency amount);

// The explanation types in the order the type summary lists them.
inline constexpr std::array<std::string_view, 4> kTypeSummaryNames = {"Garbage", "Sewer", "Water",
                                                                      "Other"};

// The total of one explanation type. Sums are exact however many charges there are.
struct TypeSummaryRow {
    std::string Explanation_Button;
    CurrencySum Payment_Amount;

    friend bool operator==(const TypeSummaryRow &, const TypeSummaryRow &) = default;
};

// Always four rows, one per type in the order of kTypeSummaryNames, zero for a type without
// charges. A charge counts for a type only when its type text is exactly the type's name.
std::vector<TypeSummaryRow> typeSummary(const ChargeTable &charges);

// The total of one explanation of one type. The explanation is the charge's full text, however
// long, so that two explanations that differ only after their first twenty characters stay apart.
struct NoteSummaryRow {
    std::string Explanation_Button;
    std::string Explanation;
    CurrencySum Payment_Amount;

    friend bool operator==(const NoteSummaryRow &, const NoteSummaryRow &) = default;
};

// One row per distinct pair of type and explanation (both compared exactly), ordered by type
// name (byte order, so case-sensitive) and, within a type, by first appearance in the table.
std::vector<NoteSummaryRow> noteSummary(const ChargeTable &charges);

} // namespace drovan
