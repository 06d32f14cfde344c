#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovan {

// The listing keeps every line of the saved charge file for the e-mail body, with one old
// difference the receiving office is used to: its count line has three blanks before the equals
// sign where the file has four.
inline constexpr std::string_view kListingCountPrefix = "\"TOTAL CHARGE AMOUNTS   = ";

// The listing's form of one line the writer wrote (without its line end).
std::string listingLine(std::string_view fileLine);

// Collects the listing from the writer's per-line callback.
class ListingCollector {
public:
    void clear() { lines_.clear(); }
    void operator()(std::string_view fileLine) { lines_.push_back(listingLine(fileLine)); }
    const std::vector<std::string> &lines() const { return lines_; }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

} // namespace drovan
