#pragma once

#include "document/CollectionDocument.h"
#include "submission/Listing.h"

#include <string>
#include <string_view>
#include <vector>

namespace drovan {

inline constexpr std::string_view kSubmissionSubjectPrefix =
    "Please Collect the following Utility Charges for ";
inline constexpr std::string_view kSubmissionRequest =
    "Please process these utility collection charges according to the normal proceedure.";
inline constexpr std::string_view kSubmissionEnd = "End of EMAIL";
// The rule above and below the heading and the closing line: 55 equals signs.
inline constexpr std::string_view kSubmissionRule =
    "=======================================================";
inline constexpr std::string_view kCrLf = "\r\n";

// "<code caption> <code> <name> (<tax year>) <date>", every value as the header holds it;
// dateText is today's date in the locale's short form.
std::string submissionHeading(const CollectionHeader &header, std::string_view dateText);

std::string submissionSubject(const CollectionHeader &header, std::string_view dateText);

// The body items in order: rule, heading, rule, the request, one item per listing line, the
// closing lines. Each item ends in CR LF; the mail sender adds one more after each.
std::vector<std::string> submissionBody(const CollectionHeader &header, std::string_view dateText,
                                        const std::vector<std::string> &listing);
// The same with the listing lines taken from the collected listing's text.
std::vector<std::string> submissionBody(const CollectionHeader &header, std::string_view dateText,
                                        const ListingCollector &listing);

} // namespace drovan
