#include "chargefile/ChargeFileWriter.h"

#include "chargefile/AmountText.h"
#include "chargefile/ChargeFileFormat.h"
#include "document/Currency.h"
#include "document/SmallCopy.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace drovan {
namespace {

using namespace chargefile;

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
        append(kLineEnd);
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
    CurrencySum total;
    const std::size_t count = charges.rowCount();
    for (std::size_t i = 0; i < count; ++i) {
        const Currency amount = charges.amount(i);
        total.add(amount);
        const ChargeTable::Texts texts = charges.texts(i);
        const std::string_view jurisdiction = orWhenEmpty(texts.jurisdiction, kEmptyJurisdiction);
        const std::string_view folio = orWhenEmpty(texts.folioNumber, kEmptyField);
        const std::string_view name = orWhenEmpty(texts.name, kEmptyField);
        const std::string_view explanation = texts.explanation;
        out.begin();
        char *at = out.room(jurisdiction.size() + folio.size() + name.size() + explanation.size() +
                            kMaxFixed2Length + 4);
        char *const start = at;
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
        writeRow([](char *to, std::string_view text) { return copyField(to, text); });
        // Nearly no row holds a double quote: one look at the written line keeps that case cheap.
        if (std::memchr(start, '"', static_cast<std::size_t>(at - start)) != nullptr)
            writeRow([](char *to, std::string_view text) { return copyDataField(to, text); });
        out.grow(at);
        if (!out.end())
            return false;
    }

    return out.emit(kRuleLine) && out.emit(kTotalPrefix, total.toFixed2()) &&
           out.emit(kCountPrefix, std::to_string(count)) && out.emit(kRuleLine) && out.flush();
}

} // namespace

bool writeChargeFile(ByteSink &sink, const CollectionHeader &header, const ChargeTable &charges,
                     const ChargeFileLineCallback &onLine, ChargeFileWatcher *watcher) {
    // Running out of memory is a failed save like a refused write, not an exception for the
    // window to catch.
    try {
        LineWriter out(sink, onLine, watcher);
        return writeLines(out, header, charges);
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
