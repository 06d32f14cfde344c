/*
 * Drives the Import Charges window and the spreadsheet export from the main window's File menu,
 * with a fresh fixture per test whose scripted prompts supply file choices and yes/no answers and
 * record messages. Each import test opens a document through openDocument and writes its input
 * into the fixture folder. It then runs steps inside the modal dialog through inImportWindow,
 * choosing files through browse as a user would. The checks cover column guessing, separator and
 * encoding detection, per-row refusal reasons, saving refused rows for mending, undo as one step,
 * workbook sheets, remembered mappings, and an export that imports back to the same charges.
 */
#include "FileBytes.h"
#include "UiFixture.h"
#include "models/ImportPreviewModel.h"
#include "undo/DocumentUndo.h"
#include "widgets/Colours.h"
#include "windows/ImportChargesUnit.h"
#include "windows/RegionalUtilityPayments.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Folder of prepared input files, given at build time; the workbook test reads from it instead of
// writing its own file.
const QString kDataFolder = QStringLiteral(DROVAN_TEST_DATA);

// Good rows, then one refused row for each rule, in a file as a billing system writes it.
const QByteArray kMixedFile = "Jurisdiction,Roll Number,Owner,Balance,Service,Note\r\n"
                              "723,12345.678,\"SMITH, JOHN\",$120.00,Garbage,BLUE BIN\r\n"
                              "999,12345.679,DOE JANE,85.50,Water,\r\n"
                              "723,123456.789,ROE RICHARD,10.00,Sewer,\r\n"
                              "723,12345.680,POE EDGAR,abc,Water,\r\n"
                              "723,12345.678,SMITH JOHN,5.00,garbage,BLUE BIN\r\n"
                              "723,9,DOE JOHN,4.00,Water,\r\n"
                              "701,1.5,\"LEE, ANN\",\"1,234.50\",Other,RAIN TANK\r\n";

// Returns the display text of one column for every row of the model, in row order; empty cells
// give empty strings, so lists of refusal reasons line up with the good rows.
QStringList columnTexts(const QAbstractItemModel &model, int column) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.data(model.index(r, column)).toString();
    return texts;
}

// Reads the shown text of the named combo box, which is how the tests see which file column a
// field is mapped to.
QString currentText(QWidget *dialog, const char *list) {
    return control<QComboBox>(dialog, list)->currentText();
}

} // namespace

class ImportChargesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Cleared in cleanup before the fixture is reset.
    TRegionalDistrictPayments *window = nullptr;

    // Builds a path inside the fixture's folder; the names passed in are plain ASCII, so a Latin-1
    // conversion is enough.
    QString path(const char *name) { return fx->folder.filePath(QString::fromLatin1(name)); }

    // The document state with one charge that the mixed file also holds.
    void openDocument(bool withCharge = true) {
        CollectionDocument &doc = window->document();
        // The header values and setNew give an open, new document, and after closing the welcome
        // group the Import item is enabled.
        doc.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc.setTaxYear("2011");
        doc.setNew();
        window->CloseWelcomGroup();
        // The charge goes straight into the document, not through the edits, so it is no undo
        // step; the mixed file's 723,9,DOE JOHN row is expected to be refused as already in the
        // collection because of it.
        if (withCharge)
            doc.appendCharge(ChargeRecord{"723", "00000.009", "DOE JOHN", Currency::fromWhole(4),
                                          "WATER", "", "Water"});
    }

    // Opens the import window from the File menu and runs the steps in it; the window is closed
    // afterwards if the steps left it open.
    void inImportWindow(const std::function<void(QDialog *)> &steps) {
        // Stays false if no modal window opens, so the check after the trigger fails instead of
        // the test passing without running any steps.
        bool ran = false;
        // The hook is registered before the menu is triggered, because the dialog is modal and the
        // steps have to run while it is open.
        whenModalOpens([&](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            // Declared before the first check, so a failing QVERIFY, which only returns from this
            // lambda, still leaves no dialog open.
            RejectLeftOpen closer{dialog};
            QVERIFY(dialog != nullptr);
            ran = true;
            steps(dialog);
        });
        triggerOn(window, "MenuImport");
        QVERIFY(ran);
    }

    // Chooses the file through the browse button, as the user does.
    void browse(QDialog *dialog, const QString &file) {
        // The scripted prompt answers the next file dialog with this path; an empty list acts as a
        // cancel, as in aFailedExportLeavesTheOldFile.
        fx->prompts.fileChoices = {file};
        clickOn(dialog, "Button_Import_Browse");
    }

    // The preview grid's model: one row per data row of the file, showing values in stored form
    // plus a Problem column.
    static const QAbstractItemModel &preview(QDialog *dialog) {
        return *control<QTableView>(dialog, "Grid_Import_Preview")->model();
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        window->show();
        // Waiting until the window is exposed lets the modal dialogs and menu actions run against
        // a visible window.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        // Cleared before the fixture is reset, since the pointer comes from the fixture's forms.
        window = nullptr;
        fx.reset();
    }

    void menuItemsFollowTheDocument() {
        // Import needs an open document and Export needs at least one charge: with no document
        // both are off, after openDocument(false) only Import is on, and the first appended charge
        // turns Export on.
        QVERIFY(!control<QAction>(window, "MenuImport")->isEnabled());
        QVERIFY(!control<QAction>(window, "MenuExport")->isEnabled());
        openDocument(false);
        QVERIFY(control<QAction>(window, "MenuImport")->isEnabled());
        QVERIFY(!control<QAction>(window, "MenuExport")->isEnabled());
        window->document().appendCharge(
            ChargeRecord{"723", "00000.009", "A", Currency::fromWhole(4), "WATER", "", "Water"});
        QVERIFY(control<QAction>(window, "MenuExport")->isEnabled());
        // In the File menu, right after "Save...".
        QStringList names;
        for (QAction *action : control<QMenu>(window, "Menu_File")->actions())
            names << action->objectName();
        QCOMPARE(names.mid(0, 4),
                 (QStringList{QStringLiteral("MenuNew"), QStringLiteral("MenuSaveAs"),
                              QStringLiteral("MenuImport"), QStringLiteral("MenuExport")}));
        QCOMPARE(control<QAction>(window, "MenuImport")->text(),
                 QStringLiteral("Import Charges..."));
        QCOMPARE(control<QAction>(window, "MenuExport")->text(),
                 QStringLiteral("Export to Spreadsheet..."));
        // File > New asks before the unsaved charge goes.
        fx->prompts.answers = {true};
        triggerOn(window, "MenuNew");
        QVERIFY(!control<QAction>(window, "MenuImport")->isEnabled());
        QVERIFY(!control<QAction>(window, "MenuExport")->isEnabled());
    }

    void importsTheGoodRowsAndExplainsTheRefusedOnes() {
        openDocument();
        writeAll(path("mixed.csv"), kMixedFile);
        inImportWindow([&](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("ImportCharges"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Charges"));
            QVERIFY(dialog->isModal());
            QVERIFY(!control<QPushButton>(dialog, "Button_Import_OK")->isEnabled());
            browse(dialog, path("mixed.csv"));
            const FileDialogOptions &options = fx->prompts.dialogs.last().options;
            QCOMPARE(options.title, QStringLiteral("Import Charges"));
            QCOMPARE(options.filters,
                     QStringList{QStringLiteral("Spreadsheet files (*.csv *.txt *.tsv *.xlsx)")});

            QCOMPARE(control<QLineEdit>(dialog, "Edit_Import_File")->text(),
                     QDir::toNativeSeparators(path("mixed.csv")));
            QVERIFY(control<QLineEdit>(dialog, "Edit_Import_File")->isReadOnly());
            QCOMPARE(currentText(dialog, "ComboBox_Import_Delimiter"), QStringLiteral("Comma"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Encoding"), QStringLiteral("UTF-8"));
            QVERIFY(!control<QComboBox>(dialog, "ComboBox_Import_Sheet")->isEnabled());
            QVERIFY(control<QCheckBox>(dialog, "CheckBox_Import_Header")->isChecked());
            QCOMPARE(currentText(dialog, "ComboBox_Import_Jurisdiction"),
                     QStringLiteral("Jurisdiction"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Folio"), QStringLiteral("Roll Number"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Name"), QStringLiteral("Owner"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Amount"), QStringLiteral("Balance"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Explanation"), QStringLiteral("(none)"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Type"), QStringLiteral("Service"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Note"), QStringLiteral("Note"));

            // The mixed file has seven data rows: the first and last pass, and rows two to six are
            // each refused by a different rule, giving 2 ready and 5 refused.
            QCOMPARE(control<QLabel>(dialog, "Label_Import_Summary")->text(),
                     QStringLiteral("2 charges ready to import, 5 rows refused"));
            const QAbstractItemModel &model = preview(dialog);
            QCOMPARE(model.rowCount(), 7);
            QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Problem"));
            QCOMPARE(columnTexts(model, ImportPreviewModel::Problem),
                     (QStringList{QString(), QStringLiteral("unknown jurisdiction 999"),
                                  QStringLiteral("folio does not fit #####.###"),
                                  QStringLiteral("amount abc is not a number"),
                                  QStringLiteral("duplicate of row 2"),
                                  QStringLiteral("already in the collection"), QString()}));
            for (int r = 0; r < model.rowCount(); ++r) {
                const QVariant background = model.data(model.index(r, 0), Qt::BackgroundRole);
                // Only refused rows, indexes 1 to 5, carry a background, and it is the red from
                // colours; good rows have none.
                const bool refused = r >= 1 && r <= 5;
                QCOMPARE(background.isValid(), refused);
                if (refused)
                    QCOMPARE(background.value<QBrush>().color(), colours::red);
            }
            // Each row as it would be stored.
            QCOMPARE(columnTexts(model, ImportPreviewModel::Name).first(),
                     QStringLiteral("SMITH JOHN"));
            QCOMPARE(columnTexts(model, ImportPreviewModel::Folio_Number).last(),
                     QStringLiteral("00001.500"));
            QCOMPARE(columnTexts(model, ImportPreviewModel::Amount).last(),
                     QStringLiteral("1234.50"));
            QCOMPARE(columnTexts(model, ImportPreviewModel::Explanation).first(),
                     QStringLiteral("BLUE BIN GARBAGE"));
            QCOMPARE(model.headerData(6, Qt::Vertical).toString(), QStringLiteral("8"));

            QVERIFY(control<QPushButton>(dialog, "Button_Import_OK")->isEnabled());
            QCOMPARE(control<QPushButton>(dialog, "Button_Import_OK")->text(),
                     QStringLiteral("Import"));
            clickOn(dialog, "Button_Import_OK");
            QVERIFY(!dialog->isVisible());
        });

        const ChargeTable &charges = window->document().charges();
        // One existing charge plus the two good rows gives 3, and the imported rows follow the
        // existing charge at indexes 1 and 2.
        QCOMPARE(charges.rowCount(), 3u);
        QCOMPARE(charges.row(1),
                 (ChargeRecord{"723", "12345.678", "SMITH JOHN", Currency::fromWhole(120),
                               "BLUE BIN GARBAGE", "BLUE BIN", "Garbage"}));
        // With type Other the explanation is the note alone, RAIN TANK, unlike the Garbage row,
        // where the type is added.
        QCOMPARE(charges.row(2),
                 (ChargeRecord{"701", "00001.500", "LEE ANN", Currency::fromWhole(1234, 50),
                               "RAIN TANK", "RAIN TANK", "Other"}));
        // The total covers all three charges: 4.00 + 120.00 + 1,234.50 = 1,358.50.
        QCOMPARE(control<QLabel>(window, "Label_TotalPaymentAmount")->text(),
                 QStringLiteral("1,358.50"));
        QVERIFY(window->document().hasUnsavedChanges());
        QVERIFY(!control<QLabel>(window, "Label_Unsaved_Changes")->isHidden());
        // The result comes as one information prompt, while the list of error messages stays
        // empty.
        QCOMPARE(fx->prompts.informations.size(), 1);
        QCOMPARE(fx->prompts.informations[0].caption, QStringLiteral("Import Charges"));
        QCOMPARE(fx->prompts.informations[0].text,
                 QStringLiteral("2 charges imported.\n5 rows were not imported."));
        QVERIFY(fx->prompts.messages.isEmpty());
    }

    void refusedRowsAreSavedMendedAndImportedAgain() {
        openDocument();
        writeAll(path("mixed.csv"), kMixedFile);
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("mixed.csv"));
            // The refused rows are saved while the dialog is still open; the scripted choice names
            // the target, and the check below confirms that csv is the default suffix offered.
            fx->prompts.fileChoices = {path("refused.csv")};
            clickOn(dialog, "Button_Import_SaveRefused");
            QCOMPARE(fx->prompts.dialogs.last().options.defaultSuffix, QStringLiteral("csv"));
            clickOn(dialog, "Button_Import_OK");
        });
        // The refused file repeats the source header and the original text of each refused row,
        // with its reason added as a last Problem column, so it can be mended and imported again.
        QCOMPARE(QString::fromUtf8(readAll(path("refused.csv"))),
                 QStringLiteral(
                     "Jurisdiction,Roll Number,Owner,Balance,Service,Note,Problem\r\n"
                     "999,12345.679,DOE JANE,85.50,Water,,unknown jurisdiction 999\r\n"
                     "723,123456.789,ROE RICHARD,10.00,Sewer,,folio does not fit #####.###\r\n"
                     "723,12345.680,POE EDGAR,abc,Water,,amount abc is not a number\r\n"
                     "723,12345.678,SMITH JOHN,5.00,garbage,BLUE BIN,duplicate of row 2\r\n"
                     "723,9,DOE JOHN,4.00,Water,,already in the collection\r\n"));

        // Mended in the spreadsheet: two rows corrected, the two true duplicates dropped.
        writeAll(path("mended.csv"),
                 "Jurisdiction,Roll Number,Owner,Balance,Service,Note,Problem\r\n"
                 "723,12345.679,DOE JANE,85.50,Water,,unknown jurisdiction 999\r\n"
                 "723,23456.789,ROE RICHARD,10.00,Sewer,,folio does not fit #####.###\r\n"
                 "723,12345.680,POE EDGAR,7.25,Water,,amount abc is not a number\r\n");
        // Cleared so that the count below sees only the second import's prompt.
        fx->prompts.informations.clear();
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("mended.csv"));
            // DOE JANE now has jurisdiction 723, ROE RICHARD has a five-digit folio and POE EDGAR
            // has a number, so all three pass; the extra Problem column left in the file does not
            // stop them.
            QCOMPARE(control<QLabel>(dialog, "Label_Import_Summary")->text(),
                     QStringLiteral("3 charges ready to import, 0 rows refused"));
            // With nothing refused there is nothing to save, so the button is off.
            QVERIFY(!control<QPushButton>(dialog, "Button_Import_SaveRefused")->isEnabled());
            clickOn(dialog, "Button_Import_OK");
        });
        // 1 existing + 2 from the first import + 3 mended = 6, and index 4 is the mended ROE
        // RICHARD row.
        QCOMPARE(window->document().charges().rowCount(), 6u);
        QCOMPARE(window->document().charges().folioNumber(4), std::string_view("23456.789"));
        QCOMPARE(fx->prompts.informations.size(), 1);
        // With no refused rows the message has only its first sentence.
        QCOMPARE(fx->prompts.informations[0].text, QStringLiteral("3 charges imported."));
    }

    void cancelChangesNothing() {
        openDocument();
        writeAll(path("mixed.csv"), kMixedFile);
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("mixed.csv"));
            // Cancel after a preview leaves the document at its one charge and raises no
            // information prompt.
            clickOn(dialog, "Button_Import_Cancel");
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(window->document().charges().rowCount(), 1u);
        QVERIFY(fx->prompts.informations.isEmpty());
        // The next opening starts with no file.
        inImportWindow([&](QDialog *dialog) {
            // A new opening shows no file, an empty preview and a disabled Import button, so
            // nothing carries over from the cancelled one.
            QCOMPARE(control<QLineEdit>(dialog, "Edit_Import_File")->text(), QString());
            QCOMPARE(preview(dialog).rowCount(), 0);
            QVERIFY(!control<QPushButton>(dialog, "Button_Import_OK")->isEnabled());
        });
    }

    void anUnreadableFileChangesNothing() {
        openDocument();
        writeAll(path("good.csv"), kMixedFile);
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("good.csv"));
            // A path that does not exist gives one error message and leaves the file name and
            // preview from the good read in place.
            browse(dialog, path("missing.csv"));
            QCOMPARE(fx->prompts.messages,
                     QList<QString>{QStringLiteral("ERROR in loading the file.")});
            // Still the file read before.
            QCOMPARE(control<QLineEdit>(dialog, "Edit_Import_File")->text(),
                     QDir::toNativeSeparators(path("good.csv")));
            QCOMPARE(preview(dialog).rowCount(), 7);
            // A folder is no file, and a text file named .xlsx is no workbook.
            browse(dialog, fx->folder.path());
            writeAll(path("fake.xlsx"), "not a zip");
            browse(dialog, path("fake.xlsx"));
            // The folder and the fake workbook each add one more error, three in all, and the
            // seven-row preview still stands.
            QCOMPARE(fx->prompts.messages.size(), 3);
            QCOMPARE(preview(dialog).rowCount(), 7);
        });
        // The steps never click Import, so the dialog is closed without importing and the document
        // keeps its single charge.
        QCOMPARE(window->document().charges().rowCount(), 1u);
    }

    // An import is one step: one undo takes back exactly the imported rows, whatever came before.
    void anImportIsUndoneAndRedoneAsOneStep_data() {
        QTest::addColumn<bool>("changedBefore");
        QTest::addColumn<QString>("undoAfter"); // the Undo item once the import is undone
        // In "saved before" the import is the only undo step, so undoing it leaves a bare "Undo";
        // in "a charge added before" the addCharge step goes through the edits and stays on the
        // stack under the import.
        QTest::newRow("saved before") << false << QStringLiteral("Undo");
        QTest::newRow("a charge added before") << true << QStringLiteral("Undo Add Charge");
    }
    void anImportIsUndoneAndRedoneAsOneStep() {
        QFETCH(bool, changedBefore);
        QFETCH(QString, undoAfter);
        openDocument();
        CollectionDocument &doc = window->document();
        // Makes the charge from openDocument count as saved, so the unsaved state after the undo
        // depends only on changedBefore.
        doc.markSaved(); // as after a save
        if (changedBefore)
            window->edits().addCharge(ChargeRecord{"701", "00002.000", "ROE ANN",
                                                   Currency::fromWhole(6), "BIN", "", "Other"});
        // Copies of the table and total from before and after the import are the states that undo
        // and redo must restore exactly.
        const ChargeTable before = doc.charges();
        const QString totalBefore = control<QLabel>(window, "Label_TotalPaymentAmount")->text();
        writeAll(path("mixed.csv"), kMixedFile);
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("mixed.csv"));
            clickOn(dialog, "Button_Import_OK");
        });
        const ChargeTable imported = doc.charges();
        const QString totalImported = control<QLabel>(window, "Label_TotalPaymentAmount")->text();
        QCOMPARE(imported.rowCount(), before.rowCount() + 2);
        QVERIFY(totalImported != totalBefore);
        // Checks every row and the total label, and that the unsaved note is shown and Save is
        // enabled exactly when note is true.
        const auto seen = [&](const ChargeTable &rows, const QString &total, bool note) {
            QCOMPARE(doc.charges().rowCount(), rows.rowCount());
            for (std::size_t r = 0; r < rows.rowCount(); ++r)
                QCOMPARE(doc.charges().row(r), rows.row(r));
            QCOMPARE(control<QLabel>(window, "Label_TotalPaymentAmount")->text(), total);
            QCOMPARE(!control<QLabel>(window, "Label_Unsaved_Changes")->isHidden(), note);
            QCOMPARE(control<QPushButton>(window, "Button_Save")->isEnabled(), note);
        };
        seen(imported, totalImported, true);
        QCOMPARE(control<QAction>(window, "MenuUndo")->text(),
                 QStringLiteral("Undo Import Charges"));

        triggerOn(window, "MenuUndo");
        // Undo restores the earlier rows and total, and the unsaved state goes back to what it
        // was, so with nothing changed before, the note hides and Save is off.
        seen(before, totalBefore, changedBefore);
        QCOMPARE(control<QAction>(window, "MenuUndo")->text(), undoAfter);
        QCOMPARE(control<QAction>(window, "MenuRedo")->text(),
                 QStringLiteral("Redo Import Charges"));

        triggerOn(window, "MenuRedo");
        seen(imported, totalImported, true);
        QCOMPARE(control<QAction>(window, "MenuUndo")->text(),
                 QStringLiteral("Undo Import Charges"));
        // After the redo nothing is left to redo, so the item is disabled.
        QVERIFY(!control<QAction>(window, "MenuRedo")->isEnabled());
    }

    void separatorAndEncodingAreFoundAndCanBeChanged() {
        openDocument(false);
        // Windows-1252 bytes (É is 0xC9), semicolons, a comma inside a name, no header.
        writeAll(path("europe.txt"), "723;12345.678;CAF\xC9, ANNE;12.50;Water;\r\n"
                                     "723;12345.679;DOE;7;Sewer;\r\n");
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("europe.txt"));
            // For this file the dialog is expected to pick semicolon, Windows-1252 and no header
            // row without any help.
            QCOMPARE(currentText(dialog, "ComboBox_Import_Delimiter"), QStringLiteral("Semicolon"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Encoding"),
                     QStringLiteral("Windows-1252"));
            QVERIFY(!control<QCheckBox>(dialog, "CheckBox_Import_Header")->isChecked());
            // Without names nothing is guessed; the user maps the columns.
            QComboBox *jurisdiction = control<QComboBox>(dialog, "ComboBox_Import_Jurisdiction");
            // Each line has five fields and a trailing separator, six columns in all; with (none)
            // first the list holds seven entries, and index n selects Column n.
            QCOMPARE(jurisdiction->itemText(1), QStringLiteral("Column 1"));
            QCOMPARE(jurisdiction->count(), 7);
            jurisdiction->setCurrentIndex(1);
            control<QComboBox>(dialog, "ComboBox_Import_Folio")->setCurrentIndex(2);
            control<QComboBox>(dialog, "ComboBox_Import_Name")->setCurrentIndex(3);
            control<QComboBox>(dialog, "ComboBox_Import_Amount")->setCurrentIndex(4);
            control<QComboBox>(dialog, "ComboBox_Import_Type")->setCurrentIndex(5);
            // Once five columns are mapped both rows pass; Explanation and Note are left unmapped.
            QCOMPARE(control<QLabel>(dialog, "Label_Import_Summary")->text(),
                     QStringLiteral("2 charges ready to import, 0 rows refused"));
            // The name arrives as CAFÉ ANNE: the detected encoding is applied and the comma inside
            // the field is dropped.
            QCOMPARE(columnTexts(preview(dialog), ImportPreviewModel::Name).first(),
                     QStringLiteral("CAF\u00C9 ANNE"));

            // Another separator reads the file again at once: split at its one comma, the first
            // row now looks like names, and nothing is mapped.
            control<QComboBox>(dialog, "ComboBox_Import_Delimiter")->setCurrentIndex(0);
            // Split at commas, the first line gives two columns and the second line one, so the
            // first line is taken as names, one data row remains, and with nothing mapped it is
            // refused, leaving Import off.
            QVERIFY(control<QCheckBox>(dialog, "CheckBox_Import_Header")->isChecked());
            QCOMPARE(control<QLabel>(dialog, "Label_Import_Summary")->text(),
                     QStringLiteral("0 charges ready to import, 1 rows refused"));
            QVERIFY(!control<QPushButton>(dialog, "Button_Import_OK")->isEnabled());
            control<QComboBox>(dialog, "ComboBox_Import_Delimiter")->setCurrentIndex(1);
            // So does the header box: the first row becomes the names.
            control<QCheckBox>(dialog, "CheckBox_Import_Header")->click();
            // With the header box checked, only one of the two lines is left as data.
            QCOMPARE(preview(dialog).rowCount(), 1);
        });
    }

    void theConfirmedMappingIsRememberedForTheSameNames() {
        openDocument(false);
        // These header names are not mapped by the dialog on its own, so Folio starts at (none).
        writeAll(path("odd.csv"), "Code,Acct,Who,Due,Kind\r\n723,12345.678,A,1,Water\r\n");
        const auto mapByHand = [&](QDialog *dialog) {
            // Maps Jurisdiction to combo index 1, Folio to 2 and so on through Type at 5, which
            // are the file's columns in order.
            int column = 1;
            for (const char *list :
                 {"ComboBox_Import_Jurisdiction", "ComboBox_Import_Folio", "ComboBox_Import_Name",
                  "ComboBox_Import_Amount", "ComboBox_Import_Type"})
                control<QComboBox>(dialog, list)->setCurrentIndex(column++);
        };
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("odd.csv"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Folio"), QStringLiteral("(none)"));
            mapByHand(dialog);
            clickOn(dialog, "Button_Import_OK");
        });
        writeAll(path("odd2.csv"), "Code,Acct,Who,Due,Kind\r\n723,12345.679,B,2,Sewer\r\n");
        // Importing the first file confirms the hand mapping, which is then offered again for a
        // file with the same header names.
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("odd2.csv"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Folio"), QStringLiteral("Acct"));
            QCOMPARE(currentText(dialog, "ComboBox_Import_Type"), QStringLiteral("Kind"));
            // The remembered mapping alone makes the one row ready.
            QCOMPARE(control<QLabel>(dialog, "Label_Import_Summary")->text(),
                     QStringLiteral("1 charges ready to import, 0 rows refused"));
        });
    }

    void readsAWorkbook() {
        openDocument(false);
        inImportWindow([&](QDialog *dialog) {
            // The workbook's sheet names fill the sheet list, which was disabled for the CSV file
            // in the first import test, and the first sheet is chosen.
            browse(dialog, kDataFolder + QStringLiteral("/import/two_sheets.xlsx"));
            QComboBox *sheets = control<QComboBox>(dialog, "ComboBox_Import_Sheet");
            QVERIFY(sheets->isEnabled());
            QCOMPARE(sheets->count(), 2);
            QCOMPARE(sheets->itemText(0), QStringLiteral("Charges"));
            QCOMPARE(sheets->itemText(1), QStringLiteral("Other"));
            QCOMPARE(sheets->currentIndex(), 0);
            QVERIFY(control<QCheckBox>(dialog, "CheckBox_Import_Header")->isChecked());
            const QAbstractItemModel &model = preview(dialog);
            // The empty row 4 is left out; row numbers are the sheet's.
            QCOMPARE(model.rowCount(), 3);
            // Preview row 2 is sheet row 5: header in row 1, data in rows 2 and 3, and the empty
            // row 4 skipped.
            QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("5"));
            // A number, a shared string, a formula's cached value, an inline string.
            QCOMPARE(columnTexts(model, ImportPreviewModel::Folio_Number),
                     (QStringList{QStringLiteral("12345.678"), QStringLiteral("00012.346"),
                                  QStringLiteral("000000000000000001")}));
            QCOMPARE(columnTexts(model, ImportPreviewModel::Name).first(),
                     QStringLiteral("SMITH JOHN"));
            // Amounts are shown with two decimals, so 0.1 appears as 0.10.
            QCOMPARE(columnTexts(model, ImportPreviewModel::Amount),
                     (QStringList{QStringLiteral("120.50"), QStringLiteral("85.50"),
                                  QStringLiteral("0.10")}));
            QCOMPARE(
                columnTexts(model, ImportPreviewModel::Jurisdiction),
                (QStringList{QStringLiteral("723"), QStringLiteral("723"), QStringLiteral("999")}));
            // The 999 row is refused for its jurisdiction, which leaves two rows ready.
            QCOMPARE(control<QLabel>(dialog, "Label_Import_Summary")->text(),
                     QStringLiteral("2 charges ready to import, 1 rows refused"));

            // The second sheet: a text cell and a number kept in exponent form.
            sheets->setCurrentIndex(1);
            QComboBox *jurisdiction = control<QComboBox>(dialog, "ComboBox_Import_Jurisdiction");
            QVERIFY(control<QCheckBox>(dialog, "CheckBox_Import_Header")->isChecked());
            // The second sheet's header has a name only in its first column, so the second column
            // is listed by number.
            QCOMPARE(jurisdiction->itemText(1), QStringLiteral("Only"));
            QCOMPARE(jurisdiction->itemText(2), QStringLiteral("Column 2"));
            control<QComboBox>(dialog, "ComboBox_Import_Amount")->setCurrentIndex(2);
            // The exponent-form number reads as 150 and is shown with two decimals.
            QCOMPARE(columnTexts(preview(dialog), ImportPreviewModel::Amount),
                     QStringList{QStringLiteral("150.00")});

            // Back on the first sheet, its refused row is saved before the import.
            sheets->setCurrentIndex(0);
            fx->prompts.fileChoices = {path("refused.csv")};
            clickOn(dialog, "Button_Import_SaveRefused");
            clickOn(dialog, "Button_Import_OK");
        });
        // Only the two ready rows of the first sheet are imported, since openDocument(false) added
        // none.
        QCOMPARE(window->document().charges().rowCount(), 2u);
        QCOMPARE(window->document().charges().amount(0), Currency::fromWhole(120, 50));
        // A workbook's refused rows go out as a CSV file.
        QCOMPARE(
            readAll(path("refused.csv")),
            QByteArray("\xEF\xBB\xBFJurisdiction,Folio Number,Name,Amount,Type,Note,Problem\r\n"
                       "999,1,NOBODY,0.1,Sewer,,unknown jurisdiction 999\r\n"));
    }

    void exportAndImportGiveTheSameCharges() {
        openDocument(false);
        CollectionDocument &doc = window->document();
        // Covers a comma and a quote in names, a six-digit folio, bytes outside ASCII, and an
        // amount of 99,999,999,999.99.
        const std::vector<ChargeRecord> charges = {
            {"723", "12345.678", "SMITH, JOHN", Currency::fromWhole(120), "BLUE BIN GARBAGE",
             "BLUE BIN", "Garbage"},
            {"759", "012345.678", "O\"NEIL ANNE", Currency::fromWhole(7, 5), "GARBAGE PIT SEWER",
             "GARBAGE PIT", "Sewer"},
            {"701", "00001.000", "CAF\xC9 \xC9LAN", Currency::fromWhole(99'999'999'999, 99),
             "RAIN TANK", "RAIN TANK", "Other"},
        };
        for (const ChargeRecord &charge : charges)
            doc.appendCharge(charge);
        fx->prompts.fileChoices = {path("export")};
        triggerOn(window, "MenuExport");
        const FileDialogOptions &options = fx->prompts.dialogs.last().options;
        QVERIFY(fx->prompts.dialogs.last().save);
        QCOMPARE(options.defaultSuffix, QStringLiteral("csv"));
        // The scripted dialog adds no suffix; the test names the file as the dialog would.
        const QByteArray exported = readAll(path("export"));
        // The header uses the document's field names, and the name containing a comma is quoted so
        // that it stays one field.
        QVERIFY(exported.startsWith(
            "\xEF\xBB\xBFJurisdiction,Folio Number,Name,Amount,Explanation,Explanation Type,"
            "Explanation Note\r\n723,12345.678,\"SMITH, JOHN\",120.00,BLUE BIN GARBAGE,Garbage,"
            "BLUE BIN\r\n"));
        QVERIFY(fx->prompts.messages.isEmpty());

        // The yes discards the unsaved charges, and openDocument(false) then starts an empty
        // document to import into.
        fx->prompts.answers = {true};
        triggerOn(window, "MenuNew");
        openDocument(false);
        inImportWindow([&](QDialog *dialog) {
            browse(dialog, path("export"));
            clickOn(dialog, "Button_Import_OK");
        });
        QCOMPARE(doc.charges().rowCount(), charges.size());
        // Rows come back in export order and equal to the originals, apart from the comma in the
        // first name.
        for (std::size_t r = 0; r < charges.size(); ++r) {
            ChargeRecord expected = charges[r];
            if (r == 0)
                expected.Name = "SMITH JOHN"; // no comma reaches the charge file
            QCOMPARE(doc.charges().row(r), expected);
        }
    }

    void aFailedExportLeavesTheOldFile() {
        openDocument();
        writeAll(path("old.csv"), "old");
        // A path inside a folder that does not exist makes the export fail with exactly one error
        // message.
        fx->prompts.fileChoices = {path("no/such/folder/x.csv")};
        triggerOn(window, "MenuExport");
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("ERROR in Saving the file.")});
        fx->prompts.fileChoices = {};
        triggerOn(window, "MenuExport"); // cancelled: nothing at all
        QCOMPARE(fx->prompts.messages.size(), 1);
        // old.csv, written before both attempts, still holds its three bytes.
        QCOMPARE(readAll(path("old.csv")), QByteArray("old"));
    }
};

QTEST_MAIN(ImportChargesTest)
#include "import_charges_test.moc"
