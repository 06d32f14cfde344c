#include "chargefile/RecoveryCopy.h"

#include <array>
#include <cstring>
#include <limits>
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
std::uint64_t checksum(std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = 0x2545F4914F6CDD1DULL ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = ((hash ^ word) * kMultiplier);
        hash ^= hash >> 29;
    }
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; at < bytes.size(); ++at, shift += 8)
        tail |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << shift;
    hash = (hash ^ tail) * kMultiplier;
    hash ^= hash >> 32;
    return hash;
}

class Writer {
public:
    explicit Writer(std::string &out) : out_(out) {}
    void bytes(std::string_view text) {
        std::memcpy(out_.data() + at_, text.data(), text.size());
        at_ += text.size();
    }
    template <typename T> void number(T value) {
        auto raw = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out_[at_++] = static_cast<char>(raw & 0xFF);
            raw >>= 8;
        }
    }
    void text(std::string_view value) {
        number(static_cast<std::uint32_t>(value.size()));
        bytes(value);
    }
    std::size_t at() const { return at_; }

private:
    std::string &out_;
    std::size_t at_ = 0;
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

std::size_t textBytes(std::string_view text) {
    return 4 + text.size();
}

} // namespace

std::string recoveryCopyBytes(const RecoveryCopy &copy) {
    const CollectionHeader &h = copy.header;
    const std::string_view workingFile =
        copy.workingFile ? std::string_view(copy.workingFile->utf8()) : std::string_view();
    const ChargeTable &rows = copy.charges;

    // The exact size first, so that the bytes are placed once into one allocation.
    std::size_t size = kMagic.size() + 4 + 8;
    for (std::string_view text :
         {std::string_view(h.codeCaption), std::string_view(h.nameCaption),
          std::string_view(h.code), std::string_view(h.name), std::string_view(h.taxYear),
          std::string_view(copy.statusText), workingFile})
        size += textBytes(text);
    size += 1 + 8 + 8;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        const ChargeTable::Texts t = rows.texts(row);
        size += kRowFixedBytes + t.jurisdiction.size() + t.folioNumber.size() + t.name.size() +
                t.explanation.size() + t.explanationNote.size() + t.explanationButton.size();
    }
    size += 8;

    std::string out;
    try {
        out.resize(size);
    } catch (const std::bad_alloc &) {
        return {};
    }
    Writer w(out);
    w.bytes(kMagic);
    w.number(kRecoveryCopyVersion);
    w.number(copy.lastChangedMs);
    for (const std::string *text :
         {&h.codeCaption, &h.nameCaption, &h.code, &h.name, &h.taxYear, &copy.statusText})
        w.text(*text);
    w.number(static_cast<std::uint8_t>(copy.workingFile ? 1 : 0));
    w.text(workingFile);
    w.number(static_cast<std::uint64_t>(rows.rowCount()));
    const auto current = rows.currentRow();
    w.number(current ? static_cast<std::uint64_t>(*current) : kNoCurrentRow);
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        const ChargeTable::Texts t = rows.texts(row);
        const std::array<std::string_view, 6> texts = {
            t.jurisdiction, t.folioNumber,     t.name,
            t.explanation,  t.explanationNote, t.explanationButton};
        w.number(rows.amount(row).units());
        for (std::string_view text : texts)
            w.number(static_cast<std::uint8_t>(text.size()));
        for (std::string_view text : texts)
            w.bytes(text);
    }
    w.number(checksum(std::string_view(out).substr(0, w.at())));
    return out;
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
