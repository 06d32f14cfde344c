#pragma once

#include "document/ChargeTable.h"
#include "import/DelimitedText.h"
#include "import/ImportColumns.h"
#include "import/ImportSheet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace drovan {

// The verdict on one row of the file.
struct ImportRowCheck {
    // The row's place in the sheet, from 0 (the header row, when there is one, is row 0).
    std::size_t sheetRow = 0;
    bool accepted = false;
    // Why a refused row was refused, one short phrase ("unknown jurisdiction 999").
    std::string problem;
};

// Every row of a file checked with the Add dialog's rules, in file order. Blank rows are left
// out; so is the header row.
struct ImportCheck {
    // Each row as it would be stored, refused rows included, so a preview can show them all.
    ChargeTable rows;
    // One per row of `rows`.
    std::vector<ImportRowCheck> checks;
    std::size_t accepted = 0;
    std::size_t refused = 0;
};

// Checks every row: the jurisdiction must be in the list, the folio must fit its mask, the name
// must not be empty, the amount must be an amount within the Add dialog's range, there must be an
// explanation (from its own column, or from a type and a note), and the charge must not
// duplicate one in `collection` nor one accepted before it from the same file.
ImportCheck checkImportRows(const ImportSheet &sheet, bool firstRowHoldsNames,
                            const ColumnMapping &mapping, const ChargeTable &collection);

// The accepted rows, in file order.
ChargeTable acceptedCharges(const ImportCheck &check);

// The row numbers the user sees in the preview and in the reasons: the sheet row counted from 1.
inline std::size_t fileRowNumber(std::size_t sheetRow) {
    return sheetRow + 1;
}

// The refused rows as they were in the file, the column names first when the file had them, each
// with a last column "Problem", in the given separator and encoding.
std::string refusedRowsText(const ImportSheet &sheet, bool firstRowHoldsNames,
                            const ImportCheck &check, FieldSeparator separator,
                            TextEncoding encoding);

} // namespace drovan
