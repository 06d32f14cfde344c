/*
 * Builds the first wizard page's warning flags from the trimmed district code and tax year and
 * from the number of charges.
 */
#include "submission/StartCheck.h"

#include "document/CollectionDocument.h"
#include "document/Text.h"

namespace drovan {

StartCheck checkSubmissionStart(std::string_view districtCode, std::string_view taxYear,
                                std::size_t chargeCount) {
    const std::string_view code = trimView(districtCode);
    const std::string_view year = trimView(taxYear);
    StartCheck check;
    // A code made only of blanks trims to empty and counts as missing.
    check.codeMissing = code.empty() || code == kNoDistrictCode;
    check.yearMissing = year.empty() || year == kNoTaxYear;
    check.noDebt = chargeCount == 0;
    return check;
}

} // namespace drovan
