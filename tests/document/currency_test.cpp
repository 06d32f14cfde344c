/*
 * Checks the fixed-point money type. Currency holds a signed 64-bit count of ten-thousandths, so 7
 * is 70000 units. It parses text into that count, rounding a fifth decimal half to even, and
 * formats it back in plain, two-decimal and grouped display forms. The free rounding helpers are
 * run beside the member rounding so that both must give one answer. CurrencySum is checked for
 * holding totals beyond the range of a single amount.
 */
#include "document/Currency.h"

#include <gtest/gtest.h>

#include <limits>

using drovan::Currency;
using drovan::CurrencySum;
using drovan::roundHalfToEvenCents;
using drovan::roundsUpHalfToEven;

namespace {

// One parse expectation: the text, and the units it must give or nullopt where parse must refuse
// it.
struct ParseCase {
    const char *text;
    std::optional<std::int64_t> units;
};

TEST(CurrencyTest, ParsesFixedPointTextExactly) {
    // Units are ten-thousandths, so 1234.5 gives 12345000. Blanks may surround the number but not
    // split it, a sign may lead, and either side of the point may be empty but not both. A fifth
    // decimal rounds half to even: 1.00005 is 10000.5 units and stays 10000, while 1.00015 is
    // 10001.5 and goes to 10002. Both int64 limits parse exactly, and one unit past the maximum is
    // refused.
    const ParseCase cases[] = {
        {"0", 0},
        {"7", 70000},
        {"1234.5", 12345000},
        {"  1234.50 ", 12345000},
        {"0.10", 1000},
        {".5", 5000},
        {"5.", 50000},
        {"-2.25", -22500},
        {"+3", 30000},
        {"99999999999.99", 999999999999900},
        {"1.00005", 10000},  // tie to even: ...0 stays
        {"1.00015", 10002},  // tie to even: ...1 goes up
        {"1.000051", 10001}, // above the tie
        {"1.00004999", 10000},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
        {"922337203685477.5808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"ABC", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1,234.50", std::nullopt}, // no group separator allowed unless given
        {"1e3", std::nullopt},
        {"12 34", std::nullopt},
        {"$5", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Currency::parse(c.text);
        // Presence is compared first with ASSERT, so a wrong refusal ends the test before the
        // empty optional would be dereferenced.
        ASSERT_EQ(parsed.has_value(), c.units.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units);
        }
    }
}

// The second argument replaces the point as decimal separator and the third names an accepted
// group separator. With a comma as decimal separator a point is no longer read, and a doubled or
// trailing group separator is refused.
TEST(CurrencyTest, ParsesWithTheLocaleSeparatorsGiven) {
    EXPECT_EQ(Currency::parse("1234,5", ",")->units(), 12345000);
    EXPECT_FALSE(Currency::parse("1234.5", ",").has_value());
    EXPECT_EQ(Currency::parse("1.234,50", ",", ".")->units(), 12345000);
    EXPECT_EQ(Currency::parse("1,234.50", ".", ",")->units(), 12345000);
    EXPECT_FALSE(Currency::parse("1,,234", ".", ",").has_value());
    EXPECT_FALSE(Currency::parse("1,", ".", ",").has_value());
}

// Expected texts for one unit count: toPlain drops trailing zeros, toFixed2 rounds to cents, and
// toDisplay also groups thousands.
struct FormatCase {
    std::int64_t units;
    const char *plain;
    const char *fixed2;
    const char *display;
};

TEST(CurrencyTest, FormatsPlainFixedAndDisplayForms) {
    // A tie at the cent goes to the even cent: 10050 units is 1.005 and shows 1.00, while 10150 is
    // 1.015 and shows 1.02. A negative value that rounds to zero cents, -50, shows no sign. The
    // int64 minimum formats in full, its .5808 rounding down to .58.
    const FormatCase cases[] = {
        {0, "0", "0.00", "0.00"},
        {70000, "7", "7.00", "7.00"},
        {12345000, "1234.5", "1234.50", "1,234.50"},
        {999999999999900, "99999999999.99", "99999999999.99", "99,999,999,999.99"},
        {1000000000000000, "100000000000", "100000000000.00", "100,000,000,000.00"},
        {10050, "1.005", "1.00", "1.00"}, // tie to the even cent
        {10150, "1.015", "1.02", "1.02"},
        {10051, "1.0051", "1.01", "1.01"},
        {-12345000, "-1234.5", "-1234.50", "-1,234.50"},
        {-50, "-0.005", "0.00", "0.00"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808", "-922337203685477.58",
         "-922,337,203,685,477.58"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plain);
        const auto amount = Currency::fromUnits(c.units);
        EXPECT_EQ(amount.toPlain(), c.plain);
        EXPECT_EQ(amount.toFixed2(), c.fixed2);
        EXPECT_EQ(amount.toDisplay(".", ","), c.display);
    }
    // The literal is split because the hex escape would otherwise swallow the following digits 2,
    // 3 and 4; the group separator may be any single byte.
    EXPECT_EQ(Currency::fromUnits(12345000).toDisplay(",", "\xA0"), "1\xA0"
                                                                    "234,50");
    EXPECT_EQ(Currency::fromUnits(12345000).toPlain(","), "1234,5");
}

// roundedToCents keeps the unit scale, so 10150 becomes 10200. Negatives round symmetrically, so
// -10150 becomes -10200 and -10049 becomes -10000.
TEST(CurrencyTest, RoundsToCentsHalfToEven) {
    EXPECT_EQ(Currency::fromUnits(10050).roundedToCents().units(), 10000);
    EXPECT_EQ(Currency::fromUnits(10150).roundedToCents().units(), 10200);
    EXPECT_EQ(Currency::fromUnits(-10150).roundedToCents().units(), -10200);
    EXPECT_EQ(Currency::fromUnits(-10049).roundedToCents().units(), -10000);
}

// roundHalfToEvenCents returns cents, not units. At the int64 limits the dropped digits are 07 and
// 08, both below half, so the maximum gives 92233720368547758 cents.
TEST(CurrencyTest, RoundHalfToEvenIsTheOneRounding) {
    const struct {
        std::int64_t units;
        std::int64_t cents;
    } cases[] = {
        {0, 0},
        {49, 0},
        {50, 0},
        {51, 1},
        {150, 2},
        {250, 2},
        {-50, 0},
        {-150, -2},
        {-250, -2},
        {-251, -3},
        {12345678, 123457},
        {std::numeric_limits<std::int64_t>::max(), 92233720368547758},
        {std::numeric_limits<std::int64_t>::min(), -92233720368547758},
    };
    // Each case also goes through roundedToCents, which must give the same cents times 100, so the
    // two roundings cannot drift apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(roundHalfToEvenCents(c.units), c.cents);
        EXPECT_EQ(Currency::fromUnits(c.units).roundedToCents().units(), c.cents * 100);
    }
    // An exact half (5 of 10) rounds up only when the third argument is true. 51 of 100 rounds up
    // and 49 of 100 does not, whatever the flag.
    EXPECT_FALSE(roundsUpHalfToEven(5, 10, false));
    EXPECT_TRUE(roundsUpHalfToEven(5, 10, true));
    EXPECT_TRUE(roundsUpHalfToEven(51, 100, false));
    EXPECT_FALSE(roundsUpHalfToEven(49, 100, true));
}

// The sum adds exactly: 0.10 plus 0.20 is 0.30 with no residue, so taking 0.30 away leaves zero.
TEST(CurrencySumTest, AddsExactlyAndBeyondOneAmountsRange) {
    CurrencySum sum;
    sum.add(*Currency::parse("0.10"));
    sum.add(*Currency::parse("0.20"));
    EXPECT_EQ(sum.toFixed2(), "0.30");
    sum.subtract(*Currency::parse("0.30"));
    EXPECT_TRUE(sum.isZero());
    EXPECT_EQ(sum.toDisplay(".", ","), "0.00");

    // Four maximum amounts make 36893488147419103228 units, more than int64 holds. The plain form
    // shows all four decimals, and the display form rounds them to .32.
    const auto max = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    CurrencySum big;
    for (int i = 0; i < 4; ++i)
        big.add(max);
    // 4 * 9223372036854775807 units
    EXPECT_EQ(big.toPlain(), "3689348814741910.3228");
    EXPECT_EQ(big.toDisplay(".", ","), "3,689,348,814,741,910.32");
    for (int i = 0; i < 4; ++i)
        big.subtract(max);
    EXPECT_TRUE(big.isZero());

    // Below zero the sum works the same way: twice the maximum taken away, then one unit added
    // back toward zero.
    CurrencySum negative;
    negative.subtract(max);
    negative.subtract(max);
    EXPECT_EQ(negative.toPlain(), "-1844674407370955.1614");
    negative.add(Currency::fromUnits(1));
    EXPECT_EQ(negative.toPlain(), "-1844674407370955.1613");
}

} // namespace
