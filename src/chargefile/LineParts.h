#pragma once

#include "document/Currency.h"

#include <array>
#include <string>
#include <string_view>

namespace drovan {

struct DataLineFields {
    // The line after RemoveCommasAndDoubleQuotes, which the layout messages quote.
    std::string_view cleaned;
    std::array<std::string_view, 5> fields;
    // Fewer than five fields, an empty one among the first four, or a comma left in the fifth.
    bool layoutProblem = false;
};

// Cleans a data line with RemoveCommasAndDoubleQuotes and splits it at its commas. The common line
// that has no double quote and no run of blanks only loses its trimmed ends, so it is split in
// place in one pass over eight bytes at a time; any other line is cleaned into `scratch` first.
void splitDataLine(std::string_view line, std::string &scratch, DataLineFields &out);

// A data line's amount field: Currency::parse with a point as decimal separator, and 0 for text
// that is no number. The writer's own form (digits, a point, two decimals) is read at once.
Currency dataLineAmount(std::string_view field);

} // namespace drovan
