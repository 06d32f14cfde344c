#include "submission/SubmissionMessage.h"

namespace drovan {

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

std::vector<std::string> submissionBody(const CollectionHeader &header, std::string_view dateText,
                                        const std::vector<std::string> &listing) {
    const auto line = [](std::string_view text) {
        return std::string(text) + std::string(kCrLf);
    };
    std::vector<std::string> body;
    body.reserve(listing.size() + 12);
    body.push_back(line(kSubmissionRule));
    body.push_back(line(submissionHeading(header, dateText)));
    body.push_back(line(kSubmissionRule));
    body.push_back(line({}));
    body.push_back(line(kSubmissionRequest));
    body.push_back(line({}));
    body.push_back(line({}));
    for (const std::string &listingLine : listing)
        body.push_back(line(listingLine));
    body.push_back(line({}));
    body.push_back(line({}));
    body.push_back(line(kSubmissionRule));
    body.push_back(line(kSubmissionEnd));
    body.push_back(line(kSubmissionRule));
    return body;
}

} // namespace drovan
