/*
 * Tests the cell rule and the two summaries built over a ChargeTable: cellStateOf tells whether a
 * value, an amount or a stored cell shows red, typeSummary sums amounts into four fixed type rows,
 * and noteSummary groups amounts by type and full explanation. Each cell case is checked on the
 * plain value and again after being stored in a table and read back by row and column, so both
 * forms of the rule must agree. Helpers turn summary rows into strings so that a whole summary
 * compares in one expectation.
 */
#include "document/ChargeViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace drovan;

namespace {

// Only Red is told apart from every other state; comparing names with EXPECT_STREQ makes a failure
// print the state.
const char *nameOf(CellState state) {
    return state == CellState::Red ? "Red" : "Normal";
}

// A charge with every field valid, so that only the field under test can make a cell red.
ChargeRecord validCharge() {
    return ChargeRecord{"701",         "12345.678", "SMITH JOHN", Currency::fromWhole(10),
                        "METER WATER", "METER",     "Water"};
}

// Writes one column's value as text; for Payment_Amount the text must parse, since the parsed
// amount is dereferenced.
void setField(ChargeRecord &record, ChargeColumn column, const std::string &value) {
    switch (column) {
    case ChargeColumn::Jurisdiction:
        record.Jurisdiction = value;
        break;
    case ChargeColumn::Folio_Number:
        record.Folio_Number = value;
        break;
    case ChargeColumn::Name:
        record.Name = value;
        break;
    case ChargeColumn::Payment_Amount:
        record.Payment_Amount = *Currency::parse(value);
        break;
    case ChargeColumn::Explanation:
        record.Explanation = value;
        break;
    case ChargeColumn::Explanation_Note:
        record.Explanation_Note = value;
        break;
    case ChargeColumn::Explanation_Button:
        record.Explanation_Button = value;
        break;
    }
}

struct CellCase {
    ChargeColumn column;
    std::string value;
    CellState expected;
};

TEST(RedCellRuleTest, CasesByColumn) {
    using C = ChargeColumn;
    constexpr CellState N = CellState::Normal;
    constexpr CellState R = CellState::Red;
    const std::vector<CellCase> cases = {
        {C::Jurisdiction, "701", N},
        {C::Jurisdiction, "759", N},
        {C::Jurisdiction, "801", R}, // does not begin with 7
        {C::Jurisdiction, "70", R},  // too short
        {C::Jurisdiction, "7A1", R}, // not all digits
        {C::Jurisdiction, "", R},    // empty
        {C::Jurisdiction, "7 1", R}, // a blank is not a digit
        {C::Folio_Number, "12345.678", N},
        {C::Folio_Number, "123456.789", N},
        {C::Folio_Number, "1234567.890", R}, // too long
        {C::Folio_Number, "12345.67", R},    // two decimals
        {C::Folio_Number, "12345.6789", R},  // four decimals
        {C::Folio_Number, "12345678", R},    // no point
        {C::Folio_Number, "12.345.678", R},  // two points
        {C::Folio_Number, "123.456.78", R},  // two points, the first followed by more than three
        {C::Folio_Number, "12345.67A", R},   // a letter after the point
        {C::Folio_Number, "A2345.678", R},   // a letter before the point
        {C::Folio_Number, "12 45.678", R},   // a blank
        {C::Folio_Number, "", R},
        {C::Name, "SMITH JOHN", N},
        {C::Name, "", R},
        {C::Explanation, "METER WATER", N},
        {C::Explanation, "", R},
        {C::Payment_Amount, "0", R},
        {C::Payment_Amount, "0.01", N},
        {C::Payment_Amount, "0.0001", N}, // not zero, though it shows as 0.00
        {C::Payment_Amount, "-5", N},
        {C::Explanation_Note, "", N}, // never red
        {C::Explanation_Button, "", N},
        {C::Explanation_Button, "water", N},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE("column " + std::to_string(static_cast<int>(c.column)) + ", value \"" +
                     c.value + "\"");
        // First the rule on the value alone, by column.
        EXPECT_STREQ(nameOf(cellStateOf(c.column, c.value)), nameOf(c.expected));

        // The same value stored in a table, read back by row and column as the grid reads it.
        ChargeRecord record = validCharge();
        setField(record, c.column, c.value);
        ChargeTable table;
        table.append(record);
        EXPECT_STREQ(nameOf(cellStateOf(table, 0, c.column)), nameOf(c.expected));
        // The other checked columns must stay Normal, which shows the valid charge passes and only
        // the field under test can turn red; the note and button columns are left out of this
        // list.
        for (ChargeColumn other :
             {C::Jurisdiction, C::Folio_Number, C::Name, C::Payment_Amount, C::Explanation}) {
            if (other != c.column) {
                EXPECT_STREQ(nameOf(cellStateOf(table, 0, other)), "Normal");
            }
        }
    }
}

TEST(RedCellRuleTest, AZeroAmountIsRedWhateverItsDecimals) {
    // A loaded amount that could not be read is 0.00; its plain text is "0".
    EXPECT_STREQ(nameOf(cellStateOf(*Currency::parse("0.00"))), "Red");
    EXPECT_STREQ(
        nameOf(cellStateOf(ChargeColumn::Payment_Amount, Currency::parse("0.00")->toPlain())),
        "Red");
    // Any nonzero amount is Normal.
    EXPECT_STREQ(nameOf(cellStateOf(Currency::fromWhole(1234, 50))), "Normal");
}

// Only the explanation, type button and amount vary; the note is left empty.
ChargeRecord charge(const char *explanation, const char *button, const char *amount) {
    return ChargeRecord{"701",       "12345.678", "SMITH", *Currency::parse(amount),
                        explanation, "",          button};
}

ChargeTable tableOf(const std::vector<ChargeRecord> &records) {
    ChargeTable table;
    for (const ChargeRecord &r : records)
        table.append(r);
    return table;
}

// Each type row becomes its type and its amount with two decimals.
std::vector<std::string> typeRowsOf(const std::vector<TypeSummaryRow> &rows) {
    std::vector<std::string> out;
    for (const TypeSummaryRow &r : rows)
        out.push_back(r.Explanation_Button + " " + r.Payment_Amount.toFixed2());
    return out;
}

// Fields are joined with "|" because explanations contain blanks.
std::vector<std::string> noteRowsOf(const std::vector<NoteSummaryRow> &rows) {
    std::vector<std::string> out;
    for (const NoteSummaryRow &r : rows)
        out.push_back(r.Explanation_Button + "|" + r.Explanation + "|" +
                      r.Payment_Amount.toFixed2());
    return out;
}

using Rows = std::vector<std::string>;

// Four rows come back even with no charges, always in the order Garbage, Sewer, Water, Other.
TEST(TypeSummaryTest, EmptyCollectionHasFourZeroRows) {
    EXPECT_EQ(typeRowsOf(typeSummary(ChargeTable{})),
              (Rows{"Garbage 0.00", "Sewer 0.00", "Water 0.00", "Other 0.00"}));
}

TEST(TypeSummaryTest, SumsEachTypeExactlyInTheFixedOrder) {
    const ChargeTable table = tableOf({
        charge("LATE FEE", "Other", "5"),
        charge("WATER", "Water", "0.10"),
        charge("BIN GARBAGE", "Garbage", "100.25"),
        charge("METER WATER", "Water", "0.20"),
        charge("GARBAGE", "Garbage", "-0.25"),
        // Types are compared exactly: these count for no type.
        charge("WATER", "water", "1000"),
        charge("SEWER", "", "1000"),
    });
    // Garbage is 100.25 plus -0.25, giving 100.00; Water is 0.10 plus 0.20, exactly 0.30; the two
    // rows of 1000 match no type and appear nowhere.
    EXPECT_EQ(typeRowsOf(typeSummary(table)),
              (Rows{"Garbage 100.00", "Sewer 0.00", "Water 0.30", "Other 5.00"}));
}

TEST(TypeSummaryTest, SumsBeyondTheRangeOfOneAmountStayExact) {
    // Three of the largest int64 amounts overflow int64, so the sum must be kept in a wider form;
    // rows[1] is the Sewer row in the fixed order.
    const Currency largest = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    ChargeTable table;
    for (int i = 0; i < 3; ++i)
        table.append(ChargeRecord{"701", "12345.678", "SMITH", largest, "SEWER", "", "Sewer"});
    const std::vector<TypeSummaryRow> rows = typeSummary(table);
    // 3 * (2^63 - 1) ten-thousandths.
    EXPECT_EQ(rows[1].Payment_Amount.toPlain(), "2767011611056432.7421");
    const std::vector<NoteSummaryRow> notes = noteSummary(table);
    ASSERT_EQ(notes.size(), 1u);
    // All three rows share one type and explanation, so the note summary has one group with the
    // same exact total.
    EXPECT_EQ(notes[0].Payment_Amount, rows[1].Payment_Amount);

    const Currency smallest = Currency::fromUnits(std::numeric_limits<std::int64_t>::min());
    ChargeTable negative;
    for (int i = 0; i < 3; ++i)
        negative.append(ChargeRecord{"701", "12345.678", "SMITH", smallest, "WATER", "", "Water"});
    // Three of the smallest amounts and one of the largest, all Water, which is rows[2] in the
    // fixed order.
    negative.append(ChargeRecord{"701", "12345.678", "SMITH", largest, "WATER", "", "Water"});
    // -3 * 2^63 + 2^63 - 1 ten-thousandths.
    EXPECT_EQ(typeSummary(negative)[2].Payment_Amount.toPlain(), "-1844674407370955.1617");
    EXPECT_EQ(noteSummary(negative)[0].Payment_Amount.toPlain(), "-1844674407370955.1617");
}

TEST(NoteSummaryTest, EmptyCollectionHasNoRows) {
    // Unlike typeSummary, no charges give no rows at all.
    EXPECT_TRUE(noteSummary(ChargeTable{}).empty());
}

TEST(NoteSummaryTest, GroupsByTheFullExplanation) {
    // METER WATER and WATER are different explanations of one type.
    EXPECT_EQ(noteRowsOf(noteSummary(tableOf({
                  charge("METER WATER", "Water", "10.00"),
                  charge("WATER", "Water", "2.50"),
              }))),
              (Rows{"Water|METER WATER|10.00", "Water|WATER|2.50"}));
    // The same explanation twice is one row with both amounts.
    EXPECT_EQ(noteRowsOf(noteSummary(tableOf({
                  charge("METER WATER", "Water", "10.00"),
                  charge("METER WATER", "Water", "2.50"),
              }))),
              (Rows{"Water|METER WATER|12.50"}));
}

TEST(NoteSummaryTest, OrdersByTypeNameThenByFirstAppearance) {
    const ChargeTable table = tableOf({
        charge("WATER", "Water", "1"),
        charge("YARD GARBAGE", "Garbage", "2"),
        charge("METER WATER", "Water", "3"),
        charge("LATE FEE", "Other", "4"),
        charge("BIN GARBAGE", "Garbage", "5"),
        charge("YARD GARBAGE", "Garbage", "6"),
        charge("SEWER", "Sewer", "7"),
        charge("WATER", "Water", "8"),
        // The same text under another type is another row; case counts in both fields.
        charge("LATE FEE", "Garbage", "9"),
        charge("late fee", "Other", "10"),
    });
    // Types come in name order, Garbage, Other, Sewer, Water; inside a type, groups keep first
    // appearance, so YARD GARBAGE (2 + 6) leads BIN GARBAGE (5), and Water has WATER (1 + 8)
    // before METER WATER (3).
    EXPECT_EQ(noteRowsOf(noteSummary(table)), (Rows{
                                                  "Garbage|YARD GARBAGE|8.00",
                                                  "Garbage|BIN GARBAGE|5.00",
                                                  "Garbage|LATE FEE|9.00",
                                                  "Other|LATE FEE|4.00",
                                                  "Other|late fee|10.00",
                                                  "Sewer|SEWER|7.00",
                                                  "Water|WATER|9.00",
                                                  "Water|METER WATER|3.00",
                                              }));
}

TEST(NoteSummaryTest, ManyGroupsMatchASearchOfTheRowsSoFar) {
    // Enough distinct explanations to grow the grouping index several times, with texts of every
    // length up to the field's fifty characters, checked against the plain way of grouping.
    const std::vector<std::string> types = {"Water", "Garbage", "Other", "Sewer", ""};
    ChargeTable table;
    std::vector<NoteSummaryRow> expected;
    for (int i = 0; i < 20000; ++i) {
        // pick stays within 0 to 3000 and repeats values across the 20000 rows; for i = 1 it is
        // 7919 % 3001 = 1917.
        const int pick = (i * 7919) % 3001;
        const std::string &type = types[static_cast<std::size_t>(pick) % types.size()];
        std::string text = std::to_string(pick);
        // pick 1917 gives type index 1917 % 5 = 2, "Other", and text "1917" padded with X to
        // length 1917 % 51 = 30; pick 0 gives type "Water" and an empty text.
        text.resize(static_cast<std::size_t>(pick) % 51, 'X');
        const Currency amount = Currency::fromWhole(i % 97, i % 100);
        table.append(ChargeRecord{"701", "12345.678", "SMITH", amount, text, "", type});
        // The reference grouping: a linear search over the groups so far, adding a new one at the
        // end on first appearance.
        auto found = std::find_if(expected.begin(), expected.end(), [&](const NoteSummaryRow &r) {
            return r.Explanation_Button == type && r.Explanation == text;
        });
        if (found == expected.end())
            found = expected.insert(expected.end(), NoteSummaryRow{type, text, {}});
        found->Payment_Amount.add(amount);
    }
    // A stable sort by type keeps first-appearance order inside each type, the order noteSummary
    // is expected to give.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const NoteSummaryRow &a, const NoteSummaryRow &b) {
                         return a.Explanation_Button < b.Explanation_Button;
                     });
    const std::vector<NoteSummaryRow> actual = noteSummary(table);
    // Makes sure the data really produced many groups, so the check is not trivially passed.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(noteRowsOf(actual), noteRowsOf(expected));
}

TEST(NoteSummaryTest, LongExplanationsAreNeitherMergedNorSplit) {
    // Loaded files can carry explanations longer than twenty characters; these two share their
    // first twenty.
    const std::string first = "BACK LANE COLLECTION GARBAGE";
    const std::string second = "BACK LANE COLLECTIONS GARBAGE";
    // Confirms the two texts share their first twenty characters, so grouping on that prefix would
    // merge them.
    ASSERT_EQ(first.substr(0, 20), second.substr(0, 20));
    const ChargeTable table = tableOf({
        charge(first.c_str(), "Garbage", "1.00"),
        charge(second.c_str(), "Garbage", "2.00"),
        charge(first.c_str(), "Garbage", "4.00"),
    });
    // The first explanation collects 1.00 and 4.00, giving 5.00; the second stays apart with 2.00.
    EXPECT_EQ(noteRowsOf(noteSummary(table)),
              (Rows{"Garbage|" + first + "|5.00", "Garbage|" + second + "|2.00"}));
}

} // namespace
