#include "document/ChargeFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;

namespace {

ChargeTable sampleTable() {
    ChargeTable table;
    const ChargeRecord rows[] = {
        {"701", "12345.678", "SMITH JOHN", Currency::fromWhole(10), "GARBAGE", "", "Garbage"},
        {"759", "123456.789", "JONES MARY", Currency::fromWhole(20), "SEWER", "", "Sewer"},
        {"701", "00012.345", "\xC9MILE BLACKSMITH", Currency::fromWhole(30), "WATER", "", "Water"},
        {"762", "45678.123", "O'BRIEN 701", Currency::fromWhole(40), "LATE", "LATE", "Other"},
    };
    for (const ChargeRecord &r : rows)
        table.append(r);
    return table;
}

std::vector<std::size_t> matchesOf(const ChargeTable &table, const char *text) {
    const ChargeQuery query(text);
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        if (query.matches(table, row))
            rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(ChargeQueryTest, MatchesFolioDigitsNamesAndJurisdictions) {
    const ChargeTable table = sampleTable();
    struct Case {
        const char *text;
        std::vector<std::size_t> rows;
    };
    const std::vector<Case> cases = {
        {"12345678", {0}},    // the folio's digits, without its point
        {"12345.678", {0}},   // or with it
        {"  12345678 ", {0}}, // blanks around count for nothing
        {"12345", {2}},       // leading zeros count for nothing: 00012.345
        {"0012.345", {2}},    //
        {"2345", {}},         // the whole number, not a part of it
        {"12345679", {}},     //
        {"smith", {0, 2}},    // a name without case, anywhere in it
        {"Mary", {1}},        //
        {"\xE9mile", {2}},    // accented letters without case too
        {"o'brien", {3}},     //
        {"701", {0, 2, 3}},   // a jurisdiction code, and a name that holds it
        {"759", {1}},         //
        {"76", {}},           // part of a code is no code
        {"SMITH 12", {}},     // letters and digits: a name only
        {"", {}},             //
        {"   ", {}},          //
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matchesOf(table, c.text), c.rows);
    }
}

TEST(ChargeQueryTest, FoldsTheLettersOfWindows1252) {
    EXPECT_EQ(foldCase('a'), 'A');
    EXPECT_EQ(foldCase('Z'), 'Z');
    EXPECT_EQ(foldCase('\xE9'), '\xC9'); // é É
    EXPECT_EQ(foldCase('\x9A'), '\x8A'); // š Š
    EXPECT_EQ(foldCase('\xFF'), '\x9F'); // ÿ Ÿ
    EXPECT_EQ(foldCase('\xF7'), '\xF7'); // ÷ has no capital
    EXPECT_EQ(foldCase('1'), '1');
}

TEST(ChargeFinderTest, StepsThroughTheMatchesWrappingAtTheEnds) {
    const ChargeTable table = sampleTable();
    ChargeOrder order;
    order.showEntryOrder(table.rowCount());
    ChargeFinder finder;
    finder.setText("701");
    EXPECT_EQ(finder.matchCount(table, order), 3u);
    using D = StepDirection;
    EXPECT_EQ(finder.step(table, order, std::nullopt, D::Next), 0u);
    EXPECT_EQ(finder.step(table, order, 0, D::Next), 2u);
    EXPECT_EQ(finder.step(table, order, 2, D::Next), 3u);
    EXPECT_EQ(finder.step(table, order, 3, D::Next), 0u);     // wraps
    EXPECT_EQ(finder.step(table, order, 0, D::Previous), 3u); // wraps back
    EXPECT_EQ(finder.step(table, order, 1, D::Previous), 0u);
    EXPECT_EQ(finder.step(table, order, std::nullopt, D::Previous), 3u);
    EXPECT_EQ(finder.firstFrom(table, order, 1), 2u);
    EXPECT_EQ(finder.firstFrom(table, order, 3), 3u);

    EXPECT_EQ(finder.status(table, order, 2), "2 of 3");
    EXPECT_EQ(finder.status(table, order, 1), "0 of 3");
    finder.setText("NOBODY");
    EXPECT_EQ(finder.step(table, order, 0, D::Next), std::nullopt);
    EXPECT_EQ(finder.status(table, order, 0), "Not found");
    finder.setText("");
    EXPECT_EQ(finder.status(table, order, 0), "");
}

TEST(ChargeFinderTest, GoesInTheOrderTheGridShows) {
    ChargeTable table = sampleTable();
    ChargeOrder order;
    order.sortBy(table, ChargeColumn::Payment_Amount, SortDirection::Descending,
                 TextCollation::byteOrder());
    ChargeFinder finder;
    finder.setText("701");
    // Entry rows 3, 2, 1, 0 show as view rows 0, 1, 2, 3: the matches 0, 2, 3 are views 3, 1, 0.
    EXPECT_EQ(finder.step(table, order, std::nullopt, StepDirection::Next), 0u);
    EXPECT_EQ(finder.step(table, order, 0, StepDirection::Next), 1u);
    EXPECT_EQ(finder.step(table, order, 1, StepDirection::Next), 3u);
    EXPECT_EQ(finder.status(table, order, 3), "3 of 3");

    // A changed table is searched again once told.
    table.setCurrentRow(1);
    table.replaceCurrent(ChargeRecord{"701", "1.000", "X", Currency::fromWhole(20), "", "", ""});
    EXPECT_EQ(finder.matchCount(table, order), 3u);
    finder.invalidate();
    EXPECT_EQ(finder.matchCount(table, order), 4u);
}
