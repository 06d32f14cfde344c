#pragma once

#include "document/ChargeTable.h"

#include <string>
#include <string_view>

namespace drovan {

inline constexpr std::string_view kExportHeader =
    "Jurisdiction,Folio Number,Name,Amount,Explanation,Explanation Type,Explanation Note";

// The charges as a spreadsheet file: UTF-8 with a byte order mark, the header row, then one row
// per charge in table order with the amount in two decimals and a point; a field is quoted where
// it holds a comma, a double quote or a line break; CR LF line ends.
std::string exportChargesCsv(const ChargeTable &charges);

} // namespace drovan
