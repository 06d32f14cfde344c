/*
 * Composes the submission e-mail's subject and body items from the collection header, a date text
 * and the listing lines. Both submissionBody overloads share bodyOf, which lays down the fixed
 * opening and closing items and lets a callback insert the listing lines between them, so only the
 * source of those lines differs.
 */
#include "submission/SubmissionMessage.h"

namespace drovan {

// The rule's length is checked at compile time, so an edit to the constant cannot change it
// unnoticed.
static_assert(kSubmissionRule.size() == 55);

std::string submissionHeading(const CollectionHeader &header, std::string_view dateText) {
    std::string heading = header.codeCaption;
    heading += ' ';
    heading += header.code;
    heading += ' ';
    heading += header.name;
    heading += " (";
    heading += header.taxYear;
    heading += ") ";
    heading += dateText;
    return heading;
}

std::string submissionSubject(const CollectionHeader &header, std::string_view dateText) {
    return std::string(kSubmissionSubjectPrefix) + submissionHeading(header, dateText);
}

namespace {

// Items 1 to 7, then one per listing line (each given with its CR LF), then the closing items.
template <typename AddListing>
std::vector<std::string> bodyOf(const CollectionHeader &header, std::string_view dateText,
                                std::size_t listingLines, AddListing &&addListing) {
    const auto line = [](std::string_view text) {
        return std::string(text) + std::string(kCrLf);
    };
    std::vector<std::string> body;
    // Twelve fixed items surround the listing: seven before it and five after.
    body.reserve(listingLines + 12);
    body.push_back(line(kSubmissionRule));
    body.push_back(line(submissionHeading(header, dateText)));
    body.push_back(line(kSubmissionRule));
    body.push_back(line({}));
    body.push_back(line(kSubmissionRequest));
    body.push_back(line({}));
    body.push_back(line({}));
    addListing(body, line);
    body.push_back(line({}));
    body.push_back(line({}));
    body.push_back(line(kSubmissionRule));
    body.push_back(line(kSubmissionEnd));
    body.push_back(line(kSubmissionRule));
    return body;
}

} // namespace

std::vector<std::string> submissionBody(const CollectionHeader &header, std::string_view dateText,
                                        const std::vector<std::string> &listing) {
    // The line helper appends CR LF to each vector entry as it is given.
    return bodyOf(header, dateText, listing.size(), [&listing](auto &body, const auto &line) {
        for (const std::string &listingLine : listing)
            body.push_back(line(listingLine));
    });
}

std::vector<std::string> submissionBody(const CollectionHeader &header, std::string_view dateText,
                                        const ListingCollector &listing) {
    // The line helper goes unused here: each item is copied straight from the collector's text and
    // already ends in the line end the collector appended.
    return bodyOf(header, dateText, listing.lineCount(), [&listing](auto &body, const auto &) {
        // The listing's text holds each line with its CR LF already.
        for (std::size_t i = 0; i < listing.lineCount(); ++i)
            body.emplace_back(listing.lineWithEnd(i));
    });
}

} // namespace drovan
