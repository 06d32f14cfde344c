/*
 * Qt Test suite that drives the four-page submit wizard (Start, Save, Payment Submission, Done)
 * against the collection document held by the regional payments window. A fresh UiFixture per test
 * supplies both forms and records every prompt message, file dialog, settings write and sent mail.
 * Each test fills the document through `collection()` or by hand, then shows the wizard, whose
 * show handler runs the start check. It then clicks buttons by object name and compares labels,
 * page visibility, the memo, the wizard's listing, the written file and the mail. A save must
 * happen before the Save page's Next is enabled, and the Email Submission button builds its mail
 * from the listing that save produced.
 */
#include "FileBytes.h"
#include "UiFixture.h"
#include "chargefile/ChargeFileWriter.h"
#include "drovan/BuildConfig.h"
#include "entry/SettingsStore.h"
#include "platform/RecoveryKeeper.h"
#include "platform/TextCodec.h"
#include "submission/SubmissionMessage.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

#include "widgets/Colours.h"

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// The mailbox comes from the build settings as UTF-8, so every expected text naming it follows
// that setting instead of repeating the address.
const QString kMailbox = QString::fromUtf8(build::kSubmissionMailbox);
// These are the exact prompt texts of a cancelled, successful and failed save. Tests compare the
// fixture's whole message list to them, so any change of wording in the wizard must be matched
// here.
const QString kCancelled = QStringLiteral("Save CANCELLED! Work is NOT saved!");
const QString kSaved = QStringLiteral("Charges are Saved!");
const QString kSaveFailed = QStringLiteral("ERROR in Saving the file.");

// The saved file ends every line with CRLF, so splitting leaves one empty string at the end, which
// is dropped. For example "A\r\nB\r\n" splits to A, B, "" and returns A, B. Empty bytes split to a
// single "" and return an empty list.
QStringList fileLines(const QByteArray &bytes) {
    QStringList lines = toQString(bytes.toStdString()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class SubmitWizardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // These point into the fixture's forms and are cleared in cleanup together with the fixture,
    // so no test sees a form from an earlier one.
    TSubmitPayments *wizard = nullptr;
    TRegionalDistrictPayments *window = nullptr;

    // The collection lives in the main window's document; the wizard reads it from there, so tests
    // change the document rather than the wizard.
    CollectionDocument &doc() { return window->document(); }
    template <typename T> T *find(const char *name) { return control<T>(wizard, name); }
    QPushButton *button(const char *name) { return find<QPushButton>(name); }
    QLabel *label(const char *name) { return find<QLabel>(name); }
    // isHidden reports the widget's own hidden flag, so the answer does not depend on whether the
    // wizard window itself is on screen at that moment.
    bool shown(const char *name) { return !find<QWidget>(name)->isHidden(); }
    QPlainTextEdit *memo() { return find<QPlainTextEdit>("Memo"); }
    QListWidget *listing() { return find<QListWidget>("ListBoxPayments"); }
    // The listing the wizard keeps; the hidden list box that bears its name stays empty.
    QStringList listingLines() {
        QStringList lines;
        for (const std::string_view line : wizard->listing().lines())
            lines.append(toQString(line));
        return lines;
    }
    // A non-empty hidden list box gives -1, so any exact count check also proves the box stayed
    // empty. Otherwise the count is the wizard's listing: ten lines plus one per charge, e.g. 11
    // for one charge and 13 for three.
    int listingCount() {
        if (listing()->count() != 0)
            return -1;
        return static_cast<int>(wizard->listing().lineCount());
    }
    // Files are named inside the fixture's folder, so a bad path is made by naming a subfolder
    // that was never created.
    QString path(const char *name) { return fx->folder.filePath(QString::fromLatin1(name)); }

    // A collection with a district, a year and `rows` charges, never saved.
    void collection(int rows, DistrictKind kind = DistrictKind::RegionalDistrict) {
        // The code "07" and year "2011" pass the start check, so Next is enabled whenever at least
        // one row exists.
        doc().setDistrict(kind, "07", "CENTRAL OKANAGAN");
        doc().setTaxYear("2011");
        doc().setNew();
        // Row i has account "12345.67" followed by i and the amount built from 10 + i and 50. Row
        // 2, for instance, gets account "12345.672" with whole part 12.
        for (int i = 0; i < rows; ++i)
            doc().appendCharge(
                ChargeRecord{"723", "12345.67" + std::to_string(i), "OWNER " + std::to_string(i),
                             Currency::fromWhole(10 + i, 50), "BIN GARBAGE", "BIN", "Garbage"});
        // A current row is set only when there is a row to point at, since zero rows is a valid
        // case for the missing-debt warning.
        if (rows > 0)
            doc().setCurrentRow(0);
        // Marked unsaved last, so the wizard's save has changes to clear and a cancelled or failed
        // save can be shown to leave them.
        doc().markUnsaved();
    }

    // Shows the wizard as the main window would (its show handler runs) and moves to page 2.
    void openAtSave() {
        // Showing runs the start check. Next is enabled only when no warning is shown, so the
        // QVERIFY stops a test whose collection would not pass.
        wizard->show();
        QVERIFY(button("Button_Start_Next")->isEnabled());
        button("Button_Start_Next")->click();
        QVERIFY(shown("GroupBox_Save"));
    }

    // Queues the target as the answer to the next file dialog, then clicks Save. A click with
    // nothing queued ends as a cancelled save, as aCancelledSaveChangesNothing shows.
    void saveTo(const QString &target) {
        fx->prompts.fileChoices = {target};
        button("Button_Save_Save")->click();
    }

    // Exactly one group box, the named page, must be shown. Exactly one status label, the named
    // step, must be bold and blue, while the others are plain and black.
    void expectPage(const char *page, const char *step) {
        for (const char *box :
             {"GroupBox_Start", "GroupBox_Save", "GroupBox_Manual", "GroupBox_Done"})
            QCOMPARE(shown(box), qstrcmp(box, page) == 0);
        for (const char *name : {"Label_Status_Start", "Label_Status_Save", "Label_Status_Manual",
                                 "Label_Status_Done"}) {
            // `step` is compared by content, so the caller's literal need not be the same pointer
            // as the one in the list.
            const bool current = qstrcmp(name, step) == 0;
            QCOMPARE(label(name)->font().bold(), current);
            // Wide enough for its text in bold, whichever step is current.
            QFont bold = label(name)->font();
            bold.setBold(true);
            // Measured with a bold copy of the font, so a label that is not current still reserves
            // room for when it becomes current.
            QVERIFY(label(name)->minimumWidth() >=
                    QFontMetrics(bold).horizontalAdvance(label(name)->text()));
            QCOMPARE(label(name)->palette().color(QPalette::WindowText),
                     current ? colours::blue : QColor(Qt::black));
        }
    }

private Q_SLOTS:
    // A new fixture before each test slot means queued file choices, messages, mail and settings
    // start empty. create() must run before the forms are taken from it.
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        wizard = &fx->forms->SubmitPayments();
        window = &fx->forms->RegionalDistrictPayments();
    }
    void cleanup() {
        // The wizard is hidden before the fixture goes, so it is not left open when its owner's
        // forms are dropped.
        if (wizard != nullptr)
            wizard->hide();
        wizard = nullptr;
        window = nullptr;
        fx.reset();
    }

    void theWindowItsPagesAndTexts() {
        collection(1);
        wizard->show();
        QCOMPARE(wizard->objectName(), QStringLiteral("SubmitPayments"));
        QCOMPARE(wizard->windowTitle(), QStringLiteral("Drovan: Submit Charges"));
        // The frame geometry includes the window frame, so 860 by 650 is the outer size of the
        // wizard on screen.
        QCOMPARE(wizard->frameGeometry().size(), QSize(860, 650));
        QCOMPARE(colours::backgroundOf(wizard), colours::cream);
        QCOMPARE(colours::backgroundOf(find<QWidget>("GroupBox_Status")), colours::moneyGreen);
        QCOMPARE(colours::backgroundOf(find<QWidget>("GroupBox_Start")), colours::yellow);
        QCOMPARE(colours::backgroundOf(find<QWidget>("GroupBox_Save")), colours::skyBlue);
        QCOMPARE(colours::backgroundOf(memo()), colours::skyBlue);
        QCOMPARE(find<QGroupBox>("GroupBox_Status")->title(), QStringLiteral("< Status >"));
        QCOMPARE(find<QGroupBox>("GroupBox_Start")->title(), QStringLiteral("< (1) Start >"));
        QCOMPARE(find<QGroupBox>("GroupBox_Save")->title(), QStringLiteral("< (2) Save >"));
        QCOMPARE(find<QGroupBox>("GroupBox_Manual")->title(),
                 QStringLiteral("< (3) Payment Submission >"));
        QCOMPARE(find<QGroupBox>("GroupBox_Done")->title(), QStringLiteral("< (4) Done >"));
        QCOMPARE(label("Label_Status_Start")->text(), QStringLiteral("(1) Start"));
        QCOMPARE(label("Label_Status_Save")->text(), QStringLiteral("(2) Save"));
        QCOMPARE(label("Label_Status_Manual")->text(), QStringLiteral("(3) Charge Submission"));
        QCOMPARE(label("Label_Status_Done")->text(), QStringLiteral("(4) Done"));
        expectPage("GroupBox_Start", "Label_Status_Start");

        // Label5 is compared line by line after splitting at '\n', which shows the seven lines and
        // where each one breaks. The fourth line ends with the mailbox from the build settings.
        QCOMPARE(label("Label5")->text().split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("When you are finished entering in the Utility Debts"),
                              QStringLiteral("Please return the charge information to the Korvath "
                                             "by one of the following options:"),
                              QStringLiteral("(1) Manually attach a saved file from the Drovan "
                                             "program to an Email and "),
                              QStringLiteral("send it to ") + kMailbox,
                              QStringLiteral("(2) Try to let the Drovan program construct a Email "
                                             "and send it. "),
                              QStringLiteral("This option works on many MS Outlook versions. If "
                                             "this does not work then"),
                              QStringLiteral("use option 1 to remit the utility debts.")}));
        QCOMPARE(label("Label9")->text(), QStringLiteral("Send the email to ") + kMailbox);
        QCOMPARE(label("Label8")->text(),
                 QStringLiteral("Please select the entire text in the blue window and copy it "
                                "into a new email."));
        QCOMPARE(label("Label10")->text(),
                 QStringLiteral("You can optionally let the program try to send an email\nfor "
                                "you automatically by selecting the \n\"Email Submission\" "
                                "button."));
        // Only the line count of Label6 is fixed here, four lines, and its wording is left open.
        QCOMPARE(label("Label6")->text().split(QLatin1Char('\n')).size(), 4);
        QCOMPARE(label("Label7")->text(), QStringLiteral("You are done !"));
        QCOMPARE(label("Label7")->font().pixelSize(), 19);
        QVERIFY(label("Label7")->font().bold());
        QCOMPARE(label("Label_Save_SavedFileName_Label")->text(),
                 QStringLiteral("Saved File Name:"));
        // All three start-check warnings share one style: red, bold, 16 pixels.
        for (const char *warning :
             {"Label_Missing_RD_MUNI", "Label_Missing_Tax_Year", "Label_Missing_Debt"}) {
            QCOMPARE(label(warning)->palette().color(QPalette::WindowText), colours::red);
            QCOMPARE(label(warning)->font().pixelSize(), 16);
            QVERIFY(label(warning)->font().bold());
        }
        QCOMPARE(memo()->font().family(), QStringLiteral("Courier"));
        QCOMPARE(memo()->font().pixelSize(), 13);
        QCOMPARE(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!memo()->isReadOnly());
        // The list box stays hidden, and the listing the tests compare is the one the wizard
        // keeps.
        QVERIFY(listing()->isHidden());
        QCOMPARE(button("Button7")->text(), QStringLiteral("Exit Program (Done)"));
        QCOMPARE(button("Button_Manual_GoToEmail")->text(), QStringLiteral("Email Submission"));
        // The last page has one button and no way back.
        QCOMPARE(find<QGroupBox>("GroupBox_Done")->findChildren<QPushButton *>().size(), 1);
    }

    // Each row sets one code, year and charge count and expects each warning on or off
    // independently. A code of " 00  " still warns, so blanks are trimmed before 00 is rejected,
    // while "0" passes. An empty code warns, and so does the year "CCYY". Zero rows gives only the
    // debt warning.
    void theStartCheckShowsItsWarnings_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("codeWarning");
        QTest::addColumn<bool>("yearWarning");
        QTest::addColumn<bool>("debtWarning");
        QTest::newRow("ready") << "07"
                               << "2011" << 2 << false << false << false;
        QTest::newRow("no charges") << "07"
                                    << "2011" << 0 << false << false << true;
        QTest::newRow("code 00 with blanks") << " 00  "
                                             << "2011" << 1 << true << false << false;
        QTest::newRow("code 0") << "0"
                                << "2011" << 1 << false << false << false;
        QTest::newRow("empty code") << ""
                                    << "2011" << 1 << true << false << false;
        QTest::newRow("year CCYY") << "07"
                                   << "CCYY" << 1 << false << true << false;
        QTest::newRow("all three") << "00"
                                   << "CCYY" << 0 << true << true << true;
    }
    void theStartCheckShowsItsWarnings() {
        QFETCH(QString, code);
        QFETCH(QString, year);
        QFETCH(int, rows);
        QFETCH(bool, codeWarning);
        QFETCH(bool, yearWarning);
        QFETCH(bool, debtWarning);
        collection(rows);
        // Replaces the district that collection() set, so only the row's code decides the code
        // warning. The name is irrelevant to the check.
        doc().setDistrict(DistrictKind::RegionalDistrict, fromQString(code), "NAME");
        doc().setTaxYear(fromQString(year));
        wizard->show();
        QCOMPARE(shown("Label_Missing_RD_MUNI"), codeWarning);
        QCOMPARE(shown("Label_Missing_Tax_Year"), yearWarning);
        QCOMPARE(shown("Label_Missing_Debt"), debtWarning);
        // Next is enabled only when all three warnings are hidden.
        QCOMPARE(button("Button_Start_Next")->isEnabled(),
                 !codeWarning && !yearWarning && !debtWarning);
        QCOMPARE(label("Label_Missing_RD_MUNI")->text(),
                 QStringLiteral("Submit Collection is NOT possible. RD/Muni Code is not Correct"));
        QCOMPARE(label("Label_Missing_Tax_Year")->text(),
                 QStringLiteral("Submit Collection is NOT possible. Tax Year is not Correct"));
        QCOMPARE(label("Label_Missing_Debt")->text(),
                 QStringLiteral("Submit Collection is NOT possible. NO Debt to collect!"));

        // The next showing checks again.
        wizard->hide();
        // A valid collection again, so all warnings must clear on the next show.
        collection(1);
        wizard->show();
        QVERIFY(!shown("Label_Missing_RD_MUNI"));
        QVERIFY(!shown("Label_Missing_Tax_Year"));
        QVERIFY(!shown("Label_Missing_Debt"));
        QVERIFY(button("Button_Start_Next")->isEnabled());
    }

    void nextWalksForwardAndCloseLeavesOnEachPage() {
        collection(2);
        // Each entry is indexed by page number: the close button of Start, Save and Payment
        // Submission in that order.
        const char *closers[] = {"Button_Start_Close", "Button_Save_Close", "Button3"};
        for (int page = 0; page < 3; ++page) {
            wizard->show();
            // Every show starts again at page 1, whatever page the last showing was closed on.
            expectPage("GroupBox_Start", "Label_Status_Start");
            if (page >= 1) {
                button("Button_Start_Next")->click();
                expectPage("GroupBox_Save", "Label_Status_Save");
                // Next on the Save page stays disabled until a save succeeds.
                QVERIFY(!button("Button_Save_Next")->isEnabled());
            }
            if (page >= 2) {
                saveTo(path("walk.txt"));
                button("Button_Save_Next")->click();
                expectPage("GroupBox_Manual", "Label_Status_Manual");
            }
            button(closers[page])->click();
            QVERIFY2(!wizard->isVisible(), closers[page]);
            // Closing from any page leaves the dialog rejected.
            QCOMPARE(wizard->result(), int(QDialog::Rejected));
        }
        wizard->show();
        button("Button_Start_Next")->click();
        saveTo(path("walk.txt"));
        button("Button_Save_Next")->click();
        // Button2 leads from Payment Submission to Done, the only way to reach page 4.
        button("Button2")->click();
        expectPage("GroupBox_Done", "Label_Status_Done");
    }

    void aCancelledSaveChangesNothing() {
        collection(2);
        openAtSave();
        // No file choice is queued, so the dialog is cancelled.
        button("Button_Save_Save")->click();
        QCOMPARE(fx->prompts.messages, QList<QString>{kCancelled});
        QVERIFY(button("Button_Save_Save")->isEnabled());
        QVERIFY(!button("Button_Save_Next")->isEnabled());
        QVERIFY(!shown("Label_Save_SavedFileName"));
        QVERIFY(!shown("Label_Save_SavedFileName_Label"));
        // The document keeps its unsaved state and its new-collection status text, and the save
        // buttons are left as before.
        QVERIFY(doc().hasUnsavedChanges());
        QCOMPARE(doc().statusText(), std::string(kStatusNew));
        // A collection never saved proposes no name.
        QCOMPARE(fx->prompts.dialogs.size(), 1);
        QCOMPARE(fx->prompts.dialogs[0].options.fileName, QString());
        QCOMPARE(fx->prompts.dialogs[0].options.title, QStringLiteral("Save your Charge File"));
    }

    void aSaveKeepsTheListingAndReadsTheFileBack() {
        // A municipality is used so the saved settings show the type text that differs from the
        // regional district one.
        collection(3, DistrictKind::Municipality);
        // Row 1 is set as current to check that the save leaves the current row where it was.
        doc().setCurrentRow(1);
        const QString target = path("loaded.txt");
        // A loaded collection proposes its own file, which the save replaces.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A 5000-byte file already at the target: after the save the file equals the generated
        // charge text exactly, so the old bytes were replaced, not kept or appended.
        old.write(QByteArray(5000, 'x'));
        old.close();
        doc().setWorkingFile(FilePath::fromUtf8(target.toStdString()));
        openAtSave();
        saveTo(target);

        QCOMPARE(fx->prompts.dialogs[0].options.fileName, target);
        QCOMPARE(fx->prompts.messages, QList<QString>{kSaved});
        const QByteArray file = readAll(target);
        QCOMPARE(file.toStdString(), chargeFileText(doc().header(), doc().charges()));

        const QStringList lines = fileLines(file);
        // Thirteen lines are ten fixed lines plus three charges. Index 11 is the second-last line,
        // the charge total.
        QCOMPARE(lines.size(), 13);
        QStringList expectedListing = lines;
        QCOMPARE(lines[11], QStringLiteral("\"TOTAL CHARGE AMOUNTS    = 3"));
        // The total line is the only difference between file and listing: the file has four spaces
        // before the '=' and the listing three.
        expectedListing[11] = QStringLiteral("\"TOTAL CHARGE AMOUNTS   = 3");
        QCOMPARE(listingLines(), expectedListing);
        // The memo holds the file's lines joined with '\n' instead of CRLF, and has no trailing
        // newline.
        QCOMPARE(memo()->toPlainText(), lines.join(QLatin1Char('\n')));

        QVERIFY(!button("Button_Save_Save")->isEnabled());
        QVERIFY(button("Button_Save_Next")->isEnabled());
        QVERIFY(shown("Label_Save_SavedFileName"));
        QVERIFY(shown("Label_Save_SavedFileName_Label"));
        QCOMPARE(label("Label_Save_SavedFileName")->text(), target);

        // The main window's save did the rest.
        QVERIFY(!doc().hasUnsavedChanges());
        QCOMPARE(doc().statusText(), "Working on: " + target.toStdString());
        // The save stores the district type text, code and name in the settings section, so the
        // next session can offer them.
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Type, ""),
                 std::string("Municipality Code:"));
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Code, ""), std::string("07"));
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Name, ""),
                 std::string("CENTRAL OKANAGAN"));
        QCOMPARE(doc().charges().currentRow(), 1u);
    }

    // The listing, the memo and the e-mail of a big collection: every saved line, in order.
    void aHundredThousandChargesKeepEverySavedLine() {
        // With 100,000 charges the same rules hold: ten fixed lines plus one per charge, so the
        // total sits at index kRows + 8.
        constexpr std::size_t kRows = 100'000;
        doc().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc().setTaxYear("2011");
        doc().setNew();
        ChargeTable table;
        table.reserve(kRows);
        for (std::size_t i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            // Bytes where Windows-1252 and Latin-1 differ, and a name with a pair of quotes.
            table.append(ChargeRecord{"723", "12345.6" + n.substr(n.size() - 1) + "0",
                                      i % 7 == 0 ? "\"O\"NEIL \x80" + n : "OWNER \xC9" + n,
                                      Currency::fromUnits(static_cast<std::int64_t>(i) * 3700),
                                      i % 3 == 0 ? "\x9F BIN GARBAGE" : "HOOKUP", "", "Other"});
        }
        doc().replaceCharges(std::move(table));
        // Row 5 is current before the save and is checked again afterwards, so the save does not
        // move the selection.
        doc().setCurrentRow(5);
        doc().markUnsaved();
        openAtSave();
        saveTo(path("big.txt"));
        QCOMPARE(fx->prompts.messages, QList<QString>{kSaved});

        const QByteArray file = readAll(path("big.txt"));
        QCOMPARE(file.toStdString(), chargeFileText(doc().header(), doc().charges()));
        const QStringList lines = fileLines(file);
        QCOMPARE(lines.size(), static_cast<qsizetype>(kRows + 10));
        QStringList expectedListing = lines;
        QCOMPARE(lines[kRows + 8], QStringLiteral("\"TOTAL CHARGE AMOUNTS    = 100000"));
        expectedListing[kRows + 8] = QStringLiteral("\"TOTAL CHARGE AMOUNTS   = 100000");
        QCOMPARE(listingLines(), expectedListing);
        // Even at this size the hidden list box gets no items; only the wizard's own listing
        // grows.
        QCOMPARE(listing()->count(), 0);
        QCOMPARE(memo()->toPlainText(), lines.join(QLatin1Char('\n')));
        QCOMPARE(doc().charges().currentRow(), 5u);

        // The e-mail's body items: the frame around every listing line, as ever.
        button("Button_Save_Next")->click();
        button("Button_Manual_GoToEmail")->click();
        QCOMPARE(fx->mail.sent.size(), 1u);
        std::vector<std::string> listed;
        for (const QString &line : expectedListing)
            listed.push_back(fromQString(line));
        // The expected date is 15 June 2011 in the current locale's short format, which the mail
        // puts in its subject and second body item.
        const std::string date =
            fromQString(QLocale().toString(QDate(2011, 6, 15), QLocale::ShortFormat));
        const std::vector<std::string> &body = fx->mail.sent[0].body;
        // The mail wraps the listing in twelve fixed items, seven before it and five after. For
        // 100,000 charges that is 100,010 listing lines plus 12 items.
        QCOMPARE(body.size(), kRows + 10 + 12);
        QCOMPARE(body, submissionBody(doc().header(), date, listed));
        // Each listing line sits at body index 7 + i with CRLF appended.
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (body[7 + i] != listed[i] + "\r\n")
                QFAIL(qPrintable(QStringLiteral("body item %1 differs").arg(7 + i)));
        }
    }

    void aFailedSaveIsNoSave() {
        collection(2);
        openAtSave();
        saveTo(path("first.txt"));
        // After a good save the listing and memo hold text, so the later check can show that a
        // failed save empties them.
        QVERIFY(listingCount() > 0);
        QVERIFY(!memo()->toPlainText().isEmpty());
        wizard->hide();

        // Changes after that save, then a save that cannot be written.
        doc().appendCharge(
            ChargeRecord{"723", "1", "LATE", Currency::fromWhole(1), "X", "X", "Other"});
        doc().markUnsaved();
        // Cleared so the comparison below sees only the failed save's message.
        fx->prompts.messages.clear();
        openAtSave();
        // The folder does not exist, so the file cannot be written.
        saveTo(path("no such folder/charges.txt"));

        QCOMPARE(fx->prompts.messages, QList<QString>{kSaveFailed});
        // A failed save clears the listing and memo and re-enables Save. Next stays disabled and
        // the saved-name label is blanked.
        QCOMPARE(listingCount(), 0);
        QCOMPARE(memo()->toPlainText(), QString());
        QVERIFY(button("Button_Save_Save")->isEnabled());
        QVERIFY(!button("Button_Save_Next")->isEnabled());
        QVERIFY(!shown("Label_Save_SavedFileName"));
        QVERIFY(!shown("Label_Save_SavedFileName_Label"));
        QCOMPARE(label("Label_Save_SavedFileName")->text(), QString());
        QVERIFY(doc().hasUnsavedChanges());
        // The document stays unsaved and still names the first file as its working file.
        QCOMPARE(doc().statusText(), "Working on: " + path("first.txt").toStdString());

        // Another try to a good path goes on as usual.
        fx->prompts.messages.clear();
        saveTo(path("second.txt"));
        QCOMPARE(fx->prompts.messages, QList<QString>{kSaved});
        // Three charges now, the first two plus LATE, so the listing has 13 lines.
        QCOMPARE(listingCount(), 13);
        QVERIFY(button("Button_Save_Next")->isEnabled());
    }

    void reopeningAllowsANewSave() {
        collection(1);
        openAtSave();
        saveTo(path("one.txt"));
        QVERIFY(!button("Button_Save_Save")->isEnabled());
        const QString firstMemo = memo()->toPlainText();
        wizard->hide();

        // Changed without marking it unsaved; the reopened wizard still lets a new save run.
        doc().appendCharge(
            ChargeRecord{"723", "2", "TWO", Currency::fromWhole(2), "X", "X", "Other"});
        wizard->show();
        // The earlier save's products stay until a new save replaces them.
        QCOMPARE(memo()->toPlainText(), firstMemo);
        // One charge gave ten fixed lines plus one. These survive hiding and showing until the
        // next save replaces them.
        QCOMPARE(listingCount(), 11);
        button("Button_Start_Next")->click();
        QVERIFY(button("Button_Save_Save")->isEnabled());
        QVERIFY(!button("Button_Save_Next")->isEnabled());
        QVERIFY(!shown("Label_Save_SavedFileName"));
        saveTo(path("two.txt"));
        // Two charges now, so twelve lines.
        QCOMPARE(listingCount(), 12);
        QCOMPARE(memo()->toPlainText(),
                 fileLines(readAll(path("two.txt"))).join(QLatin1Char('\n')));
        // The first save's text is gone, not kept beside the memo's new one.
        QCOMPARE(memo()->findChildren<QTextDocument *>(Qt::FindDirectChildrenOnly).size(), 1);
        // The memo keeps one text document, its own, so repeated saves do not add documents under
        // it.
        QCOMPARE(memo()->findChildren<QTextDocument *>(Qt::FindDirectChildrenOnly).first(),
                 memo()->document());
    }

    void emailSubmissionSendsTheListing() {
        collection(3);
        openAtSave();
        saveTo(path("mail.txt"));
        button("Button_Save_Next")->click();
        fx->prompts.messages.clear();

        // Button_Manual_GoToEmail sends the mail at once. There is no attachment, and the listing
        // goes in the body.
        button("Button_Manual_GoToEmail")->click();
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{QStringLiteral("The program has sent an email. Please verify in "
                                               "your sent box that the email was delivered!")});
        QVERIFY(button("Button_Manual_GoToEmail")->isEnabled());
        QCOMPARE(fx->mail.sent.size(), 1u);
        const MailMessage &sent = fx->mail.sent[0];
        QCOMPARE(sent.recipients, std::vector<std::string>{fromQString(kMailbox)});
        const std::string date =
            fromQString(QLocale().toString(QDate(2011, 6, 15), QLocale::ShortFormat));
        QCOMPARE(sent.subject, "Please Collect the following Utility Charges for Regional "
                               "District Code: 07 CENTRAL OKANAGAN (2011) " +
                                   date);
        // Twenty-five items are the 13 listing lines plus the 12 fixed items.
        QCOMPARE(sent.body.size(), 25u);
        QCOMPARE(sent.body[1],
                 "Regional District Code: 07 CENTRAL OKANAGAN (2011) " + date + "\r\n");
        const QStringList listed = listingLines();
        QCOMPARE(listed.size(), 13);
        for (int i = 0; i < listed.size(); ++i)
            QCOMPARE(sent.body[7 + static_cast<std::size_t>(i)], fromQString(listed[i]) + "\r\n");
        QVERIFY(sent.attachments.empty());

        // A non-zero result from the mail call is shown to the user in the error text.
        fx->mail.result = 2;
        fx->prompts.messages.clear();
        button("Button_Manual_GoToEmail")->click();
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{
                     QStringLiteral("The program FAILED to send an email. Error code = (2)")});
        // The failed attempt is still recorded, and the button stays enabled for another try.
        QCOMPARE(fx->mail.sent.size(), 2u);
        QVERIFY(button("Button_Manual_GoToEmail")->isEnabled());
    }

    // Runs the real main loop, so it comes last.
    void exitProgramEndsAtOnceWithoutTheUnsavedQuestion() {
        collection(2);
        // The temporary folder and the recovery copy in it are removed when the test returns.
        const QTemporaryDir data;
        RecoveryKeeper &recovery = window->recovery();
        recovery.start(data.filePath(QStringLiteral("recovery")));
        window->show();
        // Marked unsaved while the window is showing, so a recovery copy is due before the wizard
        // opens.
        doc().markUnsaved();
        bool walked = false;
        bool copyKept = false;
        bool savedWithoutCopy = false;
        // Deferred with a zero timer so the Submit click happens inside the event loop started by
        // exec below, where the wizard opens as a modal.
        QTimer::singleShot(0, this, [&] {
            whenModalOpens([&](QWidget *modal) {
                // Only the wizard is driven. Any other modal is left alone, and the question the
                // checks below rule out would be one.
                if (modal != wizard)
                    return;
                button("Button_Start_Next")->click();
                // Flushed before each check so the recovery copy on disk matches the document's
                // state at that moment.
                recovery.flush();
                const bool copyBeforeSave = QFile::exists(recovery.copyPath());
                // The wizard's save leaves nothing unsaved: the copy goes.
                saveTo(path("done.txt"));
                recovery.flush();
                savedWithoutCopy = copyBeforeSave && !QFile::exists(recovery.copyPath());
                // Unsaved again, as if the user had changed something: the question would come.
                doc().markUnsaved();
                recovery.flush();
                copyKept = QFile::exists(recovery.copyPath());
                button("Button_Save_Next")->click();
                button("Button2")->click();
                walked = true;
                // Button7 ends the program at once. The main loop returns 0 even though the
                // document is unsaved again.
                button("Button7")->click();
            });
            control<QPushButton>(window, "Button_Submit")->click();
        });
        // Guards against a hang: an exit that never comes ends the loop with another code.
        QTimer::singleShot(20000, this, [] { QCoreApplication::exit(99); });
        // Returns the exit code: 0 from Button7, or 99 from the guard timer.
        const int code = QCoreApplication::exec();
        QVERIFY(walked);
        QCOMPARE(code, 0);
        // The unsaved changes had their recovery copy; the program ends without one.
        QVERIFY(savedWithoutCopy);
        QVERIFY(copyKept);
        QVERIFY(!QFile::exists(recovery.copyPath()));
        // No question was asked about the unsaved changes, yet the recovery copy was still removed
        // on exit.
        QVERIFY(fx->prompts.questions.isEmpty());
        QVERIFY(window->isVisible());
        QVERIFY(doc().hasUnsavedChanges());
    }
};

// QTEST_MAIN builds the application object that the exit test's exec runs, and runs the slots in
// declared order.
QTEST_MAIN(SubmitWizardTest)
#include "submit_wizard_test.moc"
