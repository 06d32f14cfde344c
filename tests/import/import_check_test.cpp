/*
 * Checks the import checker: each sheet row's verdict and problem text, the record it builds,
 * duplicates within the file and against an existing collection, the file of refused rows, and a
 * round trip through the charge export. checkText runs the chain an import uses, from separator
 * detection and column naming through guessed columns to checkImportRows. The resulting
 * ImportCheck holds one check and one record per non-blank data row in file order, accepted or
 * not, plus the two counts. acceptedCharges keeps only the accepted records.
 */
#include "import/ImportCheck.h"

#include "import/ChargeExport.h"
#include "import/DelimitedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovan {
namespace {

constexpr const char *kHeader = "Jurisdiction,Folio,Name,Amount,Type,Note\r\n";

// The collection defaults to empty, so only duplicates within the text are refused unless a test
// passes one.
ImportCheck checkText(const std::string &text, const ChargeTable &collection = {}) {
    const ImportSheet sheet = readDelimited(text, detectSeparator(text));
    const bool names = looksLikeColumnNames(sheet, 0);
    return checkImportRows(sheet, names, guessColumns(columnNames(sheet, names)), collection);
}

TEST(ImportCheck, RefusesEachRowWithItsReason) {
    // Each row gets one problem text, empty when accepted. The known jurisdictions here are 723,
    // with folios of five digits before the point, and 759, with six; 999 and 72 are unknown. A
    // zero folio or one with more than three decimals does not fit. Amounts are shown to cents, so
    // 0.001 is reported as 0.00. The row with seven cells has a blank name and a blank amount, and
    // only the name's problem is reported.
    const struct {
        const char *row;
        const char *problem;
    } cases[] = {
        {"723,12345.678,SMITH JOHN,120.00,Garbage,BLUE BIN", ""},
        {"999,12345.678,SMITH,1,Water,", "unknown jurisdiction 999"},
        {",12345.678,SMITH,1,Water,", "no jurisdiction"},
        {"72,12345.678,SMITH,1,Water,", "unknown jurisdiction 72"},
        {"723,,SMITH,1,Water,", "no folio"},
        {"723,0.000,SMITH,1,Water,", "folio does not fit #####.###"},
        {"723,123456.789,SMITH,1,Water,", "folio does not fit #####.###"},
        {"723,12.3456,SMITH,1,Water,", "folio does not fit #####.###"},
        {"759,1234567.8,SMITH,1,Water,", "folio does not fit ######.###"},
        {"723,12345.678,,1,Water,", "no name"},
        {"723,12345.678, , ,1,Water,", "no name"},
        {"723,12345.678,SMITH,0.00,Water,", "amount 0.00 out of range"},
        {"723,12345.678,SMITH,0.001,Water,", "amount 0.00 out of range"},
        {"723,12345.678,SMITH,100000000000,Water,", "amount 100000000000.00 out of range"},
        {"723,12345.678,SMITH,-5,Water,", "amount -5.00 out of range"},
        {"723,12345.678,SMITH,ABC,Water,", "amount ABC is not a number"},
        {"723,12345.678,SMITH,,Water,", "no amount"},
        {"723,12345.678,SMITH,1,,", "no explanation"},
        {"723,12345.678,SMITH,1,,BIN", "no explanation type"},
        {"723,12345.678,SMITH,1,Hydro,", "unknown type Hydro"},
        {"723,12345.678,SMITH,1,Garbage,TWELVE CHARS", "note longer than 11 characters"},
        {"723,12345.678,SMITH,1,sewer,THIRTEEN CHARS", "note longer than 13 characters"},
        {"723,12345.678,SMITH,1,Other,", "no explanation note for Other"},
        {"723,12345.678,SMITH,1,OTHER,NINETEEN CHARACTER", ""},
    };
    // Type words match in any case, as sewer shows. The limits of 11 for Garbage and 13 for Sewer
    // both bring note, a space and the seven- or five-letter type word to 19 characters. Other
    // needs a note and accepts one of 18 characters.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const ImportCheck check = checkText(std::string(kHeader) + c.row + "\r\n");
        ASSERT_EQ(check.checks.size(), 1u);
        EXPECT_EQ(check.checks[0].problem, c.problem);
        EXPECT_EQ(check.checks[0].accepted, std::string(c.problem).empty());
        // The row is counted once, either as accepted or as refused.
        EXPECT_EQ(check.accepted + check.refused, 1u);
    }
}

TEST(ImportCheck, StoresRowsAsTheAddDialogWould) {
    // The record shows the clean-up of typed values: the jurisdiction keeps only its code, folio
    // 123.4 is padded to 00123.400, and the name is trimmed, loses its comma and is upper-cased
    // beyond ASCII as well. The half cent of 1,234.505 is dropped, leaving 1234.50. Note and type
    // join as note, space, upper-case type.
    const ImportCheck check = checkText(
        std::string(kHeader) + " 723 CENTRAL OKANAGAN ,123.4,\" smith, j\xF6hn \",\"$1,234.505\","
                               "WATER,rain tank\r\n");
    ASSERT_EQ(check.accepted, 1u);
    EXPECT_EQ(check.rows.row(0),
              (ChargeRecord{"723", "00123.400", "SMITH J\xD6HN", Currency::fromWhole(1234, 50),
                            "RAIN TANK WATER", "RAIN TANK", "Water"}));
}

TEST(ImportCheck, TakesAnExplanationColumnAsTheChargeFileDoes) {
    // With no type or note column, the type word is taken out of the explanation wherever it
    // stands, so OLD GARBAGE FEE leaves the note OLD FEE; an explanation with no type word becomes
    // Other.
    const std::string text = "Jur,Folio,Name,Amount,Explanation\r\n"
                             "723,1,A,1,BLUE BIN GARBAGE\r\n"
                             "723,2,A,1,OLD GARBAGE FEE\r\n"
                             "723,3,A,1,\"ROUTE 7, CART 2\"\r\n"
                             "723,4,A,1,rain water\r\n"
                             "723,5,A,1,\r\n";
    const ImportCheck check = checkText(text);
    ASSERT_EQ(check.checks.size(), 5u);
    EXPECT_EQ(check.rows.row(0).Explanation_Note, "BLUE BIN");
    EXPECT_EQ(check.rows.row(0).Explanation_Button, "Garbage");
    EXPECT_EQ(check.rows.row(1).Explanation_Note, "OLD FEE");
    // Commas cannot reach the charge file.
    EXPECT_EQ(check.rows.row(2).Explanation, "ROUTE 7 CART 2");
    EXPECT_EQ(check.rows.row(2).Explanation_Button, "Other");
    // Case-sensitive as the reader: lower case is no type word.
    EXPECT_EQ(check.rows.row(3).Explanation_Button, "Other");
    EXPECT_EQ(check.checks[4].problem, "no explanation");
}

TEST(ImportCheck, RefusesDuplicatesInTheFileAndInTheCollection) {
    ChargeTable collection;
    collection.append(
        ChargeRecord{"723", "00000.009", "DOE", Currency::fromWhole(5), "WATER", "", "Water"});
    // Duplicates match on jurisdiction, folio and type, with the type in any case; rows 3 and 5
    // show that name and amount play no part. Folio 0.001 repeats folio 1, and folio 9 repeats the
    // stored 00000.009, so a folio without a point counts as thousandths.
    const std::string text = std::string(kHeader) +
                             "723,1,A,1,Garbage,\r\n"     // row 2
                             "723,1,B,2,Sewer,\r\n"       // row 3: another type
                             ",,,,,\r\n"                  // row 4: blank, left out
                             "723,0.001,C,3,garbage,\r\n" // row 5: same as row 2
                             "723,9,D,4,Water,\r\n"       // row 6: in the collection
                             "999,1,E,5,Garbage,\r\n"     // row 7: refused, not counted
                             "999,1,F,5,Garbage,\r\n";    // row 8: not a duplicate of 7
    const ImportCheck check = checkText(text, collection);
    ASSERT_EQ(check.checks.size(), 6u);
    // sheetRow counts from 0 with the header as row 0, while problem texts number file lines from
    // 1: sheetRow 4 is row 5 in the comments above.
    EXPECT_EQ(check.checks[2].sheetRow, 4u);
    EXPECT_EQ(check.checks[2].problem, "duplicate of row 2");
    EXPECT_EQ(check.checks[3].problem, "already in the collection");
    EXPECT_EQ(check.checks[5].problem, "unknown jurisdiction 999");
    EXPECT_EQ(check.accepted, 2u);
    EXPECT_EQ(check.refused, 4u);
    // acceptedCharges keeps the accepted records in file order, here those of rows 2 and 3.
    const ChargeTable accepted = acceptedCharges(check);
    ASSERT_EQ(accepted.rowCount(), 2u);
    EXPECT_EQ(accepted.name(0), "A");
    EXPECT_EQ(accepted.name(1), "B");
}

// A file large enough to be checked in parts on several processors: duplicates reach across the
// parts, blank rows and refusals fall anywhere, and the result is the file's order throughout.
TEST(ImportCheck, LargeFileGivesTheSameVerdictsInFileOrder) {
    constexpr std::size_t kRows = 70'000;
    std::string text = kHeader;
    for (std::size_t i = 0; i < kRows; ++i) {
        // Blank rows fall every 9,999 rows from row 5, and unknown jurisdictions every 10,007 rows
        // from row 3. From row 60,000 on, every 2,000th row repeats the folio written 55,000 rows
        // earlier.
        if (i % 9'999 == 5) {
            text += ",,,,,\r\n";
        } else if (i % 10'007 == 3) {
            text += "999,1,BAD,1,Water,\r\n";
        } else if (i >= 60'000 && i % 2'000 == 0) {
            // The folio of a row some tens of thousands of rows before.
            text += "723," + std::to_string(i - 55'000 + 1) + ",AGAIN,1,Water,\r\n";
        } else {
            text +=
                "723," + std::to_string(i + 1) + ",OWNER " + std::to_string(i) + ",1,Water,\r\n";
        }
    }
    const ImportCheck check = checkText(text);

    std::size_t expectedRefused = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kRows; ++i) {
        // Blank rows get no check, so at, the index into checks and records, falls behind i.
        if (i % 9'999 == 5)
            continue;
        SCOPED_TRACE(i);
        ASSERT_LT(at, check.checks.size());
        const ImportRowCheck &row = check.checks[at];
        EXPECT_EQ(row.sheetRow, i + 1);
        std::string problem;
        if (i % 10'007 == 3)
            problem = "unknown jurisdiction 999";
        else if (i >= 60'000 && i % 2'000 == 0)
            problem = "duplicate of row " + std::to_string(i - 55'000 + 2);
        EXPECT_EQ(row.problem, problem);
        EXPECT_EQ(row.accepted, problem.empty());
        expectedRefused += problem.empty() ? 0 : 1;
        if (problem.empty()) {
            // Records are kept for refused rows too, so check.rows is indexed like check.checks.
            EXPECT_EQ(check.rows.name(at), "OWNER " + std::to_string(i));
        }
        ++at;
    }
    EXPECT_EQ(check.checks.size(), at);
    EXPECT_EQ(check.rows.rowCount(), at);
    EXPECT_EQ(check.refused, expectedRefused);
    EXPECT_EQ(check.accepted, at - expectedRefused);
}

TEST(ImportCheck, SavesRefusedRowsAsTheyWereWithTheirProblem) {
    const std::string text = "Jur;Folio;Name;Amount;Type\r\n"
                             "723;1;\"DOE; JANE\";1;Water\r\n"
                             "999;2;B;1;Water\r\n";
    const ImportSheet sheet = readDelimited(text, FieldSeparator::Semicolon);
    const ImportCheck check =
        checkImportRows(sheet, true, guessColumns(columnNames(sheet, true)), {});
    // Only refused rows are written, with their cells as read, the chosen separator, a Problem
    // column added to the header and CRLF line ends; the accepted row with its quoted semicolon
    // does not appear.
    EXPECT_EQ(
        refusedRowsText(sheet, true, check, FieldSeparator::Semicolon, TextEncoding::Windows1252),
        "Jur;Folio;Name;Amount;Type;Problem\r\n999;2;B;1;Water;unknown jurisdiction 999\r\n");
}

TEST(ChargeExport, WritesAndImportsBackTheSameCharges) {
    ChargeTable charges;
    charges.append(ChargeRecord{"723", "12345.678", "SMITH JOHN", Currency::fromWhole(120),
                                "BLUE BIN GARBAGE", "BLUE BIN", "Garbage"});
    charges.append(ChargeRecord{"759", "012345.678", "O\"NEIL ANNE", Currency::fromWhole(7, 5),
                                "GARBAGE PIT SEWER", "GARBAGE PIT", "Sewer"});
    charges.append(ChargeRecord{"701", "00001.000", "CAF\xC9 \xC9LAN", Currency::fromUnits(12345),
                                "RAIN TANK", "RAIN TANK", "Other"});
    // The export starts with a UTF-8 byte order mark, then the header, then one row per charge:
    // jurisdiction, folio, name, amount to cents, explanation, type and note. A name holding a
    // quote is quoted with that quote doubled, and Windows-1252 letters are written as UTF-8.
    const std::string csv = exportChargesCsv(charges);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3, csv.find("\r\n") - 3), kExportHeader);
    EXPECT_NE(csv.find("759,012345.678,\"O\"\"NEIL ANNE\",7.05,GARBAGE PIT SEWER,Sewer,GARBAGE "
                       "PIT\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("CAF\xC3\x89"), std::string::npos);

    // Reading back uses the same detection steps an import uses, so the round trip also covers
    // encoding and separator detection.
    const std::string text = decodeText(csv, detectEncoding(csv));
    const ImportSheet sheet = readDelimited(text, detectSeparator(text));
    ASSERT_TRUE(looksLikeColumnNames(sheet, 0));
    const ImportCheck check =
        checkImportRows(sheet, true, guessColumns(columnNames(sheet, true)), {});
    EXPECT_EQ(check.refused, 0u);
    const ChargeTable back = acceptedCharges(check);
    ASSERT_EQ(back.rowCount(), charges.rowCount());
    for (std::size_t r = 0; r < charges.rowCount(); ++r) {
        SCOPED_TRACE(r);
        // 1.2345 goes out as 1.23 and comes back so.
        ChargeRecord expected = charges.row(r);
        expected.Payment_Amount = expected.Payment_Amount.roundedToCents();
        EXPECT_EQ(back.row(r), expected);
    }
}

} // namespace
} // namespace drovan
