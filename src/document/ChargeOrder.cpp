#include "document/ChargeOrder.h"

#include "document/Text.h"

#include <algorithm>
#include <limits>

namespace drovan {
namespace {

constexpr std::uint8_t kLevelSeparator = 1;
constexpr std::size_t kChunk = sizeof(std::uint64_t);
// Every text a table holds fits a key of four bytes a character and three separators.
constexpr std::size_t kLongestField = 50;
static_assert(ChargeWidths::Name <= kLongestField && ChargeWidths::Explanation <= kLongestField &&
              ChargeWidths::Explanation_Note <= kLongestField);
constexpr std::size_t kLongestKey = 4 * kLongestField + 3;

std::uint8_t byteOf(char c) {
    return static_cast<std::uint8_t>(c);
}

// Compares the weights of one level, the ignored characters left out; a text whose weights are
// the start of the other's comes first.
int compareLevel(std::string_view a, std::string_view b,
                 const std::array<std::uint8_t, 256> &weights) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && weights[byteOf(a[i])] == 0)
            ++i;
        while (j < b.size() && weights[byteOf(b[j])] == 0)
            ++j;
        if (i == a.size() || j == b.size())
            return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
        const int wa = weights[byteOf(a[i])];
        const int wb = weights[byteOf(b[j])];
        if (wa != wb)
            return wa - wb;
        ++i;
        ++j;
    }
}

// The text's sort key: the three levels' weights, each followed by a separator that sorts below
// every weight, then the bytes. Comparing two keys byte by byte is compareText. Returns the
// key's length.
std::size_t writeKey(std::string_view text, const TextCollation &collation, std::uint8_t *out) {
    std::size_t n = 0;
    for (const auto *level : {&collation.primary, &collation.secondary, &collation.tertiary}) {
        for (char c : text) {
            const std::uint8_t w = (*level)[byteOf(c)];
            if (w != 0)
                out[n++] = w;
        }
        out[n++] = kLevelSeparator;
    }
    for (char c : text)
        out[n++] = byteOf(c);
    return n;
}

// Eight bytes of a key from `depth` chunks on, as a number that orders as the bytes do; past the
// key's end the bytes are zeros, so a key that is the start of another comes first.
std::uint64_t chunkAt(const std::uint8_t *key, std::size_t length, std::size_t depth) {
    std::uint64_t chunk = 0;
    for (std::size_t i = depth * kChunk; i < (depth + 1) * kChunk; ++i)
        chunk = chunk << 8 | (i < length ? key[i] : 0u);
    return chunk;
}

std::string_view textOf(const ChargeTable &table, ChargeColumn column, std::size_t row) {
    switch (column) {
    case ChargeColumn::Jurisdiction:
        return table.jurisdiction(row);
    case ChargeColumn::Folio_Number:
        return table.folioNumber(row);
    case ChargeColumn::Name:
        return table.name(row);
    case ChargeColumn::Explanation:
        return table.explanation(row);
    case ChargeColumn::Explanation_Note:
        return table.explanationNote(row);
    case ChargeColumn::Explanation_Button:
        return table.explanationButton(row);
    case ChargeColumn::Payment_Amount:
        break;
    }
    return {};
}

// An amount's units as a number that orders as the amounts do.
std::uint64_t amountKey(Currency amount) {
    return static_cast<std::uint64_t>(amount.units()) ^ (std::uint64_t{1} << 63);
}

struct Item {
    std::uint64_t key = 0;
    std::uint32_t row = 0;
    // The folio's leading digits, or the length of a text's sort key.
    std::uint32_t aux = 0;
};

bool byKeyThenRow(const Item &a, const Item &b) {
    return a.key != b.key ? a.key < b.key : a.row < b.row;
}

// Sorts texts eight key bytes at a time: by the first eight, then each run of equal ones by the
// next eight, and so on; a run of identical texts is done at once, in entry order.
class TextSorter {
public:
    TextSorter(const ChargeTable &table, ChargeColumn column, bool descending,
               const TextCollation &collation)
        : table_(table), column_(column), descending_(descending), collation_(collation) {}

    void sort(std::vector<Item> &items) {
        for (Item &item : items)
            fill(item, 0);
        refine(items.begin(), items.end(), 0);
    }

private:
    using It = std::vector<Item>::iterator;

    void fill(Item &item, std::size_t depth) {
        const std::size_t length = writeKey(textOf(table_, column_, item.row), collation_, key_);
        item.aux = static_cast<std::uint32_t>(length);
        item.key = chunkAt(key_, length, depth);
        if (descending_)
            item.key = ~item.key;
    }

    void refine(It begin, It end, std::size_t depth) {
        std::sort(begin, end, byKeyThenRow);
        for (It run = begin; run != end;) {
            It next = run + 1;
            bool longer = run->aux > (depth + 1) * kChunk;
            while (next != end && next->key == run->key) {
                longer = longer || next->aux > (depth + 1) * kChunk;
                ++next;
            }
            if (next - run > 1 && longer && !identical(run, next)) {
                for (It item = run; item != next; ++item)
                    fill(*item, depth + 1);
                refine(run, next, depth + 1);
            }
            run = next;
        }
    }

    bool identical(It begin, It end) const {
        const std::string_view first = textOf(table_, column_, begin->row);
        return std::all_of(begin + 1, end, [&](const Item &item) {
            return textOf(table_, column_, item.row) == first;
        });
    }

    const ChargeTable &table_;
    ChargeColumn column_;
    bool descending_;
    const TextCollation &collation_;
    std::uint8_t key_[kLongestKey]{};
};

} // namespace

TextCollation TextCollation::byteOrder() {
    TextCollation c;
    for (std::size_t b = 1; b < 256; ++b) {
        // Byte 1 shares its weight with byte 2; the bytes themselves tell them apart.
        c.primary[b] = static_cast<std::uint8_t>(std::max<std::size_t>(b, 2));
        c.secondary[b] = 2;
        c.tertiary[b] = 2;
    }
    return c;
}

int compareText(std::string_view a, std::string_view b, const TextCollation &collation) {
    for (const auto *level : {&collation.primary, &collation.secondary, &collation.tertiary}) {
        if (const int c = compareLevel(a, b, *level); c != 0)
            return c;
    }
    return a.compare(b);
}

FolioDigits folioDigitsOf(std::string_view folio) {
    constexpr std::size_t kLowDigits = 19;
    std::string digits;
    for (char c : folio) {
        if (isDigit(c) && !(digits.empty() && c == '0'))
            digits.push_back(c);
    }
    FolioDigits value;
    const std::size_t split = digits.size() > kLowDigits ? digits.size() - kLowDigits : 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = 0; i < split; ++i) {
        // More than thirty-eight digits all read as the largest value.
        value.high = value.high > (kMax - 9) / 10 ? kMax : value.high * 10 + (digits[i] - '0');
    }
    for (std::size_t i = split; i < digits.size(); ++i)
        value.low = value.low * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    return value;
}

void ChargeOrder::showEntryOrder(std::size_t rows) {
    column_.reset();
    direction_ = SortDirection::Ascending;
    rows_ = rows;
    decltype(entryOf_)().swap(entryOf_);
    decltype(viewOf_)().swap(viewOf_);
}

void ChargeOrder::sortBy(const ChargeTable &table, ChargeColumn column, SortDirection direction,
                         const TextCollation &collation) {
    const bool descending = direction == SortDirection::Descending;
    rows_ = table.rowCount();
    std::vector<Item> items(rows_);
    for (std::size_t row = 0; row < rows_; ++row)
        items[row].row = static_cast<std::uint32_t>(row);

    switch (column) {
    case ChargeColumn::Payment_Amount:
        for (Item &item : items) {
            item.key = amountKey(table.amount(item.row));
            if (descending)
                item.key = ~item.key;
        }
        std::sort(items.begin(), items.end(), byKeyThenRow);
        break;
    case ChargeColumn::Folio_Number:
        for (Item &item : items) {
            const FolioDigits digits = folioDigitsOf(table.folioNumber(item.row));
            item.key = descending ? ~digits.low : digits.low;
            item.aux = static_cast<std::uint32_t>(std::min<std::uint64_t>(digits.high, 0xffffffu));
            if (descending)
                item.aux = ~item.aux;
        }
        std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
            if (a.aux != b.aux || a.key != b.key)
                return a.aux != b.aux ? a.aux < b.aux : a.key < b.key;
            // The same digits written differently: by the text, then in entry order.
            const int c = table.folioNumber(a.row).compare(table.folioNumber(b.row));
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return a.row < b.row;
        });
        break;
    default:
        TextSorter(table, column, descending, collation).sort(items);
        break;
    }

    column_ = column;
    direction_ = direction;
    collation_ = collation;
    entryOf_.resize(rows_);
    viewOf_.resize(rows_);
    for (std::size_t view = 0; view < rows_; ++view)
        entryOf_[view] = items[view].row;
    indexViewRows(0, rows_);
}

void ChargeOrder::indexViewRows(std::size_t from, std::size_t to) {
    for (std::size_t view = from; view < to; ++view)
        viewOf_[entryOf_[view]] = static_cast<std::uint32_t>(view);
}

bool ChargeOrder::before(const ChargeTable &table, std::size_t a, std::size_t b) const {
    int c = 0;
    switch (*column_) {
    case ChargeColumn::Payment_Amount: {
        const std::int64_t ua = table.amount(a).units();
        const std::int64_t ub = table.amount(b).units();
        c = ua < ub ? -1 : ua > ub ? 1 : 0;
        break;
    }
    case ChargeColumn::Folio_Number: {
        const FolioDigits da = folioDigitsOf(table.folioNumber(a));
        const FolioDigits db = folioDigitsOf(table.folioNumber(b));
        c = da < db ? -1 : db < da ? 1 : table.folioNumber(a).compare(table.folioNumber(b));
        break;
    }
    default:
        c = compareText(textOf(table, *column_, a), textOf(table, *column_, b), collation_);
        break;
    }
    if (c != 0)
        return direction_ == SortDirection::Descending ? c > 0 : c < 0;
    return a < b;
}

std::size_t ChargeOrder::placeOfInserted(const ChargeTable &table, std::size_t entryRow) const {
    if (!isSorted())
        return entryRow;
    // The view still names the rows by their numbers before the insertion.
    const auto renumbered = [entryRow](std::size_t e) {
        return e >= entryRow ? e + 1 : e;
    };
    std::size_t lo = 0;
    std::size_t hi = rows_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (before(table, renumbered(entryOf_[mid]), entryRow))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ChargeOrder::insert(std::size_t viewRow, std::size_t entryRow) {
    ++rows_;
    if (!isSorted())
        return;
    for (std::uint32_t &e : entryOf_) {
        if (e >= entryRow)
            ++e;
    }
    entryOf_.insert(entryOf_.begin() + static_cast<std::ptrdiff_t>(viewRow),
                    static_cast<std::uint32_t>(entryRow));
    viewOf_.resize(rows_);
    indexViewRows(0, rows_);
}

void ChargeOrder::remove(std::size_t entryRow) {
    if (rows_ == 0)
        return;
    --rows_;
    if (!isSorted())
        return;
    entryOf_.erase(entryOf_.begin() + static_cast<std::ptrdiff_t>(viewOf_[entryRow]));
    for (std::uint32_t &e : entryOf_) {
        if (e > entryRow)
            --e;
    }
    viewOf_.resize(rows_);
    indexViewRows(0, rows_);
}

std::size_t ChargeOrder::placeOfChanged(const ChargeTable &table, std::size_t entryRow) const {
    if (!isSorted())
        return entryRow;
    // Among the other rows, in their order.
    const std::size_t at = viewOf_[entryRow];
    std::size_t lo = 0;
    std::size_t hi = rows_ - 1;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (before(table, entryOf_[mid < at ? mid : mid + 1], entryRow))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ChargeOrder::move(std::size_t entryRow, std::size_t toViewRow) {
    if (!isSorted())
        return;
    const std::size_t from = viewOf_[entryRow];
    const auto at = [this](std::size_t view) {
        return entryOf_.begin() + static_cast<std::ptrdiff_t>(view);
    };
    if (toViewRow < from)
        std::rotate(at(toViewRow), at(from), at(from + 1));
    else if (toViewRow > from)
        std::rotate(at(from), at(from + 1), at(toViewRow + 1));
    indexViewRows(std::min(from, toViewRow), std::max(from, toViewRow) + 1);
}

} // namespace drovan
