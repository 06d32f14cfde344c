#include "../chargefile/ChargeFileTestSupport.h"

#include "chargefile/ChargeFileWriter.h"
#include "submission/Listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;
using namespace drovan::testing;

namespace {

ChargeTable twoCharges() {
    ChargeTable table;
    table.append(chargeOf("723", "12345.678", "SMITH JOHN", "120", "BLUE BIN GARBAGE", "BLUE BIN",
                          "Garbage"));
    table.append(chargeOf("723", "12346.000", "DOE JANE", "85.5", "WATER", "", "Water"));
    return table;
}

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
        ASSERT_EQ(written, fixture(c.fixture));

        const std::vector<std::string> file = crlfLines(fixture(c.fixture));
        ASSERT_EQ(listing.lines().size(), file.size());
        ASSERT_EQ(file.size(), 12u);
        for (std::size_t i = 0; i < file.size(); ++i) {
            SCOPED_TRACE(i);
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
    ASSERT_EQ(listing.lines().size(), 10u);
    EXPECT_EQ(listing.lines()[8], "\"TOTAL CHARGE AMOUNTS   = 0");
}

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

TEST(ListingTest, ClearStartsANewListing) {
    ListingCollector listing;
    listing("a");
    listing.clear();
    listing("b");
    EXPECT_EQ(listing.lines(), std::vector<std::string_view>{"b"});
    EXPECT_EQ(listing.text(), "b\r\n");
}

} // namespace
