/*
 * Tests the charge file writer through shared helpers. chargeFileText renders a header and a
 * ChargeTable to text, which is compared either whole against fixture files or line by line after
 * splitting on CRLF. writeChargeFile sends the same bytes to a byte sink and reports each accepted
 * chunk, and then completion, to an optional ChargeFileWatcher. The cases cover amount formatting
 * and the total, values written as held, blanks for empty key fields, the per-line callback, the
 * table's current row, chunked writes of large tables, and stopping at the first refused write.
 */
#include "ChargeFileTestSupport.h"

#include "chargefile/ChargeFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;
using namespace drovan::testing;

namespace {

// Two rows under the same jurisdiction, the second with an empty sixth field, shared by the
// fixture cases and the callback and current-row tests.
ChargeTable twoCharges() {
    ChargeTable table;
    table.append(chargeOf("723", "12345.678", "SMITH JOHN", "120", "BLUE BIN GARBAGE", "BLUE BIN",
                          "Garbage"));
    table.append(chargeOf("723", "12346.000", "DOE JANE", "85.5", "WATER", "", "Water"));
    return table;
}

// One whole-file case: the rendered text, line ends included, must equal the named fixture file
// byte for byte.
struct FileCase {
    const char *name;
    CollectionHeader header;
    ChargeTable charges;
    const char *fixture;
};

TEST(ChargeFileWriterTest, WritesTheFixtureFilesByteForByte) {
    const FileCase cases[] = {
        {"empty collection: ten lines, total 0.00, count 0", CollectionHeader{}, ChargeTable{},
         "empty_collection.txt"},
        {"regional district",
         headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011"), twoCharges(),
         "regional_two_charges.txt"},
        {"municipality header lines",
         headerOf(DistrictKind::Municipality, "201", "CASTLEGAR", "2011"), twoCharges(),
         "municipality_two_charges.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chargeFileText(c.header, c.charges), fixture(c.fixture));
    }
}

// The header kind here is RegionalDistrict, yet the output matches the municipality fixture, so
// the header lines follow codeCaption rather than the kind.
TEST(ChargeFileWriterTest, AnyCaptionButTheRegionalOneWritesMunicipalityLines) {
    CollectionHeader header = headerOf(DistrictKind::RegionalDistrict, "201", "CASTLEGAR", "2011");
    header.codeCaption = "regional district code:";
    EXPECT_EQ(chargeFileText(header, twoCharges()), fixture("municipality_two_charges.txt"));
}

// The data line, the total line and the count line of a one-row file.
struct AmountCase {
    const char *name;
    // Amounts are the held values, one row each; written holds the expected text of each data
    // line's amount field, and total the text after the TOTAL CHARGES caption.
    std::vector<const char *> amounts;
    std::vector<const char *> written;
    const char *total;
};

TEST(ChargeFileWriterTest, WritesAmountsWithTwoDecimalsAndTheExactTotal) {
    const AmountCase cases[] = {
        {"whole amount", {"7"}, {"7.00"}, "7.00"},
        {"largest amount entry allows, in full",
         {"99999999999.99"},
         {"99999999999.99"},
         "99999999999.99"},
        {"beyond the 14-character field, never shortened",
         {"100000000000", "123456789012345.6789"},
         {"100000000000.00", "123456789012345.68"},
         "123556789012345.68"},
        {"exact sum", {"0.10", "0.20"}, {"0.10", "0.20"}, "0.30"},
        {"third and fourth decimals round half to even",
         {"0.125", "0.135", "0.1251"},
         {"0.12", "0.14", "0.13"},
         "0.39"},
        {"total of the held amounts, rounded once", {"0.005", "0.005"}, {"0.00", "0.00"}, "0.01"},
        {"negative amount from a foreign file", {"-5"}, {"-5.00"}, "-5.00"},
        {"total beyond one amount's range",
         {"900000000000000", "900000000000000"},
         {"900000000000000.00", "900000000000000.00"},
         "1800000000000000.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChargeTable table;
        for (const char *amount : c.amounts)
            table.append(chargeOf("701", "12345.678", "SMITH", amount, "GARBAGE", "", "Garbage"));
        const std::vector<std::string> lines = crlfLines(chargeFileText(CollectionHeader{}, table));
        // A default header and an empty table give ten lines, so each row adds exactly one; data
        // lines start at index 6, and the total and count lines are third and second from last.
        ASSERT_EQ(lines.size(), c.amounts.size() + 10);
        for (std::size_t i = 0; i < c.written.size(); ++i)
            EXPECT_EQ(lines[6 + i],
                      std::string("701,12345.678,SMITH,") + c.written[i] + ",GARBAGE");
        EXPECT_EQ(lines[lines.size() - 3], std::string("\"TOTAL CHARGES           = ") + c.total);
        EXPECT_EQ(lines[lines.size() - 2],
                  "\"TOTAL CHARGE AMOUNTS    = " + std::to_string(c.amounts.size()));
    }
}

// Spaces inside header values and the non-ASCII byte 0xC9 in the name pass through unchanged; only
// the empty folio becomes a single space.
TEST(ChargeFileWriterTest, WritesValuesExactlyAsHeld) {
    ChargeTable table;
    table.append(chargeOf("701", "", "C\xC9LINE O'NEIL", "1", "", "", "Other"));
    const std::vector<std::string> lines = crlfLines(
        chargeFileText(headerOf(DistrictKind::RegionalDistrict, " 07 ", "NAME  ", "20 11"), table));
    ASSERT_EQ(lines.size(), 11U);
    EXPECT_EQ(lines[2], "\" Regional District Code =  07 ");
    EXPECT_EQ(lines[3], "\" Regional District Name = NAME  ");
    EXPECT_EQ(lines[4], "\" Charge Tax Year        = 20 11");
    // The empty folio is written as one space, while the empty last field stays empty after the
    // final comma.
    EXPECT_EQ(lines[6], "701, ,C\xC9LINE O'NEIL,1.00,");
}

// The reader refuses a line whose jurisdiction, folio or name field is empty and trims the line
// first, so an empty value is written as a blank that survives both; nothing else changes.
TEST(ChargeFileWriterTest, WritesAnEmptyJurisdictionFolioOrNameAsABlank) {
    ChargeTable table;
    table.append(chargeOf("", "", "", "1", "", "", "Other"));
    table.append(chargeOf("", "12345.678", "SMITH", "2", "WATER", "", "Water"));
    table.append(chargeOf("701", "12345.678", "SMITH", "3", "", "", "Other"));
    const std::vector<std::string> lines = crlfLines(chargeFileText(CollectionHeader{}, table));
    ASSERT_EQ(lines.size(), 13U);
    // An empty jurisdiction becomes space, quote, space, quote, and an empty folio or name becomes
    // one space.
    EXPECT_EQ(lines[6], " \" \", , ,1.00,");
    EXPECT_EQ(lines[7], " \" \",12345.678,SMITH,2.00,WATER");
    EXPECT_EQ(lines[8], "701,12345.678,SMITH,3.00,");
}

TEST(ChargeFileWriterTest, HandsEveryLineToTheCallbackWithoutItsLineEnd) {
    std::vector<std::string> seen;
    const std::string text =
        chargeFileText(headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011"),
                       twoCharges(), [&](std::string_view line) { seen.emplace_back(line); });
    // Joining the callback's lines with CRLF rebuilds the text exactly, so every line, the last
    // included, ends in CRLF.
    EXPECT_EQ(seen, crlfLines(text));
    std::string joined;
    for (const auto &line : seen)
        joined += line + "\r\n";
    EXPECT_EQ(joined, text);
}

// Writing reads every row, yet the table's current row must be the same afterwards.
TEST(ChargeFileWriterTest, LeavesTheCurrentRowWhereItWas) {
    ChargeTable table = twoCharges();
    table.setCurrentRow(0);
    StringByteSink sink;
    ASSERT_TRUE(writeChargeFile(sink, CollectionHeader{}, table));
    EXPECT_EQ(table.currentRow(), std::optional<std::size_t>(0));
}

// Identical rows, so the file size grows in step with count.
ChargeTable manyCharges(std::size_t count) {
    ChargeTable table;
    for (std::size_t i = 0; i < count; ++i)
        table.append(chargeOf("701", "12345.678", "SMITH JOHN", "120.00", "BLUE BIN GARBAGE",
                              "BLUE BIN", "Garbage"));
    return table;
}

// At about 50 bytes per data line, 5000 rows make roughly 250,000 bytes. The bound then allows at
// most 4 writes, about one per full 64 KiB plus one, so lines must be buffered rather than written
// one by one. The sink accepts up to 1000 writes, so none is refused.
TEST(ChargeFileWriterTest, WritesABigFileInFewLargeWrites) {
    const ChargeTable table = manyCharges(5000);
    const std::string expected = chargeFileText(CollectionHeader{}, table);
    FailingByteSink sink(1000);
    ASSERT_TRUE(writeChargeFile(sink, CollectionHeader{}, table));
    EXPECT_EQ(sink.text(), expected);
    EXPECT_GE(sink.calls(), 2U);
    EXPECT_LE(sink.calls(), expected.size() / (64 * 1024) + 1);
}

// Counts the chunks and the completion it is told of.
struct CountingWatcher final : ChargeFileWatcher {
    void written(std::string_view, const std::vector<std::size_t> &) override { ++chunks; }
    void complete() override { ++completions; }
    std::size_t chunks = 0;
    int completions = 0;
};

// acceptedWrites is how many writes the sink takes before it refuses one.
struct FailureCase {
    const char *name;
    std::size_t charges;
    std::size_t acceptedWrites;
};

TEST(ChargeFileWriterTest, StopsAtTheFirstRefusedWriteAndReportsIt) {
    const FailureCase cases[] = {
        {"small file, only write refused", 2, 0},
        {"big file, first chunk refused", 5000, 0},
        {"big file, a later chunk refused", 5000, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ChargeTable table = manyCharges(c.charges);
        FailingByteSink sink(c.acceptedWrites);
        CountingWatcher watcher;
        EXPECT_FALSE(writeChargeFile(sink, CollectionHeader{}, table, {}, &watcher));
        // Exactly one refused call means nothing more is written after the first refusal.
        EXPECT_EQ(sink.calls(), c.acceptedWrites + 1);
        // The watcher saw what was accepted, and never that the file was complete.
        EXPECT_EQ(watcher.chunks, c.acceptedWrites);
        EXPECT_EQ(watcher.completions, 0);
        // What the sink kept is a prefix of the full text, so accepted chunks were in order and
        // whole.
        EXPECT_EQ(chargeFileText(CollectionHeader{}, table).substr(0, sink.text().size()),
                  sink.text());
    }
}

} // namespace
