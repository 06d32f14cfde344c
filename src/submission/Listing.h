#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// The listing keeps every line of the saved charge file for the e-mail body, with one old
// difference the receiving office is used to: its count line has three blanks before the equals
// sign where the file has four.
inline constexpr std::string_view kListingCountPrefix = "\"TOTAL CHARGE AMOUNTS   = ";

// The listing's form of one line the writer wrote (without its line end).
std::string listingLine(std::string_view fileLine);

// Collects the listing from the writer's per-line callback as one text, each line followed by
// CR LF as in the file: a million lines cost one growing string, not a million of them. Where
// each line ends is kept as well, so that a line is always the one the writer handed over.
class ListingCollector {
public:
    void clear() {
        text_.clear();
        ends_.clear();
    }
    void operator()(std::string_view fileLine);
    // The listing of a whole file at once: `fileText` as written, `lineEnds` the offsets just
    // after each line's CR LF (as the writer's watcher reports them). The same listing as the
    // writer's lines handed over one by one, without a call per line.
    void adopt(std::string fileText, std::vector<std::size_t> lineEnds);

    // Every line followed by CR LF.
    const std::string &text() const { return text_; }
    std::size_t lineCount() const { return ends_.size(); }
    // Line `index` without its CR LF, a view of text().
    std::string_view line(std::size_t index) const;
    // Line `index` with its CR LF, as the e-mail body takes it.
    std::string_view lineWithEnd(std::size_t index) const;
    std::vector<std::string_view> lines() const;

private:
    std::string text_;
    // The offset just after each line's CR LF.
    std::vector<std::size_t> ends_;
};

} // namespace drovan
