/*
 * Drives the main payments window through its Print and Export PDF actions and its F1 key. It
 * checks menu wiring and enablement, the export file dialog, the PDF written, the failure messages
 * and the print preview. Each test gets a fresh UiFixture and window from init, built with a
 * RecordingOpener so that window requests become strings instead of real windows. cleanup resets
 * the window before the fixture whose settings, prompts and clock it was built with. openDocument
 * puts the window into its document state with a saved, named collection, which the report actions
 * need.
 */
#include "PdfText.h"
#include "UiFixture.h"
#include "platform/ChargeFileIO.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/WindowOpener.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// The exact message expected when writing the PDF fails, whether from a planted write fault or
// from an unwritable path; it is compared whole, so any change of wording must be made here too.
const QString kPdfFailed =
    QStringLiteral("ERROR in writing the PDF file. Any earlier file of that name is unchanged.");

// Records the windows the main window asks for.
class RecordingOpener final : public WindowOpener {
public:
    // Names are appended in call order. init clears the list because the same opener serves every
    // test, and the F1 test compares the whole list, so a repeated request shows up.
    QStringList opened;
    void openDistrictDialog() override { opened << QStringLiteral("district"); }
    void openTaxYearDialog() override { opened << QStringLiteral("taxYear"); }
    void openAddDialog() override { opened << QStringLiteral("add"); }
    void openChangeDialog() override { opened << QStringLiteral("change"); }
    void openSubmitWizard() override { opened << QStringLiteral("submit"); }
    void openHelp() override { opened << QStringLiteral("help"); }
    void openAbout() override { opened << QStringLiteral("about"); }
};

// Appends count charges of 12.50 each that differ only in folio: 10000.000, 10001.000 and so on.
// With three charges the report total is 37.50, which the export test looks for.
void addCharges(CollectionDocument &document, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string folio = std::to_string(10000 + i) + ".000";
        document.appendCharge(ChargeRecord{"701", folio, "OWNER", *Currency::parse("12.50"),
                                           "BIN GARBAGE", "BIN", "Garbage"});
    }
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// unequal to any non-empty expected contents.
QByteArray readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // A member declared before window, so it is destroyed after the window that holds it; its
    // record can be read after each action runs.
    RecordingOpener opener;
    std::unique_ptr<TRegionalDistrictPayments> window;

    // Looks up the window's QAction by object name; every test reaches the actions through these
    // names.
    QAction *action(const char *name) { return control<QAction>(window.get(), name); }

    // Sets the district, tax year and charges, names a working file in the fixture folder, then
    // marks everything saved. CloseWelcomGroup moves the window from its welcome view into the
    // document state that enables Print and Export PDF.
    void openDocument(int charges) {
        CollectionDocument &document = window->document();
        document.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        document.setTaxYear("2011");
        addCharges(document, charges);
        // This working file name is what the export proposes as charges2011.pdf and what the
        // report prints as its charge file.
        document.setWorkingFile(filePathOf(fx->folder.filePath(QStringLiteral("charges2011.txt"))));
        // As after a load: nothing is unsaved.
        document.markSaved();
        window->CloseWelcomGroup();
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        opener.opened.clear();
        window = std::make_unique<TRegionalDistrictPayments>(
            Services{fx->settings, fx->prompts, fx->clock}, opener);
        // A fixed English Canada locale keeps the currency and date text in the exported report
        // predictable for the string checks.
        window->setLocale(QLocale(QLocale::English, QLocale::Canada));
    }
    void cleanup() {
        window.reset();
        fx.reset();
    }

    // Checks captions, the Ctrl+P shortcut and the File menu order. Both actions must be off on
    // the welcome view, on once a document is open even with no charges, and off again after
    // MenuNew.
    void printAndExportAreThereInTheDocumentStateOnly() {
        QCOMPARE(action("MenuPrint")->text(), QStringLiteral("Print..."));
        QCOMPARE(action("MenuPrint")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(action("MenuExportPdf")->text(), QStringLiteral("Export PDF..."));
        // In the File menu, after "Save..." and before "Exit".
        const QList<QAction *> file = control<QMenu>(window.get(), "Menu_File")->actions();
        QVERIFY(file.indexOf(action("MenuSaveAs")) < file.indexOf(action("MenuPrint")));
        QVERIFY(file.indexOf(action("MenuPrint")) < file.indexOf(action("MenuExportPdf")));
        QVERIFY(file.indexOf(action("MenuExportPdf")) < file.indexOf(action("MenuExit")));
        for (const char *name : {"MenuPrint", "MenuExportPdf"})
            QVERIFY2(!action(name)->isEnabled(), name);
        openDocument(0);
        // An empty collection can be printed too: its report says there is nothing due.
        for (const char *name : {"MenuPrint", "MenuExportPdf"})
            QVERIFY2(action(name)->isEnabled(), name);
        action("MenuNew")->trigger();
        for (const char *name : {"MenuPrint", "MenuExportPdf"})
            QVERIFY2(!action(name)->isEnabled(), name);
    }

    void exportPdfWritesTheReportWhereTheUserChose() {
        openDocument(3);
        const QString path = fx->folder.filePath(QStringLiteral("report.pdf"));
        // The scripted answer the save dialog gives, so the export writes to report.pdf without a
        // real dialog.
        fx->prompts.fileChoices = {path};
        action("MenuExportPdf")->trigger();
        QCOMPARE(fx->prompts.dialogs.size(), 1);
        const ScriptedPrompts::Dialog &dialog = fx->prompts.dialogs[0];
        QVERIFY(dialog.save);
        QCOMPARE(dialog.options.title, QStringLiteral("Export PDF"));
        QCOMPARE(dialog.options.defaultSuffix, QStringLiteral("pdf"));
        QCOMPARE(dialog.options.filters, QStringList{QStringLiteral("PDF file (*.pdf)")});
        // Proposed beside the charge file, under its name.
        QCOMPARE(dialog.options.fileName, fx->folder.filePath(QStringLiteral("charges2011.pdf")));
        QVERIFY(fx->prompts.messages.isEmpty());

        // A PDF file begins with %PDF-, so this proves a PDF was written even where the text
        // checks below are skipped.
        QVERIFY(readAll(path).startsWith("%PDF-"));
#ifndef Q_OS_WIN
        // pdftotext, a Linux program, is not there under Wine.
        const QString text = pdfText(path);
        QVERIFY(text.contains(QStringLiteral("Utility Charges in Arrears")));
        QVERIFY(text.contains(QStringLiteral("Charge File: charges2011.txt")));
        // The date printed comes from the program's clock.
        QVERIFY(text.contains(QStringLiteral("Date Printed: Wednesday, June 15, 2011")));
        QVERIFY(text.contains(QStringLiteral("$12.50")));
        // 37.50 is the total of the three 12.50 charges from openDocument(3).
        QVERIFY(text.contains(QStringLiteral("$37.50")));
#endif
        // Exporting changes nothing in the collection.
        QVERIFY(!window->document().hasUnsavedChanges());
    }

    // No file choice is scripted, so the dialog comes back cancelled; the export must then show no
    // message and leave no .pdf in the folder.
    void aCancelledExportWritesNothingAndSaysNothing() {
        openDocument(1);
        action("MenuExportPdf")->trigger();
        QCOMPARE(fx->prompts.dialogs.size(), 1);
        QVERIFY(fx->prompts.messages.isEmpty());
        QCOMPARE(QDir(fx->folder.path()).entryList({QStringLiteral("*.pdf")}), QStringList{});
    }

    // First a write fault after 512 bytes, over an existing report.pdf, must give the error while
    // the old bytes survive. Then a path inside a folder that does not exist must give the same
    // message.
    void aFailedExportSaysSoAndKeepsTheEarlierFile() {
        openDocument(2);
        const QString path = fx->folder.filePath(QStringLiteral("report.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("last month's report");
        }
        fx->prompts.fileChoices = {path};
        {
            FileFault fault;
            fault.writeFailsAfter = 512;
            const PlantedFileFault planted(fault);
            // The inner block ends planted right after the export, so the file read below runs
            // outside it.
            action("MenuExportPdf")->trigger();
        }
        QCOMPARE(fx->prompts.messages, QStringList{kPdfFailed});
        QCOMPARE(readAll(path), QByteArray("last month's report"));

        fx->prompts.messages.clear();
        fx->prompts.fileChoices = {
            fx->folder.filePath(QStringLiteral("no such folder/report.pdf"))};
        action("MenuExportPdf")->trigger();
        QCOMPARE(fx->prompts.messages, QStringList{kPdfFailed});
    }

    // 200 charges give the report more than one page. The callback records the preview's object
    // name and page count, then rejects it so the modal ends; a modal that is not a print preview
    // is left alone.
    void printOpensThePreviewOfTheReport() {
        openDocument(200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QString name;
        int pages = 0;
        whenModalOpens([&](QWidget *modal) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
            if (preview == nullptr)
                return;
            name = preview->objectName();
            if (auto *view = preview->findChild<QPrintPreviewWidget *>())
                pages = view->pageCount();
            preview->reject();
        });
        action("MenuPrint")->trigger();
        QCOMPARE(name, QStringLiteral("PrintPreview"));
        // The page count is printed if the check fails.
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    }

    // F1 must reach openHelp both on the welcome view and in the document state. The window is
    // made active first because Qt routes key shortcuts through the active window.
    void f1OpensTheHelpWindow() {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F1);
        QCOMPARE(opener.opened, QStringList{QStringLiteral("help")});
        // In the document state too.
        openDocument(1);
        QTest::keyClick(window.get(), Qt::Key_F1);
        // Two entries prove each press asked once.
        QCOMPARE(opener.opened, (QStringList{QStringLiteral("help"), QStringLiteral("help")}));
    }
};

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
