/*
 * Checks that the direct amount writers appendFixed2 and writeFixed2 give exactly
 * Currency::toFixed2's text, including the rounding of half-cent ties and the int64 extremes. It
 * also checks that writeFixed2 stays within kMaxFixed2Length.
 */
#include "chargefile/AmountText.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using drovan::appendFixed2;
using drovan::Currency;
using drovan::kMaxFixed2Length;
using drovan::writeFixed2;

namespace {

TEST(AmountTextTest, AppendsWhatToFixed2Gives) {
    std::vector<std::int64_t> units = {
        0, 1, 49, 50, 51, 149, 150, 151, -1, -50, -51, -150, 70000, 12345000,
        // Eight digits before the point, and nine.
        999999999900, 999999999950, 1000000000000, -999999999900, -1000000000000, 999999999999900,
        1000000000000000, std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max() - 49,
        std::numeric_limits<std::int64_t>::min() + 50};
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        // Every magnitude, and ties to the cent in particular.
        const auto value = static_cast<std::int64_t>(random() >> (random() % 64));
        units.push_back(value);
        units.push_back(-value);
        units.push_back(value / 100 * 100 + 50);
    }
    for (const std::int64_t u : units) {
        SCOPED_TRACE(u);
        // The leading x checks that the text is appended after what the string already holds.
        std::string out = "x";
        appendFixed2(out, Currency::fromUnits(u));
        EXPECT_EQ(out, "x" + Currency::fromUnits(u).toFixed2());
    }
}

TEST(AmountTextTest, WritesWithinTheCallersRoomWhateverTheSign) {
    const struct {
        std::int64_t units;
        const char *text;
    } cases[] = {
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.58"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.58"},
        {-50, "0.00"}, // rounds to zero: no sign
        {-51, "-0.01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        // Exactly the room promised, on the heap so that a write past it is caught.
        const auto room = std::make_unique<char[]>(kMaxFixed2Length);
        char *const end = writeFixed2(room.get(), Currency::fromUnits(c.units));
        // The returned pointer marks the end of the text and must not lie past the room.
        ASSERT_LE(end - room.get(), static_cast<std::ptrdiff_t>(kMaxFixed2Length));
        EXPECT_EQ(std::string(room.get(), end), c.text);
    }
}

} // namespace
