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

void ListingCollector::operator()(std::string_view fileLine) {
    if (startsWith(fileLine, chargefile::kCountPrefix)) {
        text_.append(kListingCountPrefix);
        text_.append(fileLine.substr(chargefile::kCountPrefix.size()));
    } else {
        text_.append(fileLine);
    }
    text_.append(chargefile::kLineEnd);
    ends_.push_back(text_.size());
}

void ListingCollector::adopt(std::string fileText, std::vector<std::size_t> lineEnds) {
    text_ = std::move(fileText);
    ends_ = std::move(lineEnds);
    // The count line is one of the last; the lines after a changed one move back by a blank.
    std::size_t begin = 0;
    std::size_t removed = 0;
    for (std::size_t &end : ends_) {
        const std::size_t lineBegin = begin - removed;
        begin = end;
        end -= removed;
        if (startsWith(std::string_view(text_).substr(lineBegin, end - lineBegin),
                       chargefile::kCountPrefix)) {
            // The last blank before "= ".
            text_.erase(lineBegin + chargefile::kCountPrefix.size() - 3, 1);
            ++removed;
            --end;
        }
    }
}

std::string_view ListingCollector::lineWithEnd(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

std::string_view ListingCollector::line(std::size_t index) const {
    const std::string_view withEnd = lineWithEnd(index);
    return withEnd.substr(0, withEnd.size() - chargefile::kLineEnd.size());
}

std::vector<std::string_view> ListingCollector::lines() const {
    std::vector<std::string_view> out;
    out.reserve(ends_.size());
    for (std::size_t i = 0; i < ends_.size(); ++i)
        out.push_back(line(i));
    return out;
}

} // namespace drovan
