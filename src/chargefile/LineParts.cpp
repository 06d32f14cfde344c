#include "chargefile/LineParts.h"

#include "document/Text.h"
#include "reference/Folio.h"

#include <bit>
#include <cstring>

namespace drovan {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

// The high bit of every byte of `word` that equals `c`, and no other bit.
constexpr std::uint64_t bytesEqual(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kEveryByte * static_cast<unsigned char>(c));
    return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

// The `count` (at most eight) bytes at `offset` of `text`, the first in the lowest bits; missing
// bytes are zero, which matches nothing searched for. A short last word is read as the text's
// last eight bytes shifted down, so it costs no byte-by-byte copy.
std::uint64_t loadWord(std::string_view text, std::size_t offset, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        if (text.size() >= 8) {
            std::uint64_t word = 0;
            if (count == 8) {
                std::memcpy(&word, text.data() + offset, 8);
                return word;
            }
            std::memcpy(&word, text.data() + text.size() - 8, 8);
            return word >> (8 * (8 - count));
        }
    }
    std::uint64_t word = 0;
    for (std::size_t i = count; i-- > 0;)
        word = (word << 8) | static_cast<unsigned char>(text[offset + i]);
    return word;
}

// Splits an already cleaned line: four fields that end at a comma which is not their first
// character, and the rest, which must hold no comma.
void splitAtCommas(std::string_view rest, DataLineFields &out) {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos || comma == 0) {
            out.layoutProblem = true;
            return;
        }
        out.fields[i] = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    out.fields[4] = rest;
    out.layoutProblem = rest.find(',') != std::string_view::npos;
}

} // namespace

void splitDataLine(std::string_view line, std::string &scratch, DataLineFields &out) {
    const std::string_view trimmed = trimView(line);
    const std::size_t size = trimmed.size();

    // The first five commas, and whether the line holds a quote or two blanks in a row.
    std::array<std::size_t, 5> commas{};
    std::size_t commaCount = 0;
    std::uint64_t previousBlank = 0;
    bool needsCleaning = false;
    for (std::size_t offset = 0; offset < size && !needsCleaning; offset += 8) {
        const std::size_t count = size - offset < 8 ? size - offset : 8;
        const std::uint64_t word = loadWord(trimmed, offset, count);
        const std::uint64_t blanks = bytesEqual(word, ' ');
        needsCleaning = (bytesEqual(word, '"') | (blanks & ((blanks << 8) | previousBlank))) != 0;
        previousBlank = (blanks >> 63) << 7;
        for (std::uint64_t found = bytesEqual(word, ','); found != 0 && commaCount < commas.size();
             found &= found - 1)
            commas[commaCount++] = offset + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    if (needsCleaning) {
        scratch = RemoveCommasAndDoubleQuotes(line);
        out.cleaned = scratch;
        splitAtCommas(out.cleaned, out);
        return;
    }

    out.cleaned = trimmed;
    out.layoutProblem = commaCount != 4;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < 4 && !out.layoutProblem; ++i) {
        out.layoutProblem = commas[i] == begin;
        out.fields[i] = trimmed.substr(begin, commas[i] - begin);
        begin = commas[i] + 1;
    }
    out.fields[4] = trimmed.substr(begin < size ? begin : size);
}

Currency dataLineAmount(std::string_view field) {
    const std::size_t size = field.size();
    // Up to fourteen digits before the point keep the units far inside their range.
    if (size >= 4 && size <= 17 && field[size - 3] == '.') {
        std::uint64_t whole = 0;
        bool digits = isDigit(field[size - 2]) && isDigit(field[size - 1]);
        for (std::size_t i = 0; i + 3 < size; ++i) {
            digits = digits && isDigit(field[i]);
            whole = whole * 10 + static_cast<std::uint64_t>(field[i] - '0');
        }
        if (digits) {
            const auto cents =
                static_cast<std::uint64_t>((field[size - 2] - '0') * 10 + (field[size - 1] - '0'));
            return Currency::fromUnits(static_cast<std::int64_t>(whole * 10'000 + cents * 100));
        }
    }
    return Currency::parse(field, ".").value_or(Currency{});
}

} // namespace drovan
