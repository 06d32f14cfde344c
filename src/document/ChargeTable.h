#pragma once

#include "document/BulkMemory.h"
#include "document/Currency.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovan {

// One charge, as the dialogs and the reader build it and the table hands it back.
struct ChargeRecord {
    std::string Jurisdiction;
    std::string Folio_Number;
    std::string Name;
    Currency Payment_Amount;
    std::string Explanation;
    std::string Explanation_Note;
    std::string Explanation_Button;

    friend bool operator==(const ChargeRecord &, const ChargeRecord &) = default;
};

// The same fields as views, for callers that hold the texts already (a bulk load).
struct ChargeView {
    std::string_view Jurisdiction;
    std::string_view Folio_Number;
    std::string_view Name;
    Currency Payment_Amount;
    std::string_view Explanation;
    std::string_view Explanation_Note;
    std::string_view Explanation_Button;
};

inline ChargeView viewOf(const ChargeRecord &r) {
    return ChargeView{r.Jurisdiction,      r.Folio_Number, r.Name,
                      r.Payment_Amount,    r.Explanation,  r.Explanation_Note,
                      r.Explanation_Button};
}

// Field widths; longer values are cut when stored.
struct ChargeWidths {
    static constexpr std::size_t Jurisdiction = 3;
    static constexpr std::size_t Folio_Number = 20;
    static constexpr std::size_t Name = 50;
    static constexpr std::size_t Explanation = 50;
    static constexpr std::size_t Explanation_Note = 50;
    static constexpr std::size_t Explanation_Button = 10;
};

// Rows in insertion order with a current row. A row is a small fixed entry; its texts sit
// together in large shared blocks, so a million charges cost a few big allocations and about a
// hundred bytes each.
class ChargeTable {
public:
    ChargeTable() = default;
    ChargeTable(const ChargeTable &other);
    ChargeTable &operator=(const ChargeTable &other);
    ChargeTable(ChargeTable &&) noexcept = default;
    ChargeTable &operator=(ChargeTable &&) noexcept = default;
    ~ChargeTable() = default;

    std::size_t rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.empty(); }

    // Appends at the end; the new row becomes the current row.
    void append(const ChargeRecord &record) { append(viewOf(record)); }
    void append(const ChargeView &charge);
    // The same, for texts that may each be read kTextReadSlack bytes past their start (a bulk
    // load's buffers): every field is copied in one fixed-width move.
    void appendPadded(const ChargeView &charge);
    // Appends every row of `rows`; the current row stays.
    void append(const ChargeTable &rows);
    // Inserts before `index` (at most the row count); the new row becomes the current row.
    void insert(std::size_t index, const ChargeView &charge);
    ChargeRecord row(std::size_t index) const;
    ChargeView view(std::size_t index) const;

    std::string_view jurisdiction(std::size_t index) const { return field(index, 0); }
    std::string_view folioNumber(std::size_t index) const { return field(index, 1); }
    std::string_view name(std::size_t index) const { return field(index, 2); }
    Currency amount(std::size_t index) const { return Currency::fromUnits(rows_[index].amount); }
    std::string_view explanation(std::size_t index) const { return field(index, 3); }
    std::string_view explanationNote(std::size_t index) const { return field(index, 4); }
    std::string_view explanationButton(std::size_t index) const { return field(index, 5); }

    // Every text the table hands out may be read this many bytes past its end (the bytes there
    // are of no meaning), so that a walk can copy a field in whole fixed-width moves.
    static constexpr std::size_t kTextReadSlack = 64;

    // A row's texts at once, for walks over every row: jurisdiction, folio number, name,
    // explanation, note and type, in that order.
    struct Texts {
        std::string_view jurisdiction, folioNumber, name, explanation, explanationNote,
            explanationButton;
    };
    // Each view made in place, so that the six are not stored and read back whole.
    Texts texts(std::size_t index) const { return textsAt(index).texts(); }

    // Where a row's texts lie. They stay there while the table gains rows (its text blocks never
    // move), so another thread may read them as the rows after it are appended.
    class TextsAt {
    public:
        Texts texts() const {
            const char *at = at_;
            const auto next = [&at, this](std::size_t which) {
                const std::string_view text(at,
                                            (lengths_ >> kLengthShift[which]) & kLengthMask[which]);
                at += text.size();
                return text;
            };
            Texts texts;
            texts.jurisdiction = next(0);
            texts.folioNumber = next(1);
            texts.name = next(2);
            texts.explanation = next(3);
            texts.explanationNote = next(4);
            texts.explanationButton = next(5);
            return texts;
        }

    private:
        friend class ChargeTable;
        TextsAt(const char *at, std::uint32_t lengths) : at_(at), lengths_(lengths) {}
        const char *at_;
        std::uint32_t lengths_;
    };
    TextsAt textsAt(std::size_t index) const {
        const Row &r = rows_[index];
        return TextsAt(blocks_[r.block()].bytes + r.offset(), r.lengths);
    }

    // No current row only while the table is empty.
    std::optional<std::size_t> currentRow() const;
    void setCurrentRow(std::size_t index);

    void replaceCurrent(const ChargeRecord &record);
    // After a delete the row that followed becomes current, or the new last row.
    void deleteCurrent();
    void clear();
    // Keeps the rows before `count`.
    void truncate(std::size_t count);
    // Room for about `rows` rows: their texts too, once the first block is made for them.
    void reserve(std::size_t rows);

    // Bytes held for the rows and their texts, for the memory budget of big files.
    std::size_t memoryUsage() const;
    // At least the length of every row's texts together (texts replaced by a change count too).
    std::size_t textBytes() const {
        std::size_t bytes = 0;
        for (const Block &b : blocks_)
            bytes += b.used;
        return bytes;
    }

private:
    static constexpr std::size_t kFields = 6;
    // Text blocks start small, so that a handful of charges costs little, and grow to a few
    // megabytes.
    static constexpr std::size_t kFirstBlock = 16 * 1024;
    static constexpr std::size_t kLargestBlock = std::size_t{4} << 20;
    // A row is sixteen bytes: its amount, where its texts start (a block of at most 4 MiB and
    // the offset in it) and the six lengths packed into 32 bits.
    static constexpr unsigned kOffsetBits = 22;
    static constexpr std::array<unsigned, kFields> kLengthShift = {0, 2, 7, 13, 19, 25};
    static constexpr std::array<std::uint32_t, kFields> kLengthMask = {3, 31, 63, 63, 63, 15};
    struct Row {
        std::int64_t amount = 0;
        std::uint32_t place = 0;
        std::uint32_t lengths = 0;
        std::size_t block() const { return place >> kOffsetBits; }
        std::size_t offset() const { return place & ((std::uint32_t{1} << kOffsetBits) - 1); }
        std::size_t length(std::size_t which) const {
            return (lengths >> kLengthShift[which]) & kLengthMask[which];
        }
    };
    struct Block {
        explicit Block(std::size_t size)
            : bytes(static_cast<char *>(detail::allocateBulk(size, true))), capacity(size) {}
        Block(Block &&other) noexcept
            : bytes(std::exchange(other.bytes, nullptr)), capacity(other.capacity),
              used(other.used) {}
        Block &operator=(Block &&) = delete;
        ~Block() {
            if (bytes != nullptr)
                detail::freeBulk(bytes, capacity);
        }
        char *bytes = nullptr;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    std::string_view field(std::size_t index, std::size_t which) const;
    template <bool Padded> Row store(const ChargeView &charge);
    char *takeText(std::size_t size, std::uint32_t &place);

    std::vector<Row, detail::BulkAllocator<Row>> rows_;
    std::vector<Block> blocks_;
    // The capacity of the first block, when there is none yet.
    std::size_t firstBlock_ = kFirstBlock;
    std::size_t current_ = 0;
};

} // namespace drovan
