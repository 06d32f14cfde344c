/*
 * Tests CollectionDocument, which holds a collection header, a ChargeTable, a running total of the
 * amounts, the working file and an unsaved flag, and reports each change to one listener as a
 * DocumentChange. The tests check the starting sentinel values, how the code caption picks the
 * district kind, the default tax year, and that the total follows every row operation exactly.
 * They also check which operations mark the document unsaved and the order of notifications,
 * together with the row count the listener sees at each. applyLoad is checked as the step that
 * installs a loaded header, table and file as a saved document.
 */
#include "document/CollectionDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace drovan;

namespace {

// Builds a charge that differs only in folio and amount; the amount text must parse, since the
// result is dereferenced.
ChargeRecord charge(const char *folio, const char *amount) {
    return ChargeRecord{"701",         folio, "SMITH",  *Currency::parse(amount),
                        "BIN GARBAGE", "BIN", "Garbage"};
}

TEST(CollectionDocumentTest, StartsWithTheSentinels) {
    CollectionDocument doc;
    EXPECT_EQ(doc.header().codeCaption, "Regional District Code:");
    EXPECT_EQ(doc.header().nameCaption, "Regional District Name:");
    EXPECT_EQ(doc.header().code, "00");
    EXPECT_EQ(doc.header().name, "The Regional District is not selected");
    EXPECT_EQ(doc.header().taxYear, "CCYY");
    EXPECT_EQ(doc.header().kind(), DistrictKind::RegionalDistrict);
    // The starting header counts as having no district selected.
    EXPECT_FALSE(doc.header().hasDistrict());
    EXPECT_EQ(doc.statusText(), "Selection of charge file");
    EXPECT_FALSE(doc.workingFile().has_value());
    EXPECT_EQ(doc.workingFileText(), "Selection of Collection File");
    EXPECT_FALSE(doc.hasUnsavedChanges());
    // With "." before the decimals and "," between thousands groups, an empty document shows
    // "0.00".
    EXPECT_EQ(doc.total().toDisplay(".", ","), "0.00");
    EXPECT_TRUE(doc.charges().isEmpty());
}

TEST(CollectionDocumentTest, KindIsTheCodeCaption) {
    CollectionDocument doc;
    // Only the code caption decides the kind; the name caption then follows the kind, and the name
    // is taken as given, trailing blank included.
    doc.setDistrictFromCaption("Municipality Code:", "201", "CASTLEGAR ");
    EXPECT_EQ(doc.header().kind(), DistrictKind::Municipality);
    EXPECT_EQ(doc.header().nameCaption, "Municipality Name:");
    // Anything but the Regional District caption counts as a Municipality.
    doc.setDistrictFromCaption("regional district code:", "07", "X");
    EXPECT_EQ(doc.header().kind(), DistrictKind::Municipality);
    EXPECT_EQ(doc.header().nameCaption, "Municipality Name:");
    doc.setDistrictFromCaption("", "07", "X");
    EXPECT_EQ(doc.header().kind(), DistrictKind::Municipality);
    // Setting the kind directly puts both Regional District captions back.
    doc.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
    EXPECT_EQ(doc.header().codeCaption, "Regional District Code:");
    EXPECT_EQ(doc.header().nameCaption, "Regional District Name:");
    EXPECT_TRUE(doc.header().hasDistrict());
}

TEST(CollectionDocumentTest, ResetForLoadingKeepsTheKindAndSetsTheDefaultYear) {
    CollectionDocument doc;
    doc.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR ");
    // Resetting keeps the kind but puts back the sentinel code and a sentinel name that names both
    // kinds; 31 March 2011 gives tax year "2010".
    doc.resetHeaderForLoading(Date{2011, 3, 31});
    EXPECT_EQ(doc.header().kind(), DistrictKind::Municipality);
    EXPECT_EQ(doc.header().code, "00");
    EXPECT_EQ(doc.header().name, "The Regional District \\ Municipality is not selected");
    EXPECT_EQ(doc.header().taxYear, "2010");
}

TEST(DefaultTaxYearTest, AprilStartsTheNewYear) {
    // Dates before April belong to the previous tax year.
    EXPECT_EQ(defaultTaxYear(Date{2011, 1, 1}), "2010");
    EXPECT_EQ(defaultTaxYear(Date{2011, 3, 31}), "2010");
    EXPECT_EQ(defaultTaxYear(Date{2011, 4, 1}), "2011");
    EXPECT_EQ(defaultTaxYear(Date{2011, 12, 31}), "2011");
}

TEST(CollectionDocumentTest, TotalFollowsAppendsAndDeletesExactly) {
    CollectionDocument doc;
    // 0.10 + 0.20 + 1234.5 gives 1234.80 exactly, and each append makes the new last row current,
    // ending at index 2.
    for (const char *amount : {"0.10", "0.20", "1234.5"})
        doc.appendCharge(charge("12345.678", amount));
    EXPECT_EQ(doc.total().toDisplay(".", ","), "1,234.80");
    EXPECT_EQ(doc.charges().currentRow(), 2u);

    doc.setCurrentRow(0);
    // Deleting from row 0 keeps a current row until the table is empty, after which there is none.
    while (!doc.charges().isEmpty())
        doc.deleteCurrentCharge();
    EXPECT_TRUE(doc.total().isZero());
    EXPECT_EQ(doc.total().toDisplay(".", ","), "0.00");
    EXPECT_FALSE(doc.charges().currentRow().has_value());
}

TEST(CollectionDocumentTest, ChangeAppliesTheDifferenceOfTheAmounts) {
    CollectionDocument doc;
    doc.appendCharge(charge("1.000", "10.25"));
    doc.appendCharge(charge("2.000", "5"));
    doc.setCurrentRow(0);
    // The total 15.25 loses 10.25 and gains 0.0001, giving 5.0001; changing to -7.5 then gives
    // 5.0001 - 0.0001 - 7.5 = -2.5.
    doc.changeCurrentCharge(charge("1.000", "0.0001"));
    EXPECT_EQ(doc.total().toPlain(), "5.0001");
    EXPECT_EQ(doc.charges().amount(0), *Currency::parse("0.0001"));
    doc.changeCurrentCharge(charge("1.000", "-7.5"));
    EXPECT_EQ(doc.total().toPlain(), "-2.5");
    // Clearing empties the table, zeroes the total and leaves no current row.
    doc.clearCharges();
    EXPECT_TRUE(doc.total().isZero());
    // With no current row there is nothing to change or delete, and the total stays.
    doc.changeCurrentCharge(charge("1.000", "3"));
    doc.deleteCurrentCharge();
    EXPECT_TRUE(doc.charges().isEmpty());
    EXPECT_TRUE(doc.total().isZero());
}

TEST(CollectionDocumentTest, ReplacingTheTableTakesTheSumOfItsAmounts) {
    CollectionDocument doc;
    doc.appendCharge(charge("9.000", "99"));
    ChargeTable table;
    for (const char *amount : {"0.1", "0.2", "922337203685477.5807", "922337203685477.5807"})
        table.append(charge("1.000", amount));
    // The old row's 99 is dropped; 0.1 + 0.2 plus twice the largest int64 amount gives
    // 1844674407370955.4614, beyond the range of one amount.
    doc.replaceCharges(std::move(table));
    EXPECT_EQ(doc.total().toPlain(), "1844674407370955.4614");
    EXPECT_EQ(doc.charges().rowCount(), 4u);
}

TEST(CollectionDocumentTest, NotifiesEveryKindOfChange) {
    CollectionDocument doc;
    std::vector<DocumentChange> seen;
    // The listener records every change in the order it is reported.
    doc.setListener([&](const DocumentChange &c) { seen.push_back(c); });
    // A change of the header marks the document unsaved by itself.
    doc.setTaxYear("2011");
    doc.setWorkingFile(FilePath::fromUtf8("/tmp/x.txt"));
    doc.clearCharges();
    using K = ChangeKind;
    // The tax year gives Header then Unsaved; the working file gives only FileState; clearing the
    // empty table still reports a reset and a Total.
    EXPECT_EQ(seen, (std::vector<DocumentChange>{{K::Header},
                                                 {K::Unsaved},
                                                 {K::FileState},
                                                 {K::ChargesAboutToReset},
                                                 {K::ChargesReset},
                                                 {K::Total}}));
    EXPECT_EQ(doc.statusText(), "Working on: /tmp/x.txt");
    EXPECT_EQ(doc.workingFile(), FilePath::fromUtf8("/tmp/x.txt"));
    EXPECT_EQ(doc.workingFileText(), "/tmp/x.txt");
    EXPECT_FALSE(doc.isNew());
    // Marking the document new keeps the working file it had.
    doc.setNew();
    EXPECT_TRUE(doc.isNew());
    EXPECT_EQ(doc.workingFile(), FilePath::fromUtf8("/tmp/x.txt"));
}

TEST(CollectionDocumentTest, ApplyingALoadTakesHeaderRowsTotalFirstRowAndFile) {
    CollectionDocument doc;
    doc.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR");
    CollectionHeader header;
    header.code = "07";
    header.name = "CENTRAL OKANAGAN";
    header.taxYear = "2010";
    ChargeTable table;
    for (const char *amount : {"1.25", "2.50", "0.0001"})
        table.append(charge("1.000", amount));
    // The loaded table arrives with its last row current; applyLoad moves the current row to the
    // first row.
    ASSERT_EQ(table.currentRow(), 2u);
    const std::string path = "/home/clerk/Collection \xC3\xA9t\xC3\xA9.txt";
    applyLoad(doc, header, std::move(table), FilePath::fromUtf8(path));
    EXPECT_EQ(doc.header(), header);
    EXPECT_EQ(doc.charges().rowCount(), 3u);
    EXPECT_EQ(doc.charges().currentRow(), 0u);
    // The total is recomputed from the loaded rows: 1.25 + 2.50 + 0.0001 = 3.7501.
    EXPECT_EQ(doc.total().toPlain(), "3.7501");
    EXPECT_EQ(doc.workingFile(), FilePath::fromUtf8(path));
    EXPECT_EQ(doc.statusText(), "Working on: " + path);
    // A freshly applied load is the saved state.
    EXPECT_FALSE(doc.hasUnsavedChanges());
}

TEST(CollectionDocumentTest, EveryChangeOfHeaderOrRowsMarksItUnsaved) {
    struct Case {
        const char *label;
        std::function<void(CollectionDocument &)> change;
        bool marks;
    };
    // The name case differs only by a trailing blank and still counts as a change; changing the
    // kind with the same code and name does not. Removing from row 2, or removing row 7, of two
    // rows removes nothing.
    const std::vector<Case> cases = {
        {"append", [](CollectionDocument &d) { d.appendCharge(charge("4.000", "1")); }, true},
        {"insert", [](CollectionDocument &d) { d.insertCharge(0, charge("4.000", "1")); }, true},
        {"change", [](CollectionDocument &d) { d.changeCurrentCharge(charge("4.000", "1")); },
         true},
        {"replace a row", [](CollectionDocument &d) { d.replaceCharge(1, charge("4.000", "1")); },
         true},
        {"delete", [](CollectionDocument &d) { d.deleteCurrentCharge(); }, true},
        {"remove a row", [](CollectionDocument &d) { d.removeCharge(0); }, true},
        {"remove the last rows", [](CollectionDocument &d) { d.removeChargesFrom(1); }, true},
        {"clear", [](CollectionDocument &d) { d.clearCharges(); }, true},
        {"take", [](CollectionDocument &d) { (void)d.takeCharges(); }, true},
        {"replace the table", [](CollectionDocument &d) { d.replaceCharges(ChargeTable()); }, true},
        {"append many",
         [](CollectionDocument &d) {
             ChargeTable rows;
             rows.append(charge("5.000", "1"));
             d.appendCharges(rows);
         },
         true},
        {"tax year", [](CollectionDocument &d) { d.setTaxYear("2012"); }, true},
        {"code",
         [](CollectionDocument &d) { d.setDistrict(DistrictKind::RegionalDistrict, "08", "X"); },
         true},
        {"name",
         [](CollectionDocument &d) {
             d.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN ");
         },
         true},
        {"whole header",
         [](CollectionDocument &d) {
             CollectionHeader h = d.header();
             h.taxYear = "2009";
             d.setHeader(h);
         },
         true},
        // Nothing that leaves the collection as it was, and not the kind alone.
        {"same tax year", [](CollectionDocument &d) { d.setTaxYear("2011"); }, false},
        {"same district",
         [](CollectionDocument &d) {
             d.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
         },
         false},
        {"kind alone",
         [](CollectionDocument &d) {
             d.setDistrict(DistrictKind::Municipality, "07", "CENTRAL OKANAGAN");
         },
         false},
        {"same header", [](CollectionDocument &d) { d.setHeader(d.header()); }, false},
        {"remove past the end", [](CollectionDocument &d) { d.removeChargesFrom(2); }, false},
        {"remove a missing row", [](CollectionDocument &d) { d.removeCharge(7); }, false},
        {"append nothing", [](CollectionDocument &d) { d.appendCharges(ChargeTable()); }, false},
        {"current row", [](CollectionDocument &d) { d.setCurrentRow(0); }, false},
        {"working file",
         [](CollectionDocument &d) { d.setWorkingFile(FilePath::fromUtf8("/tmp/a.txt")); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CollectionDocument doc;
        doc.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc.setTaxYear("2011");
        doc.appendCharge(charge("1.000", "1"));
        doc.appendCharge(charge("2.000", "2"));
        // Clears the unsaved flag so that only the case's change decides the result.
        doc.markSaved();
        c.change(doc);
        EXPECT_EQ(doc.hasUnsavedChanges(), c.marks);
    }
    // Clearing an empty table changes nothing.
    CollectionDocument empty;
    empty.clearCharges();
    EXPECT_FALSE(empty.hasUnsavedChanges());
}

TEST(CollectionDocumentTest, RowOperationsKeepTheTotalAndTheCurrentRow) {
    CollectionDocument doc;
    for (const char *folio : {"1.000", "2.000", "3.000"})
        doc.appendCharge(charge(folio, "1.25"));
    // The inserted row becomes current, and the total is 3 × 1.25 + 10 = 13.75.
    doc.insertCharge(1, charge("9.000", "10"));
    EXPECT_EQ(doc.charges().folioNumber(1), "9.000");
    EXPECT_EQ(doc.charges().currentRow(), 1u);
    EXPECT_EQ(doc.total().toPlain(), "13.75");
    // Replacing row 3 moves the current row there and swaps its 1.25 for 2, giving 14.5.
    doc.replaceCharge(3, charge("3.000", "2"));
    EXPECT_EQ(doc.charges().currentRow(), 3u);
    EXPECT_EQ(doc.total().toPlain(), "14.5");
    // After removing row 0, the current row is 0 and the total is 14.5 - 1.25 = 13.25.
    doc.removeCharge(0);
    EXPECT_EQ(doc.charges().folioNumber(0), "9.000");
    EXPECT_EQ(doc.charges().currentRow(), 0u);
    EXPECT_EQ(doc.total().toPlain(), "13.25");

    ChargeTable more;
    more.append(charge("7.000", "0.5"));
    more.append(charge("8.000", "0.25"));
    // Appending 0.5 and 0.25 gives 14, and the first appended row, index 3, becomes current.
    doc.appendCharges(more);
    EXPECT_EQ(doc.charges().rowCount(), 5u);
    EXPECT_EQ(doc.charges().currentRow(), 3u);
    EXPECT_EQ(doc.charges().folioNumber(4), "8.000");
    EXPECT_EQ(doc.total().toPlain(), "14");
    // Dropping rows 3 and 4 takes the total back to 13.25.
    doc.removeChargesFrom(3);
    EXPECT_EQ(doc.charges().rowCount(), 3u);
    EXPECT_EQ(doc.total().toPlain(), "13.25");

    doc.setCurrentRow(1);
    // takeCharges hands over the table together with its current row, leaving the document empty
    // with a zero total.
    ChargeTable taken = doc.takeCharges();
    EXPECT_TRUE(doc.charges().isEmpty());
    EXPECT_TRUE(doc.total().isZero());
    EXPECT_EQ(taken.rowCount(), 3u);
    EXPECT_EQ(taken.currentRow(), 1u);
    // Putting the table back restores its current row and recomputes the total from its rows.
    doc.replaceCharges(std::move(taken));
    EXPECT_EQ(doc.charges().currentRow(), 1u);
    EXPECT_EQ(doc.total().toPlain(), "13.25");
}

TEST(CollectionDocumentTest, ManyRowsComeAndGoWithOneNotification) {
    CollectionDocument doc;
    doc.appendCharge(charge("1.000", "1"));
    std::vector<DocumentChange> seen;
    doc.setListener([&](const DocumentChange &c) { seen.push_back(c); });
    ChargeTable more;
    for (int i = 0; i < 3; ++i)
        more.append(charge("2.000", "1"));
    doc.appendCharges(more);
    doc.removeChargesFrom(2);
    using K = ChangeKind;
    // The bulk append and the bulk removal each give one reset pair and one Total, not one
    // notification per row.
    EXPECT_EQ(seen, (std::vector<DocumentChange>{{K::ChargesAboutToReset},
                                                 {K::ChargesReset},
                                                 {K::Total},
                                                 {K::ChargesAboutToReset},
                                                 {K::ChargesReset},
                                                 {K::Total}}));
}

TEST(CollectionDocumentTest, NotifiesRowsAroundEachRowChange) {
    CollectionDocument doc;
    std::vector<DocumentChange> seen;
    // Each notification sees the table as it is at that moment.
    std::vector<std::size_t> rowsSeen;
    doc.setListener([&](const DocumentChange &c) {
        seen.push_back(c);
        rowsSeen.push_back(doc.charges().rowCount());
    });
    doc.appendCharge(charge("1.000", "1"));
    doc.appendCharge(charge("2.000", "2"));
    doc.appendCharge(charge("3.000", "3"));
    seen.clear();
    rowsSeen.clear();
    doc.setCurrentRow(1);
    doc.changeCurrentCharge(charge("2.000", "4"));
    doc.deleteCurrentCharge();
    doc.appendCharge(charge("4.000", "5"));
    using K = ChangeKind;
    // Row notifications carry the row index; each row change is followed by one Total.
    EXPECT_EQ(seen, (std::vector<DocumentChange>{{K::ChargeChanged, 1},
                                                 {K::Total},
                                                 {K::ChargeAboutToBeRemoved, 1},
                                                 {K::ChargeRemoved, 1},
                                                 {K::Total},
                                                 {K::ChargeAboutToBeInserted, 2},
                                                 {K::ChargeInserted, 2},
                                                 {K::Total}}));
    // The about-to notifications see the table before the change, so removal sees 3 rows and then
    // 2, and insertion sees 2 and then 3.
    EXPECT_EQ(rowsSeen, (std::vector<std::size_t>{3, 3, 3, 2, 2, 2, 3, 3}));
    EXPECT_EQ(doc.charges().currentRow(), 2u);
    // 1 + 2 + 3, with row 1 changed to 4 and then deleted, leaves 4; appending 5 gives 9, and the
    // appended row at index 2 is current.
    EXPECT_EQ(doc.total().toPlain(), "9");
}

} // namespace
