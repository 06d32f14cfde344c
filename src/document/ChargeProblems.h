#pragma once

#include "document/ChargeOrder.h"
#include "document/ChargeTable.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace drovan {

// True when a cell of the row is red by the red-cell rule.
bool hasRedCell(const ChargeTable &table, std::size_t row);

// The charges that need attention before submission: those with a red cell, and those that share
// their jurisdiction code, folio number and trimmed explanation with another charge (the rule by
// which the Add dialog refuses a duplicate). Kept up to date change by change: a change costs a
// few hash look-ups and, when rows move, one pass over the per-row numbers and the hash slots,
// never a walk of the texts of the whole table.
class ChargeProblems {
public:
    // Per-row and per-group numbers of a big table: large blocks, on huge pages where offered.
    template <typename T> using Numbers = std::vector<T, detail::BulkAllocator<T>>;

    std::size_t count() const { return count_; }
    // The rows counted.
    std::size_t rowCount() const { return groupOf_.size(); }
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
    friend class ChargeProblemsFeed;
    // The charges that share one key, once a second one has come. `member` is one of them, whose
    // texts are the key. A key of one charge has no group: most keys of a big file are alone.
    struct Group {
        std::uint32_t member = 0;
        std::uint32_t count = 0;
        std::uint32_t red = 0;
    };
    // Per row: kRed when it has a red cell; then either kAlone with its key's hash (the row is
    // its key's only charge) or its group's number.
    static constexpr std::uint32_t kRed = 0x80000000u;
    static constexpr std::uint32_t kAlone = 0x40000000u;
    static constexpr std::uint32_t kNumber = 0x3fffffffu;
    // A slot holds a key's hash above what it refers to: a group's number, or kRowRef and the row
    // of a key alone, or kGone where such a row was (a look-up passes over it).
    static constexpr std::uint32_t kRowRef = 0x80000000u;
    static constexpr std::uint32_t kGone = 0x40000000u;
    // No hash is this high; what it refers to is no row.
    static constexpr std::uint64_t kEmpty = std::uint64_t{0xffffffffu} << 32;

    static std::size_t attention(const Group &g) { return g.count >= 2 ? g.count : g.red; }
    void attach(const ChargeTable &table, std::size_t row);
    // `hash` and `red` are the row's, found already.
    void attach(const ChargeTable &table, std::size_t row, std::uint32_t hash, bool red);
    // The same, `sameKey(other)` telling whether the row's key is that of row `other`, a charge
    // whose key has the same hash.
    template <typename SameKey>
    void attach(std::size_t row, std::uint32_t hash, bool red, const SameKey &sameKey);
    void join(std::size_t row, std::uint32_t group, bool red);
    void detach(std::size_t row);
    // Rows from `from` on are numbered `by` more (one row inserted or removed before them).
    void renumber(std::size_t from, int by);
    void grow();
    // Slots are at most two thirds used, marks included: a look-up still reads one or two
    // cache lines, and a million rows' slots are 16 MB rather than 32, fresh memory being much of
    // the count's cost beside a load.
    static bool roomFor(std::size_t used, std::size_t slots) { return used * 3 <= slots * 2; }
    static std::size_t slotCountFor(std::size_t rows);
    // Asks early for the slot of the row a little ahead of `row`.
    void prefetchSlot(const Numbers<std::uint32_t> &hashes, std::size_t row) const;

    std::size_t count_ = 0;
    Numbers<std::uint32_t> groupOf_;
    Numbers<Group> groups_;
    // Open addressing over the keys' hashes, so that a look-up reads a group or a row's texts
    // only when the hashes agree. A group that lost all its charges is skipped.
    Numbers<std::uint64_t> slots_;
    // Slots not empty, marks of rows gone included.
    std::size_t usedSlots_ = 0;
};

// Counts the problems of a table's rows as they are appended, on a thread of its own below the
// appending thread's priority, so that the count is ready about when the table is (a big file's
// load); finish counts the rows that thread has not reached. The rows are handed over in
// order, by where their texts lie; the table must outlive the feed.
class ChargeProblemsFeed {
public:
    // `expectedRows` sizes the count for about that many rows; its thread runs `threadStarts`
    // first.
    explicit ChargeProblemsFeed(std::size_t expectedRows = 0,
                                std::function<void()> threadStarts = {});
    // Stops the count of rows no longer wanted (a load that failed).
    ~ChargeProblemsFeed();
    ChargeProblemsFeed(const ChargeProblemsFeed &) = delete;
    ChargeProblemsFeed &operator=(const ChargeProblemsFeed &) = delete;

    // The table's next row.
    void add(ChargeTable::TextsAt texts, Currency amount) {
        if (!counting_)
            return;
        batch_->push_back(Entry{texts, amount});
        if (batch_->size() == kBatchRows)
            handOver();
    }
    // Waits for the rows handed over to be counted: what ChargeProblems::rebuild gives for
    // `table`, whose rows they were. Nothing when the count could not be made here (no thread, no
    // memory): the caller counts the table itself.
    std::optional<ChargeProblems> finish(const ChargeTable &table);

private:
    struct Entry {
        ChargeTable::TextsAt texts;
        Currency amount;
    };
    static constexpr std::size_t kBatchRows = 4096;
    // A lot of rows handed over at once, in room cut from a slab. While the count lags behind
    // the reading (the windows are being made), lots pile up: megabytes of fresh memory whose
    // every page would cost the reading thread a page fault, where a slab's huge pages cost one.
    class Batch {
    public:
        explicit Batch(Entry *room) : room_(room) {}
        void push_back(const Entry &entry) { std::construct_at(room_ + size_++, entry); }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const Entry &operator[](std::size_t i) const { return room_[i]; }
        void clear() { size_ = 0; }

    private:
        Entry *room_;
        std::size_t size_ = 0;
    };
    struct FreeSlab {
        std::size_t bytes;
        void operator()(Entry *slab) const noexcept { detail::freeBulk(slab, bytes); }
    };
    using Slab = std::unique_ptr<Entry, FreeSlab>;

    // A lot, in the last slab's room or a new slab's.
    std::unique_ptr<Batch> newBatch();
    void handOver();
    // The thread's work; `expectedRows` sizes the count.
    void count(std::size_t expectedRows);
    void countBatch(const Batch &batch);
    void stop();

    ChargeProblems problems_;
    // The rows that joined a group by its hash alone, in row order.
    std::vector<std::uint32_t> unsure_;
    ChargeProblems::Numbers<std::uint32_t> hashes_;
    std::unique_ptr<Batch> batch_;
    bool counting_ = false;
    // The lots' room: a small load's slab is its size, a large one's a huge page.
    std::vector<Slab> slabs_;
    std::size_t slabLots_ = 0;
    std::size_t slabBytes_ = 0;
    std::size_t lotsLeftInSlab_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> full_;
    std::vector<std::unique_ptr<Batch>> spare_;
    bool closing_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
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
