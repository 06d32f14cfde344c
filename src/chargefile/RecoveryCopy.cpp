#include "chargefile/RecoveryCopy.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace drovan {
namespace {

// Layout (all numbers little-endian):
//   magic "DROVAN RECOVERY\n", u32 version,
//   i64 last change, five header texts, status text, u8 has working file, working file text,
//   u64 row count, u64 current row (all ones for none),
//   per row: i64 amount, six u8 lengths, the six texts,
//   u64 checksum of every byte before it.
// A header text is a u32 length and its bytes.
constexpr std::string_view kMagic = "DROVAN RECOVERY\n";
constexpr std::uint64_t kNoCurrentRow = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kRowFixedBytes = 8 + 6;

// Fast enough to cost little next to writing the bytes, and any cut or flipped byte changes it.
// Taken over the bytes as they stream past, in pieces of any size.
class Checksum {
public:
    void add(std::string_view bytes) {
        length_ += bytes.size();
        while (tailSize_ != 0 && !bytes.empty()) {
            tail_[tailSize_++] = bytes.front();
            bytes.remove_prefix(1);
            if (tailSize_ == 8) {
                mix(tail_.data());
                tailSize_ = 0;
            }
        }
        for (; bytes.size() >= 8; bytes.remove_prefix(8))
            mix(bytes.data());
        for (const char c : bytes)
            tail_[tailSize_++] = c;
    }
    std::uint64_t finish() const {
        std::uint64_t tail = 0;
        for (std::size_t i = 0; i < tailSize_; ++i)
            tail |= std::uint64_t{static_cast<unsigned char>(tail_[i])} << (8 * i);
        std::uint64_t hash = (hash_ ^ tail ^ (length_ << 3)) * kMultiplier;
        hash ^= hash >> 32;
        return hash;
    }

private:
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    void mix(const char *word8) {
        std::uint64_t word = 0;
        std::memcpy(&word, word8, 8);
        hash_ = (hash_ ^ word) * kMultiplier;
        hash_ ^= hash_ >> 29;
    }
    std::uint64_t hash_ = 0x2545F4914F6CDD1DULL;
    std::uint64_t length_ = 0;
    std::array<char, 8> tail_{};
    std::size_t tailSize_ = 0;
};

std::uint64_t checksum(std::string_view bytes) {
    Checksum sum;
    sum.add(bytes);
    return sum.finish();
}

template <typename T> char *putNumber(char *at, T value) {
    auto raw = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i, raw >>= 8)
        *at++ = static_cast<char>(raw & 0xFF);
    return at;
}

// Gathers the bytes in a buffer and hands them to the sink a large piece at a time, taking the
// checksum on the way: a million charges need no copy of their own in memory.
class Writer {
public:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // The most a row takes: amount, lengths and the widest texts.
    static constexpr std::size_t kLargestRow =
        8 + 6 + ChargeWidths::Jurisdiction + ChargeWidths::Folio_Number + ChargeWidths::Name +
        ChargeWidths::Explanation + ChargeWidths::Explanation_Note +
        ChargeWidths::Explanation_Button;

    explicit Writer(ByteSink &sink)
        : sink_(sink), buffer_(new (std::nothrow) char[kBufferSize]), ok_(buffer_ != nullptr) {}

    void bytes(std::string_view text) {
        while (ok_ && !text.empty()) {
            if (used_ == kBufferSize)
                flush();
            const std::size_t count = std::min(text.size(), kBufferSize - used_);
            std::memcpy(buffer_.get() + used_, text.data(), count);
            used_ += count;
            text.remove_prefix(count);
        }
    }
    template <typename T> void number(T value) {
        std::array<char, sizeof(T)> raw{};
        putNumber(raw.data(), value);
        bytes(std::string_view(raw.data(), raw.size()));
    }
    void text(std::string_view value) {
        number(static_cast<std::uint32_t>(value.size()));
        bytes(value);
    }
    // Room for `size` bytes (at most a row) written in place; `done` takes where they ended.
    char *room(std::size_t size) {
        if (kBufferSize - used_ < size)
            flush();
        return buffer_.get() + used_;
    }
    void done(const char *end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    bool ok() const { return ok_; }

    // The checksum closes the copy and is not part of what it sums.
    bool finish() {
        flush();
        std::array<char, 8> raw{};
        putNumber(raw.data(), checksum_.finish());
        return ok_ && sink_.write(std::string_view(raw.data(), raw.size()));
    }

private:
    void flush() {
        const std::string_view piece(buffer_.get(), used_);
        used_ = 0;
        if (!ok_ || piece.empty())
            return;
        checksum_.add(piece);
        ok_ = sink_.write(piece);
    }

    ByteSink &sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool ok_;
    Checksum checksum_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }
    std::size_t left() const { return bytes_.size() - at_; }

    std::string_view bytes(std::size_t count) {
        if (failed_ || count > left()) {
            failed_ = true;
            return {};
        }
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    template <typename T> T number() {
        const std::string_view raw = bytes(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < raw.size(); ++i)
            value |= std::uint64_t{static_cast<unsigned char>(raw[i])} << (8 * i);
        return static_cast<T>(value);
    }
    std::string text() {
        const auto size = number<std::uint32_t>();
        return std::string(bytes(size));
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace

bool writeRecoveryCopy(ByteSink &sink, const RecoveryCopy &copy) {
    const CollectionHeader &h = copy.header;
    const ChargeTable &rows = copy.charges;
    Writer w(sink);
    if (!w.ok())
        return false;
    w.bytes(kMagic);
    w.number(kRecoveryCopyVersion);
    w.number(copy.lastChangedMs);
    for (const std::string *text :
         {&h.codeCaption, &h.nameCaption, &h.code, &h.name, &h.taxYear, &copy.statusText})
        w.text(*text);
    w.number(static_cast<std::uint8_t>(copy.workingFile ? 1 : 0));
    w.text(copy.workingFile ? std::string_view(copy.workingFile->utf8()) : std::string_view());
    w.number(static_cast<std::uint64_t>(rows.rowCount()));
    const auto current = rows.currentRow();
    w.number(current ? static_cast<std::uint64_t>(*current) : kNoCurrentRow);
    for (std::size_t row = 0; row < rows.rowCount() && w.ok(); ++row) {
        const ChargeTable::Texts t = rows.texts(row);
        const std::array<std::string_view, 6> texts = {
            t.jurisdiction, t.folioNumber,     t.name,
            t.explanation,  t.explanationNote, t.explanationButton};
        char *at = putNumber(w.room(Writer::kLargestRow), rows.amount(row).units());
        for (std::string_view text : texts)
            *at++ = static_cast<char>(static_cast<unsigned char>(text.size()));
        for (std::string_view text : texts) {
            std::memcpy(at, text.data(), text.size());
            at += text.size();
        }
        w.done(at);
    }
    return w.finish();
}

std::string recoveryCopyBytes(const RecoveryCopy &copy) {
    StringByteSink sink;
    if (!writeRecoveryCopy(sink, copy))
        return {};
    return sink.take();
}

RecoveryRead readRecoveryCopy(std::string_view bytes) {
    RecoveryRead result;
    const auto fail = [&result](RecoveryReadError error) {
        result.error = error;
        result.copy.reset();
        return result;
    };
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        const bool cutMagic = !bytes.empty() && bytes.size() < kMagic.size() &&
                              kMagic.substr(0, bytes.size()) == bytes;
        return fail(cutMagic ? RecoveryReadError::Truncated : RecoveryReadError::NotACopy);
    }
    Reader r(bytes.substr(kMagic.size()));
    const auto version = r.number<std::uint32_t>();
    if (r.failed())
        return fail(RecoveryReadError::Truncated);
    if (version > kRecoveryCopyVersion)
        return fail(RecoveryReadError::LaterVersion);
    if (version == 0)
        return fail(RecoveryReadError::Damaged);

    // Every length is checked against the bytes left before it is used, so a damaged copy is
    // read no further than its end; the checksum then tells a sound copy from a damaged one.
    RecoveryCopy copy;
    copy.lastChangedMs = r.number<std::int64_t>();
    for (std::string *text : {&copy.header.codeCaption, &copy.header.nameCaption, &copy.header.code,
                              &copy.header.name, &copy.header.taxYear, &copy.statusText})
        *text = r.text();
    const auto hasWorkingFile = r.number<std::uint8_t>();
    std::string workingFile = r.text();
    const auto rowCount = r.number<std::uint64_t>();
    const auto current = r.number<std::uint64_t>();
    if (r.failed())
        return fail(RecoveryReadError::Truncated);
    if (hasWorkingFile > 1)
        return fail(RecoveryReadError::Damaged);
    if (hasWorkingFile == 1)
        copy.workingFile = FilePath::fromUtf8(std::move(workingFile));
    if (rowCount > r.left() / kRowFixedBytes)
        return fail(RecoveryReadError::Truncated);
    copy.charges.reserve(static_cast<std::size_t>(rowCount));
    constexpr std::array<std::size_t, 6> widths = {ChargeWidths::Jurisdiction,
                                                   ChargeWidths::Folio_Number,
                                                   ChargeWidths::Name,
                                                   ChargeWidths::Explanation,
                                                   ChargeWidths::Explanation_Note,
                                                   ChargeWidths::Explanation_Button};
    for (std::uint64_t row = 0; row < rowCount; ++row) {
        ChargeView charge;
        charge.Payment_Amount = Currency::fromUnits(r.number<std::int64_t>());
        std::array<std::size_t, 6> lengths{};
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            lengths[i] = r.number<std::uint8_t>();
            if (lengths[i] > widths[i])
                return fail(RecoveryReadError::Damaged);
        }
        charge.Jurisdiction = r.bytes(lengths[0]);
        charge.Folio_Number = r.bytes(lengths[1]);
        charge.Name = r.bytes(lengths[2]);
        charge.Explanation = r.bytes(lengths[3]);
        charge.Explanation_Note = r.bytes(lengths[4]);
        charge.Explanation_Button = r.bytes(lengths[5]);
        if (r.failed())
            return fail(RecoveryReadError::Truncated);
        copy.charges.append(charge);
    }
    const std::size_t bodySize = bytes.size() - r.left();
    const auto stored = r.number<std::uint64_t>();
    if (r.failed())
        return fail(RecoveryReadError::Truncated);
    if (r.left() != 0 || stored != checksum(bytes.substr(0, bodySize)))
        return fail(RecoveryReadError::Damaged);
    if (rowCount != 0) {
        if (current >= rowCount)
            return fail(RecoveryReadError::Damaged);
        copy.charges.setCurrentRow(static_cast<std::size_t>(current));
    } else if (current != kNoCurrentRow) {
        return fail(RecoveryReadError::Damaged);
    }
    result.copy = std::move(copy);
    return result;
}

} // namespace drovan
