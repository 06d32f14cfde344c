#include "submission/Listing.h"

#include "chargefile/ChargeFileFormat.h"
#include "document/Text.h"

namespace drovan {

static_assert(kListingCountPrefix.size() + 1 == chargefile::kCountPrefix.size());

std::string listingLine(std::string_view fileLine) {
    // Only the count line starts with this prefix: data lines never start with a double quote,
    // and every other header and trailer line has a prefix of its own.
    if (startsWith(fileLine, chargefile::kCountPrefix))
        return std::string(kListingCountPrefix) +
               std::string(fileLine.substr(chargefile::kCountPrefix.size()));
    return std::string(fileLine);
}

} // namespace drovan
