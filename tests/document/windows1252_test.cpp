/*
 * Checks the Windows-1252 conversions: single bytes to and from Unicode code points, and whole
 * strings to and from UTF-8, with '?' for anything the code page cannot hold.
 */
#include "document/Windows1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace drovan;

namespace {

TEST(Windows1252Test, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // All 256 bytes must survive the round trip, so a byte the code page leaves unassigned, such
    // as 0x81, maps to the code point of the same number and back.
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
}

TEST(Windows1252Test, MapsTheHighRangeAndReplacesWhatItCannotHold) {
    EXPECT_EQ(cp1252::toUnicode(0x80), U'\u20AC');
    EXPECT_EQ(cp1252::toUnicode(0x9F), U'\u0178');
    EXPECT_EQ(cp1252::toUnicode(0x81), U'\u0081');
    EXPECT_EQ(cp1252::toUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(cp1252::fromUnicode(U'\u20AC'), '\x80');
    EXPECT_EQ(cp1252::fromUnicode(U'\u0080'), '?'); // C1 control that 0x80 does not mean
    EXPECT_EQ(cp1252::fromUnicode(U'\u4E2D'), '?');
    // Each character outside the code page becomes a single '?', whatever the length of its UTF-8
    // sequence.
    EXPECT_EQ(cp1252::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80"),
              "caf\xE9 \x80 ? ?");
    // Broken sequences: a stray continuation byte, a truncated lead, an overlong form.
    EXPECT_EQ(cp1252::fromUtf8("a\x80"
                               "b\xC3"),
              "a?b?");
    // An overlong two-byte form gives one '?' per byte, not one for the pair.
    EXPECT_EQ(cp1252::fromUtf8("\xC0\xAF"), "??");
}

} // namespace
