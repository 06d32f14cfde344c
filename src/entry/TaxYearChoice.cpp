/*
 * Drives the tax year dialog. It offers last year, this year and next year, and opens on the
 * header's year or on a default. It confirms only an offered row, and applies the choice only when
 * it differs from the header.
 */
#include "entry/TaxYearChoice.h"

#include <algorithm>

namespace drovan {

std::vector<std::string> offeredTaxYears(const Date &today) {
    // With today's year Y, the rows are Y-1, Y and Y+1, in that order.
    return {std::to_string(today.year - 1), std::to_string(today.year),
            std::to_string(today.year + 1)};
}

std::string taxYearNote(const Date &today) {
    const std::string year = std::to_string(today.year);
    const std::string previous = std::to_string(today.year - 1);
    // The note uses today's year and the year before it, read from today.year only, so the example
    // follows the current date.
    return "For example if today's date was January 15th, " + year +
           ", you are then submitting utility debt entries that were due and payable on or before "
           "the 31st day of December " +
           previous + ", and which remain unpaid on the 31st day of December " + previous +
           ". Then tax year would be " + previous;
}

std::string taxYearAtOpening(std::string_view headerTaxYear, const Date &today) {
    // A header with any year set keeps that year, even when it is not one of the offered rows.
    if (headerTaxYear != kNoTaxYear)
        return std::string(headerTaxYear);
    const std::vector<std::string> offered = offeredTaxYears(today);
    const std::string defaultYear = defaultTaxYear(today);
    // The default is this year or the last, so it is always offered; should it ever not be, the
    // list shows its last row, the next year.
    const bool offeredDefault =
        std::find(offered.begin(), offered.end(), defaultYear) != offered.end();
    return offeredDefault ? defaultYear : offered.back();
}

bool canConfirmTaxYear(std::string_view text, const std::vector<std::string> &rows) {
    // Exact text match with no trimming, so a year with a trailing blank is not confirmed.
    return std::find(rows.begin(), rows.end(), text) != rows.end();
}

TaxYearConfirmation confirmTaxYear(std::string_view headerTaxYear, std::string text) {
    // Choosing the same text as the header again counts as no change.
    const bool changed = headerTaxYear != text;
    return {changed, std::move(text)};
}

void apply(CollectionDocument &document, const TaxYearConfirmation &confirmation) {
    // With no change, setTaxYear is never called with the year the document already holds.
    if (!confirmation.changed)
        return;
    document.setTaxYear(confirmation.taxYear);
}

} // namespace drovan
