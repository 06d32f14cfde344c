// Money parsing and formatting against 128-bit arithmetic. The first byte chooses the locale's
// separators and an amount; the rest is the text to parse.
#include "chargefile/AmountText.h"
#include "chargefile/LineParts.h"
#include "document/Currency.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using namespace drovan;

namespace {

using Int128 = __int128;

// Aborting turns a broken rule into a crash that the fuzzer records, with the printed reason
// beside it.
void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// An empty group string means no group separator is accepted, because eat never matches an empty
// token.
struct Separators {
    std::string_view decimal;
    std::string_view group;
};

// The first input byte picks one of these seven pairs modulo their count; two pairs accept no
// grouping at all.
constexpr Separators kSeparators[] = {
    {".", ""}, {".", ","}, {",", "."}, {",", " "}, {",", "\xA0"}, {".", "'"}, {",", ""},
};

// The 64-bit limits are widened so that range checks on 128-bit results cannot overflow.
constexpr Int128 kMin = std::numeric_limits<std::int64_t>::min();
constexpr Int128 kMax = std::numeric_limits<std::int64_t>::max();

// Every byte up to 32, control characters and space alike, counts as blank; the unsigned cast
// keeps bytes of 128 and above from counting.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Consumes the token only when the text starts with it; an empty token is refused outright.
bool eat(std::string_view &text, std::string_view token) {
    if (token.empty() || text.substr(0, token.size()) != token)
        return false;
    text.remove_prefix(token.size());
    return true;
}

// The parsing rules, written again with a wide integer: blanks around, a sign, whole digits with
// group separators only between digits, a decimal separator and decimals; more than four
// decimals round half to even; out of range is no value.
std::optional<Int128> referenceParse(std::string_view text, Separators seps) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Checking after every whole digit keeps the value at or below about 1.27e30, and 2^100 times
    // 10000 is still below 2^114, so neither step can overflow the 128-bit integer.
    constexpr Int128 kCap = Int128(1) << 100; // far beyond any amount, so no overflow here
    Int128 whole = 0;
    bool any = false;
    while (!text.empty()) {
        if (digit(text.front())) {
            whole = whole * 10 + (text.front() - '0');
            if (whole > kCap)
                return std::nullopt;
            any = true;
            text.remove_prefix(1);
            // A group separator must be followed by a digit, but group widths are not checked:
            // with ",", "1,23" is accepted as 123, while "1," and "1,,2" are refused.
            if (eat(text, seps.group) && (text.empty() || !digit(text.front())))
                return std::nullopt;
        } else {
            break;
        }
    }
    // Units are ten-thousandths, so 12 becomes 120000.
    Int128 units = whole * 10000;
    std::string dropped;
    // The decimal part may stand without whole digits (".5" gives 5000) or be empty ("5." gives
    // 50000); a lone "." sets no digit and is refused below.
    if (eat(text, seps.decimal)) {
        int kept = 0;
        while (!text.empty() && digit(text.front())) {
            if (kept < 4) {
                // The first four decimals carry weights 1000, 100, 10 and 1.
                units += (text.front() - '0') * Int128(kept == 0   ? 1000
                                                       : kept == 1 ? 100
                                                       : kept == 2 ? 10
                                                                   : 1);
                ++kept;
            } else {
                // Digits beyond the fourth only decide the rounding.
                dropped.push_back(text.front());
            }
            any = true;
            text.remove_prefix(1);
        }
    }
    // Refuses text that is empty, only a sign, or has anything left after the number.
    if (!any || !text.empty())
        return std::nullopt;
    if (!dropped.empty()) {
        // Half to even on the fourth decimal: "0.00005" stays 0, "0.00015" becomes 2, and
        // "0.000051" becomes 1 because a nonzero digit follows the 5.
        const bool aboveHalf =
            dropped[0] > '5' ||
            (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool half = dropped[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && units % 2 == 1))
            units += 1;
    }
    // Rounding works on the magnitude before the sign is applied, so negative amounts round
    // symmetrically with positive ones.
    if (negative)
        units = -units;
    // The check comes after the sign, so the most negative 64-bit value is accepted even though
    // its magnitude is one more than the largest positive one.
    if (units < kMin || units > kMax)
        return std::nullopt;
    return units;
}

// Only called with values of zero or more; callers pass magnitudes.
std::string digitsOf(Int128 value) {
    if (value == 0)
        return "0";
    std::string out;
    while (value > 0) {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return out;
}

// A separator goes before each digit whose count of remaining digits is a multiple of three:
// "1234567" with "," gives "1,234,567", and an empty group only copies the digits.
std::string grouped(const std::string &whole, std::string_view group) {
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out.append(group);
        out.push_back(whole[i]);
    }
    return out;
}

// Two decimals, half to even, the sign only when the rounded value is not zero.
std::string referenceFixed2(Int128 units, std::string_view decimal, std::string_view group) {
    const bool negative = units < 0;
    // Negating the 64-bit minimum fits because the value is held in 128 bits.
    const Int128 magnitude = negative ? -units : units;
    Int128 cents = magnitude / 100;
    const Int128 rest = magnitude % 100;
    // Half a cent is 50 units: 12350 units give 123 cents with rest 50, and 123 is odd, so the
    // result is "1.24"; 12450 units stay at 124 cents, giving "1.24".
    if (rest > 50 || (rest == 50 && cents % 2 == 1))
        cents += 1;
    std::string twoDecimals = digitsOf(cents % 100);
    if (twoDecimals.size() < 2)
        twoDecimals.insert(0, "0");
    // A minus sign only when something is left after rounding: -49 units give "0.00", not "-0.00".
    std::string out = negative && cents != 0 ? "-" : "";
    return out + grouped(digitsOf(cents / 100), group) + std::string(decimal) + twoDecimals;
}

// Keeps all four decimals, drops trailing zeros and the separator when none are left, and never
// groups: 12500 units give "1.25", 30000 give "3", and -5 give "-0.0005".
std::string referencePlain(Int128 units, std::string_view decimal) {
    const bool negative = units < 0;
    const Int128 magnitude = negative ? -units : units;
    std::string decimals = digitsOf(magnitude % 10000);
    decimals.insert(0, 4 - decimals.size(), '0');
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    std::string out = negative ? "-" : "";
    out += digitsOf(magnitude / 10000);
    if (!decimals.empty())
        out += std::string(decimal) + decimals;
    return out;
}

// Bytes are read in host byte order; with fewer than eight bytes the missing ones stay zero.
std::int64_t int64From(const std::uint8_t *data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < 8 ? size : 8);
    return static_cast<std::int64_t>(bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // Bytes after the first are the text to parse.
    const Separators seps = kSeparators[data[0] % std::size(kSeparators)];
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    // Parsing.
    const std::optional<Currency> parsed = Currency::parse(text, seps.decimal, seps.group);
    const std::optional<Int128> expected = referenceParse(text, seps);
    require(parsed.has_value() == expected.has_value(), "parse accepts what the rules accept");
    if (parsed)
        require(Int128(parsed->units()) == *expected, "parse gives the exact value");
    // A text the parser refuses must give the same result as a default Currency.
    require(dataLineAmount(text) == Currency::parse(text, ".").value_or(Currency{}),
            "a data line's amount reads as parse reads it");

    // Formatting of any amount, taken from the raw bytes as well as from the parse.
    for (const std::int64_t units : {int64From(data + 1, size - 1), parsed ? parsed->units() : 0}) {
        const Currency amount = Currency::fromUnits(units);
        const std::string fixed = amount.toFixed2(seps.decimal);
        // toFixed2 never groups, so the reference is called with an empty group.
        require(fixed == referenceFixed2(units, seps.decimal, ""), "toFixed2");
        require(amount.toDisplay(seps.decimal, seps.group) ==
                    referenceFixed2(units, seps.decimal, seps.group),
                "toDisplay");
        require(amount.toPlain(seps.decimal) == referencePlain(units, seps.decimal), "toPlain");
        std::string appended = "x";
        appendFixed2(appended, amount);
        require(appended == "x" + amount.toFixed2(), "appendFixed2 matches toFixed2");
        // writeFixed2 writes no terminator; the returned end pointer gives the length.
        char buffer[kMaxFixed2Length];
        const char *end = writeFixed2(buffer, amount);
        require(std::string_view(buffer, static_cast<std::size_t>(end - buffer)) ==
                    amount.toFixed2(),
                "writeFixed2 matches toFixed2");
        // What is written reads back: exactly in general form, rounded to cents in two decimals.
        require(Currency::parse(amount.toPlain(seps.decimal), seps.decimal) == amount,
                "toPlain reads back");
        // 12351 units format as "1.24", which parses back as 12400, the value rounded to cents.
        require(Currency::parse(fixed, seps.decimal) == amount.roundedToCents(),
                "toFixed2 reads back as the amount rounded to cents");
        const Int128 cents = Int128(amount.roundedToCents().units());
        // Rounding to cents must give a multiple of 100 units that is no more than 50 units away
        // in either direction.
        require(cents % 100 == 0 && cents - Int128(units) <= 50 && Int128(units) - cents <= 50,
                "roundedToCents is within half a cent");
    }

    // A sum of many amounts, exact beyond the range of one.
    CurrencySum sum;
    Int128 reference = 0;
    // Each whole 8-byte chunk after the first byte is one amount, and a trailing part shorter than
    // 8 bytes is ignored; the 128-bit reference cannot overflow because each term is below 2^63.
    for (std::size_t i = 1; i + 8 <= size; i += 8) {
        const std::int64_t units = int64From(data + i, 8);
        // The low bit of the chunk's first byte chooses between adding and subtracting.
        if ((data[i] & 1) == 0) {
            sum.add(Currency::fromUnits(units));
            reference += units;
        } else {
            sum.subtract(Currency::fromUnits(units));
            reference -= units;
        }
    }
    require(sum.toFixed2(seps.decimal) == referenceFixed2(reference, seps.decimal, ""),
            "sum toFixed2");
    require(sum.toDisplay(seps.decimal, seps.group) ==
                referenceFixed2(reference, seps.decimal, seps.group),
            "sum toDisplay");
    require(sum.toPlain(seps.decimal) == referencePlain(reference, seps.decimal), "sum toPlain");
    // The exact sum may leave the 64-bit range, yet it must still be zero only when the reference
    // is zero.
    require(sum.isZero() == (reference == 0), "sum isZero");
    return 0;
}
