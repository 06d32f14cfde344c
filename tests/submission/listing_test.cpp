/*
 * Checks that the listing collected while the charge file is written matches the saved file line
 * for line, except the count line, where the listing has one blank fewer before "=". Each test
 * builds charges with the shared helpers and runs the writer with a callback that feeds a
 * ListingCollector. One test also gathers the writer's chunked output through a watcher. It then
 * checks that adopting that text with its line ends gives the same listing as feeding the lines
 * one at a time. The single-line rewrite listingLine and clear are checked on their own.
 */
#include "../chargefile/ChargeFileTestSupport.h"

#include "chargefile/ChargeFileWriter.h"
#include "submission/Listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;
using namespace drovan::testing;

namespace {

// Two rows under the same "723" code, one with an empty sixth field; the fixture names and the
// count of 12 lines below rely on exactly these two rows.
ChargeTable twoCharges() {
    ChargeTable table;
    table.append(chargeOf("723", "12345.678", "SMITH JOHN", "120", "BLUE BIN GARBAGE", "BLUE BIN",
                          "Garbage"));
    table.append(chargeOf("723", "12346.000", "DOE JANE", "85.5", "WATER", "", "Water"));
    return table;
}

// The same check runs for both district kinds, since each kind writes its own header lines and has
// its own fixture.
TEST(ListingTest, DiffersFromTheSavedFileOnlyInTheCountLine) {
    const struct {
        const char *name;
        CollectionHeader header;
        const char *fixture;
    } cases[] = {
        {"regional district",
         headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011"),
         "regional_two_charges.txt"},
        {"municipality", headerOf(DistrictKind::Municipality, "201", "CASTLEGAR", "2011"),
         "municipality_two_charges.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListingCollector listing;
        const std::string written = chargeFileText(
            c.header, twoCharges(), [&listing](std::string_view line) { listing(line); });
        // The written text must equal the fixture byte for byte before the line comparison means
        // anything.
        ASSERT_EQ(written, fixture(c.fixture));

        const std::vector<std::string> file = crlfLines(fixture(c.fixture));
        ASSERT_EQ(listing.lines().size(), file.size());
        // The count line follows the charge rows: it is at index 8 with no rows, so with two rows
        // it is at 8 + 2 = 10, and the file has 12 lines.
        ASSERT_EQ(file.size(), 12u);
        for (std::size_t i = 0; i < file.size(); ++i) {
            SCOPED_TRACE(i);
            // The saved file has four blanks before "=" and the listing three; this is the only
            // line allowed to differ.
            if (i == 10) {
                EXPECT_EQ(file[i], "\"TOTAL CHARGE AMOUNTS    = 2");
                EXPECT_EQ(listing.lines()[i], "\"TOTAL CHARGE AMOUNTS   = 2");
            } else {
                EXPECT_EQ(listing.lines()[i], file[i]);
            }
        }
    }
}

TEST(ListingTest, AnEmptyCollectionGivesTenLines) {
    ListingCollector listing;
    (void)chargeFileText(headerOf(DistrictKind::RegionalDistrict, "07", "X", "2011"), ChargeTable{},
                         [&listing](std::string_view line) { listing(line); });
    // Ten lines when there are no rows, with the count line at index 8 showing zero.
    ASSERT_EQ(listing.lines().size(), 10u);
    EXPECT_EQ(listing.lines()[8], "\"TOTAL CHARGE AMOUNTS   = 0");
}

// Only the exact count prefix at the start of a line is shortened, even with no number after it.
// The total charges line, the same words later in a line, and an empty line are all left as they
// are.
TEST(ListingTest, OnlyTheCountPrefixChanges) {
    const struct {
        const char *line;
        const char *listed;
    } cases[] = {
        {"\"TOTAL CHARGE AMOUNTS    = 13", "\"TOTAL CHARGE AMOUNTS   = 13"},
        {"\"TOTAL CHARGE AMOUNTS    = ", "\"TOTAL CHARGE AMOUNTS   = "},
        {"\"TOTAL CHARGES           = 13.00", "\"TOTAL CHARGES           = 13.00"},
        // A name that happens to read like the count line stays as written.
        {"\" Regional District Name = \"TOTAL CHARGE AMOUNTS    = 1",
         "\" Regional District Name = \"TOTAL CHARGE AMOUNTS    = 1"},
        {"723,1,TOTAL CHARGE AMOUNTS    = 1,1.00,WATER",
         "723,1,TOTAL CHARGE AMOUNTS    = 1,1.00,WATER"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(listingLine(c.line), c.listed);
    }
}

// What the writer's watcher sees, kept as the wizard keeps it.
class KeepAll final : public ChargeFileWatcher {
public:
    // Each lineEnds offset is relative to this chunk, so it is shifted by the length of the text
    // held before the chunk. Appending first would shift it by the chunk's own length as well.
    void written(std::string_view bytes, const std::vector<std::size_t> &lineEnds) override {
        for (const std::size_t end : lineEnds)
            ends.push_back(text.size() + end);
        text.append(bytes);
        ++chunks;
        // Checks the order of calls: complete must come after the last chunk, never before one.
        EXPECT_EQ(completions, 0) << "a chunk after the file was complete";
    }
    void complete() override { ++completions; }
    std::string text;
    std::vector<std::size_t> ends;
    std::size_t chunks = 0;
    int completions = 0;
};

// Adopting the whole file gives the listing of the lines handed over one by one, line for line,
// also where a value holds a line break of its own (the writer's line is then kept whole).
TEST(ListingTest, AdoptingTheWrittenFileGivesTheSameListing) {
    ChargeTable many;
    // 3000 rows push the output past one chunk; the check at the end expects at least two chunks
    // once there are more than 2000 rows.
    for (int i = 0; i < 3000; ++i)
        many.append(
            chargeOf("723", "12345.678", "OWNER " + std::to_string(i), "1", "WATER", "", "Water"));
    const struct {
        const char *name;
        CollectionHeader header;
        ChargeTable charges;
    } cases[] = {
        {"two", headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011"),
         twoCharges()},
        {"none", headerOf(DistrictKind::Municipality, "201", "CASTLEGAR", "2011"), ChargeTable{}},
        {"name with a line break",
         headerOf(DistrictKind::RegionalDistrict, "07", "X\r\n\"TOTAL CHARGE AMOUNTS    = 9",
                  "2011"),
         twoCharges()},
        {"many chunks", headerOf(DistrictKind::RegionalDistrict, "07", "X", "2011"), many},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListingCollector byLine;
        KeepAll kept;
        StringByteSink sink;
        ASSERT_TRUE(writeChargeFile(
            sink, c.header, c.charges, [&byLine](std::string_view line) { byLine(line); }, &kept));
        EXPECT_EQ(kept.text, sink.text());
        // The size bound must not fall below the real size of the file.
        EXPECT_LE(kept.text.size(), chargeFileSizeBound(c.header, c.charges));
        ListingCollector adopted;
        adopted.adopt(kept.text, kept.ends);
        EXPECT_EQ(adopted.text(), byLine.text());
        EXPECT_EQ(adopted.lines(), byLine.lines());
        // Every case gives ten frame lines plus one line per row.
        EXPECT_EQ(adopted.lineCount(), c.charges.rowCount() + 10);
        EXPECT_GE(kept.chunks, c.charges.rowCount() > 2000 ? 2u : 1u);
        EXPECT_EQ(kept.completions, 1);
    }
}

// clear drops earlier lines, and text ends each kept line with CRLF.
TEST(ListingTest, ClearStartsANewListing) {
    ListingCollector listing;
    listing("a");
    listing.clear();
    listing("b");
    EXPECT_EQ(listing.lines(), std::vector<std::string_view>{"b"});
    EXPECT_EQ(listing.text(), "b\r\n");
}

} // namespace
