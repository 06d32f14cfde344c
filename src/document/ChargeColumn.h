#pragma once

namespace drovan {

// The main grid's columns, in the order it shows them.
enum class ChargeColumn {
    Jurisdiction,
    Folio_Number,
    Name,
    Payment_Amount,
    Explanation,
    Explanation_Note,
    Explanation_Button,
};

} // namespace drovan
