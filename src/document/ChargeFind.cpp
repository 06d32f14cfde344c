/*
 * Answers the find bar. ChargeQuery reads the typed text once into a folded name, an exact
 * jurisdiction code and, for a text of digits and points, the folio's significant digits, and
 * tests one table row against them. ChargeFinder keeps the text and a cached, ascending list of
 * matching view rows. setText and invalidate mark that list stale, and the query methods call
 * refresh, which rebuilds the list only when it is stale. step, firstFrom and status then answer
 * by binary search in the list, so moving between matches never scans the table again.
 */
#include "document/ChargeFind.h"

#include "document/Text.h"

#include <algorithm>
#include <array>

namespace drovan {
namespace {

// Built at compile time so that fold is one lookup per byte. For example, 'a' (0x61) becomes 'A'
// (0x41), and a byte outside the listed ranges maps to itself.
constexpr std::array<char, 256> makeFoldTable() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int folded = b;
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            folded = b - 0x20;
        else if (b == 0x9A || b == 0x9C || b == 0x9E) // š œ ž
            folded = b - 0x10;
        else if (b == 0xFF) // ÿ
            folded = 0x9F;
        table[static_cast<std::size_t>(b)] = static_cast<char>(static_cast<unsigned char>(folded));
    }
    return table;
}

constexpr std::array<char, 256> kFold = makeFoldTable();

char fold(char c) {
    return kFold[static_cast<unsigned char>(c)];
}

// A folio text needs at least one digit, so "." or "..." alone is searched only as a name.
bool isFolioText(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isDigit) &&
           std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
}

} // namespace

char foldCase(char c) {
    return fold(c);
}

// Every form is taken from the trimmed text, so a text of blanks alone leaves name_ empty and the
// query empty.
ChargeQuery::ChargeQuery(std::string_view text) {
    const std::string_view trimmed = trimView(text);
    jurisdiction_ = std::string(trimmed);
    name_.reserve(trimmed.size());
    for (char c : trimmed)
        name_.push_back(fold(c));
    folio_ = isFolioText(trimmed);
    if (folio_) {
        for (char c : trimmed) {
            // Leading zeros are dropped even after points, so "0.05" keeps only "5", just as the
            // folio side drops them.
            if (isDigit(c) && !(folioDigits_.empty() && c == '0'))
                folioDigits_.push_back(c);
        }
    }
}

// A substring search on folded bytes. matches returns early for an empty query, so name_ is never
// empty here, which front() needs. Example: "SMI" finds "Goldsmith" at index 4 once folded.
bool ChargeQuery::nameMatches(std::string_view name) const {
    const std::size_t n = name_.size();
    if (name.size() < n)
        return false;
    const char first = name_.front();
    // The last start index at which the query still fits, so name[i + k] stays in range.
    const std::size_t last = name.size() - n;
    for (std::size_t i = 0; i <= last; ++i) {
        if (fold(name[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < n && fold(name[i + k]) == name_[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

bool ChargeQuery::matches(const ChargeTable &table, std::size_t row) const {
    if (isEmpty())
        return false;
    // An exact, case-sensitive comparison; a text wider than the jurisdiction column is not
    // compared at all.
    if (jurisdiction_.size() <= ChargeWidths::Jurisdiction &&
        table.jurisdiction(row) == jurisdiction_)
        return true;
    if (nameMatches(table.name(row)))
        return true;
    if (!folio_)
        return false;
    const std::string_view folio = table.folioNumber(row);
    // Walks the folio's digits past its leading zeros in step with folioDigits_. Any extra or
    // differing digit fails, so the digits must match as a whole, not as a prefix. Example:
    // "12345678" against "012345.678" skips the '0' and the point, then matches all eight.
    std::size_t matched = 0;
    for (char c : folio) {
        if (!isDigit(c) || (matched == 0 && c == '0'))
            continue;
        if (matched == folioDigits_.size() || folioDigits_[matched] != c)
            return false;
        ++matched;
    }
    return matched == folioDigits_.size();
}

void ChargeFinder::setText(std::string_view text) {
    // An unchanged text keeps the cached matches.
    if (text == text_)
        return;
    text_ = std::string(text);
    fresh_ = false;
}

void ChargeFinder::refresh(const ChargeTable &table, const ChargeOrder &order) {
    if (fresh_)
        return;
    // Set before the early returns, so an empty query also caches its empty list.
    fresh_ = true;
    matches_.clear();
    const ChargeQuery query(text_);
    if (query.isEmpty())
        return;
    const std::size_t rows = table.rowCount();
    // Without a sort, or with an order out of step with the table, the rows are taken in entry
    // order, which keeps matches_ ascending.
    if (!order.isSorted() || order.size() != rows) {
        for (std::size_t row = 0; row < rows; ++row) {
            if (query.matches(table, row))
                matches_.push_back(static_cast<std::uint32_t>(row));
        }
        return;
    }
    // The table is read in its own order, which is quick; the matches are then put in the
    // order the grid shows them.
    std::vector<std::uint8_t> matched(rows, 0);
    bool any = false;
    for (std::size_t row = 0; row < rows; ++row) {
        if (query.matches(table, row)) {
            matched[row] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    // Walking the view rows in turn keeps matches_ ascending, which the binary searches in step,
    // firstFrom and status rely on.
    for (std::size_t view = 0; view < rows; ++view) {
        if (matched[order.entryRow(view)] != 0)
            matches_.push_back(static_cast<std::uint32_t>(view));
    }
}

std::optional<std::size_t> ChargeFinder::step(const ChargeTable &table, const ChargeOrder &order,
                                              std::optional<std::size_t> fromViewRow,
                                              StepDirection direction) {
    refresh(table, order);
    if (matches_.empty())
        return std::nullopt;
    if (direction == StepDirection::Next) {
        if (!fromViewRow)
            return matches_.front();
        // upper_bound gives the first match strictly after the current row, and past the last
        // match it wraps to the first. With matches {3, 8, 12}, from 8 gives 12 and from 12 gives
        // 3.
        const auto it = std::upper_bound(matches_.begin(), matches_.end(), *fromViewRow);
        return it == matches_.end() ? matches_.front() : *it;
    }
    if (!fromViewRow)
        return matches_.back();
    // lower_bound finds the first match at or after the row, so the one before it is the last
    // match strictly before. From 3 in {3, 8, 12} this wraps to 12.
    const auto it = std::lower_bound(matches_.begin(), matches_.end(), *fromViewRow);
    return it == matches_.begin() ? matches_.back() : *(it - 1);
}

std::optional<std::size_t> ChargeFinder::firstFrom(const ChargeTable &table,
                                                   const ChargeOrder &order,
                                                   std::optional<std::size_t> fromViewRow) {
    refresh(table, order);
    if (matches_.empty())
        return std::nullopt;
    // Unlike step, the current row itself counts, so typing more letters keeps the grid on a row
    // that still matches.
    const auto it = std::lower_bound(matches_.begin(), matches_.end(), fromViewRow.value_or(0));
    return it == matches_.end() ? matches_.front() : *it;
}

std::string ChargeFinder::status(const ChargeTable &table, const ChargeOrder &order,
                                 std::optional<std::size_t> viewRow) {
    // Checked before refresh so that an empty text answers without touching the table.
    if (ChargeQuery(text_).isEmpty())
        return {};
    refresh(table, order);
    if (matches_.empty())
        return "Not found";
    std::size_t position = 0;
    // position stays 0 when the row is not itself a match, which gives "0 of N".
    if (viewRow) {
        const auto it = std::lower_bound(matches_.begin(), matches_.end(), *viewRow);
        if (it != matches_.end() && *it == *viewRow)
            position = static_cast<std::size_t>(it - matches_.begin()) + 1;
    }
    return std::to_string(position) + " of " + std::to_string(matches_.size());
}

std::size_t ChargeFinder::matchCount(const ChargeTable &table, const ChargeOrder &order) {
    refresh(table, order);
    return matches_.size();
}

} // namespace drovan
