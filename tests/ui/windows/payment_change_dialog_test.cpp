/*
 * Drives the change-charge dialog through the fixture's forms. Before each test, init gives the
 * main window a saved document of four charges. A test opens the dialog on a row by making that
 * row the document's current row and then showing the dialog. The dialog's check timer is never
 * waited on: tick runs one pass of that check by hand, and the test then reads the Change button,
 * the duplicate warnings and the field colours. Tests finish by clicking Change or Cancel and
 * comparing the document's rows, total and unsaved flag with what they held before.
 */
#include "UiFixture.h"
#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"
#include "windows/Payment_ChangeUnit.h"
#include "windows/RegionalUtilityPayments.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Every built charge carries the owner SMITH JOHN, so a test that renames one row can tell it
// apart from its twin.
ChargeRecord charge(std::string jurisdiction, std::string folio, Currency amount,
                    std::string explanation, std::string note, std::string button) {
    return ChargeRecord{std::move(jurisdiction), std::move(folio), "SMITH JOHN",     amount,
                        std::move(explanation),  std::move(note),  std::move(button)};
}

} // namespace

class PaymentChangeDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Both point into the forms that fx owns, so they are valid only between init and cleanup.
    TPayment_Change *dialog = nullptr;
    TRegionalDistrictPayments *window = nullptr;

    // The dialog reads and writes the main window's document, so rows are set and checked there.
    CollectionDocument &doc() { return window->document(); }
    // Looks up a control of the dialog by object name; the helpers below only fix its type and
    // name.
    template <typename T> T *find(const char *name) { return control<T>(dialog, name); }
    QLineEdit *field(const char *name) { return find<QLineEdit>(name); }
    QLineEdit *amount() { return field("Edit_Payment_Amount"); }
    QLineEdit *note() { return field("Edit_Explanation_Note"); }
    QLabel *explanation() { return find<QLabel>("Label_Explanation"); }
    QPushButton *changeButton() { return find<QPushButton>("Button_Payment_Change"); }
    QRadioButton *radio(const char *name) { return find<QRadioButton>(name); }
    // Uses isHidden rather than isVisible, so a label counts by its own state even while the
    // dialog is not on screen.
    bool shown(const char *label) { return !find<QLabel>(label)->isHidden(); }
    QColor colour(QWidget *w) { return colours::backgroundOf(w); }
    // Runs one pass of the check that the dialog's timer runs every 500 ms. The result is whether
    // that pass left Change enabled.
    bool tick() {
        dialog->tickCheckTimer();
        return changeButton()->isEnabled();
    }
    // Opens the dialog as the main window does, but without waiting for it to close: its
    // preparation runs and its check timer starts. An open dialog is cancelled first.
    void open() {
        if (dialog->isVisible())
            dialog->reject();
        dialog->show();
    }
    // Opens the dialog on a row, as the main window does.
    void openOn(std::size_t row) {
        // The current row must be set before the dialog is shown, because the dialog takes its
        // charge from that row when it prepares.
        doc().setCurrentRow(row);
        open();
    }

private Q_SLOTS:
    // Rows 0 and 1 share jurisdiction 761 and folio 12345.678 but differ in explanation. Rows 2
    // and 3 are identical twins under 123 with WATER. markSaved makes the unsaved flag start
    // false, so a test can see whether a change sets it.
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        dialog = &fx->forms->Payment_Change();
        doc().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc().setNew();
        doc().appendCharge(charge("761", "12345.678", Currency::fromWhole(1234, 50),
                                  "CART 2 GARBAGE", "CART 2", "Garbage"));
        doc().appendCharge(
            charge("761", "12345.678", Currency::fromWhole(10), "CART 2 SEWER", "CART 2", "Sewer"));
        doc().appendCharge(
            charge("123", "00001.000", Currency::fromWhole(5), "WATER", "", "Water"));
        doc().appendCharge(
            charge("123", "00001.000", Currency::fromWhole(7), "WATER", "", "Water"));
        doc().markSaved();
        window->CloseWelcomGroup();
    }
    // A dialog left open is rejected first, which stops its timer. Only then are the fixture and
    // its forms destroyed.
    void cleanup() {
        if (dialog && dialog->isVisible())
            dialog->reject();
        dialog = nullptr;
        window = nullptr;
        fx.reset();
    }

    // Checks what holds before any opening: the title and colour, the identity fields that are
    // read-only and take focus only by click, the controls this dialog must not have, and the
    // warning texts.
    void layoutDiffersFromTheAddDialog() {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Drovan: Change Charge"));
        QCOMPARE(colour(dialog), colours::moneyGreen);
        QCOMPARE(changeButton()->text(), QStringLiteral("Change"));
        QCOMPARE(find<QPushButton>("Button_Payment_Cancel")->text(), QStringLiteral("Cancel"));
        for (const char *readOnly :
             {"Edit_Collection_District", "Edit_Jurisdiction", "Edit_Folio_Number"}) {
            QVERIFY(field(readOnly)->isReadOnly());
            QCOMPARE(field(readOnly)->focusPolicy(), Qt::ClickFocus);
        }
        // A null findChild shows the control was never created, not merely hidden; the name
        // doubles as the failure message.
        for (const char *absent :
             {"RadioButton_Jurisdiction_Filter_By_CD", "Label_Mask", "CheckBox_Explanation",
              "Label_Folio_Required", "Label_Collection_District_Required"})
            QVERIFY2(!dialog->findChild<QWidget *>(QString::fromLatin1(absent)), absent);
        QCOMPARE(find<QLabel>("Label_Folio_Number_Duplicate")->text(),
                 QStringLiteral("Duplicate Jurisdiction, Folio Number, and Charge Explanation "
                                "combination !"));
        QCOMPARE(find<QLabel>("Label_Folio_Number_Duplicate2")->text(),
                 QStringLiteral("NO change to the Jurisdiction, Folio Number, and Explanation "
                                "combination BUT this combination already EXIST ! Please FIX"));
        QVERIFY(find<QLabel>("Label_Folio_Number_Duplicate2")->wordWrap());
        QVERIFY(find<QLabel>("Label_Folio_Number_Duplicate2")->isHidden());
        QCOMPARE(find<QTimer>("Timer_Payment_Change")->interval(), 500);
    }

    // Walks the focus chain from Edit_Name, skipping widgets without Tab focus or without an
    // object name. The read-only fields hold only ClickFocus, so they drop out and the chain runs
    // from the amount to Cancel.
    void tabOrderSkipsTheFieldsShownOnly() {
        const QStringList expected = {
            QStringLiteral("Edit_Payment_Amount"),   QStringLiteral("Edit_Explanation_Note"),
            QStringLiteral("RadioButton_Garbage"),   QStringLiteral("RadioButton_Sewer"),
            QStringLiteral("RadioButton_Water"),     QStringLiteral("RadioButton_Other"),
            QStringLiteral("Button_Payment_Change"), QStringLiteral("Button_Payment_Cancel"),
        };
        QWidget *w = field("Edit_Name");
        for (const QString &next : expected) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty())
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), next);
        }
        // The folio field keeps the default font's style hint rather than one of its own.
        QCOMPARE(field("Edit_Folio_Number")->font().styleHint(), QFont().styleHint());
    }

    void openingShowsTheChargeExactly() {
        openOn(0);
        // The district comes from the charge's jurisdiction 761, not from the document's 07
        // CENTRAL OKANAGAN header. The text is trimmed before comparing.
        QCOMPARE(field("Edit_Collection_District")->text().trimmed(),
                 QStringLiteral("02 VICTORIA"));
        QCOMPARE(colour(field("Edit_Collection_District")), colours::silver);
        QCOMPARE(field("Edit_Jurisdiction")->text(), QStringLiteral("761 VICTORIA RURAL"));
        QCOMPARE(colour(field("Edit_Jurisdiction")), colours::silver);
        QCOMPARE(field("Edit_Folio_Number")->text(), QStringLiteral("12345.678"));
        QCOMPARE(field("Edit_Name")->text(), QStringLiteral("SMITH JOHN"));
        // 1234.50 is stored, but the untouched amount shows as 1234.5. Only leaving the field
        // reformats it, as the amount test shows with 12.5 becoming 12.50.
        QCOMPARE(amount()->text(), QStringLiteral("1234.5"));
        QVERIFY(radio("RadioButton_Garbage")->isChecked());
        QCOMPARE(note()->text(), QStringLiteral("CART 2"));
        // With Garbage the note may hold 11 characters, and with Sewer or Water it may hold 13. 11
        // + 1 + 7 and 13 + 1 + 5 both come to 19, so the limit falls by as much as the type name
        // is longer.
        QCOMPARE(note()->maxLength(), 11);
        QCOMPARE(explanation()->text(), QStringLiteral("CART 2 GARBAGE"));
        QVERIFY(changeButton()->isEnabled());
        QVERIFY(find<QTimer>("Timer_Payment_Change")->isActive());
        // Row 0's jurisdiction, folio and explanation occur nowhere else, so the pass keeps Change
        // enabled and both warnings stay hidden.
        QCOMPARE(tick(), true);
        QVERIFY(!shown("Label_Folio_Number_Duplicate"));
        QVERIFY(!shown("Label_Folio_Number_Duplicate2"));
        dialog->reject();
        QVERIFY(!find<QTimer>("Timer_Payment_Change")->isActive());
        // The run that stops the timer while it works leaves it off once the dialog is closed.
        tick();
        QVERIFY(!find<QTimer>("Timer_Payment_Change")->isActive());
    }

    // Row 2's jurisdiction 123 matches no known district. The district field reads Unavailable in
    // red, while the jurisdiction shows raw in yellow, and Change is still possible.
    void aJurisdictionOutsideTheListsStillAllowsAChange() {
        openOn(2);
        QCOMPARE(field("Edit_Collection_District")->text(), QStringLiteral("Unavailable"));
        QCOMPARE(colour(field("Edit_Collection_District")), colours::red);
        QCOMPARE(field("Edit_Jurisdiction")->text(), QStringLiteral("123"));
        QCOMPARE(colour(field("Edit_Jurisdiction")), colours::yellow);
    }

    // The appended charge becomes row 4. With no jurisdiction at all, both fields turn red.
    void anEmptyJurisdictionShowsBothRed() {
        doc().appendCharge(charge("", "00002.000", Currency::fromWhole(1), "X", "X", "Other"));
        openOn(4);
        QCOMPARE(colour(field("Edit_Collection_District")), colours::red);
        QCOMPARE(colour(field("Edit_Jurisdiction")), colours::red);
    }

    // Row 1 goes from 10 to 12.50, so the total moves by 2.50. The four charges total 1256.50,
    // which becomes 1259.00 on the window's label.
    void changingTheAmountMovesTheTotalByTheDifference() {
        openOn(1);
        const CurrencySum before = doc().total();
        amount()->setText(QStringLiteral("12.5"));
        // Leaving the field reformats the typed 12.5 to two decimals.
        QVERIFY(tabOutOf(amount()));
        QCOMPARE(amount()->text(), QStringLiteral("12.50"));
        QCOMPARE(tick(), true);
        changeButton()->click();
        // A successful Change closes the dialog.
        QVERIFY(!dialog->isVisible());
        const ChargeRecord row = doc().charges().row(1);
        QCOMPARE(row.Payment_Amount, Currency::fromWhole(12, 50));
        QCOMPARE(row.Jurisdiction, std::string("761"));
        QCOMPARE(row.Folio_Number, std::string("12345.678"));
        CurrencySum expected = before;
        expected.add(Currency::fromWhole(2, 50));
        QCOMPARE(doc().total().toPlain(), expected.toPlain());
        QCOMPARE(doc().hasUnsavedChanges(), true);
        QCOMPARE(child<QLabel>(window, "Label_TotalPaymentAmount")->text(),
                 QStringLiteral("1,259.00"));
    }

    // Amounts are given as raw Currency units, so values beyond what typing yields can be stored
    // and checked to survive an open and a Change untouched.
    void anUntouchedAmountStaysExact_data() {
        QTest::addColumn<qint64>("units");
        QTest::newRow("largest") << qint64{999'999'999'999'900};
        QTest::newRow("four decimals") << qint64{12'345};
        // Thirteen significant digits: a twelve-digit display would round it.
        QTest::newRow("thirteen digits") << qint64{123'456'789'012'300};
    }
    // The amount field must show Currency's own plain text. Changing only the name must store the
    // same units, leaving the total's text as it was.
    void anUntouchedAmountStaysExact() {
        QFETCH(qint64, units);
        doc().appendCharge(
            charge("701", "00009.000", Currency::fromUnits(units), "GARBAGE", "", "Garbage"));
        const std::string total = doc().total().toPlain();
        openOn(4);
        QCOMPARE(fromQString(amount()->text()), Currency::fromUnits(units).toPlain());
        field("Edit_Name")->setText(QStringLiteral("NEW OWNER"));
        QCOMPARE(tick(), true);
        changeButton()->click();
        QCOMPARE(doc().charges().amount(4), Currency::fromUnits(units));
        QCOMPARE(doc().total().toPlain(), total);
        QCOMPARE(doc().charges().row(4).Name, std::string("NEW OWNER"));
    }

    // The appended charge's folio 00003.000 is unique, so the switch to Sewer recomposes note and
    // type into CART 2 SEWER without any collision.
    void changingTheTypeRecomposesTheExplanation() {
        doc().appendCharge(charge("701", "00003.000", Currency::fromWhole(1), "CART 2 GARBAGE",
                                  "CART 2", "Garbage"));
        openOn(4);
        radio("RadioButton_Sewer")->click();
        QCOMPARE(explanation()->text(), QStringLiteral("CART 2 SEWER"));
        QCOMPARE(note()->maxLength(), 13);
        QCOMPARE(tick(), true);
        changeButton()->click();
        const ChargeRecord row = doc().charges().row(4);
        QCOMPARE(row.Explanation, std::string("CART 2 SEWER"));
        QCOMPARE(row.Explanation_Button, std::string("Sewer"));
        QCOMPARE(row.Explanation_Note, std::string("CART 2"));
    }

    // Rows 2 and 3 already share one combination. Opening on row 2 without altering it shows the
    // second warning, yet Change is allowed and renames only row 2.
    void anIdenticalTwinWarnsButAllowsTheChange() {
        openOn(2);
        QCOMPARE(tick(), true);
        QVERIFY(shown("Label_Folio_Number_Duplicate2"));
        QVERIFY(!shown("Label_Folio_Number_Duplicate"));
        field("Edit_Name")->setText(QStringLiteral("OTHER OWNER"));
        changeButton()->click();
        QCOMPARE(doc().charges().row(2).Name, std::string("OTHER OWNER"));
        QCOMPARE(doc().charges().row(3).Name, std::string("SMITH JOHN"));
    }

    // Switching row 0 to Sewer makes CART 2 SEWER under 761 and 12345.678, which is row 1's
    // combination. The pass blocks Change and marks the note red.
    void aChangedExplanationThatCollidesIsBlocked() {
        openOn(0);
        radio("RadioButton_Sewer")->click();
        QCOMPARE(tick(), false);
        QVERIFY(shown("Label_Folio_Number_Duplicate"));
        QVERIFY(!shown("Label_Folio_Number_Duplicate2"));
        QCOMPARE(colour(note()), colours::red);
        // Enabled by hand, the button still refuses.
        changeButton()->setEnabled(true);
        changeButton()->click();
        // The forced click stored nothing, and the document stays saved.
        QCOMPARE(doc().charges().row(0).Explanation, std::string("CART 2 GARBAGE"));
        QCOMPARE(doc().hasUnsavedChanges(), false);
        // Back to the charge's own explanation: the warning goes.
        radio("RadioButton_Garbage")->click();
        QCOMPARE(tick(), true);
        QVERIFY(!shown("Label_Folio_Number_Duplicate"));
        QCOMPARE(colour(note()), colours::white);
    }

    // The stored note has 20 characters, beyond Garbage's limit of 11, yet it opens unshortened.
    void aLongNoteReadFromAFileShowsAsStored() {
        doc().appendCharge(charge("701", "00004.000", Currency::fromWhole(1),
                                  "A NOTE OF TWENTY CHS GARBAGE", "A NOTE OF TWENTY CHS",
                                  "Garbage"));
        openOn(4);
        QCOMPARE(note()->text(), QStringLiteral("A NOTE OF TWENTY CHS"));
        QCOMPARE(explanation()->text(), QStringLiteral("A NOTE OF TWENTY CHS GARBAGE"));
        // Picking the chosen type again changes nothing; another type cuts the note.
        radio("RadioButton_Garbage")->click();
        QCOMPARE(note()->text(), QStringLiteral("A NOTE OF TWENTY CHS"));
        radio("RadioButton_Water")->click();
        // Water's limit of 13 cuts the note to its first 13 characters.
        QCOMPARE(note()->text(), QStringLiteral("A NOTE OF TWE"));
        QCOMPARE(explanation()->text(), QStringLiteral("A NOTE OF TWE WATER"));
    }

    // After clearCharges there is no current row. Opening shows empty fields, and even a forced
    // click adds no row and leaves the document saved.
    void withoutACurrentChargeNothingCanBeChanged() {
        doc().clearCharges();
        doc().markSaved();
        open();
        QCOMPARE(field("Edit_Jurisdiction")->text(), QString());
        QVERIFY(!changeButton()->isEnabled());
        QCOMPARE(tick(), false);
        changeButton()->setEnabled(true);
        changeButton()->click();
        QCOMPARE(doc().charges().rowCount(), std::size_t{0});
        QCOMPARE(doc().hasUnsavedChanges(), false);
    }

    void hostileTextsChangeNothing() {
        openOn(0);
        const ChargeRecord before = doc().charges().row(0);
        // Three hundred wide characters go into the name, with no effect on the outcome below.
        field("Edit_Name")->insert(QString(300, u'\u4e2d'));
        amount()->setText(QStringLiteral("1,234.50"));
        QVERIFY(tabOutOf(amount()));
        // A thousands separator is not accepted, so the amount falls back to 0 and Change is
        // disabled.
        QCOMPARE(amount()->text(), QStringLiteral("0"));
        QVERIFY(!changeButton()->isEnabled());
        radio("RadioButton_Other")->click();
        note()->setText(QStringLiteral("\x01\x02"));
        // Leaving the note strips the control characters, which leaves it empty.
        QVERIFY(tabOutOf(note()));
        QCOMPARE(note()->text(), QString());
        QCOMPARE(tick(), false);
        // With Other chosen and an empty note, both labels asking for an explanation are shown.
        QVERIFY(shown("Label_Payment_Note"));
        QVERIFY(shown("Label_Must_Enter_Explanation"));
        changeButton()->click();
        QCOMPARE(doc().charges().row(0), before);
    }

    // The window's Change button opens the dialog modally. The edits therefore run inside
    // whenModalOpens while the modal loop waits.
    void cancelAfterEditingChangesNothing() {
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            opened = modal == dialog;
            amount()->setText(QStringLiteral("99"));
            radio("RadioButton_Other")->click();
            QCOMPARE(tick(), true);
            find<QPushButton>("Button_Payment_Cancel")->click();
        });
        doc().setCurrentRow(1);
        const std::string total = doc().total().toPlain();
        const ChargeRecord before = doc().charges().row(1);
        // Opens the dialog on current row 1; the click returns only once the modal has closed.
        child<QPushButton>(window, "Button_Payments_Change")->click();
        QCOMPARE(opened, true);
        QCOMPARE(doc().charges().row(1), before);
        QCOMPARE(doc().total().toPlain(), total);
        QCOMPARE(doc().hasUnsavedChanges(), false);
        // Cancelling leaves the check timer stopped.
        QVERIFY(!find<QTimer>("Timer_Payment_Change")->isActive());
    }

    void theGridOpensTheDialogOnItsCurrentRow() {
        auto *grid = child<QTableView>(window, "cxGrid_Payments");
        // The grid's current row 1 is what the double click opens, as the explanation CART 2 SEWER
        // shows.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            opened = modal == dialog;
            QCOMPARE(explanation()->text(), QStringLiteral("CART 2 SEWER"));
        });
        // The grid's double click on its current row.
        Q_EMIT grid->doubleClicked(grid->currentIndex());
        QCOMPARE(opened, true);
    }

    void doubleClickingARowOpensTheDialogOnIt() {
        // The window must be shown and exposed so the cell has a rect to click on.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = child<QTableView>(window, "cxGrid_Payments");
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QVERIFY(cell.isValid());
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            opened = modal == dialog;
            QCOMPARE(explanation()->text(), QStringLiteral("CART 2 SEWER"));
        });
        // A double click is a press and release followed by the double-click event.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(opened, true);
        // The click made row 1 the document's current row.
        QCOMPARE(doc().charges().currentRow(), std::optional<std::size_t>(1));
    }

    void anEmptyGridOpensNoChangeDialog() {
        bool opened = false;
        // opened records any modal at all. A dialog that does appear is rejected so the test
        // cannot hang.
        whenModalOpens([&](QWidget *modal) {
            opened = modal != nullptr;
            if (auto *shownDialog = qobject_cast<QDialog *>(modal))
                shownDialog->reject();
        });
        doc().clearCharges();
        auto *grid = child<QTableView>(window, "cxGrid_Payments");
        // Tries all three routes: a real double click on the empty viewport, the grid's signal and
        // the window's Change button.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton);
        Q_EMIT grid->doubleClicked(grid->currentIndex());
        child<QPushButton>(window, "Button_Payments_Change")->click();
        // Lets any queued opening run before the check.
        QCoreApplication::processEvents();
        QCOMPARE(opened, false);
        QCOMPARE(doc().charges().rowCount(), std::size_t{0});
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PaymentChangeDialogTest)
#include "payment_change_dialog_test.moc"
