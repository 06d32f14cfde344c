/*
 * Tests readChargeFile. Files written by chargeFileText must read back to the same header and rows
 * with no messages, and stored fixtures must load to known rows and messages. Built text checks
 * line ends, header positions and prefixes, the default tax year, the five-message limit, excerpt
 * cutting, odd bytes, the short way for plain lines, read failures, problem counting and progress.
 * The load helper reads through ChoppedByteSource with a fixed today. Expected messages are built
 * from the constants and helpers below, which must match the reader's text byte for byte because
 * messages are compared whole.
 */
#include "ChargeFileTestSupport.h"

#include "chargefile/ChargeFileReader.h"
#include "chargefile/ChargeFileWriter.h"
#include "document/ChargeProblems.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace drovan;
using namespace drovan::testing;

namespace {

// A date after April 1 2012, so a file without a tax year gets 2012, as in kResetHeader.
const Date kToday{2012, 6, 15};

const std::string kNotRecognised = "WARNING - This is NOT a Regional District Utility Charge File. "
                                   "The program will attempt to load this file anyway!";
const std::string kNoCode =
    "ERROR - The program was not able to determine the Regional District Code. Please set your "
    "Regional District Code Manually! The program will attempt to load this file anyway!";
const std::string kNoTaxYear =
    "ERROR - The program was not able to determine the Tax Year. Please set the charge Tax Year "
    "Manually! The program will attempt to load this file anyway!";
const std::string kNoCharge = "Warning - The program was not able to find any utility charge in "
                              "the file! The program will attempt to load this file anyway!";

// The excerpt is the cleaned start of the bad line; `last` adds the notice given with the fifth
// shown message.
std::string layoutMessage(const std::string &excerpt, bool last = false) {
    return "ERROR - The program found record layout problems with this charge (" + excerpt +
           "). The program expects numerical charge amounts without commas. The program will "
           "continue to load the file..." +
           (last ? " Maximum Error limit reached, any further errors will not be notified "
                   "(displayed)!"
                 : "");
}

// The closing summary after layout errors; its count covers every bad line, whether shown or not.
std::string errorCountMessage(int count) {
    return "Warning - The program detected (" + std::to_string(count) +
           ") payment errors. These payment(s) are NOT loaded!";
}

// `kind` is the document's kind before the load; the default step hands out up to 64 KiB per read.
ChargeFileLoad load(const std::string &bytes, DistrictKind kind = DistrictKind::RegionalDistrict,
                    std::size_t step = 64 * 1024) {
    ChoppedByteSource source(bytes, step);
    return readChargeFile(source, ChargeFileReadOptions{kind, kToday, {}});
}

// Copied out so that whole tables compare as vectors of records.
std::vector<ChargeRecord> rowsOf(const ChargeTable &table) {
    std::vector<ChargeRecord> rows;
    for (std::size_t i = 0; i < table.rowCount(); ++i)
        rows.push_back(table.row(i));
    return rows;
}

ChargeTable tableOf(const std::vector<ChargeRecord> &rows) {
    ChargeTable table;
    for (const auto &row : rows)
        table.append(row);
    return table;
}

CollectionHeader kCentralOkanaganHeader() {
    return headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011");
}
const CollectionHeader kCentralOkanagan = kCentralOkanaganHeader();

// The rows the two-charge fixture files and their line-end variants are expected to hold.
const std::vector<ChargeRecord> kTwoCharges = {
    chargeOf("723", "12345.678", "SMITH JOHN", "120", "BLUE BIN GARBAGE", "BLUE BIN", "Garbage"),
    chargeOf("723", "12346.000", "DOE JANE", "85.5", "WATER", "", "Water"),
};

TEST(ChargeFileReaderTest, WrittenFilesReadBackUnchangedWithoutMessages) {
    // The rows cover zero-padded folios and folios with six digits before the point, rows without
    // a note, the largest amount of eleven digits, a non-ASCII name byte and an empty explanation.
    const std::vector<ChargeRecord> rows = {
        chargeOf("701", "12345.678", "SMITH JOHN", "120.00", "BLUE BIN GARBAGE", "BLUE BIN",
                 "Garbage"),
        chargeOf("759", "123456.789", "DOE JANE", "85.50", "WATER", "", "Water"),
        chargeOf("723", "00012.345", "O'NEIL MARY", "0.75", "LINE SEWER", "LINE", "Sewer"),
        chargeOf("701", "00000.005", "ACME LTD", "99999999999.99", "LATE FEE", "LATE FEE", "Other"),
        chargeOf("787", "12345.678", "C\xC9LINE", "7", "", "", "Other"),
        chargeOf("781", "000001.000", "NO NOTE", "0.01", "GARBAGE", "", "Garbage"),
    };
    const CollectionHeader headers[] = {
        headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN", "2011"),
        headerOf(DistrictKind::Municipality, "201", "CASTLEGAR ", "2009"),
    };
    for (const auto &header : headers) {
        SCOPED_TRACE(header.codeCaption);
        const ChargeTable table = tableOf(rows);
        const std::string written = chargeFileText(header, table);
        // The document's kind before loading is the other one: the file decides.
        const DistrictKind other = header.kind() == DistrictKind::RegionalDistrict
                                       ? DistrictKind::Municipality
                                       : DistrictKind::RegionalDistrict;
        const ChargeFileLoad loaded = load(written, other);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.header, header);
        EXPECT_EQ(rowsOf(loaded.charges), rows);
        EXPECT_EQ(loaded.messages, std::vector<std::string>{});
        // The six amounts add up as 120.00 + 85.50 + 0.75 + 99999999999.99 + 7 + 0.01 =
        // 100000000213.25.
        EXPECT_EQ(loaded.total.toFixed2(), "100000000213.25");
        // Writing the loaded data again must give the very same bytes, including the trailing
        // blank in the municipality name.
        EXPECT_EQ(chargeFileText(loaded.header, loaded.charges), written);
    }
}

// A folio of a jurisdiction without a mask comes back as written, and so does an empty folio.
TEST(ChargeFileReaderTest, UnmaskedAndEmptyFoliosSurviveAReload) {
    const std::vector<ChargeRecord> rows = {
        chargeOf("700", "000000000012345678", "NO MASK", "1", "SEWER", "", "Sewer"),
        chargeOf("701", "", "NO FOLIO", "2", "SEWER", "", "Sewer"),
    };
    const ChargeFileLoad loaded = load(chargeFileText(kCentralOkanaganHeader(), tableOf(rows)));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(rowsOf(loaded.charges), rows);
    EXPECT_EQ(loaded.messages, std::vector<std::string>{});
    // A file from elsewhere with a short folio for such a jurisdiction is still completed.
    const ChargeFileLoad foreign = load("700,12345678,NO MASK,1,SEWER\r\n");
    ASSERT_EQ(foreign.charges.rowCount(), 1u);
    EXPECT_EQ(foreign.charges.folioNumber(0), "000000012345678000");
    // A masked jurisdiction's eighteen digits are laid into its mask as before.
    const ChargeFileLoad masked = load("701,000000000012345678,MASK,1,SEWER\r\n");
    ASSERT_EQ(masked.charges.rowCount(), 1u);
    EXPECT_EQ(masked.charges.folioNumber(0), "45678.000");
}

// A typed double quote must not cost a row: with an odd number of them the writer leaves the
// field's quotes out (the reader would drop them anyway); pairs are written as they stand.
TEST(ChargeFileReaderTest, RowsWithDoubleQuotesSurviveASaveAndReload) {
    const std::vector<ChargeRecord> typed = {
        chargeOf("701", "12345.678", "O\"BRIEN", "1", "BIN GARBAGE", "BIN", "Garbage"),
        chargeOf("701", "12345.679", "DOE \"JJ\"", "2", "LID\" GARBAGE", "LID\"", "Garbage"),
        chargeOf("701", "12345.680", "SMITH", "3", "SEWER", "", "Sewer"),
    };
    const std::string text = chargeFileText(kCentralOkanaganHeader(), tableOf(typed));
    // An odd count of quotes loses them all on writing, and the amount is written with two
    // decimals; the line ends after the explanation, with no note field.
    EXPECT_NE(text.find("701,12345.678,OBRIEN,1.00,BIN GARBAGE\r\n"), std::string::npos);
    // A pair of quotes is written as it stands, while the odd quote in the explanation is dropped.
    EXPECT_NE(text.find("701,12345.679,DOE \"JJ\",2.00,LID GARBAGE\r\n"), std::string::npos);
    const ChargeFileLoad loaded = load(text);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.messages, std::vector<std::string>{});
    ASSERT_EQ(loaded.charges.rowCount(), 3u);
    EXPECT_EQ(loaded.charges.name(0), "OBRIEN");
    // On reload the paired quotes are dropped as well, so the name differs from the typed one.
    EXPECT_EQ(loaded.charges.name(1), "DOE JJ");
    EXPECT_EQ(loaded.charges.explanation(1), "LID GARBAGE");
    EXPECT_EQ(loaded.charges.name(2), "SMITH");
}

// A field of blanks loads as an empty field (painted red so that the user fixes it); saving must
// not turn it into a line the next load refuses.
TEST(ChargeFileReaderTest, RowsWithABlankFieldSurviveASaveAndReload) {
    // The six header lines sit in the positions the reader takes values from: rule, kind, code,
    // name, tax year, rule.
    const std::string header = "\"-------------------------------------------------\r\n"
                               "\" Regional District Utility Charges\r\n"
                               "\" Regional District Code = 07\r\n"
                               "\" Regional District Name = CENTRAL OKANAGAN\r\n"
                               "\" Charge Tax Year        = 2011\r\n"
                               "\"-------------------------------------------------\r\n";
    // Each line has a field of blanks: a bare blank, blank quoted fields, and a line starting with
    // a tab whose explanation is empty.
    const std::string lines = "723, ,DOE JANE,2.00,WATER\r\n"
                              "723,12346.000, ,3.00,WATER\r\n"
                              " \" \",12346.000,DOE JANE,4.00,WATER\r\n"
                              "\t\"   \",\" \",\"  \",5.00,\r\n";
    // Blank fields load empty. A folio whose jurisdiction is blank is padded to eighteen digits as
    // for an unmasked one, and an empty explanation gets the Other button.
    const std::vector<ChargeRecord> rows = {
        chargeOf("723", "", "DOE JANE", "2", "WATER", "", "Water"),
        chargeOf("723", "12346.000", "", "3", "WATER", "", "Water"),
        chargeOf("", "000000000012346000", "DOE JANE", "4", "WATER", "", "Water"),
        chargeOf("", "", "", "5", "", "", "Other"),
    };
    const ChargeFileLoad first = load(header + lines);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(rowsOf(first.charges), rows);
    EXPECT_EQ(first.messages, std::vector<std::string>{});

    const std::string saved = chargeFileText(first.header, first.charges);
    const ChargeFileLoad second = load(saved);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(rowsOf(second.charges), rows);
    EXPECT_EQ(second.messages, std::vector<std::string>{});
    EXPECT_EQ(second.header, first.header);
    // The second save equals the first, so blank fields settle after one round.
    EXPECT_EQ(chargeFileText(second.header, second.charges), saved);
}

struct FileCase {
    const char *name;
    std::string bytes;
    CollectionHeader header;
    std::vector<ChargeRecord> rows;
    std::vector<std::string> messages;
};

// What the reader yields when a file names neither a code nor a name: code 00, the placeholder
// name and kToday's tax year.
const CollectionHeader kResetHeader =
    headerOf(DistrictKind::RegionalDistrict, "00",
             "The Regional District \\ Municipality is not selected", "2012");

TEST(ChargeFileReaderTest, ReadsTheFixtureFiles) {
    // Every line-end variant, and a missing final line end, must give the same two rows. The
    // seven-bad-lines case expects five excerpts, the fifth with the limit notice, then a count of
    // seven; an amount written with a thousands comma splits into an extra field. The empty file
    // gets all four warnings.
    const FileCase cases[] = {
        {"charge file", fixture("regional_two_charges.txt"), kCentralOkanagan, kTwoCharges, {}},
        {"municipality file",
         fixture("municipality_two_charges.txt"),
         headerOf(DistrictKind::Municipality, "201", "CASTLEGAR", "2011"),
         kTwoCharges,
         {}},
        {"LF line ends", fixture("line_ends_lf.txt"), kCentralOkanagan, kTwoCharges, {}},
        {"CR line ends", fixture("line_ends_cr.txt"), kCentralOkanagan, kTwoCharges, {}},
        {"mixed line ends", fixture("line_ends_mixed.txt"), kCentralOkanagan, kTwoCharges, {}},
        {"no final line end", fixture("no_final_line_end.txt"), kCentralOkanagan, kTwoCharges, {}},
        {"UTF-8 with byte-order mark",
         fixture("utf8_bom.txt"),
         headerOf(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN \x96 NORTH", "2011"),
         {chargeOf("701", "12345.678", "C\xC9LINE ?UKASZ \x80", "5", "BIN GARBAGE", "BIN",
                   "Garbage")},
         {}},
        {"lenient lines",
         fixture("lenient_lines.csv"),
         kCentralOkanagan,
         {
             chargeOf("723", "12345.678", "SMITH JOHN", "120", "GARBAGE", "", "Garbage"),
             chargeOf("701", "00005.000", "ACME LTD", "0", "RAINWATER TANK", "RAIN TANK", "Water"),
             chargeOf("701", "12345.600", "JONES ANN", "1234.50", "GARBAGE PIT SEWER", " PIT SEWER",
                      "Garbage"),
             chargeOf("701", "12345.000", "BROWN PETER", "10.1234", "WATER BIN GARBAGE",
                      "WATER BIN", "Garbage"),
             chargeOf("701", "12345.670", "GREEN AL", "10.1236", "GARBAGE BIN", " BIN", "Garbage"),
             chargeOf("701", "00012.345", "WHITE", "0", "OLD GARBAGE FEE", "OLD FEE", "Garbage"),
             chargeOf("701", "12345.678", "BLACK ROSE", "5", "garbage", "garbage", "Other"),
             chargeOf("759", "456789.000", "GREY", "0.005", "SEWER", "", "Sewer"),
             chargeOf("701", "", "NOFOLIO", "1", "", "", "Other"),
         },
         {}},
        {"no header",
         fixture("no_header.csv"),
         kResetHeader,
         {chargeOf("701", "12345.678", "SMITH JOHN", "120", "BLUE BIN GARBAGE", "BLUE BIN",
                   "Garbage"),
          chargeOf("723", "12346.000", "DOE JANE", "85.5", "WATER", "", "Water")},
         {kNotRecognised, kNoCode, kNoTaxYear}},
        {"seven bad lines",
         fixture("seven_bad_lines.txt"),
         kCentralOkanagan,
         {chargeOf("701", "12345.678", "GOOD ONE", "5", "GARBAGE", "", "Garbage")},
         {layoutMessage("701,12345.678,SMITH JOHN,1,234.50,GARBAGE"), layoutMessage(""),
          layoutMessage("701,,EMPTY FOLIO,5,GARBAGE"), layoutMessage("701,12345.678,TOO FEW"),
          layoutMessage("701,12345.678,SMITH,5,,GARBAGE", true), errorCountMessage(7)}},
        {"empty file", "", kResetHeader, {}, {kNotRecognised, kNoCode, kNoTaxYear, kNoCharge}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ChargeFileLoad loaded = load(c.bytes);
        // Even the empty file and the bad lines load with ok set; what went wrong shows only in
        // the messages.
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.header, c.header);
        EXPECT_EQ(rowsOf(loaded.charges), c.rows);
        EXPECT_EQ(loaded.messages, c.messages);
        // The expected total is summed from the expected rows, so any lost or changed amount
        // shows.
        CurrencySum total;
        for (const auto &row : c.rows)
            total.add(row.Payment_Amount);
        EXPECT_EQ(loaded.total, total);
    }
}

TEST(ChargeFileReaderTest, ReadsTheSameWhateverSizeTheReadsHaveAndShowsProgress) {
    const char *files[] = {"line_ends_mixed.txt", "line_ends_cr.txt", "utf8_bom.txt",
                           "seven_bad_lines.txt", "no_final_line_end.txt"};
    for (const char *file : files) {
        const std::string bytes = fixture(file);
        const ChargeFileLoad whole = load(bytes);
        // Reads as small as one byte split CR LF pairs and multi-byte sequences across calls; each
        // step must give what the whole read gives.
        for (const std::size_t step : {1, 2, 3, 5, 7}) {
            SCOPED_TRACE(std::string(file) + " in reads of " + std::to_string(step));
            const ChargeFileLoad chopped = load(bytes, DistrictKind::RegionalDistrict, step);
            ASSERT_TRUE(chopped.ok);
            EXPECT_EQ(chopped.header, whole.header);
            EXPECT_EQ(rowsOf(chopped.charges), rowsOf(whole.charges));
            EXPECT_EQ(chopped.messages, whole.messages);
        }
    }
}

struct LinesCase {
    const char *name;
    std::string bytes;
    std::size_t rows;
    std::size_t layoutErrors;
};

TEST(ChargeFileReaderTest, EndsLinesAtCrLfOrLfOrCr) {
    const std::string line = "701,12345.678,SMITH,5,GARBAGE";
    // An LF followed by CR, or a CR followed by CR LF, leaves an empty line between two ends, and
    // each empty line counts as one layout error. So "\r\n\n\r" is three ends and three errors. A
    // run of NUL bytes is one bad line.
    const LinesCase cases[] = {
        {"one line, no end", line, 1, 0},
        {"CR LF", line + "\r\n" + line + "\r\n", 2, 0},
        {"LF CR is two line ends", line + "\n\r" + line, 2, 1},
        {"CR CR LF", line + "\r\r\n" + line, 2, 1},
        {"blank lines", "\r\n\n\r", 0, 3},
        {"lone LF", "\n", 0, 1},
        {"NUL bytes only", std::string(5, '\0'), 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ChargeFileLoad loaded = load(c.bytes);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.charges.rowCount(), c.rows);
        EXPECT_EQ(loaded.layoutErrors, c.layoutErrors);
    }
}

struct HeaderCase {
    const char *name;
    std::vector<std::string> lines;
    DistrictKind kindBefore;
    CollectionHeader header;
    std::vector<std::string> messages;
};

std::string crlfJoined(const std::vector<std::string> &lines) {
    std::string text;
    for (const auto &line : lines)
        text += line + "\r\n";
    return text;
}

TEST(ChargeFileReaderTest, TakesHeaderValuesOnlyFromTheirLines) {
    const std::string rule = "\"-------------------------------------------------";
    const std::string charge = "701,12345.678,SMITH,5,GARBAGE";
    const CollectionHeader resetMunicipality =
        headerOf(DistrictKind::Municipality, "00",
                 "The Regional District \\ Municipality is not selected", "2012");
    const HeaderCase cases[] = {
        {"values taken untrimmed",
         {rule, "\" Regional District Utility Charges", "\" Regional District Code =  07 ",
          "\" Regional District Name = A  B ", "\" Charge Tax Year        = 20 11 ", charge},
         DistrictKind::Municipality,
         headerOf(DistrictKind::RegionalDistrict, " 07 ", "A  B ", "20 11 "),
         {}},
        {"kind line alone sets the kind and recognises the file",
         {charge, "\" Municipality Utility Charges"},
         DistrictKind::RegionalDistrict,
         resetMunicipality,
         {kNoCode, kNoTaxYear}},
        {"prefixes without values set the kind but find nothing",
         {rule, rule, "\" Municipality Code = ", "\" Municipality Name = ",
          "\" Charge Tax Year        = ", charge},
         DistrictKind::RegionalDistrict,
         resetMunicipality,
         {kNoCode, kNoTaxYear}},
        {"the name line's kind wins over the code line's",
         {rule, rule, "\" Municipality Code = 201", "\" Regional District Name = NORTH", charge},
         DistrictKind::Municipality,
         headerOf(DistrictKind::RegionalDistrict, "201", "NORTH", "2012"),
         {kNoTaxYear}},
        {"header lines at other positions are ignored",
         {rule, "\" Regional District Code = 07", "\" Charge Tax Year        = 2011",
          "\" Municipality Utility Charges", "\" Municipality Name = X", charge},
         DistrictKind::RegionalDistrict,
         kResetHeader,
         {kNoCode, kNoTaxYear}},
        {"prefixes compare case and blanks exactly",
         {"\" regional district utility charges", "\" Regional District Utility Charges",
          "\" Regional District Code= 07", "\"Regional District Name = X",
          "\" Charge Tax Year = 2011", charge},
         DistrictKind::Municipality,
         kResetHeader,
         {kNoCode, kNoTaxYear}},
        {"a data line takes a header line's place",
         {charge, charge, "\" Regional District Code = 07", charge,
          "\" Charge Tax Year        = 2011"},
         DistrictKind::RegionalDistrict,
         headerOf(DistrictKind::RegionalDistrict, "07",
                  "The Regional District \\ Municipality is not selected", "2011"),
         {kNotRecognised}},
        {"header only, no charge",
         {rule, "\" Regional District Utility Charges", "\" Regional District Code = 07",
          "\" Regional District Name = X", "\" Charge Tax Year        = 2011", rule},
         DistrictKind::RegionalDistrict,
         headerOf(DistrictKind::RegionalDistrict, "07", "X", "2011"),
         {kNoCharge}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own kind, so the kind a file sets shows in the expected
        // header.
        const ChargeFileLoad loaded = load(crlfJoined(c.lines), c.kindBefore);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.header, c.header);
        EXPECT_EQ(loaded.messages, c.messages);
    }
}

TEST(ChargeFileReaderTest, DefaultTaxYearFollowsToday) {
    const struct {
        Date today;
        const char *taxYear;
    } cases[] = {{{2012, 3, 31}, "2011"}, {{2012, 4, 1}, "2012"}, {{2013, 1, 1}, "2012"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taxYear);
        ChoppedByteSource source(fixture("no_header.csv"), 64);
        const ChargeFileLoad loaded =
            readChargeFile(source, ChargeFileReadOptions{DistrictKind::Municipality, c.today, {}});
        EXPECT_EQ(loaded.header.taxYear, c.taxYear);
        // With no header, the kind stays the one the document had.
        EXPECT_EQ(loaded.header.kind(), DistrictKind::Municipality);
    }
}

TEST(ChargeFileReaderTest, ShowsAtMostFiveLayoutMessagesButCountsEveryBadLine) {
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "BAD LINE " + std::to_string(i) + "\r\n";
    // Twelve bad lines give five layout messages, the fifth with the notice, then the three header
    // warnings, then the count of all twelve: nine messages in all.
    const ChargeFileLoad loaded = load(text);
    ASSERT_EQ(loaded.messages.size(), 9U);
    EXPECT_EQ(loaded.messages[0], layoutMessage("BAD LINE 1"));
    EXPECT_EQ(loaded.messages[4], layoutMessage("BAD LINE 5", true));
    EXPECT_EQ(loaded.messages[5], kNotRecognised);
    EXPECT_EQ(loaded.messages[8], errorCountMessage(12));
    EXPECT_EQ(loaded.layoutErrors, 12U);
}

TEST(ChargeFileReaderTest, QuotesTheFirstEightyCleanedCharactersTrimmed) {
    // The cleaned line loses its quotes and double blanks; character 80 is a blank here.
    const std::string line = "A\"B\"" + std::string(77, 'C') + "  D,E";
    const ChargeFileLoad loaded = load(line);
    ASSERT_FALSE(loaded.messages.empty());
    EXPECT_EQ(loaded.messages[0], layoutMessage("AB" + std::string(77, 'C')));
}

TEST(ChargeFileReaderTest, KeepsOddBytesAndHugeLinesWithinTheRules) {
    const std::string nul("\0", 1);
    const std::string hugeName(3 * 1024 * 1024, 'N');
    // A NUL inside a field is kept as a character of the name.
    std::string text = "701,12345.678,A" + nul + "B,5,GARBAGE\r\n";
    text += "701,12345.678," + hugeName + ",5,GARBAGE\r\n";
    text += "701,12345.678," + hugeName + ",5,GARBAGE,EXTRA\r\n";
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 151 + 7) % 256));
    // The binary tail may add an unknown number of bad lines, which is why the row and error
    // checks are lower bounds.
    text += binary;
    // 4093 is not a power of two, so read boundaries fall at shifting places inside the huge
    // lines.
    for (const std::size_t step : {std::size_t{4093}, std::size_t{64 * 1024}}) {
        SCOPED_TRACE(step);
        const ChargeFileLoad loaded = load(text, DistrictKind::RegionalDistrict, step);
        ASSERT_TRUE(loaded.ok);
        ASSERT_GE(loaded.charges.rowCount(), 2U);
        EXPECT_EQ(loaded.charges.name(0), "A" + nul + "B");
        // The 3 MiB name is cut to 50 characters. The longer line, with its extra field, is quoted
        // by its first 80 characters: 14 of prefix and 66 Ns.
        EXPECT_EQ(loaded.charges.name(1), std::string(50, 'N'));
        EXPECT_GE(loaded.layoutErrors, 1U);
        EXPECT_EQ(loaded.messages[0], layoutMessage("701,12345.678," + std::string(66, 'N')));
    }
}

// Most lines of a saved file are read by a short way that must give what the full cleaning and
// splitting gives. A blank after a line sends it the full way (trimming takes the blank off
// again), so every file is read twice: as it is, and with a tab after each data line.
TEST(ChargeFileReaderTest, PlainLinesReadAsTheFullWayReadsThem) {
    // The pieces include quoted text, a quoted comma, lone commas and quotes, blanks, a tab,
    // non-ASCII bytes and amounts with commas or signs, so both plain and awkward lines are
    // generated.
    const std::vector<std::string> pieces = {"701",
                                             "723",
                                             "12345.678",
                                             "12345",
                                             "SMITH JOHN",
                                             "SMITH  JOHN",
                                             "120.00",
                                             "7",
                                             "1,234.50",
                                             "-5.25",
                                             "0.005",
                                             " 9.99 ",
                                             "99999999999.99",
                                             "BLUE BIN GARBAGE",
                                             "GARBAGE BIN",
                                             "RAINWATER TANK",
                                             "OTHER",
                                             "\"Q\"",
                                             "\"A, B\"",
                                             "",
                                             " ",
                                             "\t",
                                             "\x80\xE9",
                                             ",",
                                             "\""};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    std::mt19937 random(22);
    for (int file = 0; file < 300; ++file) {
        std::vector<std::string> lines = {
            "\"-------------------------------------------------",
            "\" Regional District Utility Charges", "\" Regional District Code = 07",
            "\" Regional District Name = X", "\" Charge Tax Year        = 2011"};
        // One to forty data lines of three to six fields each, so lines with too few and too many
        // fields appear alongside good ones.
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            std::string line;
            const int fields = 3 + static_cast<int>(random() % 4);
            for (int f = 0; f < fields; ++f) {
                if (f > 0)
                    line += ',';
                line += pieces[random() % pieces.size()];
            }
            lines.push_back(line);
        }
        std::string asIs;
        std::string withTabs;
        for (const std::string &line : lines) {
            const std::string &end = ends[random() % ends.size()];
            asIs += line + end;
            // Header lines start with a quote and get no tab, because header values are kept
            // untrimmed and a tab would change them; empty lines get a tab too.
            withTabs += line + (line.empty() || line.front() != '"' ? "\t" : "") + end;
        }
        SCOPED_TRACE(asIs);
        const ChargeFileLoad plain = load(asIs);
        const ChargeFileLoad full = load(withTabs);
        ASSERT_TRUE(plain.ok);
        EXPECT_EQ(plain.header, full.header);
        EXPECT_EQ(rowsOf(plain.charges), rowsOf(full.charges));
        EXPECT_EQ(plain.total, full.total);
        EXPECT_EQ(plain.messages, full.messages);
        EXPECT_EQ(plain.layoutErrors, full.layoutErrors);
    }
}

TEST(ChargeFileReaderTest, AReadErrorPartWayGivesFailureAndNoRows) {
    const std::string bytes = fixture("regional_two_charges.txt");
    // Failing after every byte has been handed out still fails, because the read that would give 0
    // gives failure instead. Each case must leave no rows, no messages and a zero total.
    for (const std::size_t failAfter :
         {std::size_t{0}, std::size_t{1}, std::size_t{300}, bytes.size() - 1, bytes.size()}) {
        SCOPED_TRACE(failAfter);
        ChoppedByteSource source(bytes, 64, failAfter);
        const ChargeFileLoad loaded = readChargeFile(
            source, ChargeFileReadOptions{DistrictKind::RegionalDistrict, kToday, {}});
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.charges.rowCount(), 0U);
        EXPECT_EQ(loaded.messages, std::vector<std::string>{});
        EXPECT_TRUE(loaded.total.isZero());
    }
}

// Asked to, the load counts the rows' problems as it reads them: the count a fresh count of the
// loaded table gives. A read that fails part-way gives none.
TEST(ChargeFileReaderTest, CountsTheProblemsOfTheRowsItReads) {
    std::mt19937 random(3);
    ChargeTable table;
    for (int i = 0; i < 12'000; ++i) {
        // About one row in 40 takes a random folio that may repeat another's, one in 500 gets
        // jurisdiction 801 and one in 700 a zero amount; the fresh count later must find more than
        // 300 problems.
        const int folio = random() % 40 == 0 ? static_cast<int>(random() % 12'000) : i;
        table.append(chargeOf(random() % 500 == 0 ? "801" : "723",
                              std::to_string(10'000 + folio) + ".000", "SMITH JOHN",
                              random() % 700 == 0 ? "0" : "12.5", "GARBAGE", "", "Garbage"));
    }
    const std::string bytes = chargeFileText(kCentralOkanagan, table);
    ChargeFileReadOptions options{DistrictKind::RegionalDistrict, kToday, {}};
    options.countProblems = true;
    ChoppedByteSource source(bytes, 4096);
    const ChargeFileLoad loaded = readChargeFile(source, options);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.charges.rowCount(), table.rowCount());
    // A count from the load is required only where at least two hardware threads exist; it must
    // then agree with a fresh count row by row.
    if (std::thread::hardware_concurrency() >= 2) {
        ASSERT_TRUE(loaded.problems);
        ChargeProblems fresh;
        fresh.rebuild(loaded.charges);
        EXPECT_GT(fresh.count(), 300u);
        EXPECT_EQ(loaded.problems->count(), fresh.count());
        for (std::size_t row = 0; row < table.rowCount(); ++row)
            ASSERT_EQ(loaded.problems->needsAttention(row), fresh.needsAttention(row)) << row;
    }

    // Failing half-way must give no count at all.
    ChoppedByteSource failing(bytes, 4096, bytes.size() / 2);
    const ChargeFileLoad failed = readChargeFile(failing, options);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.problems);
}

TEST(ChargeFileReaderTest, ReportsProgressAboutEverySixtyFourKilobytes) {
    // Each line is 50 bytes, so the text stops at 6144 lines, exactly 307200 bytes.
    std::string text;
    while (text.size() < 300 * 1024)
        text += "701,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE\r\n";
    ChoppedByteSource source(text, 16 * 1024);
    std::vector<std::uint64_t> reports;
    const ChargeFileLoad loaded =
        readChargeFile(source, ChargeFileReadOptions{DistrictKind::RegionalDistrict, kToday,
                                                     [&](std::uint64_t bytes) {
                                                         reports.push_back(bytes);
                                                     }});
    ASSERT_TRUE(loaded.ok);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), text.size());
    for (std::size_t i = 1; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(reports[i], reports[i - 1]);
        // The last gap can be short, since the end of the text falls at no fixed point.
        if (i + 1 < reports.size()) {
            EXPECT_GE(reports[i] - reports[i - 1], 64U * 1024);
        }
    }
    // With 16 KiB reads, the reports are at least 64 KiB apart and the last gives the full size.
    // 307200 / 65536 is 4, plus the final report, makes 5.
    EXPECT_EQ(reports.size(), text.size() / (64 * 1024) + 1);
}

} // namespace
