/*
 * Checks ChargeOrder, which maps a ChargeTable's entry rows to the rows a sorted view shows,
 * together with compareText under a TextCollation and folioDigitsOf. A hand-built collation ranks
 * letters without case first and lower case before upper case last. The tests sort amounts, folios
 * and texts both ways and require ties to keep entry order. Random texts are sorted and matched
 * against std::stable_sort with compareText. insert, move and remove, placed by placeOfInserted
 * and placeOfChanged, must leave the order a fresh sortBy gives, with viewRow inverting entryRow
 * throughout.
 */
#include "document/ChargeOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace drovan;

namespace {

// Jurisdiction 701 and type Garbage are fixed; the parse result is dereferenced, so amount must be
// a text Currency::parse accepts.
ChargeRecord charge(std::string folio, std::string name, const char *amount,
                    std::string explanation = "GARBAGE") {
    return ChargeRecord{
        "701", std::move(folio), std::move(name), *Currency::parse(amount), std::move(explanation),
        "",    "Garbage"};
}

// Letters without case at the first level and lower case before upper case at the third, as
// most locales order them; '-' is ignored; everything else in byte order after the letters.
TextCollation lettersCollation() {
    TextCollation c;
    // Byte 0 is skipped; every byte from 1 to 255 gets all three levels.
    for (int b = 1; b < 256; ++b) {
        const auto at = static_cast<std::size_t>(b);
        // Bytes below 'A' keep their value plus 2, so '@' (64) gets 66, just under the letters.
        // Later bytes get their value plus 100, so '[' (91) gets 191, above them.
        int primary = b < 'A' ? b + 2 : b + 100;
        // Both cases share a letter's rank: 'a' and 'A' get 67, 'z' and 'Z' 92.
        if (b >= 'a' && b <= 'z')
            primary = 'A' + 2 + (b - 'a');
        else if (b >= 'A' && b <= 'Z')
            primary = 'A' + 2 + (b - 'A');
        // Bytes from 155 upward would pass 255 and are clamped there, so they tie at the first
        // level.
        c.primary[at] = static_cast<std::uint8_t>(std::min(primary, 255));
        // All bytes share one secondary weight, so this collation never decides at that level.
        c.secondary[at] = 2;
        // Upper case weighs 3 and all else 2, so when letters tie, lower case comes first.
        c.tertiary[at] = (b >= 'A' && b <= 'Z') ? 3 : 2;
    }
    // Zero at every level makes '-' count for nothing before the final byte comparison.
    c.primary['-'] = c.secondary['-'] = c.tertiary['-'] = 0;
    return c;
}

// Lists the entry row shown at each view position, top to bottom.
std::vector<std::size_t> viewOrder(const ChargeOrder &order) {
    std::vector<std::size_t> rows;
    for (std::size_t view = 0; view < order.size(); ++view)
        rows.push_back(order.entryRow(view));
    return rows;
}

std::vector<std::string> namesInView(const ChargeTable &table, const ChargeOrder &order) {
    std::vector<std::string> names;
    for (std::size_t view = 0; view < order.size(); ++view)
        names.emplace_back(table.name(order.entryRow(view)));
    return names;
}

// Stops at the first view row whose entry row does not map back to it.
void expectConsistent(const ChargeOrder &order) {
    for (std::size_t view = 0; view < order.size(); ++view)
        ASSERT_EQ(order.viewRow(order.entryRow(view)), view);
}

} // namespace

TEST(CompareTextTest, LettersThenAccentsThenCaseThenBytes) {
    const TextCollation c = lettersCollation();
    struct Case {
        const char *a;
        const char *b;
        int sign;
    };
    // "A-C" vs "AB": without '-' the letters are AC and AB, so +1. "A-B" vs "AB" ties at every
    // level and falls to bytes, where '-' (45) is below 'B' (66), so -1.
    const Case cases[] = {
        {"adams", "Baker", -1}, // case does not count before the letters differ
        {"baker", "Baker", -1}, // then lower case first
        {"Baker", "BAKER", -1}, // case decided at the first difference
        {"AB", "ABC", -1},      // a text that starts another comes first
        {"A-C", "AB", 1},       // the ignored character does not take part in the letters
        {"A-B", "AB", -1},      // but the bytes still tell them apart
        {"SMITH", "SMITH", 0},  // only identical texts are equal
        {"", "A", -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.a) + " vs " + k.b);
        const int ab = compareText(k.a, k.b, c);
        const int ba = compareText(k.b, k.a, c);
        // Reduces each result to its sign and checks that swapping the arguments flips it.
        EXPECT_EQ((ab > 0) - (ab < 0), k.sign);
        EXPECT_EQ((ba > 0) - (ba < 0), -k.sign);
    }
    // In byte order 'B' (66) comes before 'a' (97).
    EXPECT_LT(compareText("B", "a", TextCollation::byteOrder()), 0);
}

TEST(FolioDigitsTest, ReadsTheDigitsAsANumber) {
    // A leading zero adds nothing to the value.
    EXPECT_EQ(folioDigitsOf("12345.678"), folioDigitsOf("012345.678"));
    // The point is dropped: 12345.678 reads as 12345678.
    EXPECT_EQ(folioDigitsOf("12345.678").low, 12345678u);
    // By value 99999999 < 100000000, though as text '9' would sort after '1'.
    EXPECT_LT(folioDigitsOf("99999.999"), folioDigitsOf("100000.000"));
    EXPECT_EQ(folioDigitsOf("").low, 0u);
    // Twenty digits do not fit one number: the leading one moves up.
    const FolioDigits twenty = folioDigitsOf("12345678901234567890");
    // Twenty digits pass the largest 64-bit value (about 1.8e19), so high holds the leading digit
    // and low the other nineteen.
    EXPECT_EQ(twenty.high, 1u);
    EXPECT_EQ(twenty.low, 2345678901234567890u);
    // Nineteen nines fit in low alone, with high zero, and so rank below.
    EXPECT_LT(folioDigitsOf("9999999999999999999"), twenty);
}

TEST(ChargeOrderTest, AmountsByValueTiesInEntryOrderBothWays) {
    ChargeTable table;
    for (const char *amount : {"10.00", "-5.00", "10.00", "2.50", "100.00"})
        table.append(charge("12345.678", "SMITH", amount));
    ChargeOrder order;
    order.sortBy(table, ChargeColumn::Payment_Amount, SortDirection::Ascending,
                 TextCollation::byteOrder());
    // -5.00 (row 1), 2.50 (row 3), 10.00 (rows 0 and 2, entry order), 100.00 (row 4).
    EXPECT_EQ(viewOrder(order), (std::vector<std::size_t>{1, 3, 0, 2, 4}));
    order.sortBy(table, ChargeColumn::Payment_Amount, SortDirection::Descending,
                 TextCollation::byteOrder());
    // The tied rows 0 and 2 keep entry order here too, so descending is not the ascending list
    // reversed.
    EXPECT_EQ(viewOrder(order), (std::vector<std::size_t>{4, 0, 2, 3, 1}));
    EXPECT_TRUE(order.isSorted());
    EXPECT_EQ(order.column(), ChargeColumn::Payment_Amount);
    expectConsistent(order);
}

TEST(ChargeOrderTest, FolioNumbersByTheirDigits) {
    ChargeTable table;
    for (const char *folio : {"123456.789", "12345.678", "00012.345", "012345.678", "12345.679"})
        table.append(charge(folio, "SMITH", "1.00"));
    ChargeOrder order;
    // Digits give row 2 12345, rows 1 and 3 12345678, row 4 12345679, row 0 123456789. The tie
    // goes to the text, where "012345.678" sorts first.
    order.sortBy(table, ChargeColumn::Folio_Number, SortDirection::Ascending,
                 TextCollation::byteOrder());
    // 12345.678 and 012345.678 have the same digits: the texts decide.
    EXPECT_EQ(viewOrder(order), (std::vector<std::size_t>{2, 3, 1, 4, 0}));
    order.sortBy(table, ChargeColumn::Folio_Number, SortDirection::Descending,
                 TextCollation::byteOrder());
    // Descending reverses the text tie-break as well: row 1 now comes before row 3.
    EXPECT_EQ(viewOrder(order), (std::vector<std::size_t>{0, 4, 1, 3, 2}));
}

TEST(ChargeOrderTest, TextsAsTheCollationOrdersThem) {
    ChargeTable table;
    for (const char *name : {"Carter", "baker", "ADAMS", "Baker", "adams"})
        table.append(charge("12345.678", name, "1.00"));
    ChargeOrder order;
    // The tertiary level puts adams before ADAMS and baker before Baker.
    order.sortBy(table, ChargeColumn::Name, SortDirection::Ascending, lettersCollation());
    EXPECT_EQ(namesInView(table, order),
              (std::vector<std::string>{"adams", "ADAMS", "baker", "Baker", "Carter"}));
    // In byte order every upper-case name comes before any lower-case one.
    order.sortBy(table, ChargeColumn::Name, SortDirection::Ascending, TextCollation::byteOrder());
    EXPECT_EQ(namesInView(table, order),
              (std::vector<std::string>{"ADAMS", "Baker", "Carter", "adams", "baker"}));
}

// Texts from a small alphabet, so that many share long beginnings or are equal, sorted on every
// text column both ways: the same order as a stable sort by compareText.
TEST(ChargeOrderTest, TextSortAgreesWithCompareText) {
    // A fixed seed makes the random table the same on every run.
    std::mt19937 random(7);
    // Space and '-' are in the alphabet, so many texts tie on letters and fall through to later
    // levels.
    const std::string alphabet = "aAbB -";
    ChargeTable table;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Lengths from 0 to 39, so empty texts are included.
        const int length = static_cast<int>(random() % 40);
        for (int k = 0; k < length; ++k)
            text.push_back(alphabet[random() % alphabet.size()]);
        // The jurisdiction takes the first three characters and the type the first ten, so those
        // columns tie often.
        table.append(ChargeRecord{text.substr(0, 3), "1.000", text, Currency::fromWhole(1), text,
                                  text, text.substr(0, 10)});
    }
    const TextCollation collation = lettersCollation();
    for (ChargeColumn column : {ChargeColumn::Jurisdiction, ChargeColumn::Name,
                                ChargeColumn::Explanation, ChargeColumn::Explanation_Button}) {
        for (SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            // Traces column times ten plus direction, naming each of the eight runs.
            SCOPED_TRACE(static_cast<int>(column) * 10 + static_cast<int>(direction));
            const auto textAt = [&](std::size_t row) -> std::string_view {
                switch (column) {
                case ChargeColumn::Jurisdiction:
                    return table.jurisdiction(row);
                case ChargeColumn::Explanation:
                    return table.explanation(row);
                case ChargeColumn::Explanation_Button:
                    return table.explanationButton(row);
                default:
                    return table.name(row);
                }
            };
            std::vector<std::size_t> expected(table.rowCount());
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = i;
            // Indices are stably sorted with the comparison flipped for descending, so ties stay
            // in entry order both ways.
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                const int c = compareText(textAt(a), textAt(b), collation);
                return direction == SortDirection::Ascending ? c < 0 : c > 0;
            });
            ChargeOrder order;
            order.sortBy(table, column, direction, collation);
            EXPECT_EQ(viewOrder(order), expected);
            expectConsistent(order);
        }
    }
}

// Rows added, inserted, changed and removed take the place a fresh sort would give them.
TEST(ChargeOrderTest, FollowsChangesAsAFreshSortWould) {
    const TextCollation collation = lettersCollation();
    for (SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        SCOPED_TRACE(static_cast<int>(direction));
        ChargeTable table;
        // Two MILLER rows, so equal keys are present from the start.
        for (const char *name : {"MILLER", "adams", "ZED", "Baker", "MILLER"})
            table.append(charge("12345.678", name, "1.00"));
        ChargeOrder order;
        order.sortBy(table, ChargeColumn::Name, direction, collation);
        const auto expectFresh = [&](const char *step) {
            SCOPED_TRACE(step);
            ChargeOrder fresh;
            fresh.sortBy(table, ChargeColumn::Name, direction, collation);
            EXPECT_EQ(viewOrder(order), viewOrder(fresh));
            expectConsistent(order);
        };

        // Appended, as Add does.
        table.append(charge("12345.678", "carter", "1.00"));
        // placeOfInserted is asked after the table already holds row 5, and gives the view
        // position insert needs.
        order.insert(order.placeOfInserted(table, 5), 5);
        expectFresh("append");
        table.append(charge("12345.678", "MILLER", "1.00"));
        order.insert(order.placeOfInserted(table, 6), 6);
        expectFresh("append a name already there");

        // Changed in place.
        table.setCurrentRow(1);
        table.replaceCurrent(charge("12345.678", "ZZZ", "1.00"));
        // The table gets the new name first; placeOfChanged then finds where row 1 now belongs and
        // move puts it there.
        order.move(1, order.placeOfChanged(table, 1));
        expectFresh("change to the end");
        table.setCurrentRow(2);
        table.replaceCurrent(charge("12345.678", "AAA", "1.00"));
        order.move(2, order.placeOfChanged(table, 2));
        expectFresh("change to the start");

        // Removed, then put back where it was (as an undo would).
        const ChargeRecord removed = table.row(0);
        // The order drops the row before the table deletes it.
        order.remove(0);
        table.setCurrentRow(0);
        table.deleteCurrent();
        expectFresh("remove");
        // The removed row goes back at entry 0, moving every other row one entry later.
        ChargeTable rebuilt;
        rebuilt.append(removed);
        for (std::size_t row = 0; row < table.rowCount(); ++row)
            rebuilt.append(table.row(row));
        table = rebuilt;
        // Inserting entry row 0 must shift the existing entry numbers to match the rebuilt table.
        order.insert(order.placeOfInserted(table, 0), 0);
        expectFresh("insert at the start");
    }
}

TEST(ChargeOrderTest, EntryOrderIsTheTablesOwn) {
    ChargeTable table;
    for (const char *name : {"B", "A", "C"})
        table.append(charge("12345.678", name, "1.00"));
    ChargeOrder order;
    order.sortBy(table, ChargeColumn::Name, SortDirection::Ascending, TextCollation::byteOrder());
    // showEntryOrder drops the sort: isSorted turns false and view rows equal entry rows.
    order.showEntryOrder(table.rowCount());
    EXPECT_FALSE(order.isSorted());
    EXPECT_EQ(viewOrder(order), (std::vector<std::size_t>{0, 1, 2}));
    // In entry order a new row shows last and a removed one takes its place with it.
    table.append(charge("12345.678", "0", "1.00"));
    // Row 3, named "0", would sort first by bytes, yet in entry order it goes last.
    EXPECT_EQ(order.placeOfInserted(table, 3), 3u);
    order.insert(3, 3);
    order.remove(1);
    EXPECT_EQ(order.size(), 3u);
}
