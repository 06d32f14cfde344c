/*
 * Checks splitDataLine against plainSplit, a direct restatement of the splitting rule, over fixed
 * lines and 20000 random ones. It also checks that dataLineAmount reads an amount field exactly as
 * Currency::parse with a "." separator does, taking a default Currency where parsing fails. Under
 * the rule, a line is cleaned by RemoveCommasAndDoubleQuotes, then must hold four non-empty fields
 * ending in commas, followed by a fifth field with no comma.
 */
#include "chargefile/LineParts.h"
#include "reference/Folio.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace drovan;

namespace {

// The rule spelt out plainly, to hold the one-pass split against.
DataLineFields plainSplit(std::string_view line, std::string &cleaned) {
    // Cleaning into the caller's string keeps the text that rest and the fields view alive after
    // return.
    cleaned = RemoveCommasAndDoubleQuotes(line);
    DataLineFields out;
    out.cleaned = cleaned;
    std::string_view rest = cleaned;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        // A missing comma or an empty field is a layout problem, e.g. ",,,," fails on the first
        // field.
        if (comma == std::string_view::npos || comma == 0) {
            out.layoutProblem = true;
            return out;
        }
        out.fields[i] = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    out.fields[4] = rest;
    // An extra comma in the rest flags a problem even with all five fields filled, e.g.
    // "...,120.00,,".
    out.layoutProblem = rest.find(',') != std::string_view::npos;
    return out;
}

TEST(LinePartsTest, SplitDataLineCleansAndSplitsAsTheRuleSays) {
    std::vector<std::string> lines = {
        "",
        "   ",
        "723,12345.678,SMITH JOHN,120.00,GARBAGE",
        "  723,12345.678,SMITH JOHN,120.00,GARBAGE \t",
        "723,\"12345.678\",\"SMITH, JOHN\",120.00,GARBAGE",
        "723,12345.678,SMITH  JOHN,120.00,GARBAGE",
        "723,12345.678,SMITH JOHN,120.00,",
        "723,12345.678,SMITH JOHN,120.00,,",
        "723,12345.678,SMITH JOHN,1,234.50,GARBAGE",
        ",,,,",
        "a \" b , c",
        std::string("\0A\0", 3),
        "A\t\tB",
    };
    // Lines over the characters the rule treats specially, long enough to cross eight-byte words.
    std::mt19937 random(7);
    // Space, quote, comma, A, tab and NUL, drawn with a fixed seed so every run sees the same
    // lines, each 0 to 23 characters long.
    const std::string alphabet = std::string(" \",A,\t") + '\0';
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k)
            line.push_back(alphabet[random() % alphabet.size()]);
        lines.push_back(line);
    }
    std::string scratch;
    std::string plainCleaned;
    DataLineFields split;
    for (const auto &line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        // scratch and split are reused for every line, so each call must fully overwrite what the
        // previous line left.
        splitDataLine(line, scratch, split);
        const DataLineFields expected = plainSplit(line, plainCleaned);
        EXPECT_EQ(split.cleaned, expected.cleaned);
        ASSERT_EQ(split.layoutProblem, expected.layoutProblem);
        // Fields are compared only on a valid layout, because plainSplit stops filling them at the
        // first problem.
        if (!expected.layoutProblem) {
            for (std::size_t f = 0; f < 5; ++f)
                EXPECT_EQ(split.fields[f], expected.fields[f]) << "field " << f + 1;
        }
    }
}

TEST(LinePartsTest, AnAmountReadsAsParseReadsIt) {
    const char *fields[] = {"120.00",
                            "0.75",
                            "7",
                            "7.5",
                            "7.505",
                            "99999999999.99",
                            "12345678901234.99",
                            "123456789012345.99",
                            "1234567890123456.99",
                            "-5.25",
                            "+5.25",
                            " 5.25",
                            "5.25 ",
                            "5..25",
                            ".25",
                            "5.2a",
                            "a5.25",
                            "1,234.50",
                            "",
                            "ABC",
                            "00000000000001.10",
                            "9223372036854775807"};
    for (const char *field : fields) {
        SCOPED_TRACE(field);
        EXPECT_EQ(dataLineAmount(field), Currency::parse(field, ".").value_or(Currency{}));
    }
    // Anchors the comparison to a known value, so agreeing with parse cannot hide both giving the
    // same wrong result.
    EXPECT_EQ(dataLineAmount("1234.50"), Currency::fromWhole(1234, 50));
}

} // namespace
