#pragma once

#include <cstddef>
#include <string_view>

namespace drovan {

// The wizard's first page: each flag shows its own warning; the user may go on only when none
// is set.
struct StartCheck {
    bool codeMissing = false;
    bool yearMissing = false;
    bool noDebt = false;

    bool canProceed() const { return !codeMissing && !yearMissing && !noDebt; }
    friend bool operator==(const StartCheck &, const StartCheck &) = default;
};

// The code and the year are trimmed first; "00" and "CCYY" are the not-chosen sentinels and an
// empty text counts as missing too. The district name is not looked at.
StartCheck checkSubmissionStart(std::string_view districtCode, std::string_view taxYear,
                                std::size_t chargeCount);

} // namespace drovan
