#include "chargefile/ChargeFileReader.h"

#include "chargefile/ChargeFileFormat.h"
#include "chargefile/LineParts.h"
#include "document/Text.h"
#include "document/Windows1252.h"
#include "entry/Explanation.h"
#include "reference/Folio.h"
#include "reference/FolioDisplayCache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace drovan {

std::size_t chargeRowsExpectedIn(std::uint64_t bytes) {
    // A realistic charge line is about 50 bytes.
    constexpr std::uint64_t kBytesPerLine = 48;
    // A huge file of another kind must not reserve more than a big charge file needs; past this
    // the table grows as it goes.
    constexpr std::uint64_t kMaxReservedRows = 4'000'000;
    return static_cast<std::size_t>(std::min(bytes / kBytesPerLine, kMaxReservedRows));
}

namespace {

using namespace chargefile;

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::size_t kShownLayoutErrors = 5;
constexpr std::size_t kExcerptLength = 80;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view kLayoutMessageStart =
    "ERROR - The program found record layout problems with this charge (";
constexpr std::string_view kLayoutMessageEnd =
    "). The program expects numerical charge amounts without commas. The program will continue "
    "to load the file...";
constexpr std::string_view kLayoutLimitNotice =
    " Maximum Error limit reached, any further errors will not be notified (displayed)!";
constexpr std::string_view kNotRecognisedMessage =
    "WARNING - This is NOT a Regional District Utility Charge File. The program will attempt to "
    "load this file anyway!";
constexpr std::string_view kNoCodeMessage =
    "ERROR - The program was not able to determine the Regional District Code. Please set your "
    "Regional District Code Manually! The program will attempt to load this file anyway!";
constexpr std::string_view kNoTaxYearMessage =
    "ERROR - The program was not able to determine the Tax Year. Please set the charge Tax Year "
    "Manually! The program will attempt to load this file anyway!";
constexpr std::string_view kNoChargeMessage =
    "Warning - The program was not able to find any utility charge in the file! The program will "
    "attempt to load this file anyway!";
constexpr std::string_view kErrorCountStart = "Warning - The program detected (";
constexpr std::string_view kErrorCountEnd = ") payment errors. These payment(s) are NOT loaded!";

// The bytes of 64 positions that equal `c`, one bit each, the first in the lowest bit.
#if defined(__SSE2__)
struct Block64 {
    explicit Block64(const char *at) {
        for (std::size_t i = 0; i < 4; ++i)
            part[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 16 * i));
    }
    std::uint64_t equal(char c) const {
        const __m128i wanted = _mm_set1_epi8(c);
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i)
            bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(
                        _mm_movemask_epi8(_mm_cmpeq_epi8(part[i], wanted))))
                    << (16 * i);
        return bits;
    }
    __m128i part[4];
};
#else
struct Block64 {
    explicit Block64(const char *at) : bytes(at) {}
    std::uint64_t equal(char c) const {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 64; ++i)
            bits |= static_cast<std::uint64_t>(bytes[i] == c) << i;
        return bits;
    }
    const char *bytes;
};
#endif

// What one pass over a line finds besides its end: where its first commas are, and whether it
// holds a double quote or two blanks in a row (then it must be cleaned before splitting).
struct LineMarks {
    std::array<std::size_t, 5> commas{}; // from the line's start
    std::size_t commaCount = 0;
    bool needsCleaning = false;
};

// Splits a buffer into lines at CR LF, LF or CR in one pass of 64 bytes at a time, noting each
// line's marks on the way. The buffer must be readable 64 bytes past its filled part.
class LineScanner {
public:
    static constexpr std::size_t kPadding = 64;

    // Hands out every line that ends within bytes[0, filled), and at the end of the input the
    // last one without a line end too; returns where the unfinished line starts. A CR as the
    // very last byte waits for the next bytes, which may hold its LF.
    template <typename OnLine>
    std::size_t scan(const char *bytes, std::size_t filled, bool atEnd, OnLine &&onLine) {
        std::size_t lineStart = 0;
        std::size_t pos = resumeAt_;
        while (pos < filled) {
            const Block64 block(bytes + pos);
            const std::size_t valid = filled - pos;
            const std::uint64_t inside =
                valid >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << valid) - 1;
            const std::uint64_t blanks = block.equal(' ');
            const std::uint64_t before = pos > lineStart && bytes[pos - 1] == ' ' ? 1 : 0;
            std::uint64_t events = (block.equal(',') | block.equal('\r') | block.equal('\n') |
                                    block.equal('"') | (blanks & ((blanks << 1) | before))) &
                                   inside;
            for (; events != 0; events &= events - 1) {
                const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(events));
                if (at < lineStart)
                    continue; // the LF of a CR LF
                const char c = bytes[at];
                if (c == ',') {
                    if (marks_.commaCount < marks_.commas.size())
                        marks_.commas[marks_.commaCount++] = at - lineStart;
                    continue;
                }
                if (c != '\r' && c != '\n') {
                    marks_.needsCleaning = true;
                    continue;
                }
                if (c == '\r' && at + 1 == filled && !atEnd) {
                    resumeAt_ = at - lineStart;
                    return lineStart;
                }
                onLine(std::string_view(bytes + lineStart, at - lineStart), marks_);
                marks_ = LineMarks{};
                lineStart = at + (c == '\r' && at + 1 < filled && bytes[at + 1] == '\n' ? 2 : 1);
            }
            pos += 64;
        }
        if (atEnd && lineStart < filled) {
            onLine(std::string_view(bytes + lineStart, filled - lineStart), marks_);
            marks_ = LineMarks{};
            lineStart = filled;
        }
        resumeAt_ = filled - lineStart;
        return lineStart;
    }

private:
    // Where scanning goes on in the unfinished line, from its start; its marks so far.
    std::size_t resumeAt_ = 0;
    LineMarks marks_;
};

// explanationPartsOf for a million lines: a file holds few distinct explanations, so each one's
// type and note are kept, a few dozen at a time, and looked up by the explanation's bytes.
class ExplanationMemo {
public:
    struct Parts {
        std::string_view button; // the type's stored name
        std::string_view note;   // valid until the next call
        // Both may be read ChargeTable::kTextReadSlack bytes past their start.
        bool padded = false;
    };
    Parts partsOf(std::string_view explanation) {
        Parts parts;
        if (explanation.size() > Entry::kLongest) {
            parts.button = explanationPartsOf(explanation, scratch_, parts.note);
            return parts;
        }
        Entry &entry = entries_[slotOf(explanation)];
        if (entry.button.empty() || entry.size != explanation.size() ||
            (!explanation.empty() &&
             std::memcmp(entry.text.data(), explanation.data(), explanation.size()) != 0)) {
            std::string_view note;
            const std::string_view button = explanationPartsOf(explanation, scratch_, note);
            // A note is never longer than its explanation; a stored name is a short word.
            entry.noteSize = copyInto(entry.note.data(), note);
            entry.buttonSize = copyInto(entry.buttonText.data(), button.substr(0, Entry::kLongest));
            entry.button = button;
            entry.size = copyInto(entry.text.data(), explanation);
        }
        parts.button = std::string_view(entry.buttonText.data(), entry.buttonSize);
        parts.note = std::string_view(entry.note.data(), entry.noteSize);
        parts.padded = true;
        return parts;
    }

private:
    struct Entry {
        // Longer explanations than entry writes are not kept.
        static constexpr std::size_t kLongest = 64;
        static constexpr std::size_t kPadded = kLongest + ChargeTable::kTextReadSlack;
        std::array<char, kLongest> text{};
        std::size_t size = 0;
        std::string_view button; // empty while the entry is unused
        std::array<char, kPadded> buttonText{};
        std::size_t buttonSize = 0;
        std::array<char, kPadded> note{};
        std::size_t noteSize = 0;
    };
    static constexpr std::size_t kEntries = 64;
    // Copies the text (an empty view may have no bytes at all); returns its size.
    static std::size_t copyInto(char *to, std::string_view text) {
        if (!text.empty())
            std::memcpy(to, text.data(), text.size());
        return text.size();
    }
    static std::size_t slotOf(std::string_view text) {
        std::size_t h = text.size();
        if (!text.empty())
            h = h * 131 + static_cast<unsigned char>(text.front()) * 31 +
                static_cast<unsigned char>(text.back()) +
                static_cast<unsigned char>(text[text.size() / 2]) * 7;
        return h % kEntries;
    }

    std::array<Entry, kEntries> entries_;
    std::string scratch_;
};

class Loader {
public:
    explicit Loader(const ChargeFileReadOptions &options) {
        result_.header.codeCaption = codeCaptionOf(options.kind);
        result_.header.nameCaption = nameCaptionOf(options.kind);
        result_.header.code = kNoDistrictCode;
        result_.header.name = kNoDistrictNameLoading;
        result_.header.taxYear = defaultTaxYear(options.today);
    }

    void setUtf8(bool utf8) { utf8_ = utf8; }
    // Gives the rows reserved.
    std::size_t reserveFor(std::uint64_t bytes);
    void countProblems(std::size_t expectedRows, std::function<void()> threadStarts) {
        problems_ = std::make_unique<ChargeProblemsFeed>(expectedRows, std::move(threadStarts));
    }

    void line(std::string_view text, const LineMarks &marks) {
        ++lineNumber_;
        if (utf8_) {
            converted_ = cp1252::fromUtf8(text);
            text = converted_;
        } else if (isPlainDataLine(text, marks)) {
            plainDataLine(text, marks);
            return;
        }
        if (!text.empty() && text.front() == '"')
            headerLine(text);
        else
            dataLine(text);
    }

    ChargeFileLoad finish();

private:
    void setKind(DistrictKind kind) {
        result_.header.codeCaption = codeCaptionOf(kind);
        result_.header.nameCaption = nameCaptionOf(kind);
    }
    static bool isPlainDataLine(std::string_view text, const LineMarks &marks);
    void headerLine(std::string_view text);
    void dataLine(std::string_view text);
    void plainDataLine(std::string_view text, const LineMarks &marks);
    // `padded`: the fields lie in the read buffer, which may be read past their end.
    void addCharge(const std::array<std::string_view, 5> &fields, bool padded);
    void layoutError();

    ChargeFileLoad result_;
    std::unique_ptr<ChargeProblemsFeed> problems_;
    bool utf8_ = false;
    std::size_t lineNumber_ = 0;
    bool recognised_ = false;
    bool codeFound_ = false;
    bool taxYearFound_ = false;
    bool chargeSeen_ = false;
    // Reused from line to line so that a big file does not allocate per line.
    std::string converted_;
    std::string cleanedScratch_;
    DataLineFields line_;
    FolioDisplayCache folios_;
    ExplanationMemo explanations_;
    std::string folio_;
};

// The line cleaning and splitting would leave as it is: no double quote, no two blanks in a row,
// nothing to trim at either end, exactly four commas and none of the first four fields empty.
// Nearly every line of a saved file is one; the marks already say where its fields are.
bool Loader::isPlainDataLine(std::string_view text, const LineMarks &marks) {
    if (marks.needsCleaning || marks.commaCount != 4 || isTrimmed(text.front()) ||
        isTrimmed(text.back()) || marks.commas[0] == 0)
        return false;
    for (std::size_t i = 1; i < 4; ++i) {
        if (marks.commas[i] == marks.commas[i - 1] + 1)
            return false;
    }
    return true;
}

void Loader::plainDataLine(std::string_view text, const LineMarks &marks) {
    chargeSeen_ = true;
    std::array<std::string_view, 5> fields;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        fields[i] = text.substr(begin, marks.commas[i] - begin);
        begin = marks.commas[i] + 1;
    }
    fields[4] = text.substr(begin);
    addCharge(fields, true);
}

void Loader::headerLine(std::string_view text) {
    switch (lineNumber_) {
    case 1:
        recognised_ = true;
        break;
    case 2:
        if (startsWith(text, kRegionalDistrictKindLine)) {
            recognised_ = true;
            setKind(DistrictKind::RegionalDistrict);
        } else if (startsWith(text, kMunicipalityKindLine)) {
            recognised_ = true;
            setKind(DistrictKind::Municipality);
        }
        break;
    case 3:
    case 4: {
        const bool code = lineNumber_ == 3;
        const std::string_view regional =
            code ? kRegionalDistrictCodePrefix : kRegionalDistrictNamePrefix;
        const std::string_view municipality =
            code ? kMunicipalityCodePrefix : kMunicipalityNamePrefix;
        std::string_view prefix;
        if (startsWith(text, regional)) {
            prefix = regional;
            setKind(DistrictKind::RegionalDistrict);
        } else if (startsWith(text, municipality)) {
            prefix = municipality;
            setKind(DistrictKind::Municipality);
        } else {
            break;
        }
        if (text.size() > prefix.size()) {
            (code ? result_.header.code : result_.header.name) = text.substr(prefix.size());
            codeFound_ = codeFound_ || code;
        }
        break;
    }
    case 5:
        if (startsWith(text, kTaxYearPrefix) && text.size() > kTaxYearPrefix.size()) {
            result_.header.taxYear = text.substr(kTaxYearPrefix.size());
            taxYearFound_ = true;
        }
        break;
    default:
        break;
    }
}

// A folio of a jurisdiction without a mask is saved as eighteen digits and no point. Completing
// it to three decimals on reload would shift its digits by three places on every save and load,
// so such a field is kept as it was written.
bool isUnmaskedDisplayForm(std::string_view jurisdiction, std::string_view folio) {
    if (folio.size() != 18 || !std::all_of(folio.begin(), folio.end(), isDigit))
        return false;
    std::string mask;
    return !FolioMaskFind(jurisdiction, mask);
}

void Loader::dataLine(std::string_view text) {
    chargeSeen_ = true;
    splitDataLine(text, cleanedScratch_, line_);
    if (line_.layoutProblem) {
        layoutError();
        return;
    }
    addCharge(line_.fields, false);
}

void Loader::addCharge(const std::array<std::string_view, 5> &fields, bool padded) {
    ChargeView charge;
    charge.Jurisdiction = leftChars(trimView(fields[0]), 3);
    const std::string_view folio = trimView(fields[1]);
    if ((padded ? folios_.isDisplayFormPadded(charge.Jurisdiction, folio)
                : folios_.isDisplayForm(charge.Jurisdiction, folio)) ||
        isUnmaskedDisplayForm(charge.Jurisdiction, folio)) {
        charge.Folio_Number = folio;
    } else {
        padded = false; // the folio is made in a string of its own
        const std::string completed = AddTrailingZeroes(folio);
        if (completed.empty())
            folio_.clear();
        else
            folios_.display(charge.Jurisdiction, DigitsOnly(completed), folio_);
        charge.Folio_Number = folio_;
    }
    charge.Name = trimView(fields[2]);
    charge.Payment_Amount = dataLineAmount(fields[3]);
    charge.Explanation = trimView(fields[4]);
    const ExplanationMemo::Parts parts = explanations_.partsOf(charge.Explanation);
    charge.Explanation_Button = parts.button;
    charge.Explanation_Note = parts.note;

    if (padded && parts.padded)
        result_.charges.appendPadded(charge);
    else
        result_.charges.append(charge);
    result_.total.add(charge.Payment_Amount);
    if (problems_)
        problems_->add(result_.charges.textsAt(result_.charges.rowCount() - 1),
                       charge.Payment_Amount);
}

void Loader::layoutError() {
    ++result_.layoutErrors;
    if (result_.layoutErrors > kShownLayoutErrors)
        return;
    std::string message(kLayoutMessageStart);
    message.append(trimView(leftChars(line_.cleaned, kExcerptLength)));
    message.append(kLayoutMessageEnd);
    if (result_.layoutErrors == kShownLayoutErrors)
        message.append(kLayoutLimitNotice);
    result_.messages.push_back(std::move(message));
}

std::size_t Loader::reserveFor(std::uint64_t bytes) {
    // Reserving avoids regrowing the table (and holding two copies of it) while a big file loads.
    const std::size_t rows = chargeRowsExpectedIn(bytes);
    result_.charges.reserve(rows);
    return rows;
}

ChargeFileLoad Loader::finish() {
    if (!recognised_)
        result_.messages.emplace_back(kNotRecognisedMessage);
    if (!codeFound_)
        result_.messages.emplace_back(kNoCodeMessage);
    if (!taxYearFound_)
        result_.messages.emplace_back(kNoTaxYearMessage);
    if (!chargeSeen_) {
        result_.messages.emplace_back(kNoChargeMessage);
    } else if (result_.layoutErrors > 0) {
        result_.messages.push_back(std::string(kErrorCountStart) +
                                   std::to_string(result_.layoutErrors) +
                                   std::string(kErrorCountEnd));
    }
    result_.ok = true;
    if (problems_)
        result_.problems = problems_->finish(result_.charges);
    return std::move(result_);
}

ChargeFileLoad readFailure(const ChargeFileReadOptions &options) {
    ChargeFileLoad failed = Loader(options).finish();
    failed.ok = false;
    failed.charges = ChargeTable{};
    failed.total = CurrencySum{};
    failed.messages.clear();
    failed.layoutErrors = 0;
    return failed;
}

ChargeFileLoad readLines(ByteSource &source, const ChargeFileReadOptions &options) {
    Loader loader(options);
    std::size_t expectedRows = 0;
    if (const auto size = source.sizeHint())
        expectedRows = loader.reserveFor(*size);
    if (options.countProblems)
        loader.countProblems(expectedRows, options.countingThreadStarts);
    LineScanner scanner;
    const auto onLine = [&loader](std::string_view line, const LineMarks &marks) {
        loader.line(line, marks);
    };

    // The unfinished last line of a read moves to the front before the next read; a line longer
    // than the buffer makes it grow.
    std::vector<char> buffer(2 * kChunkSize + LineScanner::kPadding);
    std::size_t filled = 0;
    std::size_t start = 0; // where the bytes not yet handed out begin
    std::uint64_t bytesRead = 0;
    std::uint64_t lastReported = 0;
    bool started = false;
    for (;;) {
        if (start > 0) {
            std::memmove(buffer.data(), buffer.data() + start, filled - start);
            filled -= start;
            start = 0;
        }
        if (buffer.size() - LineScanner::kPadding - filled < kChunkSize)
            buffer.resize(2 * (buffer.size() - LineScanner::kPadding) + LineScanner::kPadding);
        const auto count = source.read(buffer.data() + filled, kChunkSize);
        if (!count)
            return readFailure(options);
        bytesRead += *count;
        filled += *count;
        const bool atEnd = *count == 0;
        if (options.progress && bytesRead - lastReported >= kChunkSize) {
            options.progress(bytesRead);
            lastReported = bytesRead;
        }
        if (!started) {
            // The byte-order mark decides the encoding, so wait until it can be seen whole.
            if (filled < kUtf8ByteOrderMark.size() && !atEnd)
                continue;
            started = true;
            if (startsWith(std::string_view(buffer.data(), filled), kUtf8ByteOrderMark)) {
                loader.setUtf8(true);
                start = kUtf8ByteOrderMark.size();
            }
        }
        start += scanner.scan(buffer.data() + start, filled - start, atEnd, onLine);
        if (atEnd)
            break;
    }
    if (options.progress)
        options.progress(bytesRead);
    return loader.finish();
}

} // namespace

ChargeFileLoad readChargeFile(ByteSource &source, const ChargeFileReadOptions &options) {
    // A file whose rows do not fit in memory is a failed load like a read error, not an exception
    // for the window to catch.
    try {
        return readLines(source, options);
    } catch (const std::bad_alloc &) {
        return readFailure(options);
    } catch (const std::length_error &) {
        return readFailure(options);
    }
}

} // namespace drovan
