/*
 * Tests ChargeTable as a store of charge rows: appending, replacing and deleting rows, how the
 * current row moves, how stored texts are cut to fixed widths, and that copies and assignments
 * stay independent of their source. Each test fills a table through append and reads it back by
 * row index, either whole through row() or field by field through the getters.
 */
#include "document/ChargeTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace drovan;

namespace {

// Builds a charge that differs only in folio and amount; the amount text must parse, since the
// result is dereferenced.
ChargeRecord charge(const char *folio, const char *amount) {
    return ChargeRecord{"701",         folio, "SMITH",  *Currency::parse(amount),
                        "BIN GARBAGE", "BIN", "Garbage"};
}

TEST(ChargeTableTest, DeleteMovesToTheFollowingRowOrTheNewLast) {
    ChargeTable table;
    for (const char *folio : {"a", "b", "c"})
        table.append(charge(folio, "1"));
    table.setCurrentRow(1);
    // Deleting row 1 of a, b, c leaves a, c and keeps the current row at 1, which now holds the
    // following row, c.
    table.deleteCurrent();
    EXPECT_EQ(table.currentRow(), 1u);
    EXPECT_EQ(table.folioNumber(1), "c");
    // Deleting the last row moves the current row back to the new last row, index 0.
    table.deleteCurrent();
    EXPECT_EQ(table.currentRow(), 0u);
    EXPECT_EQ(table.folioNumber(0), "a");
    table.setCurrentRow(5); // out of range: ignored
    EXPECT_EQ(table.currentRow(), 0u);
}

TEST(ChargeTableTest, CutsValuesToTheirWidths) {
    ChargeTable table;
    const std::string longText(300, 'X');
    // Jurisdiction "7012" is cut to 3 characters, folio to 20, name, explanation and note to 50,
    // and the button text to 10, so "Garbage and more" becomes "Garbage an".
    table.append(ChargeRecord{"7012", longText, longText, Currency{}, longText, longText,
                              "Garbage and more"});
    const ChargeRecord stored = table.row(0);
    EXPECT_EQ(stored.Jurisdiction, "701");
    EXPECT_EQ(stored.Folio_Number.size(), 20u);
    EXPECT_EQ(stored.Name.size(), 50u);
    EXPECT_EQ(stored.Explanation.size(), 50u);
    EXPECT_EQ(stored.Explanation_Note.size(), 50u);
    EXPECT_EQ(stored.Explanation_Button, "Garbage an");

    const ChargeRecord change{"702", "1.000", "DOE", *Currency::parse("2"), "WATER", "", "Water"};
    // Values within their widths are stored unchanged, so the replaced row compares equal to what
    // was given.
    table.replaceCurrent(change);
    EXPECT_EQ(table.row(0), change);
}

TEST(ChargeTableTest, ACopyGoesItsOwnWayAfterwards) {
    ChargeTable table;
    // Enough rows to fill more than one text block.
    for (int i = 0; i < 3000; ++i)
        table.append(ChargeRecord{"701", std::to_string(i) + ".000", "OWNER", Currency{}, "WATER",
                                  "", "Water"});
    table.setCurrentRow(7);
    // The copy starts with the source's rows and current row 7; every change after this touches
    // only one side.
    ChargeTable copy = table;
    copy.append(ChargeRecord{"723", "COPY", "COPY", Currency::fromUnits(1), "X", "", "Other"});
    copy.setCurrentRow(0);
    copy.replaceCurrent(ChargeRecord{"759", "FIRST", "FIRST", Currency{}, "Y", "", "Other"});
    table.append(ChargeRecord{"781", "ORIGINAL", "ORIGINAL", Currency{}, "Z", "", "Other"});

    ASSERT_EQ(copy.rowCount(), 3001u);
    ASSERT_EQ(table.rowCount(), 3001u);
    EXPECT_EQ(copy.folioNumber(3000), "COPY");
    EXPECT_EQ(table.folioNumber(3000), "ORIGINAL");
    EXPECT_EQ(copy.folioNumber(0), "FIRST");
    EXPECT_EQ(table.folioNumber(0), "0.000");
    EXPECT_EQ(copy.folioNumber(2999), "2999.000");
    // The table's own append made its new last row current, untouched by the copy's
    // setCurrentRow(0).
    EXPECT_EQ(table.currentRow(), 3000u);

    // Assigned over a table that had rows of its own.
    copy = table;
    EXPECT_EQ(copy.folioNumber(3000), "ORIGINAL");
    EXPECT_EQ(copy.currentRow(), table.currentRow());
}

TEST(ChargeTableTest, ManyRowsKeepTheirTextsAcrossBlocksAndCopies) {
    ChargeTable table;
    const std::size_t rows = 100000;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        table.append(ChargeRecord{"7" + n.substr(0, 2), n + ".000", "OWNER " + n,
                                  Currency::fromUnits(static_cast<std::int64_t>(i)),
                                  "NOTE " + n + " WATER", "NOTE " + n, "Water"});
    }
    table.setCurrentRow(500);
    table.replaceCurrent(ChargeRecord{"799", "1.000", "CHANGED", Currency{}, "X", "X", "Other"});
    table.setCurrentRow(0);
    // Deleting row 0 shifts every row down one, so row i now holds what was appended as i + 1, and
    // the row changed at 500 sits at 499.
    table.deleteCurrent();

    const ChargeTable copy = table;
    ASSERT_EQ(copy.rowCount(), rows - 1);
    // Rows at both ends and on either side of the changed row, compared between the copy and its
    // source.
    for (const std::size_t i : {std::size_t{0}, std::size_t{498}, std::size_t{499}, rows - 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy.row(i), table.row(i));
        if (i == 499) { // row 500 before the first was deleted
            EXPECT_EQ(table.name(i), "CHANGED");
            continue;
        }
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(table.folioNumber(i), n + ".000");
        EXPECT_EQ(table.name(i), "OWNER " + n);
        EXPECT_EQ(table.explanationNote(i), "NOTE " + n);
        EXPECT_EQ(table.amount(i).units(), static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(copy.currentRow(), table.currentRow());
    // Texts are packed: a row costs its texts plus a small entry, not its widths.
    EXPECT_LT(table.memoryUsage() / table.rowCount(), 150u);
}

} // namespace
