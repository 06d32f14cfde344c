/*
 * Checks how import columns are understood: reading amounts, guessing which column holds which
 * field from the column names, telling whether a row holds names, and remembering a user's mapping
 * for a file with the same names. Amounts come back as Currency in ten-thousandths, so 1234.50
 * reads as 12,345,000 units.
 */
#include "import/ImportColumns.h"

#include "import/DelimitedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace drovan {
namespace {

TEST(ImportColumns, ReadsAmountsExactly) {
    // Currency signs, thousands commas, blanks around the amount and a minus before the sign are
    // accepted. A decimal comma, a second point, an exponent or a sign with no digits give no
    // value. Rounding to four decimals is half to even: 0.00005 gives 0 units and 0.00015 gives 2.
    const struct {
        const char *text;
        std::optional<std::int64_t> units;
    } cases[] = {
        {"1234.50", 12345000},
        {"$1,234.50", 12345000},
        {"  $ 1,234.50  ", 12345000},
        {"1,234,567.891", 12345678910},
        {"\x80"
         "12.5",
         125000}, // the euro sign in Windows-1252
        {"\xA3"
         "7",
         70000}, // the pound sign
        {"-$5.00", -50000},
        {"0.1", 1000},
        {"99999999999.99", 999999999999900},
        {"0.00005", 0}, // half to even at the fourth decimal
        {"0.00015", 2},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12,50 EUR", std::nullopt},
        {"1.2.3", std::nullopt},
        {"$", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Currency> amount = readImportAmount(c.text);
        ASSERT_EQ(amount.has_value(), c.units.has_value());
        if (amount) {
            EXPECT_EQ(amount->units(), *c.units);
        }
    }
}

TEST(ImportColumns, GuessesColumnsFromTheirNames) {
    using M = std::array<std::optional<std::size_t>, kImportFieldCount>;
    const struct {
        const char *name;
        std::vector<std::string> names;
        M expected;
    } cases[] = {
        {"the export's own names",
         {"Jurisdiction", "Folio Number", "Name", "Amount", "Explanation", "Explanation Type",
          "Explanation Note"},
         {0, 1, 2, 3, 4, 5, 6}},
        {"a billing system's names, any case",
         {"ROLL NUMBER", "jur", "Owner", "Balance", "Service", "note"},
         {1, 0, 2, 3, std::nullopt, 4, 5}},
        {"other usual names",
         {"Roll", "Arrears", "Description", "Type", " folio "},
         {std::nullopt, 0, std::nullopt, 1, 2, 3, std::nullopt}},
        {"first column wins", {"Name", "Owner"}, {std::nullopt, std::nullopt, 0}},
        {"unknown names", {"Column 1", "Account", "Folio No."}, {}},
    };
    // Fields run Jurisdiction, Folio, Name, Amount, Explanation, Explanation Type, Explanation
    // Note. Names match in any case and with blanks around them, and the first matching column
    // wins: in the third case Roll at 0 takes Folio before " folio " at 4. Folio No. is not taken
    // as a folio.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guessColumns(c.names).columns, c.expected);
    }
}

TEST(ImportColumns, FirstRowHoldsNamesWhenNoCellIsANumber) {
    const ImportSheet sheet = readDelimited("Jur,Folio,Name\r\n723,12345.678,SMITH\r\n"
                                            "Total,$1\r\n",
                                            FieldSeparator::Comma);
    // Row 2 counts as data because $1 reads as an amount.
    EXPECT_TRUE(looksLikeColumnNames(sheet, 0));
    EXPECT_FALSE(looksLikeColumnNames(sheet, 1));
    EXPECT_FALSE(looksLikeColumnNames(sheet, 2));
    EXPECT_EQ(columnNames(sheet, true), (std::vector<std::string>{"Jur", "Folio", "Name"}));
    // Without a names row the columns are named Column 1 onward, and a blank name takes the same
    // fallback for its position.
    EXPECT_EQ(columnNames(sheet, false),
              (std::vector<std::string>{"Column 1", "Column 2", "Column 3"}));
    const ImportSheet blankName = readDelimited("Jur,,Name\r\n", FieldSeparator::Comma);
    EXPECT_EQ(columnNames(blankName, true), (std::vector<std::string>{"Jur", "Column 2", "Name"}));
}

TEST(ImportColumns, RemembersAMappingForTheSameNames) {
    const std::vector<std::string> names = {"A", "B", "C"};
    ColumnMapping mapping;
    mapping[ImportField::Folio] = 2;
    mapping[ImportField::Name] = 0;
    const RememberedMapping remembered = rememberMapping(names, mapping);
    // A remembered mapping comes back only for the same names in the same order; fewer names or
    // reordered names give none.
    EXPECT_EQ(recallMapping(names, remembered), mapping);
    EXPECT_EQ(recallMapping({"A", "B"}, remembered), std::nullopt);
    EXPECT_EQ(recallMapping({"A", "C", "B"}, remembered), std::nullopt);
}

} // namespace
} // namespace drovan
