#include "chargefile/AmountText.h"

#include <charconv>
#include <cstdint>

namespace drovan {

char *writeFixed2(char *out, Currency amount) {
    // The caller's room ends kMaxFixed2Length after where the text starts, sign or not.
    char *const end = out + kMaxFixed2Length;
    const std::int64_t signedCents = roundHalfToEvenCents(amount.units());
    const bool negative = signedCents < 0;
    // Far from the edge of the range: a cent is a hundred units.
    const auto cents = static_cast<std::uint64_t>(negative ? -signedCents : signedCents);

    if (negative && cents != 0)
        *out++ = '-';
    out = std::to_chars(out, end, cents / 100).ptr;
    const auto hundredths = static_cast<unsigned>(cents % 100);
    *out++ = '.';
    *out++ = static_cast<char>('0' + hundredths / 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    return out;
}

void appendFixed2(std::string &out, Currency amount) {
    char buffer[kMaxFixed2Length];
    out.append(buffer, writeFixed2(buffer, amount));
}

} // namespace drovan
