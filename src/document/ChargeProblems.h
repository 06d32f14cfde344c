#pragma once

#include "document/ChargeOrder.h"
#include "document/ChargeTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovan {

// True when a cell of the row is red by the red-cell rule.
bool hasRedCell(const ChargeTable &table, std::size_t row);

// The charges that need attention before submission: those with a red cell, and those that share
// their jurisdiction code, folio number and trimmed explanation with another charge (the rule by
// which the Add dialog refuses a duplicate). Kept up to date change by change: a change costs a
// few hash look-ups and, when rows move, one pass over a number per row, never a walk of the
// texts of the whole table.
class ChargeProblems {
public:
    std::size_t count() const { return count_; }
    bool needsAttention(std::size_t row) const;

    // Counts the whole table afresh.
    void rebuild(const ChargeTable &table);
    // The table has just gained a row at `row`; the rows from there on moved down by one.
    void inserted(const ChargeTable &table, std::size_t row);
    // The row at `row` is gone; the rows after it moved up by one.
    void removed(std::size_t row);
    // The row at `row` has just changed.
    void changed(const ChargeTable &table, std::size_t row);

private:
    // The charges that share one key. `member` is one of them, whose texts are the key.
    struct Group {
        std::uint32_t hash = 0;
        std::uint32_t member = 0;
        std::uint32_t count = 0;
        std::uint32_t red = 0;
    };
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::uint32_t kRed = 0x80000000u;

    static std::size_t attention(const Group &g) { return g.count >= 2 ? g.count : g.red; }
    void attach(const ChargeTable &table, std::size_t row);
    // `hash` and `red` are the row's, found already.
    void attach(const ChargeTable &table, std::size_t row, std::uint32_t hash, bool red);
    void detach(std::size_t row);
    std::uint32_t findOrAdd(const ChargeTable &table, std::size_t row, std::uint32_t hash);
    void grow();

    std::size_t count_ = 0;
    // Per row: its group, with kRed set when it has a red cell.
    std::vector<std::uint32_t> groupOf_;
    std::vector<Group> groups_;
    // Open addressing: each slot holds a group's hash above its number, so that a look-up reads
    // a group only when the hashes agree. A group that lost all its charges is skipped.
    std::vector<std::uint64_t> slots_;
};

// The view row of the next or previous charge that needs attention from `fromViewRow` (from
// before the first row when there is none), wrapping at the ends; none when no charge does.
std::optional<std::size_t> nextProblem(const ChargeProblems &problems, const ChargeOrder &order,
                                       std::optional<std::size_t> fromViewRow,
                                       StepDirection direction);

// "No problems", or "<N> charges need attention".
std::string problemsText(std::size_t count);
// The submission wizard's warning when charges need attention.
std::string submissionProblemsWarning(std::size_t count);

} // namespace drovan
