#include "document/ChargeTable.h"

#include "document/SmallCopy.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace drovan {
namespace {

constexpr std::array<std::size_t, 6> kWidths = {
    ChargeWidths::Jurisdiction, ChargeWidths::Folio_Number,     ChargeWidths::Name,
    ChargeWidths::Explanation,  ChargeWidths::Explanation_Note, ChargeWidths::Explanation_Button,
};

} // namespace

ChargeTable::ChargeTable(const ChargeTable &other) : ChargeTable() {
    *this = other;
}

ChargeTable &ChargeTable::operator=(const ChargeTable &other) {
    if (this == &other)
        return *this;
    // The rows and their text blocks are copied whole, so every row's place stays valid in the
    // copy: a million charges copy in a few large moves of memory, not a million appends (the
    // recovery copy takes one on the window's thread).
    std::vector<Block> blocks;
    blocks.reserve(other.blocks_.size());
    for (const Block &block : other.blocks_) {
        Block copy(block.capacity);
        std::memcpy(copy.bytes, block.bytes, block.used);
        copy.used = block.used;
        blocks.push_back(std::move(copy));
    }
    rows_ = other.rows_;
    blocks_ = std::move(blocks);
    firstBlock_ = other.firstBlock_;
    current_ = other.current_;
    return *this;
}

void ChargeTable::reserve(std::size_t rows) {
    rows_.reserve(rows);
    // A big file's first blocks are as large as the later ones: small blocks are not given huge
    // pages, and their every page costs a fault of its own.
    constexpr std::size_t kTextBytesPerRow = 32;
    if (blocks_.empty())
        firstBlock_ =
            std::clamp(std::bit_ceil(rows * kTextBytesPerRow), firstBlock_, kLargestBlock);
}

std::string_view ChargeTable::field(std::size_t index, std::size_t which) const {
    const Row &r = rows_[index];
    std::size_t start = r.offset();
    for (std::size_t i = 0; i < which; ++i)
        start += r.length(i);
    return {blocks_[r.block()].bytes + start, r.length(which)};
}

char *ChargeTable::takeText(std::size_t size, std::uint32_t &place) {
    static_assert(kLargestBlock <= std::size_t{1} << kOffsetBits);
    // A block is never quite filled, so that every offset in it, the next one too, fits its bits,
    // and every text may be read kTextReadSlack bytes past its end.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used <= size + kTextReadSlack) {
        if (blocks_.size() >= std::size_t{1} << (32 - kOffsetBits))
            throw std::bad_alloc();
        const std::size_t capacity =
            blocks_.empty() ? firstBlock_ : std::min(blocks_.back().capacity * 2, kLargestBlock);
        blocks_.emplace_back(capacity);
    }
    Block &last = blocks_.back();
    place = static_cast<std::uint32_t>(((blocks_.size() - 1) << kOffsetBits) | last.used);
    char *at = last.bytes + last.used;
    last.used += size;
    return at;
}

template <bool Padded> ChargeTable::Row ChargeTable::store(const ChargeView &charge) {
    static_assert(sizeof(Row) == 16);
    static_assert([] {
        for (std::size_t i = 0; i < kFields; ++i) {
            if (kWidths[i] > kLengthMask[i] ||
                (i > 0 &&
                 kLengthShift[i] < kLengthShift[i - 1] + std::bit_width(kLengthMask[i - 1])))
                return false;
        }
        return kLengthShift.back() + std::bit_width(kLengthMask.back()) <= 32;
    }());
    const std::array<std::string_view, kFields> values = {
        charge.Jurisdiction, charge.Folio_Number,     charge.Name,
        charge.Explanation,  charge.Explanation_Note, charge.Explanation_Button,
    };
    Row row;
    row.amount = charge.Payment_Amount.units();
    std::array<std::size_t, kFields> lengths{};
    std::size_t total = 0;
    for (std::size_t i = 0; i < kFields; ++i) {
        lengths[i] = std::min(values[i].size(), kWidths[i]);
        row.lengths |= static_cast<std::uint32_t>(lengths[i]) << kLengthShift[i];
        total += lengths[i];
    }
    char *at = takeText(total, row.place);
    if constexpr (Padded) {
        // Each move may write past its field into room that the next field or the block's
        // slack takes; the widths are the fields' widths rounded up.
        static_assert(kTextReadSlack >= 64 && kWidths[0] <= 4 && kWidths[1] <= 32 &&
                      kWidths[2] <= 64 && kWidths[3] <= 64 && kWidths[4] <= 64 && kWidths[5] <= 16);
        detail::moveFixed<4>(at, values[0].data());
        at += lengths[0];
        detail::moveFixed<32>(at, values[1].data());
        at += lengths[1];
        detail::moveFixed<64>(at, values[2].data());
        at += lengths[2];
        detail::moveFixed<64>(at, values[3].data());
        at += lengths[3];
        detail::moveFixed<64>(at, values[4].data());
        at += lengths[4];
        detail::moveFixed<16>(at, values[5].data());
    } else {
        for (std::size_t i = 0; i < kFields; ++i) {
            detail::copySmall(at, values[i].data(), lengths[i]);
            at += lengths[i];
        }
    }
    return row;
}

void ChargeTable::append(const ChargeView &charge) {
    rows_.push_back(store<false>(charge));
    current_ = rows_.size() - 1;
}

void ChargeTable::appendPadded(const ChargeView &charge) {
    rows_.push_back(store<true>(charge));
    current_ = rows_.size() - 1;
}

void ChargeTable::append(const ChargeTable &rows) {
    const std::size_t current = current_;
    const bool wasEmpty = rows_.empty();
    rows_.reserve(rows_.size() + rows.rowCount());
    for (std::size_t i = 0; i < rows.rowCount(); ++i)
        rows_.push_back(store<false>(rows.view(i)));
    current_ = wasEmpty ? 0 : current;
}

void ChargeTable::insert(std::size_t index, const ChargeView &charge) {
    index = std::min(index, rows_.size());
    const Row row = store<false>(charge);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), row);
    current_ = index;
}

ChargeView ChargeTable::view(std::size_t index) const {
    (void)rows_.at(index);
    return ChargeView{jurisdiction(index),     folioNumber(index), name(index),
                      amount(index),           explanation(index), explanationNote(index),
                      explanationButton(index)};
}

ChargeRecord ChargeTable::row(std::size_t index) const {
    (void)rows_.at(index);
    return ChargeRecord{std::string(jurisdiction(index)),
                        std::string(folioNumber(index)),
                        std::string(name(index)),
                        amount(index),
                        std::string(explanation(index)),
                        std::string(explanationNote(index)),
                        std::string(explanationButton(index))};
}

std::optional<std::size_t> ChargeTable::currentRow() const {
    if (rows_.empty())
        return std::nullopt;
    return current_;
}

void ChargeTable::setCurrentRow(std::size_t index) {
    if (index < rows_.size())
        current_ = index;
}

void ChargeTable::replaceCurrent(const ChargeRecord &record) {
    // The old texts stay in their block unused: changes are few and made by hand.
    if (!rows_.empty())
        rows_[current_] = store<false>(viewOf(record));
}

void ChargeTable::deleteCurrent() {
    if (rows_.empty())
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
    if (current_ >= rows_.size() && current_ > 0)
        current_ = rows_.size() - 1;
    if (rows_.empty())
        clear();
}

void ChargeTable::truncate(std::size_t count) {
    if (count == 0) {
        clear();
        return;
    }
    if (count >= rows_.size())
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(count), rows_.end());
    current_ = std::min(current_, rows_.size() - 1);
}

void ChargeTable::clear() {
    decltype(rows_)().swap(rows_);
    blocks_.clear();
    current_ = 0;
}

std::size_t ChargeTable::memoryUsage() const {
    std::size_t bytes = rows_.capacity() * sizeof(Row) + blocks_.capacity() * sizeof(Block);
    for (const Block &b : blocks_)
        bytes += b.capacity;
    return bytes;
}

} // namespace drovan
