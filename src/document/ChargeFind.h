#pragma once

#include "document/ChargeOrder.h"
#include "document/ChargeTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// What the find bar looks for, read once from its text. A charge matches when its name holds the
// text anywhere, letters compared without case; when its jurisdiction code is the text; or, for
// a text of digits and points, when its folio number has the text's digits, leading zeros left
// out on both sides (12345678 finds 12345.678 and 012345.678). Blanks around the text count for
// nothing.
class ChargeQuery {
public:
    explicit ChargeQuery(std::string_view text);

    bool isEmpty() const { return name_.empty(); }
    bool matches(const ChargeTable &table, std::size_t row) const;

private:
    bool nameMatches(std::string_view name) const;

    std::string name_;         // letters folded to upper case
    std::string jurisdiction_; // as typed
    std::string folioDigits_;  // without leading zeros; empty unless the text is a folio number
    bool folio_ = false;
};

// Windows-1252 letters to upper case: a to z, and the accented letters that have a capital.
char foldCase(char c);

// The find bar's matches in the order the grid shows the charges, and the steps from one to the
// next. The matches are found again only when the text, the charges or their order have changed.
class ChargeFinder {
public:
    const std::string &text() const { return text_; }
    void setText(std::string_view text);
    // The charges or their order changed.
    void invalidate() { fresh_ = false; }

    // The view row of the next or previous match from `fromViewRow` (from before the first row
    // when there is none), wrapping at the ends; none when nothing matches.
    std::optional<std::size_t> step(const ChargeTable &table, const ChargeOrder &order,
                                    std::optional<std::size_t> fromViewRow,
                                    StepDirection direction);
    // The first match at or after `fromViewRow`, wrapping: where typing takes the grid.
    std::optional<std::size_t> firstFrom(const ChargeTable &table, const ChargeOrder &order,
                                         std::optional<std::size_t> fromViewRow);

    // "3 of 17" when the row at `viewRow` is the third of seventeen matches; "0 of 17" when it is
    // none of them; "Not found" without a match; nothing for an empty text.
    std::string status(const ChargeTable &table, const ChargeOrder &order,
                       std::optional<std::size_t> viewRow);
    std::size_t matchCount(const ChargeTable &table, const ChargeOrder &order);

private:
    void refresh(const ChargeTable &table, const ChargeOrder &order);

    std::string text_;
    bool fresh_ = false;
    std::vector<std::uint32_t> matches_; // view rows, ascending
};

} // namespace drovan
