/*
 * Exercises the charge report end to end: a CollectionDocument is filled, wrapped in ReportContent
 * with a Canadian English locale and a fixed print date, then exported or printed to PDF. The PDF
 * is read back as text through pdfText and split by pdfPages, and rows are found with patterns
 * from rowPattern, which match cells in order on one line. Tests cover the header lines, the rows
 * in entry order, totals and the per-type summary, paging with headings and "Page n of m" footers
 * on each page, wrapping of long text, the page size chosen by locale or by the writer, printing
 * chosen page ranges, and failed writes that must leave an earlier file untouched.
 */
#include "PdfText.h"
#include "document/CollectionDocument.h"
#include "platform/ChargeFileIO.h"
#include "report/ChargeReport.h"

#include <QDir>
#include <QFile>
#include <QPageRanges>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Sets the money format the expectations use, a dollar sign with comma grouping as in $1,234.56,
// and the Letter page size.
const QLocale kCanada(QLocale::English, QLocale::Canada);
// A fixed date keeps the "Date Printed" line the same on every run.
const Date kPrinted{2011, 6, 15};

// Fields go to ChargeRecord in this order: jurisdiction, folio, name, amount, explanation, note,
// type.
ChargeRecord charge(const char *jurisdiction, const char *folio, const char *name,
                    const char *amount, const char *explanation, const char *note,
                    const char *type) {
    return ChargeRecord{jurisdiction, folio, name, *Currency::parse(amount),
                        explanation,  note,  type};
}

// A regional district's collection of five charges of every type, one name with letters beyond
// ASCII (Windows-1252 bytes in the table).
void fillFixture(CollectionDocument &document, const QString &workingFile) {
    // Header text the first test checks for, under the "Regional District" labels.
    document.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
    document.setTaxYear("2011");
    document.appendCharge(charge("723", "12345.678", "SMITH JOHN", "120.00", "BLUE BIN GARBAGE",
                                 "BLUE BIN", "Garbage"));
    document.appendCharge(charge("723", "12346.000", "DOE JANE", "85.50", "WATER", "", "Water"));
    document.appendCharge(charge("759", "123456.789", "O'BRIEN PATRICK", "1234.56",
                                 "FRONTAGE SEWER", "FRONTAGE", "Sewer"));
    document.appendCharge(charge("701", "00123.400", "LEBLANC ANNE-MARIE", "0.75", "LATE PAYMENT",
                                 "LATE PAYMENT", "Other"));
    document.appendCharge(charge("760", "654321.000", "CAF\xC9 \xC9LODIE", "12345678.90",
                                 "METER WATER", "METER", "Water"));
    // Only the file name appears in the report's "Charge File" line, not its folder.
    document.setWorkingFile(filePathOf(workingFile));
}

// Identical one-dollar rows, used only to fill several pages.
void addManyCharges(CollectionDocument &document, int count) {
    for (int i = 0; i < count; ++i)
        document.appendCharge(
            charge("701", "10000.000", "OWNER", "1.00", "GARBAGE", "", "Garbage"));
}

// A row of the table as pdftotext lays it out: the cells in order, apart by blanks.
QRegularExpression rowPattern(const QStringList &cells) {
    // Escaping keeps characters such as "$" and "." literal inside the pattern.
    QStringList escaped;
    for (const QString &cell : cells)
        escaped << QRegularExpression::escape(cell);
    // With MultilineOption, ^ and $ match at each line, so all cells must lie on one text line
    // with at least one blank between them.
    return QRegularExpression(QStringLiteral("^\\s*") + escaped.join(QStringLiteral("\\s+")) +
                                  QStringLiteral("\\s*$"),
                              QRegularExpression::MultilineOption);
}

// Matches the table's column headings; the tests expect exactly one of these on each page.
const QRegularExpression kHeadings =
    rowPattern({QStringLiteral("Jur"), QStringLiteral("Folio #"), QStringLiteral("Name"),
                QStringLiteral("Amount"), QStringLiteral("Explanation")});

// Counts non-overlapping matches across the whole text.
int count(const QString &text, const QRegularExpression &pattern) {
    int found = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++found;
    return found;
}

// Returns an empty array when the file cannot be opened, which then fails any comparison against
// expected bytes.
QByteArray readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class ReportPdfTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    // Returns an empty string when the export fails, so callers can tell a failed export from a
    // successful one. Every test shares `folder`, so each passes its own file name.
    QString exported(const CollectionDocument &document, const char *name) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const ReportContent content(document, kCanada, kPrinted);
        if (!exportReportPdf(path, content, kCanada))
            return {};
        return pdfText(path);
    }

private Q_SLOTS:
    void theReportHoldsTheHeaderEveryRowTheTotalAndTheTypeSummary() {
        CollectionDocument document;
        fillFixture(document, folder.filePath(QStringLiteral("charges2011.txt")));
        const QString text = exported(document, "fixture.pdf");
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

        for (const QString &line : {QStringLiteral("Utility Charges in Arrears"),
                                    QStringLiteral("Regional District Code: 07"),
                                    QStringLiteral("Regional District Name: CENTRAL OKANAGAN"),
                                    QStringLiteral("Utility Debt Tax Year: 2011"),
                                    QStringLiteral("Charge File: charges2011.txt"),
                                    QStringLiteral("Date Printed: Wednesday, June 15, 2011")})
            QVERIFY2(text.contains(line), qPrintable(line));
        // Five rows fit on one page, so the headings appear once.
        QCOMPARE(count(text, kHeadings), 1);

        const QList<QStringList> rows = {
            {QStringLiteral("723"), QStringLiteral("12345.678"), QStringLiteral("SMITH JOHN"),
             QStringLiteral("$120.00"), QStringLiteral("BLUE BIN GARBAGE")},
            {QStringLiteral("723"), QStringLiteral("12346.000"), QStringLiteral("DOE JANE"),
             QStringLiteral("$85.50"), QStringLiteral("WATER")},
            {QStringLiteral("759"), QStringLiteral("123456.789"), QStringLiteral("O'BRIEN PATRICK"),
             QStringLiteral("$1,234.56"), QStringLiteral("FRONTAGE SEWER")},
            {QStringLiteral("701"), QStringLiteral("00123.400"),
             QStringLiteral("LEBLANC ANNE-MARIE"), QStringLiteral("$0.75"),
             QStringLiteral("LATE PAYMENT")},
            {QStringLiteral("760"), QStringLiteral("654321.000"),
             QStringLiteral("CAF\u00C9 \u00C9LODIE"), QStringLiteral("$12,345,678.90"),
             QStringLiteral("METER WATER")},
        };
        // Starts at -1 so a row found at position 0 still counts as in order; each later row must
        // start further on.
        qsizetype previous = -1;
        for (const QStringList &row : rows) {
            const QRegularExpressionMatch match = rowPattern(row).match(text);
            QVERIFY2(match.hasMatch(), qPrintable(row.join(QLatin1Char(' '))));
            // In entry order.
            QVERIFY2(match.capturedStart() > previous, qPrintable(row.join(QLatin1Char(' '))));
            previous = match.capturedStart();
        }

        // Each summary line must come after the last charge row. The total is 120.00 + 85.50 +
        // 1,234.56 + 0.75 + 12,345,678.90 = 12,347,119.71, and Water is 85.50 + 12,345,678.90. A
        // missing line gives capturedStart -1, which fails the check.
        for (const QStringList &line :
             {QStringList{QStringLiteral("Number of charges:"), QStringLiteral("5")},
              QStringList{QStringLiteral("Total:"), QStringLiteral("$12,347,119.71")},
              QStringList{QStringLiteral("Totals by type")},
              QStringList{QStringLiteral("Garbage"), QStringLiteral("$120.00")},
              QStringList{QStringLiteral("Sewer"), QStringLiteral("$1,234.56")},
              QStringList{QStringLiteral("Water"), QStringLiteral("$12,345,764.40")},
              QStringList{QStringLiteral("Other"), QStringLiteral("$0.75")},
              QStringList{QStringLiteral("Prepared by:")}, QStringList{QStringLiteral("Date:")}})
            QVERIFY2(rowPattern(line).match(text).capturedStart() > previous,
                     qPrintable(line.join(QLatin1Char(' '))));

        const QStringList pages = pdfPages(text);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("Page 1 of 1")));
    }

    void aMunicipalityAndANewCollectionShowTheirOwnHeader() {
        CollectionDocument document;
        // The name is given with a trailing blank; the check below uses contains, so it passes
        // whether that blank is printed or not.
        document.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR ");
        document.setTaxYear("2010");
        // A new collection has no working file, which the report shows as "not saved yet".
        document.setNew();
        const QString text = exported(document, "municipality.pdf");
        QVERIFY(text.contains(QStringLiteral("Municipality Code: 201")));
        QVERIFY(text.contains(QStringLiteral("Municipality Name: CASTLEGAR")));
        QVERIFY(text.contains(QStringLiteral("Utility Debt Tax Year: 2010")));
        QVERIFY(text.contains(QStringLiteral("Charge File: not saved yet")));
        // No charges: the headings, a count of 0, a total and four types of zero.
        QCOMPARE(count(text, kHeadings), 1);
        QVERIFY(rowPattern({QStringLiteral("Number of charges:"), QStringLiteral("0")})
                    .match(text)
                    .hasMatch());
        QVERIFY(
            rowPattern({QStringLiteral("Total:"), QStringLiteral("$0.00")}).match(text).hasMatch());
        for (const char *type : {"Garbage", "Sewer", "Water", "Other"})
            QVERIFY2(rowPattern({QString::fromLatin1(type), QStringLiteral("$0.00")})
                         .match(text)
                         .hasMatch(),
                     type);
    }

    void twoHundredChargesTakeSeveralPagesWithTheHeadingsAndTheFooterOnEach() {
        CollectionDocument document;
        document.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        document.setTaxYear("2011");
        // Folios run from 10000.000 to 10199.000 in entry order; amounts 1.25 to 200.25 add up to
        // 20,100 + 200 × 0.25 = 20,150.00.
        for (int i = 0; i < 200; ++i) {
            const std::string folio = std::to_string(10000 + i) + ".000";
            const std::string name = "OWNER NUMBER " + std::to_string(i);
            const std::string amount = std::to_string(i + 1) + ".25";
            document.appendCharge(charge("701", folio.c_str(), name.c_str(), amount.c_str(),
                                         "GARBAGE", "", "Garbage"));
        }
        const QString text = exported(document, "two-hundred.pdf");
        const QStringList pages = pdfPages(text);
        QVERIFY2(pages.size() > 1, qPrintable(QString::number(pages.size())));
        QStringList folios;
        // Group 1 captures the folio, used to check order and completeness across pages; amounts
        // of any size with comma grouping and .25 cents match.
        const QRegularExpression row(
            QStringLiteral(
                R"(^\s*701\s+(\d{5}\.000)\s+OWNER NUMBER (\d+)\s+\$[\d,]+\.25\s+GARBAGE\s*$)"),
            QRegularExpression::MultilineOption);
        for (int index = 0; index < pages.size(); ++index) {
            const QString &page = pages[index];
            QCOMPARE(count(page, kHeadings), 1);
            const QString footer = QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages.size());
            QVERIFY2(page.contains(footer), qPrintable(footer));
            // The headings stand above the page's rows.
            const qsizetype headings = kHeadings.match(page).capturedStart();
            for (auto it = row.globalMatch(page); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                QVERIFY(match.capturedStart() > headings);
                folios << match.captured(1);
            }
        }
        // Every row once, in entry order.
        QCOMPARE(folios.size(), 200);
        for (int i = 0; i < 200; ++i)
            QCOMPARE(folios[i], QStringLiteral("%1.000").arg(10000 + i));
        QVERIFY(pages.last().contains(QStringLiteral("Prepared by:")));
        QVERIFY(rowPattern({QStringLiteral("Number of charges:"), QStringLiteral("200")})
                    .match(pages.last())
                    .hasMatch());
        // 1.25 + 2.25 + ... + 200.25
        QVERIFY(rowPattern({QStringLiteral("Total:"), QStringLiteral("$20,150.00")})
                    .match(pages.last())
                    .hasMatch());
    }

    void aLongNameWrapsWithoutLosingALetter() {
        CollectionDocument document;
        document.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        // The name and explanation are too long for their columns, so the report has to wrap them
        // over several lines.
        const char *name = "WOLFESCHLEGELSTEINHAUSEN BARTHOLOMEW MAXIMILIAN J";
        document.appendCharge(charge("701", "10000.000", name, "10.00",
                                     "A VERY LONG EXPLANATION FROM A LOADED FILE GARBAGE",
                                     "A VERY LONG EXPLANATION FROM A LOADED FILE", "Garbage"));
        document.appendCharge(
            charge("701", "10001.000", "NEXT OWNER", "20.00", "WATER", "", "Water"));
        const QString text = exported(document, "long.pdf");
        QString words = text;
        // Collapsing all whitespace joins the wrapped lines, so each word must come out whole; a
        // word broken across lines would not be found.
        words.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const char *word : {"WOLFESCHLEGELSTEINHAUSEN", "BARTHOLOMEW", "MAXIMILIAN", "VERY",
                                 "EXPLANATION", "LOADED", "FILE", "GARBAGE", "$10.00"})
            QVERIFY2(words.contains(QString::fromLatin1(word)), word);
        // The next charge must still be a row of its own, so the wrapped text does not spill into
        // it.
        QVERIFY(rowPattern({QStringLiteral("701"), QStringLiteral("10001.000"),
                            QStringLiteral("NEXT OWNER"), QStringLiteral("$20.00"),
                            QStringLiteral("WATER")})
                    .match(text)
                    .hasMatch());
    }

    void theLayoutFollowsThePageThePdfIsWrittenOn() {
        CollectionDocument document;
        addManyCharges(document, 200);
        const ReportContent content(document, kCanada, kPrinted);
        // Page size is set on the writer, and reportPages plans by the writer it is given.
        QPdfWriter letter(folder.filePath(QStringLiteral("letter.pdf")));
        letter.setPageSize(QPageSize(QPageSize::Letter));
        QPdfWriter legal(folder.filePath(QStringLiteral("legal.pdf")));
        legal.setPageSize(QPageSize(QPageSize::Legal));
        const std::vector<ReportPage> onLetter = reportPages(content, letter);
        const std::vector<ReportPage> onLegal = reportPages(content, legal);
        // A Legal page is taller than Letter, so it holds more rows and the plan needs fewer
        // pages.
        QVERIFY(onLetter.size() > onLegal.size());
        // The closing blocks end on the last page of the plan.
        QCOMPARE(onLetter.back().endBlock, content.closingBlocks().size());
        // Written out, the PDF has exactly the pages of the plan.
        QVERIFY(printReport(content, letter));
        QVERIFY(printReport(content, legal));
        // Only the Letter file is counted against its plan.
        QCOMPARE(pdfPages(pdfText(folder.filePath(QStringLiteral("letter.pdf")))).size(),
                 static_cast<qsizetype>(onLetter.size()));
    }

    void onlyThePagesChosenArePrinted() {
        CollectionDocument document;
        addManyCharges(document, 200);
        const ReportContent content(document, kCanada, kPrinted);
        const QString path = folder.filePath(QStringLiteral("chosen.pdf"));
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // At least three pages are needed so that page 2 and the last page are different, with a
        // page left out between them.
        const auto planned = static_cast<int>(reportPages(content, writer).size());
        QVERIFY(planned >= 3);
        QPageRanges chosen;
        // QPageRanges numbers pages from 1, matching the footers.
        chosen.addPage(2);
        chosen.addPage(planned);
        writer.setPageRanges(chosen);
        QVERIFY(printReport(content, writer));
        const QStringList pages = pdfPages(pdfText(path));
        QCOMPARE(pages.size(), 2);
        // Printed pages keep their planned numbers and total, so page 2 still reads "Page 2 of"
        // the full count.
        QVERIFY(pages[0].contains(QStringLiteral("Page 2 of %1").arg(planned)));
        QVERIFY(pages[1].contains(QStringLiteral("Page %1 of %1").arg(planned)));
        QVERIFY(pages[1].contains(QStringLiteral("Prepared by:")));
    }

    void thePageSizeFollowsTheLocale() {
        // Canada and the United States get Letter, Germany A4.
        QCOMPARE(reportPageSizeFor(kCanada).id(), QPageSize::Letter);
        QCOMPARE(reportPageSizeFor(QLocale(QLocale::English, QLocale::UnitedStates)).id(),
                 QPageSize::Letter);
        QCOMPARE(reportPageSizeFor(QLocale(QLocale::German, QLocale::Germany)).id(), QPageSize::A4);
    }

    void aFailedWriteLeavesTheEarlierFileAsItWas_data() {
        // A negative count leaves writeFailsAfter unset, so only the replace fault applies.
        QTest::addColumn<int>("writeFailsAfter");
        QTest::addColumn<bool>("replaceFails");
        // The first row fails after 100 bytes, the second on the first byte, the third only when
        // the old file is replaced.
        QTest::newRow("a short write, as on a full disk") << 100 << false;
        QTest::newRow("nothing written at all") << 0 << false;
        QTest::newRow("the replacement of the old file fails") << -1 << true;
    }
    void aFailedWriteLeavesTheEarlierFileAsItWas() {
        QFETCH(int, writeFailsAfter);
        QFETCH(bool, replaceFails);
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("report.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }
        CollectionDocument document;
        fillFixture(document, here.filePath(QStringLiteral("charges.txt")));
        FileFault fault;
        if (writeFailsAfter >= 0)
            fault.writeFailsAfter = static_cast<std::uint64_t>(writeFailsAfter);
        fault.replaceFails = replaceFails;
        {
            const PlantedFileFault planted(fault);
            QVERIFY(!exportReportPdf(path, ReportContent(document, kCanada, kPrinted), kCanada));
        }
        // After a failed export the old contents must still be there, unchanged.
        QCOMPARE(readAll(path), QByteArray("the earlier report"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("report.pdf")});
        // Without the fault the same export replaces it.
        QVERIFY(exportReportPdf(path, ReportContent(document, kCanada, kPrinted), kCanada));
        // A PDF file starts with "%PDF-", so this shows the retry really replaced the old
        // contents.
        QVERIFY(readAll(path).startsWith("%PDF-"));
    }

    // Exporting into a folder that does not exist must fail and must not create that folder.
    void aFolderThatDoesNotExistIsAFailure() {
        CollectionDocument document;
        QVERIFY(!exportReportPdf(folder.filePath(QStringLiteral("missing/report.pdf")),
                                 ReportContent(document, kCanada, kPrinted), kCanada));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("missing"))));
    }
};

QTEST_MAIN(ReportPdfTest)
#include "report_pdf_test.moc"
