/*
 * Writes a charge table as CSV text: the header and one comma-separated row per charge, with
 * amounts in two decimals, built as Windows-1252 and returned as UTF-8 with a byte order mark.
 */
#include "import/ChargeExport.h"

#include "chargefile/AmountText.h"
#include "import/DelimitedText.h"

#include <vector>

namespace drovan {

std::string exportChargesCsv(const ChargeTable &charges) {
    std::string text;
    text.reserve(kExportHeader.size() + 2 + charges.rowCount() * 80);
    text.append(kExportHeader);
    text.append("\r\n");
    std::vector<std::string_view> fields(7);
    std::string amount;
    for (std::size_t r = 0; r < charges.rowCount(); ++r) {
        amount.clear();
        appendFixed2(amount, charges.amount(r));
        // These are views, so `amount` must stay unchanged until the row is appended.
        fields = {charges.jurisdiction(r),   charges.folioNumber(r),
                  charges.name(r),           amount,
                  charges.explanation(r),    charges.explanationButton(r),
                  charges.explanationNote(r)};
        appendDelimitedRow(text, fields, FieldSeparator::Comma);
    }
    // The mark is prepended after encoding, so it is not converted.
    return "\xEF\xBB\xBF" + encodeText(text, TextEncoding::Utf8);
}

} // namespace drovan
