#include "document/ChargeProblems.h"

#include "document/ChargeViews.h"
#include "document/Parallel.h"
#include "document/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

namespace drovan {

namespace {

// What makes two charges duplicates: jurisdiction code, folio number, trimmed explanation.
struct Key {
    std::string_view jurisdiction;
    std::string_view folio;
    std::string_view explanation;
    friend bool operator==(const Key &, const Key &) = default;
};

Key keyOf(const ChargeTable::Texts &texts) {
    return Key{leftChars(texts.jurisdiction, 3), texts.folioNumber, trimView(texts.explanation)};
}

Key keyOf(const ChargeTable &table, std::size_t row) {
    return keyOf(table.texts(row));
}

// Eight bytes from `at`, which the table lets be read (see ChargeTable::kTextReadSlack).
std::uint64_t wordAt(const char *at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first eight bytes of a text, those past its end left out.
std::uint64_t headOf(std::string_view text) {
    if (text.empty())
        return 0;
    const std::uint64_t word = wordAt(text.data());
    if (text.size() >= 8)
        return word;
    const unsigned kept = 8 * static_cast<unsigned>(text.size());
    if constexpr (std::endian::native == std::endian::little)
        return word & ((std::uint64_t{1} << kept) - 1);
    else
        return word >> (64 - kept);
}

// The last eight bytes of a text longer than eight.
std::uint64_t tailOf(std::string_view text) {
    return text.size() > 8 ? wordAt(text.data() + text.size() - 8) : 0;
}

// Of the explanation only its length and its first and last eight bytes are taken: explanations
// repeat from charge to charge, the folio tells them apart, and the key itself is compared in full.
// Each word is multiplied by a constant of its own and the products added, so that they do not
// wait on each other as a chain of mixes would; one mix at the end spreads every bit to the top.
std::uint32_t hashOf(const Key &key) {
    const std::uint64_t sizes =
        key.jurisdiction.size() | key.folio.size() << 8 | key.explanation.size() << 16;
    const std::uint64_t folioMiddle = key.folio.size() > 8 ? headOf(key.folio.substr(8)) : 0;
    std::uint64_t h = (sizes ^ 0xcbf29ce484222325ULL) * 0x9e3779b97f4a7c15ULL;
    h += headOf(key.jurisdiction) * 0xc2b2ae3d27d4eb4fULL;
    h += headOf(key.folio) * 0x165667b19e3779f9ULL;
    h += folioMiddle * 0xd6e8feb86659fd93ULL;
    h += tailOf(key.folio) * 0x94d049bb133111ebULL;
    h += headOf(key.explanation) * 0xbf58476d1ce4e5b9ULL;
    h += tailOf(key.explanation) * 0x27d4eb2f165667c5ULL;
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    h ^= h >> 29;
    // Thirty bits: a row alone keeps its hash beside its two marks.
    return static_cast<std::uint32_t>(h * 0x9e3779b97f4a7c15ULL >> 34);
}

std::uint64_t slotOf(std::uint32_t hash, std::uint32_t ref) {
    return std::uint64_t{hash} << 32 | ref;
}

std::uint32_t hashIn(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot >> 32);
}

std::uint32_t refIn(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot);
}

} // namespace

bool hasRedCell(const ChargeTable &table, std::size_t row) {
    return hasRedCell(table.texts(row), table.amount(row));
}

bool ChargeProblems::needsAttention(std::size_t row) const {
    const std::uint32_t entry = groupOf_[row];
    if ((entry & kRed) != 0)
        return true;
    return (entry & kAlone) == 0 && groups_[entry & kNumber].count >= 2;
}

template <typename SameKey>
void ChargeProblems::attach(std::size_t row, std::uint32_t hash, bool red, const SameKey &sameKey) {
    if (!roomFor(usedSlots_ + 1, slots_.size()))
        grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    std::optional<std::size_t> gone;
    for (; slots_[at] != kEmpty; at = (at + 1) & mask) {
        const std::uint32_t ref = refIn(slots_[at]);
        if (ref == kGone) {
            if (!gone)
                gone = at;
            continue;
        }
        if (hashIn(slots_[at]) != hash)
            continue;
        if ((ref & kRowRef) != 0) {
            const std::uint32_t other = ref & ~kRowRef;
            if (!sameKey(other))
                continue;
            // The key's second charge: the group of the first begins.
            const auto g = static_cast<std::uint32_t>(groups_.size());
            const std::uint32_t otherRed = groupOf_[other] & kRed;
            groups_.push_back(Group{other, 1, otherRed != 0 ? 1U : 0U});
            groupOf_[other] = g | otherRed;
            slots_[at] = slotOf(hash, g);
            join(row, g, red);
            return;
        }
        if (groups_[ref].count > 0 && sameKey(groups_[ref].member)) {
            join(row, ref, red);
            return;
        }
    }
    if (gone)
        at = *gone;
    else
        ++usedSlots_;
    slots_[at] = slotOf(hash, kRowRef | static_cast<std::uint32_t>(row));
    groupOf_[row] = kAlone | hash | (red ? kRed : 0);
    count_ += red ? 1 : 0;
}

void ChargeProblems::join(std::size_t row, std::uint32_t group, bool red) {
    Group &g = groups_[group];
    count_ -= attention(g);
    ++g.count;
    g.red += red ? 1 : 0;
    count_ += attention(g);
    groupOf_[row] = group | (red ? kRed : 0);
}

void ChargeProblems::rebuild(const ChargeTable &table) {
    const std::size_t rows = table.rowCount();
    count_ = 0;
    groups_.clear();
    slots_.assign(slotCountFor(rows), kEmpty);
    usedSlots_ = 0;

    // Each row's key hash and red cells, on every processor: one look at the row's texts gives
    // both. The red mark waits in groupOf_ for the row's group.
    groupOf_.assign(rows, 0);
    Numbers<std::uint32_t> hashes(rows);
    const auto look = [&](std::size_t from, std::size_t to) {
        for (std::size_t row = from; row < to; ++row) {
            const ChargeTable::Texts texts = table.texts(row);
            hashes[row] = hashOf(keyOf(texts));
            groupOf_[row] = hasRedCell(texts, table.amount(row)) ? kRed : 0;
        }
    };
    constexpr std::size_t kRowsPerThread = 65'536;
    const std::size_t parts = partCountFor(rows, kRowsPerThread);
    runParts(parts, [&](std::size_t part) {
        look(partStart(rows, parts, part), partStart(rows, parts, part + 1));
    });

    // Then the groups, in row order. A slot is far from the last one in memory: the slots of the
    // rows a little ahead are asked for early, so that the count does not wait for each in turn.
    for (std::size_t row = 0; row < rows; ++row) {
        prefetchSlot(hashes, row);
        attach(table, row, hashes[row], (groupOf_[row] & kRed) != 0);
    }
}

std::size_t ChargeProblems::slotCountFor(std::size_t rows) {
    // Room for every row's own key, so that the table does not grow during the count.
    std::size_t slots = 16;
    while (!roomFor(rows + 1, slots))
        slots *= 2;
    return slots;
}

void ChargeProblems::prefetchSlot(const Numbers<std::uint32_t> &hashes, std::size_t row) const {
    constexpr std::size_t kAhead = 16;
#if defined(__GNUC__)
    if (row + kAhead < hashes.size())
        __builtin_prefetch(&slots_[hashes[row + kAhead] & (slots_.size() - 1)]);
#else
    (void)hashes;
    (void)row;
#endif
}

void ChargeProblems::inserted(const ChargeTable &table, std::size_t row) {
    const bool atEnd = row >= groupOf_.size();
    groupOf_.insert(groupOf_.begin() + static_cast<std::ptrdiff_t>(row), 0);
    if (!atEnd)
        renumber(row, 1);
    attach(table, row);
}

void ChargeProblems::removed(std::size_t row) {
    if (row >= groupOf_.size())
        return;
    detach(row);
    groupOf_.erase(groupOf_.begin() + static_cast<std::ptrdiff_t>(row));
    if (row < groupOf_.size())
        renumber(row + 1, -1);
}

void ChargeProblems::renumber(std::size_t from, int by) {
    const auto first = static_cast<std::uint32_t>(from);
    for (Group &g : groups_)
        g.member = g.member >= first ? g.member + static_cast<std::uint32_t>(by) : g.member;
    // A row's number sits in the low bits of its slot, below kRowRef: adding to the slot adds to
    // it. Empty slots and marks refer to no row. One comparison a slot, so that the pass over
    // every slot runs at the speed of memory.
    const std::uint64_t step = static_cast<std::uint64_t>(static_cast<std::int64_t>(by));
    const std::uint32_t firstRef = kRowRef | first;
    for (std::uint64_t &slot : slots_) {
        const auto ref = static_cast<std::uint32_t>(slot);
        slot += ref >= firstRef ? step : 0;
    }
}

void ChargeProblems::changed(const ChargeTable &table, std::size_t row) {
    if (row >= groupOf_.size())
        return;
    detach(row);
    attach(table, row);
}

void ChargeProblems::attach(const ChargeTable &table, std::size_t row) {
    const ChargeTable::Texts texts = table.texts(row);
    attach(table, row, hashOf(keyOf(texts)), hasRedCell(texts, table.amount(row)));
}

void ChargeProblems::attach(const ChargeTable &table, std::size_t row, std::uint32_t hash,
                            bool red) {
    // The row's key is needed only where another key's hash agrees.
    std::optional<Key> key;
    attach(row, hash, red, [&](std::uint32_t other) {
        if (!key)
            key = keyOf(table, row);
        return keyOf(table, other) == *key;
    });
}

void ChargeProblems::detach(std::size_t row) {
    const std::uint32_t entry = groupOf_[row];
    const bool red = (entry & kRed) != 0;
    if ((entry & kAlone) != 0) {
        // Its slot keeps a mark, so that the look-ups that passed over it still do.
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t own =
            slotOf(entry & kNumber, kRowRef | static_cast<std::uint32_t>(row));
        std::size_t at = entry & kNumber & mask;
        while (slots_[at] != own && slots_[at] != kEmpty)
            at = (at + 1) & mask;
        if (slots_[at] == own)
            slots_[at] = slotOf(0, kGone);
        count_ -= red ? 1 : 0;
        return;
    }
    const std::uint32_t g = entry & kNumber;
    Group &group = groups_[g];
    count_ -= attention(group);
    --group.count;
    group.red -= red ? 1 : 0;
    count_ += attention(group);
    if (group.count > 0 && group.member == row) {
        // Another charge of the group now holds its key.
        for (std::size_t other = 0; other < groupOf_.size(); ++other) {
            if (other != row && (groupOf_[other] & ~kRed) == g) {
                group.member = static_cast<std::uint32_t>(other);
                break;
            }
        }
    }
}

void ChargeProblems::grow() {
    std::size_t live = 0;
    const auto isLive = [this](std::uint64_t slot) {
        const std::uint32_t ref = refIn(slot);
        return slot != kEmpty && ref != kGone && ((ref & kRowRef) != 0 || groups_[ref].count > 0);
    };
    for (const std::uint64_t slot : slots_)
        live += isLive(slot) ? 1 : 0;
    // A quarter full at most, so that marks and new keys are many before the next growth.
    std::size_t size = 16;
    while (size < (live + 1) * 4)
        size *= 2;
    Numbers<std::uint64_t> larger(size, kEmpty);
    const std::size_t mask = size - 1;
    for (const std::uint64_t slot : slots_) {
        if (!isLive(slot))
            continue;
        std::size_t at = hashIn(slot) & mask;
        while (larger[at] != kEmpty)
            at = (at + 1) & mask;
        larger[at] = slot;
    }
    slots_.swap(larger);
    usedSlots_ = live;
}

ChargeProblemsFeed::ChargeProblemsFeed(std::size_t expectedRows,
                                       std::function<void()> threadStarts) {
    // On one processor the count would only take turns with the rows' reading.
    if (std::thread::hardware_concurrency() < 2)
        return;
    try {
        // As many lots as the rows expected fill, up to what a huge page holds; a slab of that
        // many is given the whole page, which makes it a bulk block.
        constexpr std::size_t kLotBytes = kBatchRows * sizeof(Entry);
        constexpr std::size_t kLotsInAHugePage = detail::kHugePage / kLotBytes;
        slabLots_ = std::clamp<std::size_t>((expectedRows + kBatchRows - 1) / kBatchRows, 1,
                                            kLotsInAHugePage);
        slabBytes_ = slabLots_ == kLotsInAHugePage ? detail::kHugePage : slabLots_ * kLotBytes;
        batch_ = newBatch();
        thread_ = std::thread([this, expectedRows, threadStarts = std::move(threadStarts)] {
            if (threadStarts)
                threadStarts();
            // The count keeps pace with the reading without taking its processor: the reading
            // is what the load waits for. What is left when the table is whole, finish counts.
            lowerThisThreadPriority();
            count(expectedRows);
        });
        counting_ = true;
    } catch (const std::exception &) {
        // No thread or no memory to spare: the rows are counted once they are all there.
    }
}

ChargeProblemsFeed::~ChargeProblemsFeed() {
    stop();
}

void ChargeProblemsFeed::stop() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
    counting_ = false;
}

void ChargeProblemsFeed::handOver() {
    std::unique_ptr<Batch> next;
    {
        const std::lock_guard lock(mutex_);
        if (failure_) {
            // The count has given up: the rows are counted once they are all there.
            counting_ = false;
            full_.clear();
            batch_->clear();
            return;
        }
        full_.push_back(std::move(batch_));
        if (!spare_.empty()) {
            next = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    changed_.notify_one();
    batch_ = next ? std::move(next) : newBatch();
}

std::unique_ptr<ChargeProblemsFeed::Batch> ChargeProblemsFeed::newBatch() {
    if (lotsLeftInSlab_ == 0) {
        slabs_.emplace_back(static_cast<Entry *>(detail::allocateBulk(slabBytes_)),
                            FreeSlab{slabBytes_});
        lotsLeftInSlab_ = slabLots_;
    }
    --lotsLeftInSlab_;
    return std::make_unique<Batch>(slabs_.back().get() + lotsLeftInSlab_ * kBatchRows);
}

void ChargeProblemsFeed::count(std::size_t expectedRows) {
    try {
        // Here, not on the appending thread: the slots are many megabytes to fill.
        problems_.groupOf_.reserve(expectedRows);
        problems_.slots_.assign(ChargeProblems::slotCountFor(expectedRows), ChargeProblems::kEmpty);
        for (;;) {
            std::unique_ptr<Batch> batch;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || closing_ || !full_.empty(); });
                if (stopping_ || closing_)
                    return;
                batch = std::move(full_.front());
                full_.pop_front();
            }
            countBatch(*batch);
            batch->clear();
            const std::lock_guard lock(mutex_);
            spare_.push_back(std::move(batch));
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
}

void ChargeProblemsFeed::countBatch(const Batch &batch) {
    // As rebuild does: one look at each row's texts gives its hash and red cells (the red mark
    // waits in groupOf_), then the groups in row order.
    const std::size_t first = problems_.groupOf_.size();
    ChargeProblems::Numbers<std::uint32_t> &hashes = hashes_;
    hashes.resize(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const ChargeTable::Texts texts = batch[i].texts.texts();
        hashes[i] = hashOf(keyOf(texts));
        problems_.groupOf_.push_back(hasRedCell(texts, batch[i].amount) ? ChargeProblems::kRed : 0);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        problems_.prefetchSlot(hashes, i);
        const std::size_t row = first + i;
        // The row joins the first group or row alone whose hash agrees; whether the keys agree
        // too is seen once the table is whole (finish), which holds every row's texts.
        problems_.attach(row, hashes[i], (problems_.groupOf_[row] & ChargeProblems::kRed) != 0,
                         [&](std::uint32_t) {
                             unsure_.push_back(static_cast<std::uint32_t>(row));
                             return true;
                         });
    }
}

std::optional<ChargeProblems> ChargeProblemsFeed::finish(const ChargeTable &table) {
    if (counting_ && !batch_->empty())
        handOver();
    if (!counting_) {
        stop();
        return std::nullopt;
    }
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_one();
    thread_.join();
    counting_ = false;
    if (failure_)
        return std::nullopt;
    // The lots the thread had not reached, at the caller's priority.
    try {
        for (const std::unique_ptr<Batch> &batch : full_)
            countBatch(*batch);
    } catch (const std::exception &) {
        // No memory for the rest: the caller counts the table itself.
        return std::nullopt;
    }
    full_.clear();
    if (problems_.rowCount() != table.rowCount())
        return std::nullopt;
    // A row that joined a group by its hash alone and whose key differs (two keys of one hash)
    // joins its own, in row order, so that the rows of its key after it find that group.
    for (const std::uint32_t row : unsure_) {
        // Such a row is always in a group: it joined one, or began one with the row it met.
        const std::uint32_t g = problems_.groupOf_[row] & ChargeProblems::kNumber;
        if (keyOf(table, row) != keyOf(table, problems_.groups_[g].member)) {
            problems_.detach(row);
            problems_.attach(table, row);
        }
    }
    return std::move(problems_);
}

std::optional<std::size_t> nextProblem(const ChargeProblems &problems, const ChargeOrder &order,
                                       std::optional<std::size_t> fromViewRow,
                                       StepDirection direction) {
    const std::size_t rows = order.size();
    if (problems.count() == 0 || rows == 0)
        return std::nullopt;
    const bool forward = direction == StepDirection::Next;
    for (std::size_t k = 0; k < rows; ++k) {
        std::size_t view = 0;
        if (!fromViewRow) {
            view = forward ? k : rows - 1 - k;
        } else {
            // The last step comes back to the row it started from.
            const std::size_t from = *fromViewRow % rows;
            view = forward ? (from + k + 1) % rows : (from + rows - (k + 1) % rows) % rows;
        }
        if (problems.needsAttention(order.entryRow(view)))
            return view;
    }
    return std::nullopt;
}

std::string problemsText(std::size_t count) {
    if (count == 0)
        return "No problems";
    return std::to_string(count) + " charges need attention";
}

std::string submissionProblemsWarning(std::size_t count) {
    return "Warning: " + std::to_string(count) +
           " charges need attention (red cells or duplicates). The receiving office may refuse "
           "them.";
}

} // namespace drovan
