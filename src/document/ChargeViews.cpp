#include "document/ChargeViews.h"

#include "document/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace drovan {
namespace {

bool isRedJurisdiction(std::string_view value) {
    return value.size() != 3 || value[0] != '7' || !isDigit(value[1]) || !isDigit(value[2]);
}

// Every folio display form passes: at most six digits, one point, three digits. That is, the
// point fourth from the end and digits everywhere else; one pass, no search, as the problems
// count asks this of every row of a big file.
bool isRedFolio(std::string_view value) {
    constexpr std::size_t kLongest = 10;
    const std::size_t size = value.size();
    if (size < 4 || size > kLongest || value[size - 4] != '.')
        return true;
    bool red = false;
    for (std::size_t i = 0; i < size; ++i)
        red |= i != size - 4 && !isDigit(value[i]);
    return red;
}

CellState stateOf(bool red) {
    return red ? CellState::Red : CellState::Normal;
}

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ULL;
    x ^= x >> 32;
    return x;
}

std::uint64_t load8(const char *at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    return word;
}

std::uint64_t load4(const char *at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, 4);
    return word;
}

// A quick hash of a short text from fixed-size loads: the first and the last eight bytes
// (overlapping when shorter than sixteen) and any bytes between them eight at a time; shorter
// texts their first and last four, or their first, middle and last byte.
std::uint64_t hashText(std::string_view text) {
    const std::size_t n = text.size();
    const char *p = text.data();
    std::uint64_t head = n;
    std::uint64_t last = 0;
    if (n >= 8) {
        head ^= load8(p);
        last = load8(p + n - 8);
        for (std::size_t i = 8; i + 8 < n; i += 8)
            head = mix(head ^ load8(p + i)) + 0x9e3779b97f4a7c15ULL;
    } else if (n >= 4) {
        last = load4(p) << 32 | load4(p + n - 4);
    } else if (n > 0) {
        const auto byte = [p](std::size_t i) {
            return static_cast<unsigned char>(p[i]);
        };
        last = std::uint64_t{byte(0)} << 16 | std::uint64_t{byte(n / 2)} << 8 | byte(n - 1);
    }
    return mix(head * 0x9e3779b97f4a7c15ULL ^ last);
}

// A note-summary group, keyed by views into the table being summarised.
struct Group {
    std::string_view button;
    std::string_view explanation;
    std::uint64_t hash = 0;
    CurrencyAccumulator amount;
};

// Groups by type and explanation through an open-addressed hash of group numbers, so that a
// million charges with many distinct explanations cost one look-up each rather than a search of
// the groups so far.
class GroupIndex {
public:
    GroupIndex() : slots_(64, kEmpty) {}

    Group &find(std::string_view button, std::string_view explanation) {
        const std::uint64_t hash =
            mix(hashText(explanation) * 0xbf58476d1ce4e5b9ULL ^ hashText(button));
        std::size_t at = static_cast<std::size_t>(hash) & (slots_.size() - 1);
        while (slots_[at] != kEmpty) {
            Group &g = groups_[slots_[at]];
            if (g.hash == hash && g.explanation == explanation && g.button == button)
                return g;
            at = (at + 1) & (slots_.size() - 1);
        }
        slots_[at] = groups_.size();
        groups_.push_back(Group{button, explanation, hash, {}});
        if (groups_.size() * 2 > slots_.size())
            grow();
        return groups_.back();
    }

    std::vector<Group> &groups() { return groups_; }

private:
    static constexpr std::size_t kEmpty = std::numeric_limits<std::size_t>::max();

    void grow() {
        std::vector<std::size_t> larger(slots_.size() * 2, kEmpty);
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            std::size_t at = static_cast<std::size_t>(groups_[g].hash) & (larger.size() - 1);
            while (larger[at] != kEmpty)
                at = (at + 1) & (larger.size() - 1);
            larger[at] = g;
        }
        slots_.swap(larger);
    }

    std::vector<std::size_t> slots_;
    std::vector<Group> groups_;
};

} // namespace

CellState cellStateOf(ChargeColumn column, std::string_view value) {
    switch (column) {
    case ChargeColumn::Jurisdiction:
        return stateOf(isRedJurisdiction(value));
    case ChargeColumn::Folio_Number:
        return stateOf(isRedFolio(value));
    case ChargeColumn::Name:
    case ChargeColumn::Explanation:
        return stateOf(value.empty());
    case ChargeColumn::Payment_Amount:
        return stateOf(value == "0");
    case ChargeColumn::Explanation_Note:
    case ChargeColumn::Explanation_Button:
        break;
    }
    return CellState::Normal;
}

CellState cellStateOf(Currency amount) {
    return stateOf(amount.isZero());
}

bool hasRedCell(const ChargeTable::Texts &texts, Currency amount) {
    return isRedJurisdiction(texts.jurisdiction) || isRedFolio(texts.folioNumber) ||
           texts.name.empty() || amount.isZero() || texts.explanation.empty();
}

CellState cellStateOf(const ChargeTable &charges, std::size_t row, ChargeColumn column) {
    switch (column) {
    case ChargeColumn::Jurisdiction:
        return cellStateOf(column, charges.jurisdiction(row));
    case ChargeColumn::Folio_Number:
        return cellStateOf(column, charges.folioNumber(row));
    case ChargeColumn::Name:
        return cellStateOf(column, charges.name(row));
    case ChargeColumn::Payment_Amount:
        return cellStateOf(charges.amount(row));
    case ChargeColumn::Explanation:
        return cellStateOf(column, charges.explanation(row));
    case ChargeColumn::Explanation_Note:
    case ChargeColumn::Explanation_Button:
        break;
    }
    return CellState::Normal;
}

std::vector<TypeSummaryRow> typeSummary(const ChargeTable &charges) {
    std::array<CurrencyAccumulator, kTypeSummaryNames.size()> sums{};
    const std::size_t rows = charges.rowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string_view button = charges.explanationButton(i);
        for (std::size_t t = 0; t < kTypeSummaryNames.size(); ++t) {
            if (button == kTypeSummaryNames[t]) {
                sums[t].add(charges.amount(i));
                break;
            }
        }
    }
    std::vector<TypeSummaryRow> summary;
    summary.reserve(kTypeSummaryNames.size());
    for (std::size_t t = 0; t < kTypeSummaryNames.size(); ++t)
        summary.push_back(TypeSummaryRow{std::string(kTypeSummaryNames[t]), sums[t].total()});
    return summary;
}

std::vector<NoteSummaryRow> noteSummary(const ChargeTable &charges) {
    GroupIndex index;
    const std::size_t rows = charges.rowCount();
    for (std::size_t i = 0; i < rows; ++i)
        index.find(charges.explanationButton(i), charges.explanation(i))
            .amount.add(charges.amount(i));
    std::vector<Group> &groups = index.groups();
    // Stable, so that rows of one type keep their order of first appearance.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.button < b.button; });
    std::vector<NoteSummaryRow> summary;
    summary.reserve(groups.size());
    for (const Group &g : groups)
        summary.push_back(
            NoteSummaryRow{std::string(g.button), std::string(g.explanation), g.amount.total()});
    return summary;
}

} // namespace drovan
