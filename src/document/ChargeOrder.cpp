/*
 * Keeps the order in which the grid shows the charges: entryOf_ gives the entry row at each view
 * row, viewOf_ gives the reverse, and showEntryOrder empties both. sortBy fills them. It sorts
 * amounts and folio numbers by number. For text columns it sorts each distinct text once on its
 * collation key, then places the rows with one counting pass. before compares two rows as the sort
 * did, with ties going to the lower entry row. placeOfInserted and placeOfChanged use it to find
 * where an edited row belongs, and insert, remove and move then update both maps to follow the
 * table's edits.
 */
#include "document/ChargeOrder.h"

#include "document/Text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace drovan {
namespace {

// Stays below the weights byteOrder gives, so a level that ends sooner sorts first, as it does in
// compareLevel.
constexpr std::uint8_t kLevelSeparator = 1;
constexpr std::size_t kChunk = sizeof(std::uint64_t);
// Every text a table holds fits a key of four bytes a character and three separators.
constexpr std::size_t kLongestField = 50;
static_assert(ChargeWidths::Name <= kLongestField && ChargeWidths::Explanation <= kLongestField &&
              ChargeWidths::Explanation_Note <= kLongestField);
// Three levels plus the raw byte for each character, then one separator per level: 50 characters
// give 203 bytes.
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
    // Returns -1 when only a runs out, 1 when only b does, and 0 when both do. For example, "ab"
    // against "abc" with all weights nonzero gives -1.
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
    // The caller's buffer must hold kLongestKey bytes, so the text must not be longer than
    // kLongestField.
    for (const auto *level : {&collation.primary, &collation.secondary, &collation.tertiary}) {
        for (char c : text) {
            const std::uint8_t w = (*level)[byteOf(c)];
            if (w != 0)
                out[n++] = w;
        }
        out[n++] = kLevelSeparator;
    }
    // The raw bytes come last and break ties as a.compare(b) does in compareText, both comparing
    // bytes as unsigned.
    for (char c : text)
        out[n++] = byteOf(c);
    return n;
}

// Eight bytes of a key from `depth` chunks on, as a number that orders as the bytes do; past the
// key's end the bytes are zeros, so a key that is the start of another comes first.
std::uint64_t chunkAt(const std::uint8_t *key, std::size_t length, std::size_t depth) {
    std::uint64_t chunk = 0;
    // Packs the bytes most significant first, so numeric order equals byte order: the key {5, 1,
    // 9} at depth 0 gives 0x0501090000000000.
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
    // Amounts have no text; sortBy and before handle that column by number.
    return {};
}

// An amount's units as a number that orders as the amounts do.
std::uint64_t amountKey(Currency amount) {
    // Flipping the sign bit maps the signed units onto unsigned numbers in the same order: -1
    // becomes 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
    return static_cast<std::uint64_t>(amount.units()) ^ (std::uint64_t{1} << 63);
}

struct Item {
    std::uint64_t key = 0;
    std::uint32_t row = 0;
    // The folio's leading digits, or the length of a text's sort key.
    std::uint32_t aux = 0;
};

// The row breaks ties so that equal keys keep entry order, which std::sort alone does not promise.
bool byKeyThenRow(const Item &a, const Item &b) {
    return a.key != b.key ? a.key < b.key : a.row < b.row;
}

// Sorts distinct texts eight key bytes at a time: by the first eight, then each run of equal
// ones by the next eight, and so on. Items name texts by their index.
class TextSorter {
public:
    TextSorter(const std::vector<std::string_view> &texts, const TextCollation &collation)
        : texts_(texts), collation_(collation) {}

    // The indexes of the texts in their order.
    std::vector<std::uint32_t> sorted() {
        // Here row is the index into texts, not a table row.
        std::vector<Item> items(texts_.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].row = static_cast<std::uint32_t>(i);
            fill(items[i], 0);
        }
        refine(items.begin(), items.end(), 0);
        std::vector<std::uint32_t> order(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            order[i] = items[i].row;
        return order;
    }

private:
    using It = std::vector<Item>::iterator;

    // key_ is a single scratch buffer, so the whole key is rewritten for each item and only the
    // chunk at depth is kept.
    void fill(Item &item, std::size_t depth) {
        const std::size_t length = writeKey(texts_[item.row], collation_, key_);
        item.aux = static_cast<std::uint32_t>(length);
        item.key = chunkAt(key_, length, depth);
    }

    void refine(It begin, It end, std::size_t depth) {
        std::sort(begin, end, byKeyThenRow);
        for (It run = begin; run != end;) {
            It next = run + 1;
            // A run needs another pass only if some key goes past the bytes compared so far. Keys
            // that all end inside are equal, and the row order already settles them. The depth is
            // bounded by kLongestKey / 8 chunks.
            bool longer = run->aux > (depth + 1) * kChunk;
            while (next != end && next->key == run->key) {
                longer = longer || next->aux > (depth + 1) * kChunk;
                ++next;
            }
            if (next - run > 1 && longer) {
                for (It item = run; item != next; ++item)
                    fill(*item, depth + 1);
                refine(run, next, depth + 1);
            }
            run = next;
        }
    }

    const std::vector<std::string_view> &texts_;
    const TextCollation &collation_;
    std::uint8_t key_[kLongestKey]{};
};

std::uint64_t hashOf(std::string_view text) {
    // The length is mixed in first. The bytes are then read eight at a time in host byte order, so
    // hash values depend on the machine; they are used only inside sortByText.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    }
    for (; i < text.size(); ++i)
        h = (h ^ static_cast<unsigned char>(text[i])) * 0x100000001b3ULL;
    h ^= h >> 32;
    return h * 0xd6e8feb86659fd93ULL;
}

// Sorts the rows by a text column: each distinct text is sorted once, and the rows then take
// their texts' places in one counting pass, so that equal texts keep their entry order. Columns
// hold few distinct texts (types, explanations, jurisdictions) or many (names); both are quick.
std::vector<std::uint32_t> sortByText(const ChargeTable &table, ChargeColumn column,
                                      bool descending, const TextCollation &collation) {
    const std::size_t rows = table.rowCount();
    std::vector<std::string_view> texts;
    std::vector<std::uint32_t> textOfRow(rows);
    constexpr std::uint32_t kEmpty = 0xffffffffu;
    // Open addressing with linear probing. The slot count stays a power of two (16, then
    // doubling), so a mask picks the slot.
    std::vector<std::uint32_t> slots(16, kEmpty);
    std::vector<std::uint32_t> hashes;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view text = textOf(table, column, row);
        const std::uint64_t hash = hashOf(text);
        std::size_t mask = slots.size() - 1;
        std::size_t at = hash & mask;
        // The stored low 32 bits of each text's hash skip most string comparisons along the probe.
        while (slots[at] != kEmpty &&
               (hashes[slots[at]] != static_cast<std::uint32_t>(hash) || texts[slots[at]] != text))
            at = (at + 1) & mask;
        if (slots[at] == kEmpty) {
            slots[at] = static_cast<std::uint32_t>(texts.size());
            texts.push_back(text);
            hashes.push_back(static_cast<std::uint32_t>(hash));
            // Grows at more than half full to keep probes short; each text is placed again from
            // its full hash.
            if (texts.size() * 2 > slots.size()) {
                std::vector<std::uint32_t> larger(slots.size() * 2, kEmpty);
                mask = larger.size() - 1;
                for (std::uint32_t t = 0; t < texts.size(); ++t) {
                    std::size_t place = hashOf(texts[t]) & mask;
                    while (larger[place] != kEmpty)
                        place = (place + 1) & mask;
                    larger[place] = t;
                }
                slots.swap(larger);
                // Rehashing moved the new text, so its slot is found again by scanning for its
                // index.
                at = 0;
                while (slots[at] != texts.size() - 1)
                    ++at;
            }
        }
        textOfRow[row] = slots[at];
    }

    const std::vector<std::uint32_t> order = TextSorter(texts, collation).sorted();
    const std::size_t distinct = order.size();
    // rank is a text's place in the output. Descending reverses only the ranks, so rows with equal
    // texts still keep their entry order.
    std::vector<std::uint32_t> rank(distinct);
    for (std::size_t i = 0; i < distinct; ++i)
        rank[order[i]] = static_cast<std::uint32_t>(descending ? distinct - 1 - i : i);
    // A counting sort: start[r + 1] counts the rows of rank r, the prefix sums turn counts into
    // first positions, and the rows are dealt out in entry order. Example: row 0 "B", row 1 "A",
    // row 2 "B", ascending, gives start [0, 1, 3] and sorted [1, 0, 2].
    std::vector<std::uint32_t> start(distinct + 1, 0);
    for (std::uint32_t t : textOfRow)
        ++start[rank[t] + 1];
    for (std::size_t i = 1; i <= distinct; ++i)
        start[i] += start[i - 1];
    std::vector<std::uint32_t> sorted(rows);
    for (std::size_t row = 0; row < rows; ++row)
        sorted[start[rank[textOfRow[row]]]++] = static_cast<std::uint32_t>(row);
    return sorted;
}

} // namespace

TextCollation TextCollation::byteOrder() {
    TextCollation c;
    // Keeping every weight at 2 or more leaves kLevelSeparator below all of them, so the keys
    // writeKey builds order as compareText does.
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
    // Reached only when all three levels agree; the bytes then decide, so only identical texts
    // compare equal.
    return a.compare(b);
}

FolioDigits folioDigitsOf(std::string_view folio) {
    constexpr std::size_t kLowDigits = 19;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // The first pass counts the significant digits, so the second pass knows which digits land in
    // low.
    std::size_t significant = 0;
    for (char c : folio) {
        if (isDigit(c) && !(significant == 0 && c == '0'))
            ++significant;
    }
    FolioDigits value;
    std::size_t seen = 0;
    for (char c : folio) {
        if (!isDigit(c) || (seen == 0 && c == '0'))
            continue;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Only the last 19 significant digits, which a uint64 holds, go into low; the earlier ones
        // build high. Example: 25 digits put the first 6 in high and the last 19 in low, and
        // "012345.678" puts 12345678 in low and leaves high at 0.
        if (significant - seen > kLowDigits) {
            // More than thirty-eight digits all read as the largest value.
            value.high = value.high > (kMax - 9) / 10 ? kMax : value.high * 10 + digit;
        } else {
            value.low = value.low * 10 + digit;
        }
        ++seen;
    }
    return value;
}

void ChargeOrder::showEntryOrder(std::size_t rows) {
    column_.reset();
    direction_ = SortDirection::Ascending;
    rows_ = rows;
    // Swapping with empty vectors frees their memory, which clear would keep.
    decltype(entryOf_)().swap(entryOf_);
    decltype(viewOf_)().swap(viewOf_);
}

void ChargeOrder::sortBy(const ChargeTable &table, ChargeColumn column, SortDirection direction,
                         const TextCollation &collation) {
    const bool descending = direction == SortDirection::Descending;
    rows_ = table.rowCount();
    const bool byNumber =
        column == ChargeColumn::Payment_Amount || column == ChargeColumn::Folio_Number;
    // Items are needed only for the two numeric columns; text columns go through sortByText.
    std::vector<Item> items(byNumber ? rows_ : 0);
    for (std::size_t row = 0; row < items.size(); ++row)
        items[row].row = static_cast<std::uint32_t>(row);

    switch (column) {
    case ChargeColumn::Payment_Amount:
        for (Item &item : items) {
            item.key = amountKey(table.amount(item.row));
            // Inverting the key reverses the order, while byKeyThenRow still breaks ties by
            // ascending row, as before does.
            if (descending)
                item.key = ~item.key;
        }
        std::sort(items.begin(), items.end(), byKeyThenRow);
        break;
    case ChargeColumn::Folio_Number:
        for (Item &item : items) {
            const FolioDigits digits = folioDigitsOf(table.folioNumber(item.row));
            item.key = descending ? ~digits.low : digits.low;
            // high is capped to fit 24 bits, and the comparison orders by aux first, then by the
            // low digits. Descending inverts both.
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
        break;
    }

    // Kept so that before later compares rows as this sort did.
    column_ = column;
    direction_ = direction;
    collation_ = collation;
    if (byNumber) {
        entryOf_.resize(rows_);
        for (std::size_t view = 0; view < rows_; ++view)
            entryOf_[view] = items[view].row;
    } else {
        entryOf_ = sortByText(table, column, descending, collation);
    }
    // viewOf_ is the inverse of entryOf_ and is rebuilt in full after each sort.
    viewOf_.resize(rows_);
    indexViewRows(0, rows_);
}

void ChargeOrder::indexViewRows(std::size_t from, std::size_t to) {
    for (std::size_t view = from; view < to; ++view)
        viewOf_[entryOf_[view]] = static_cast<std::uint32_t>(view);
}

bool ChargeOrder::before(const ChargeTable &table, std::size_t a, std::size_t b) const {
    int c = 0;
    // Runs only while sorted, since column_ is dereferenced. Each case mirrors the matching branch
    // of sortBy, so a place found by search agrees with a full sort.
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
    // Equal values go by entry row, which matches the stable order that sortBy gives.
    return a < b;
}

std::size_t ChargeOrder::placeOfInserted(const ChargeTable &table, std::size_t entryRow) const {
    // Unsorted, the view is in entry order, so the row's place is its entry number.
    if (!isSorted())
        return entryRow;
    // The view still names the rows by their numbers before the insertion.
    const auto renumbered = [entryRow](std::size_t e) {
        return e >= entryRow ? e + 1 : e;
    };
    // A lower bound: the first view row whose row does not come before the new one. The new row
    // therefore lands after equal rows with lower entry numbers and before those with higher ones.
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
    // Entry numbers at or past the new row shift up before it is placed, mirroring the table's
    // insertion.
    for (std::uint32_t &e : entryOf_) {
        if (e >= entryRow)
            ++e;
    }
    entryOf_.insert(entryOf_.begin() + static_cast<std::ptrdiff_t>(viewRow),
                    static_cast<std::uint32_t>(entryRow));
    // Every view row from viewRow on has moved, so the whole inverse is rebuilt.
    viewOf_.resize(rows_);
    indexViewRows(0, rows_);
}

void ChargeOrder::remove(std::size_t entryRow) {
    // An empty order has nothing to remove, and this check keeps rows_ from wrapping below zero.
    if (rows_ == 0)
        return;
    --rows_;
    if (!isSorted())
        return;
    // The view position is read before renumbering, while viewOf_ still describes the old rows.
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
    // Rotating shifts the rows in between by one place toward from. For example, moving from 4 to
    // 1 puts view 4's row at 1 and the rows at views 1 to 3 at 2 to 4.
    if (toViewRow < from)
        std::rotate(at(toViewRow), at(from), at(from + 1));
    else if (toViewRow > from)
        std::rotate(at(from), at(from + 1), at(toViewRow + 1));
    // Only the views between the two places changed, so only they are reindexed.
    indexViewRows(std::min(from, toViewRow), std::max(from, toViewRow) + 1);
}

} // namespace drovan
