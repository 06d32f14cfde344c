#include "chargefile/AmountText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace drovan {

namespace {

// "00" to "99".
constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void putPair(char *at, std::uint32_t value) {
    std::memcpy(at, kPairs.data() + 2 * value, 2);
}

} // namespace

char *writeFixed2(char *out, Currency amount) {
    // The caller's room ends kMaxFixed2Length after where the text starts, sign or not.
    char *const end = out + kMaxFixed2Length;
    const std::int64_t signedCents = roundHalfToEvenCents(amount.units());
    const bool negative = signedCents < 0;
    // Far from the edge of the range: a cent is a hundred units.
    const auto cents = static_cast<std::uint64_t>(negative ? -signedCents : signedCents);

    if (negative && cents != 0)
        *out++ = '-';
    const std::uint64_t whole = cents / 100;
    const auto hundredths = static_cast<std::uint32_t>(cents % 100);
    constexpr std::uint64_t kShortWhole = 100'000'000;
    if (std::endian::native == std::endian::little && whole < kShortWhole) {
        // Nearly every amount: its eight digits made in one machine word, four and four, then
        // two and two, then one and one, in the order they are written, and stored whole (the
        // room holds twelve bytes more); no digit is written and read back.
        std::uint64_t x = whole / 10'000 | (whole % 10'000) << 32;
        std::uint64_t q = (x * 10'486) >> 20 & 0x0000'007F'0000'007FULL;
        x = q | (x - q * 100) << 16;
        q = (x * 103) >> 10 & 0x000F'000F'000F'000FULL;
        x = q | (x - q * 10) << 8;
        // Leading zeros are the low bytes; at least one digit is written.
        const int zeros = x == 0 ? 7 : std::countr_zero(x) / 8;
        x = (x | 0x3030'3030'3030'3030ULL) >> (8 * zeros);
        std::memcpy(out, &x, sizeof x);
        out += 8 - zeros;
        const std::uint32_t point =
            '.' | (('0' + hundredths / 10) << 8) | (('0' + hundredths % 10) << 16);
        std::memcpy(out, &point, sizeof point);
        return out + 3;
    }
    out = std::to_chars(out, end, whole).ptr;
    *out++ = '.';
    putPair(out, hundredths);
    return out + 2;
}

void appendFixed2(std::string &out, Currency amount) {
    char buffer[kMaxFixed2Length];
    out.append(buffer, writeFixed2(buffer, amount));
}

} // namespace drovan
