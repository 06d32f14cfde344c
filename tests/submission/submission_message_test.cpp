/*
 * Tests the submission e-mail's heading, subject and body. submissionBody wraps the listing lines
 * in a fixed frame: rule lines, the heading, a request sentence and an end marker, each item
 * ending in CRLF. mailNoteText then adds one more CRLF per item, so every line break comes out
 * doubled. Listings come from the charge-file writer through a ListingCollector, and a collector
 * can be passed to submissionBody directly in place of its lines.
 */
#include "../chargefile/ChargeFileTestSupport.h"

#include "chargefile/ChargeFileWriter.h"
#include "submission/Listing.h"
#include "submission/MailText.h"
#include "submission/SubmissionMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;
using namespace drovan::testing;

namespace {

// The rule line is 55 "=" characters.
const std::string kRule(55, '=');

// Counts matches that do not overlap, since each new search starts after the end of the previous
// match.
std::size_t countOf(const std::string &text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The lines are copied into strings because the collector's views die when it goes out of scope.
std::vector<std::string> listingOf(const CollectionHeader &header, const ChargeTable &charges) {
    ListingCollector listing;
    (void)chargeFileText(header, charges, [&listing](std::string_view line) { listing(line); });
    const std::vector<std::string_view> lines = listing.lines();
    return {lines.begin(), lines.end()};
}

ChargeTable threeCharges() {
    ChargeTable table;
    table.append(chargeOf("723", "12345.678", "SMITH JOHN", "120", "BLUE BIN GARBAGE", "BLUE BIN",
                          "Garbage"));
    table.append(chargeOf("723", "12346.000", "DOE JANE", "85.5", "WATER", "", "Water"));
    table.append(chargeOf("761", "00100.000", "ROE RICHARD", "7", "HOOKUP", "HOOKUP", "Other"));
    return table;
}

TEST(SubmissionMessageTest, HeadingAndSubjectOfARegionalDistrict) {
    const CollectionHeader header = headerOf(DistrictKind::RegionalDistrict, "21", "N", "2011");
    // The heading is caption, code, name, year in brackets and the date; the subject puts a fixed
    // request sentence before the heading.
    EXPECT_EQ(submissionHeading(header, "15/06/2011"),
              "Regional District Code: 21 N (2011) 15/06/2011");
    EXPECT_EQ(submissionSubject(header, "15/06/2011"),
              "Please Collect the following Utility Charges for Regional District Code: 21 N "
              "(2011) 15/06/2011");
}

TEST(SubmissionMessageTest, AMunicipalityHeadingAndItsListingLines) {
    const CollectionHeader header =
        headerOf(DistrictKind::Municipality, "201", "CASTLEGAR", "2011");
    const std::vector<std::string> body =
        submissionBody(header, "2011-06-15", listingOf(header, threeCharges()));
    // 7 frame items before the listing, 13 listing lines and 5 after make 25.
    ASSERT_EQ(body.size(), 25u);
    EXPECT_EQ(body[1], "Municipality Code: 201 CASTLEGAR (2011) 2011-06-15\r\n");
    EXPECT_EQ(body[8], "\" Municipality Utility Charges\r\n");
    EXPECT_EQ(body[9], "\" Municipality Code = 201\r\n");
    EXPECT_EQ(body[10], "\" Municipality Name = CASTLEGAR\r\n");
}

TEST(SubmissionMessageTest, ThreeChargesGiveTwentyFiveItemsAndFiftyLineBreaks) {
    const CollectionHeader header =
        headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011");
    const std::vector<std::string> listing = listingOf(header, threeCharges());
    // Ten frame lines plus three rows.
    ASSERT_EQ(listing.size(), 13u);
    const std::vector<std::string> body = submissionBody(header, "6/15/11", listing);
    ASSERT_EQ(body.size(), 25u);

    const std::vector<std::string> before = {
        kRule + "\r\n",
        "Regional District Code: 07 CENTRAL OKANAGAN (2011) 6/15/11\r\n",
        kRule + "\r\n",
        "\r\n",
        "Please process these utility collection charges according to the normal "
        "proceedure.\r\n",
        "\r\n",
        "\r\n"};
    const std::vector<std::string> after = {"\r\n", "\r\n", kRule + "\r\n", "End of EMAIL\r\n",
                                            kRule + "\r\n"};
    EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 7), before);
    for (std::size_t i = 0; i < listing.size(); ++i)
        EXPECT_EQ(body[7 + i], listing[i] + "\r\n");
    EXPECT_EQ(std::vector<std::string>(body.begin() + 20, body.end()), after);
    // The count line is listing index 11, so it is body index 7 + 11 = 18, with the shortened
    // prefix.
    EXPECT_EQ(body[18], "\"TOTAL CHARGE AMOUNTS   = 3\r\n");

    const std::string note = mailNoteText(body);
    // 25 items each carry their own CRLF plus one from mailNoteText, giving 50. Counting "\r" and
    // "\n" alone also gives 50, so there is no stray break.
    EXPECT_EQ(countOf(note, "\r\n"), 50u);
    EXPECT_EQ(countOf(note, "\r"), 50u);
    EXPECT_EQ(countOf(note, "\n"), 50u);
}

TEST(SubmissionMessageTest, TheNoteTextReadsAsTheDocumentedLines) {
    const CollectionHeader header = headerOf(DistrictKind::RegionalDistrict, "21", "N", "2011");
    const std::string note = mailNoteText(submissionBody(header, "D", {"L1", "L2"}));
    const std::string expected = kRule + "\r\n\r\n" +
                                 "Regional District Code: 21 N (2011) D\r\n\r\n" + kRule +
                                 "\r\n\r\n" + "\r\n\r\n" +
                                 "Please process these utility collection charges according to "
                                 "the normal proceedure.\r\n\r\n" +
                                 "\r\n\r\n\r\n\r\n" + "L1\r\n\r\nL2\r\n\r\n" + "\r\n\r\n\r\n\r\n" +
                                 kRule + "\r\n\r\nEnd of EMAIL\r\n\r\n" + kRule + "\r\n\r\n";
    // The request sentence, spelling included, is compared exactly.
    EXPECT_EQ(note, expected);
}

TEST(SubmissionMessageTest, AnEmptyListingStillGivesTheFrame) {
    const CollectionHeader header = headerOf(DistrictKind::RegionalDistrict, "21", "N", "2011");
    const std::vector<std::string> body = submissionBody(header, "D", std::vector<std::string>{});
    // 7 + 5 frame items with no listing make 12; doubled, that is 24 CRLFs.
    EXPECT_EQ(body.size(), 12u);
    EXPECT_EQ(countOf(mailNoteText(body), "\r\n"), 24u);
}

TEST(SubmissionMessageTest, TheCollectedListingGivesTheSameItemsAsItsLines) {
    const CollectionHeader header =
        headerOf(DistrictKind::Municipality, "201", "CASTLEGAR", "2011");
    ListingCollector collected;
    (void)chargeFileText(header, threeCharges(),
                         [&collected](std::string_view line) { collected(line); });
    // A line that holds a line break of its own is still one item.
    collected("A\r\nB");
    collected("");
    std::vector<std::string> lines = listingOf(header, threeCharges());
    lines.push_back("A\r\nB");
    lines.push_back("");

    // 13 lines plus 2 make 15; with 12 frame items that is 27. The extra lines are listing indexes
    // 13 and 14, so they land at body indexes 20 and 21. The CRLF inside one line keeps it a
    // single item, and an empty line becomes a bare CRLF.
    const std::vector<std::string> body = submissionBody(header, "D", collected);
    EXPECT_EQ(body, submissionBody(header, "D", lines));
    ASSERT_EQ(body.size(), 27u);
    EXPECT_EQ(body[20], "A\r\nB\r\n");
    EXPECT_EQ(body[21], "\r\n");

    ListingCollector empty;
    // An empty collector gives the same body as an empty list of lines.
    EXPECT_EQ(submissionBody(header, "D", empty),
              submissionBody(header, "D", std::vector<std::string>{}));
}

TEST(SubmissionMessageTest, HeaderValuesAreTakenAsHeld) {
    CollectionHeader header = headerOf(DistrictKind::RegionalDistrict, " 07 ", "A  B ", "2011");
    header.codeCaption = "Something Else:";
    // Values are not trimmed. One blank joins each part, so " 07 " ends up with two blanks on each
    // side, and the caption is used as it is set.
    EXPECT_EQ(submissionHeading(header, "d"), "Something Else:  07  A  B  (2011) d");
}

} // namespace
