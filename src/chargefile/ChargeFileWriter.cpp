#include "chargefile/ChargeFileWriter.h"

#include "chargefile/AmountText.h"
#include "chargefile/ChargeFileFormat.h"
#include "document/Currency.h"
#include "document/SmallCopy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <vector>

namespace drovan {
namespace {

using namespace chargefile;

static_assert(kLineEnd.size() == 2);

// Lines are gathered into chunks of this size so that a big file costs few sink writes.
constexpr std::size_t kChunkSize = 64 * 1024;

// Fields are short: a few fixed-width moves each (an empty view is no copy at all).
char *copyField(char *at, std::string_view text) {
    detail::copySmall(at, text.data(), text.size());
    return at + text.size();
}

// The reader takes a data line's first four fields only when none of them is empty, and trims a
// line before splitting it. A field that holds nothing (a row loaded from a field of blanks) is
// therefore written as a single blank, so that the row reloads as it was; the jurisdiction opens
// the line, where a bare blank would be trimmed away, so it is a quoted blank after a blank
// (quotes are dropped when the line is cleaned, the blank between them stays).
constexpr std::string_view kEmptyField = " ";
constexpr std::string_view kEmptyJurisdiction = " \" \"";

// The same texts where a whole-width copy may read past them, as it may read past the table's.
constexpr std::size_t kSlack = ChargeTable::kTextReadSlack;
struct PaddedText {
    char bytes[kSlack + 8] = {};
    std::size_t size = 0;
    constexpr explicit PaddedText(std::string_view text) : size(text.size()) {
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes[i] = text[i];
    }
    std::string_view view() const { return {bytes, size}; }
};
constexpr PaddedText kPaddedEmptyField(kEmptyField);
constexpr PaddedText kPaddedEmptyJurisdiction(kEmptyJurisdiction);

// Copies a field of at most `Width` bytes in one fixed-width move; the bytes past its end are
// overwritten by what follows.
template <std::size_t Width> char *copyWhole(char *to, std::string_view text) {
    static_assert(Width <= kSlack);
    detail::moveFixed<Width>(to, text.data());
    return to + text.size();
}

// True when the bytes hold a double quote; they may be read up to 16 bytes past their end.
bool holdsQuote(const char *bytes, std::size_t size) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
        if (size - i < 16)
            found &= (1u << (size - i)) - 1;
        if (found != 0)
            return true;
    }
    return false;
#else
    return std::memchr(bytes, '"', size) != nullptr;
#endif
}

std::string_view orWhenEmpty(std::string_view text, std::string_view empty) {
    return text.empty() ? empty : text;
}

// The reader drops double quotes and, between an opening one and its closing one, the commas that
// separate the fields: a field with an odd number of them (a name typed as O"BRIEN) would take
// the rest of its line with it and the row would not load again. Such a field is written without
// its quotes, as the reader would have shown it; a field with pairs of them is written as it is.
char *copyDataField(char *at, std::string_view text) {
    if (std::count(text.begin(), text.end(), '"') % 2 == 0)
        return copyField(at, text);
    for (const char c : text) {
        if (c != '"')
            *at++ = c;
    }
    return at;
}

// Lines are built straight into the chunk; the callback sees each one there before its line end.
// The chunk is a plain buffer with a size of its own, so that a line costs no string bookkeeping.
class LineWriter {
public:
    LineWriter(ByteSink &sink, const ChargeFileLineCallback &onLine, ChargeFileWatcher *watcher)
        : sink_(sink), onLine_(onLine), watcher_(watcher), bytes_(kChunkSize + 1024) {}

    // Room for `length` more bytes at the end of the line being built.
    char *room(std::size_t length) {
        if (bytes_.size() - size_ < length)
            bytes_.resize(size_ + length);
        return bytes_.data() + size_;
    }
    void grow(char *end) { size_ = static_cast<std::size_t>(end - bytes_.data()); }

    void begin() { lineStart_ = size_; }
    void append(std::string_view text) { grow(copyField(room(text.size()), text)); }

    bool end() {
        if (onLine_)
            onLine_(std::string_view(bytes_.data() + lineStart_, size_ - lineStart_));
        char *at = room(kLineEnd.size());
        at[0] = kLineEnd[0];
        at[1] = kLineEnd[1];
        size_ += kLineEnd.size();
        if (watcher_ != nullptr)
            lineEnds_.push_back(size_);
        return size_ < kChunkSize || flush();
    }

    bool emit(std::string_view text, std::string_view value = {}) {
        begin();
        append(text);
        append(value);
        return end();
    }

    bool flush() {
        if (size_ == 0)
            return true;
        const std::string_view chunk(bytes_.data(), size_);
        const bool written = sink_.write(chunk);
        if (written && watcher_ != nullptr)
            watcher_->written(chunk, lineEnds_);
        lineEnds_.clear();
        size_ = 0;
        return written;
    }

private:
    ByteSink &sink_;
    const ChargeFileLineCallback &onLine_;
    ChargeFileWatcher *watcher_;
    std::vector<char> bytes_;
    std::vector<std::size_t> lineEnds_;
    std::size_t size_ = 0;
    std::size_t lineStart_ = 0;
};

bool writeLines(LineWriter &out, const CollectionHeader &header, const ChargeTable &charges) {
    const bool regional = header.kind() == DistrictKind::RegionalDistrict;
    if (!out.emit(kRuleLine) ||
        !out.emit(regional ? kRegionalDistrictKindLine : kMunicipalityKindLine) ||
        !out.emit(regional ? kRegionalDistrictCodePrefix : kMunicipalityCodePrefix, header.code) ||
        !out.emit(regional ? kRegionalDistrictNamePrefix : kMunicipalityNamePrefix, header.name) ||
        !out.emit(kTaxYearPrefix, header.taxYear) || !out.emit(kRuleLine))
        return false;

    // The total is of the rows written, not the document's running total.
    CurrencyAccumulator total;
    const std::size_t count = charges.rowCount();
    for (std::size_t i = 0; i < count; ++i) {
        const Currency amount = charges.amount(i);
        total.add(amount);
        const ChargeTable::Texts texts = charges.texts(i);
        const std::string_view jurisdiction =
            orWhenEmpty(texts.jurisdiction, kPaddedEmptyJurisdiction.view());
        const std::string_view folio = orWhenEmpty(texts.folioNumber, kPaddedEmptyField.view());
        const std::string_view name = orWhenEmpty(texts.name, kPaddedEmptyField.view());
        const std::string_view explanation = texts.explanation;
        out.begin();
        // Room for the whole-width moves past the line's end.
        char *at = out.room(jurisdiction.size() + folio.size() + name.size() + explanation.size() +
                            kMaxFixed2Length + 4 + kSlack);
        char *const start = at;
        static_assert(ChargeWidths::Jurisdiction < 8 && kEmptyJurisdiction.size() <= 8 &&
                      ChargeWidths::Folio_Number <= 32 && ChargeWidths::Name <= 64 &&
                      ChargeWidths::Explanation <= 64);
        const auto writeRow = [&](auto copy) {
            at = copy(start, jurisdiction);
            *at++ = kFieldSeparator;
            at = copy(at, folio);
            *at++ = kFieldSeparator;
            at = copy(at, name);
            *at++ = kFieldSeparator;
            at = writeFixed2(at, amount);
            *at++ = kFieldSeparator;
            at = copy(at, explanation);
        };
        // Fields of known widths, each in one move; a field of the table is never wider.
        at = copyWhole<8>(start, jurisdiction);
        *at++ = kFieldSeparator;
        at = copyWhole<32>(at, folio);
        *at++ = kFieldSeparator;
        at = copyWhole<64>(at, name);
        *at++ = kFieldSeparator;
        at = writeFixed2(at, amount);
        *at++ = kFieldSeparator;
        at = copyWhole<64>(at, explanation);
        // Nearly no row holds a double quote: one look at its texts, which lie in the table one
        // after another, keeps that case cheap (the line just written is not read back). The
        // blanks that stand for empty fields hold quotes in pairs, which are written as they are.
        if (holdsQuote(texts.jurisdiction.data(), texts.jurisdiction.size() +
                                                      texts.folioNumber.size() + texts.name.size() +
                                                      texts.explanation.size()))
            writeRow([](char *to, std::string_view text) { return copyDataField(to, text); });
        out.grow(at);
        if (!out.end())
            return false;
    }

    return out.emit(kRuleLine) && out.emit(kTotalPrefix, total.total().toFixed2()) &&
           out.emit(kCountPrefix, std::to_string(count)) && out.emit(kRuleLine) && out.flush();
}

} // namespace

bool writeChargeFile(ByteSink &sink, const CollectionHeader &header, const ChargeTable &charges,
                     const ChargeFileLineCallback &onLine, ChargeFileWatcher *watcher) {
    // Running out of memory is a failed save like a refused write, not an exception for the
    // window to catch.
    try {
        LineWriter out(sink, onLine, watcher);
        if (!writeLines(out, header, charges))
            return false;
        if (watcher != nullptr)
            watcher->complete();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::size_t chargeFileSizeBound(const CollectionHeader &header, const ChargeTable &charges) {
    // Each header line at its longest, the trailer with a total and a count of any size, and per
    // row all its texts (more than it writes: the note and the type are not written) with the
    // widest blanks for empty fields, four commas, the widest amount and the line end.
    constexpr std::size_t kLongestPrefix = 64;
    constexpr std::size_t kPerRow =
        4 + kEmptyJurisdiction.size() + 2 * kEmptyField.size() + kMaxFixed2Length + kLineEnd.size();
    const std::size_t lines = 10 * (kLongestPrefix + kLineEnd.size());
    return lines + header.code.size() + header.name.size() + header.taxYear.size() +
           4 * kMaxFixed2Length + charges.textBytes() + charges.rowCount() * kPerRow;
}

std::string chargeFileText(const CollectionHeader &header, const ChargeTable &charges,
                           const ChargeFileLineCallback &onLine) {
    StringByteSink sink;
    if (!writeChargeFile(sink, header, charges, onLine))
        return {};
    return sink.take();
}

} // namespace drovan
