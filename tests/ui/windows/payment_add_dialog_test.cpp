/*
 * Drives the add-a-charge dialog through Qt Test, with a fresh fixture for each test. init builds
 * the forms, gives the main window a new regional-district document that counts as saved, and
 * closes its welcome group; cleanup closes the dialog and destroys everything. The helper members
 * find controls by object name and wrap the common gestures: opening the dialog without blocking,
 * typing and then tabbing out so the field's leave rule runs, and tick, which runs one pass of the
 * dialog's check timer by hand and reports whether Add is enabled. Tests that start from the main
 * window set a whenModalOpens handler before clicking, and that handler drives the dialog. The
 * tests assert on captions, colours, list contents, normalised text, the document's charge rows
 * and the settings the dialog writes for the next opening.
 */
#include "UiFixture.h"
#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"
#include "windows/Payment_AddUnit.h"
#include "windows/RegionalUtilityPayments.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Gives a combo box's item texts in order, so a whole list can be checked with one QCOMPARE; an
// empty box gives an empty list.
QStringList rowsOf(const QComboBox *box) {
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows.append(box->itemText(i));
    return rows;
}

} // namespace

// Each private slot is one test case, and Qt Test runs init before it and cleanup after it. The
// other members are helpers shared by the cases.
class PaymentAddDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Non-owning pointers into the fixture's forms. They are valid only between init and cleanup,
    // and cleanup sets them to null before the fixture is destroyed.
    TPayment_Add *dialog = nullptr;
    TRegionalDistrictPayments *window = nullptr;

    CollectionDocument &doc() { return window->document(); }
    // Looks a control up by object name inside the dialog. The helpers below dereference the
    // result at once, so each named control must exist.
    template <typename T> T *find(const char *name) { return control<T>(dialog, name); }
    QComboBox *districts() { return find<QComboBox>("ComboBox_Collection_District"); }
    QComboBox *jurisdictions() { return find<QComboBox>("ComboBox_Jurisdiction"); }
    QLineEdit *folio() { return find<QLineEdit>("Edit_Folio_Number"); }
    QLineEdit *name() { return find<QLineEdit>("Edit_Name"); }
    QLineEdit *amount() { return find<QLineEdit>("Edit_Payment_Amount"); }
    QLineEdit *note() { return find<QLineEdit>("Edit_Explanation_Note"); }
    QLabel *explanation() { return find<QLabel>("Label_Explanation"); }
    QPushButton *addButton() { return find<QPushButton>("Button_Payment_Add"); }
    QRadioButton *radio(const char *name) { return find<QRadioButton>(name); }
    QCheckBox *box(const char *name) { return find<QCheckBox>(name); }
    // Uses isHidden rather than isVisible, so a warning label counts as shown by its own state
    // even while the dialog around it is hidden.
    bool shown(const char *label) { return !find<QLabel>(label)->isHidden(); }
    QColor colour(QWidget *w) { return colours::backgroundOf(w); }
    // An unwritten key reads back as "(absent)", which lets tests tell "never written" apart from
    // a value that was written empty, such as an empty ExplanationNote.
    std::string setting(std::string_view key) {
        return fx->settings.read(kSettingsSection, key, "(absent)");
    }

    // Opens the dialog as the main window does, but without waiting for it to close: its
    // preparation runs and its check timer starts. An open dialog is cancelled first.
    void open() {
        // show on a widget that is already visible produces no new show, so rejecting first makes
        // every open() start from a fresh opening.
        if (dialog->isVisible())
            dialog->reject();
        dialog->show();
    }
    // Typed into a field and left with Tab: the field's leave-field rule runs.
    void type(QLineEdit *field, const QString &text) {
        // Clearing first makes the typed text replace the field's content instead of adding to it.
        field->clear();
        QTest::keyClicks(field, text);
        // A failing QVERIFY returns only from this helper. The test is still marked failed.
        QVERIFY(tabOutOf(field));
    }
    // Types into the combo's editor without leaving it, so only the reaction to text changes runs.
    // Tests that need the leave rule call tabOutOf afterwards.
    void typeInto(QComboBox *combo, const QString &text) {
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), text);
    }
    // Fills the three free-text required fields. After their leave rules the folio reads
    // 12345.678, the name SMITH JOHN and the amount 1234.50; the jurisdiction and explanation keep
    // whatever the dialog already holds.
    void fillReadyCharge() {
        type(folio(), QStringLiteral("12345.678"));
        type(name(), QStringLiteral("smith john"));
        type(amount(), QStringLiteral("1234.5"));
    }
    // Runs one check pass synchronously instead of waiting for the 500 ms timer, so results do not
    // depend on timing.
    bool tick() {
        dialog->tickCheckTimer();
        return addButton()->isEnabled();
    }
    // Writes the eight keys the dialog reads when it opens. An empty district or jurisdiction also
    // writes its prepopulate flag as NO; for example "02 VICTORIA" gives YES. The filter and
    // explanation flags are written exactly as given, so a caller can test odd spellings.
    void storeEntrySettings(const char *filter, const char *district, const char *jurisdiction,
                            const char *explanation, const char *type, const char *note) {
        using namespace settings;
        SettingsStore &s = fx->settings;
        s.write(kSettingsSection, Jurisdiction_Filter_By_CD, filter);
        s.write(kSettingsSection, PrepopulateCollectionDistrict, district[0] ? "YES" : "NO");
        s.write(kSettingsSection, CollectionDistrict, district);
        s.write(kSettingsSection, PrepopulateJurisdiction, jurisdiction[0] ? "YES" : "NO");
        s.write(kSettingsSection, Jurisdiction, jurisdiction);
        s.write(kSettingsSection, PrepopulateExplanation, explanation);
        s.write(kSettingsSection, settings::ExplanationType, type);
        s.write(kSettingsSection, ExplanationNote, note);
    }

private Q_SLOTS:
    // Each test gets a new fixture, so the settings store and document start empty. setNew
    // followed by markSaved leaves hasUnsavedChanges false, which lets tests see whether an add
    // changed it.
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        dialog = &fx->forms->Payment_Add();
        doc().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc().setNew();
        doc().markSaved();
        window->CloseWelcomGroup();
    }
    void cleanup() {
        // Closes a dialog left open before the fixture and its forms are destroyed.
        if (dialog && dialog->isVisible())
            dialog->reject();
        dialog = nullptr;
        window = nullptr;
        fx.reset();
    }

    // Captions are read through QAbstractButton, so one list covers the radio buttons, check boxes
    // and push buttons.
    void layoutHasEveryControlWithItsCaption() {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Drovan: Add a Charge"));
        QCOMPARE(colour(dialog), colours::skyBlue);
        const QList<QPair<const char *, QString>> captions = {
            {"RadioButton_Jurisdiction_Filter_By_CD",
             QStringLiteral("Filter Jurisdiction by Collection District")},
            {"RadioButton_Jurisdiction_NO_Filter", QStringLiteral("Display ALL Jurisdictions")},
            {"RadioButton_Garbage", QStringLiteral("Garbage")},
            {"RadioButton_Sewer", QStringLiteral("Sewer")},
            {"RadioButton_Water", QStringLiteral("Water")},
            {"RadioButton_Other", QStringLiteral("Other")},
            {"CheckBox_Collection_District_Prepopulate",
             QStringLiteral("Remember the Collection District from this add and \"Pre Populate\" "
                            "the Collection District for the next Add")},
            {"CheckBox_Jurisdiction_Prepopulate",
             QStringLiteral("Remember the Jurisdiction from this add and \"Pre Populate\" the "
                            "Jurisdiction for the next Add")},
            {"CheckBox_Explanation",
             QStringLiteral("Remember the \"Charge Explanation\" from this add and \"Pre "
                            "Populate\" the Charge Explanation for the next Add")},
            {"Button_Payment_Add", QStringLiteral("Add")},
            {"Button_Payment_Cancel", QStringLiteral("Cancel")},
        };
        for (const auto &[control, caption] : captions)
            QCOMPARE(find<QAbstractButton>(control)->text(), caption);
        const QList<QPair<const char *, QString>> labels = {
            {"Label_Collection_District", QStringLiteral("Collection District")},
            {"Label_Collection_District_Required", QStringLiteral("Required")},
            {"Label_Jurisdiction", QStringLiteral("Jurisdiction")},
            {"Label_Jurisdiction_Required", QStringLiteral("Required")},
            {"Label_Folio_Number", QStringLiteral("Folio Number")},
            {"Label_Folio_Required", QStringLiteral("Required")},
            {"Label_Folio_Number_Duplicate",
             QStringLiteral("Duplicate Jurisdiction, Folio Number, and Explanation combination !")},
            {"Label2", QStringLiteral("Surname First Name")},
            {"Label_Name", QStringLiteral("Name")},
            {"Label_Name_Optional", QStringLiteral("Required")},
            {"Label3", QStringLiteral("0.00")},
            {"Label_Amount", QStringLiteral("Amount")},
            {"Label1", QStringLiteral("Required")},
            {"Label_Payment_Note", QStringLiteral("Amount Invalid !")},
            {"Label_Must_Enter_Explanation", QStringLiteral("Must Enter a Charge Explanation !")},
            {"Label_PaymentExplanation_Text", QStringLiteral("Charge Explanation:")},
        };
        for (const auto &[control, caption] : labels)
            QCOMPARE(find<QLabel>(control)->text(), caption);
        // The warnings are styled red and bold even while hidden, so showing one is all that is
        // needed later.
        for (const char *warning : {"Label_Folio_Number_Duplicate", "Label_Payment_Note",
                                    "Label_Must_Enter_Explanation"}) {
            QCOMPARE(find<QLabel>(warning)->palette().color(QPalette::WindowText), colours::red);
            QVERIFY(find<QLabel>(warning)->font().bold());
        }
        QCOMPARE(explanation()->palette().color(QPalette::WindowText), colours::blue);
        QVERIFY(explanation()->font().bold());
        QCOMPARE(folio()->maxLength(), 20);
        QCOMPARE(folio()->font().styleHint(), QFont::TypeWriter);
        QCOMPARE(find<QLabel>("Label_Mask")->font().styleHint(), QFont::TypeWriter);
        QVERIFY(find<QLabel>("Label_Folio_Required")->font().italic());
        // The remember boxes are skipped by the Tab key.
        for (const char *skipped : {"CheckBox_Collection_District_Prepopulate",
                                    "CheckBox_Jurisdiction_Prepopulate", "CheckBox_Explanation"})
            QCOMPARE(box(skipped)->focusPolicy(), Qt::ClickFocus);
        // The check timer has a 500 ms interval and stays stopped until the dialog is opened.
        QCOMPARE(find<QTimer>("Timer_Payment_Add")->interval(), 500);
        QVERIFY(!find<QTimer>("Timer_Payment_Add")->isActive());
    }

    // Walks the focus chain from the filter radio button and checks the next eight Tab stops in
    // order.
    void tabOrderFollowsTheEntry() {
        const QStringList expected = {
            QStringLiteral("RadioButton_Jurisdiction_NO_Filter"),
            QStringLiteral("ComboBox_Collection_District"),
            QStringLiteral("ComboBox_Jurisdiction"),
            QStringLiteral("Edit_Folio_Number"),
            QStringLiteral("Edit_Name"),
            QStringLiteral("Edit_Payment_Amount"),
            QStringLiteral("Edit_Explanation_Note"),
            QStringLiteral("RadioButton_Garbage"),
        };
        QWidget *w = radio("RadioButton_Jurisdiction_Filter_By_CD");
        for (const QString &next : expected) {
            // The inner loop skips widgets that Tab never reaches and widgets without a name, such
            // as the editor inside a combo box, so only named stops are compared.
            w = w->nextInFocusChain();
            // Skip the pieces of composite controls and the widgets no Tab reaches.
            while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty())
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), next);
        }
    }

    // Checks the first opening against an empty settings store, before and after one check pass.
    void firstOpeningWithoutStoredSettings() {
        open();
        QVERIFY(radio("RadioButton_Jurisdiction_NO_Filter")->isChecked());
        QVERIFY(!districts()->isEnabled());
        QVERIFY(!find<QLabel>("Label_Collection_District")->isEnabled());
        QCOMPARE(colour(districts()), colours::silver);
        // The district list is disabled without the filter, yet it still holds its first row, 01
        // GULF ISLANDS, out of 47.
        QCOMPARE(districts()->currentText(), QStringLiteral("01 GULF ISLANDS"));
        QCOMPARE(districts()->count(), 47);
        QCOMPARE(districts()->itemText(1), QStringLiteral("02 VICTORIA"));
        for (const char *remember : {"CheckBox_Collection_District_Prepopulate",
                                     "CheckBox_Jurisdiction_Prepopulate", "CheckBox_Explanation"})
            QVERIFY(!box(remember)->isChecked());
        // Without the filter all 70 jurisdictions are listed, and the first one, 701 FERNIE RURAL,
        // is selected.
        QCOMPARE(jurisdictions()->count(), 70);
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("701 FERNIE RURAL"));
        QVERIFY(radio("RadioButton_Garbage")->isChecked());
        QCOMPARE(explanation()->text(), QStringLiteral("GARBAGE"));
        // The note limits asserted in these tests all fit a 19-character explanation made of note,
        // space and type word: 11 + 1 + 7 for GARBAGE, 13 + 1 + 5 for SEWER, and 19 for Other,
        // which adds no word.
        QCOMPARE(note()->maxLength(), 11);
        for (QLineEdit *field : {folio(), name(), amount(), note()}) {
            QCOMPARE(field->text(), QString());
            QCOMPARE(colour(field), colours::yellow);
        }
        QVERIFY(!addButton()->isEnabled());
        // Focus starts in the folio field, the first field the user must fill.
        QCOMPARE(dialog->focusWidget(), folio());
        QVERIFY(find<QTimer>("Timer_Payment_Add")->isActive());
        for (const char *warning :
             {"Label_Folio_Number_Duplicate", "Label_Payment_Note", "Label_Must_Enter_Explanation"})
            QVERIFY(!shown(warning));

        // The first check: required fields yellow, the mask of 701, nothing to add yet.
        QCOMPARE(tick(), false);
        // The mask shows the folio layout of jurisdiction 701: five digits, a point and three
        // digits, matching the 12345.678 used elsewhere.
        QCOMPARE(find<QLabel>("Label_Mask")->text(), QStringLiteral("#####.###"));
        QCOMPARE(colour(jurisdictions()), colours::white);
        QCOMPARE(colour(districts()), colours::silver);
        QCOMPARE(colour(folio()), colours::yellow);
        QCOMPARE(find<QLabel>("Label_Folio_BCA")->text(), QString());
        // Rejecting the dialog stops its check timer.
        dialog->reject();
        QVERIFY(!find<QTimer>("Timer_Payment_Add")->isActive());
    }

    // Stored values with YES flags are loaded on opening. With the filter on, the jurisdiction
    // list narrows to the stored district's two entries, and the stored jurisdiction is selected
    // among them.
    void openingWithStoredSettingsFillsThemIn() {
        storeEntrySettings("YES", "02 VICTORIA", "762 VICTORIA RURAL", "YES", "Sewer", "CART 2");
        open();
        QVERIFY(radio("RadioButton_Jurisdiction_Filter_By_CD")->isChecked());
        QVERIFY(districts()->isEnabled());
        QCOMPARE(colour(districts()), colours::white);
        QCOMPARE(districts()->currentText(), QStringLiteral("02 VICTORIA"));
        QCOMPARE(rowsOf(jurisdictions()), QStringList({QStringLiteral("761 VICTORIA RURAL"),
                                                       QStringLiteral("762 VICTORIA RURAL")}));
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("762 VICTORIA RURAL"));
        for (const char *remember : {"CheckBox_Collection_District_Prepopulate",
                                     "CheckBox_Jurisdiction_Prepopulate", "CheckBox_Explanation"})
            QVERIFY(box(remember)->isChecked());
        QVERIFY(radio("RadioButton_Sewer")->isChecked());
        QCOMPARE(note()->text(), QStringLiteral("CART 2"));
        QCOMPARE(colour(note()), colours::white);
        QCOMPARE(note()->maxLength(), 13);
        // With a note present the explanation is the note, a space and the type word in capitals:
        // "CART 2" plus SEWER.
        QCOMPARE(explanation()->text(), QStringLiteral("CART 2 SEWER"));
        for (QLineEdit *field : {folio(), name(), amount()})
            QCOMPARE(field->text(), QString());
        QVERIFY(!addButton()->isEnabled());
    }

    // The helper writes the filter as "yes" and the explanation type as "garbage". The next write
    // then replaces the district flag with "Yes".
    void storedFlagsAndTypeAreReadExactly() {
        // "yes" is not YES, and "garbage" is no type name: Other.
        storeEntrySettings("yes", "", "", "YES", "garbage", "");
        // Overwrites the NO that the helper wrote for the empty district, so the case-sensitive
        // flag check is what keeps the box unticked.
        QVERIFY(
            fx->settings.write(kSettingsSection, settings::PrepopulateCollectionDistrict, "Yes"));
        open();
        QVERIFY(radio("RadioButton_Jurisdiction_NO_Filter")->isChecked());
        QVERIFY(!box("CheckBox_Collection_District_Prepopulate")->isChecked());
        QVERIFY(radio("RadioButton_Other")->isChecked());
        // Other allows 19 characters and, with no type word, needs a note. An empty note shows the
        // must-enter warning and turns the field red after one pass.
        QCOMPARE(note()->maxLength(), 19);
        QCOMPARE(colour(note()), colours::yellow);
        QCOMPARE(tick(), false);
        QVERIFY(shown("Label_Must_Enter_Explanation"));
        QCOMPARE(colour(note()), colours::red);
    }

    // Turning the filter on enables the district list and limits the jurisdictions to the current
    // district's.
    void filterFollowsTheCollectionDistrict() {
        open();
        radio("RadioButton_Jurisdiction_Filter_By_CD")->click();
        QVERIFY(districts()->isEnabled());
        QCOMPARE(colour(districts()), colours::white);
        // The first district's jurisdictions.
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("763 GULF ISLANDS RURAL"));

        // Editing the district text refilters the jurisdictions at once and selects the first
        // match.
        typeInto(districts(), QStringLiteral("24"));
        QCOMPARE(rowsOf(jurisdictions()), QStringList{QStringLiteral("707 NELSON RURAL")});
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("707 NELSON RURAL"));

        // A district text that matches nothing empties the jurisdiction list. Both combos are then
        // flagged yellow and Add stays blocked, even though the other fields are ready.
        typeInto(districts(), QStringLiteral("99"));
        QCOMPARE(jurisdictions()->count(), 0);
        QCOMPARE(jurisdictions()->currentText(), QString());
        fillReadyCharge();
        QCOMPARE(tick(), false);
        QCOMPARE(colour(districts()), colours::yellow);
        QCOMPARE(colour(jurisdictions()), colours::yellow);
        // A jurisdiction typed by hand within range does not block.
        typeInto(jurisdictions(), QStringLiteral("123"));
        QCOMPARE(tick(), true);
        // An unknown jurisdiction has no folio layout, so the mask is blank.
        QCOMPARE(find<QLabel>("Label_Mask")->text(), QString());

        // Without the filter the typed jurisdiction stays and every jurisdiction is listed.
        typeInto(districts(), QStringLiteral("02 VICTORIA"));
        // setEditText sets the jurisdiction directly, without typing.
        jurisdictions()->setEditText(QStringLiteral("762 VICTORIA RURAL"));
        radio("RadioButton_Jurisdiction_NO_Filter")->click();
        QCOMPARE(colour(districts()), colours::silver);
        QVERIFY(!districts()->isEnabled());
        QCOMPARE(jurisdictions()->count(), 70);
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("762 VICTORIA RURAL"));
        // And back: the district's first jurisdiction replaces it.
        radio("RadioButton_Jurisdiction_Filter_By_CD")->click();
        // Turning the filter back on keeps only the district's two jurisdictions, and the first
        // one replaces the earlier choice.
        QCOMPARE(jurisdictions()->count(), 2);
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("761 VICTORIA RURAL"));
    }

    // Uses a real active window and the real Tab key instead of tabOutOf, so focus moves through
    // the genuine path and each leave rule runs on the way.
    void movingTheFocusOnRunsTheFieldsExitRule() {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(QApplication::focusWidget(), folio());
        QTest::keyClicks(folio(), QStringLiteral("123.4"));
        QTest::keyClick(folio(), Qt::Key_Tab);
        // "123.4" is padded to the five-dot-three layout of the 701 mask: 00123.400.
        QCOMPARE(folio()->text(), QStringLiteral("00123.400"));
        QCOMPARE(QApplication::focusWidget(), name());
        QTest::keyClicks(name(), QStringLiteral("smith"));
        QTest::keyClick(name(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), amount());
        QTest::keyClicks(amount(), QStringLiteral("1234.5"));
        QTest::keyClick(amount(), Qt::Key_Tab);
        // The amount leaving rule pads the cents, so 1234.5 becomes 1234.50.
        QCOMPARE(amount()->text(), QStringLiteral("1234.50"));
        QCOMPARE(name()->text(), QStringLiteral("SMITH"));
        QCOMPARE(tick(), true);
        dialog->reject();
        QVERIFY(!find<QTimer>("Timer_Payment_Add")->isActive());
    }

    // Checks what each field's leave rule does to the text.
    void leavingFieldsNormalisesThem() {
        open();
        jurisdictions()->setEditText(QStringLiteral("761 VICTORIA RURAL"));
        type(folio(), QStringLiteral("123.4"));
        QCOMPARE(folio()->text(), QStringLiteral("00123.400"));
        type(folio(), QStringLiteral("12A45.678"));
        // The letter is dropped, and the remaining 1245 is padded to five digits: 01245.678.
        QCOMPARE(folio()->text(), QStringLiteral("01245.678"));
        // Letters are upper case as they are typed.
        type(name(), QStringLiteral(" smith, john "));
        // Commas go and the outer blanks are trimmed, so " smith, john " becomes SMITH JOHN.
        QCOMPARE(name()->text(), QStringLiteral("SMITH JOHN"));
        // Garbage takes 11 characters: typing stops at "ROUTE 7, CA".
        type(note(), QStringLiteral("route 7, cart 2"));
        // Leaving drops the comma from the 11 typed characters, which leaves ROUTE 7 CA.
        QCOMPARE(note()->text(), QStringLiteral("ROUTE 7 CA"));
        radio("RadioButton_Other")->click();
        // Other allows 19 characters, so all 15 are typed and the comma is dropped on leaving:
        // ROUTE 7 CART 2, and the explanation has no type word.
        type(note(), QStringLiteral("route 7, cart 2"));
        QCOMPARE(note()->text(), QStringLiteral("ROUTE 7 CART 2"));
        QCOMPARE(explanation()->text(), QStringLiteral("ROUTE 7 CART 2"));
        radio("RadioButton_Garbage")->click();
        // Switching back to Garbage cuts the existing note to its 11-character limit, and the
        // explanation gains the word GARBAGE again.
        QCOMPARE(note()->text(), QStringLiteral("ROUTE 7 CAR"));
        QCOMPARE(explanation()->text(), QStringLiteral("ROUTE 7 CAR GARBAGE"));
        radio("RadioButton_Jurisdiction_Filter_By_CD")->click();
        // The combos follow the same rule on leaving: commas are dropped and blanks trimmed, in
        // the district and in the jurisdiction.
        typeInto(districts(), QStringLiteral(" 02, VICTORIA "));
        QVERIFY(tabOutOf(districts()));
        QCOMPARE(districts()->currentText(), QStringLiteral("02 VICTORIA"));
        jurisdictions()->setEditText(QStringLiteral("761, VICTORIA RURAL "));
        QVERIFY(tabOutOf(jurisdictions()));
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("761 VICTORIA RURAL"));
    }

    // An amount the dialog cannot read disables Add as soon as the field is left, without waiting
    // for a check pass.
    void anAmountOutOfRangeDisablesAddAtOnce() {
        open();
        fillReadyCharge();
        QCOMPARE(amount()->text(), QStringLiteral("1234.50"));
        QCOMPARE(tick(), true);
        type(amount(), QStringLiteral("12,50"));
        // Under the test's default locale, "12,50" is not accepted as an amount and is replaced by
        // 0. The next pass then shows the warning and turns the field red.
        QCOMPARE(amount()->text(), QStringLiteral("0"));
        QVERIFY(!addButton()->isEnabled());
        QCOMPARE(tick(), false);
        QVERIFY(shown("Label_Payment_Note"));
        QCOMPARE(colour(amount()), colours::red);
    }

    // Under a German locale the comma is the decimal separator, so "1234,5" is padded to "1234,50"
    // and stored as 1234.50.
    void amountsFollowTheLocalesSeparator() {
        dialog->setLocale(QLocale(QLocale::German, QLocale::Germany));
        open();
        type(folio(), QStringLiteral("12345.678"));
        type(name(), QStringLiteral("SMITH"));
        type(amount(), QStringLiteral("1234,5"));
        QCOMPARE(amount()->text(), QStringLiteral("1234,50"));
        // The folio keeps its point and counts as a number whatever the locale.
        QCOMPARE(tick(), true);
        QCOMPARE(colour(folio()), colours::white);
        addButton()->click();
        QCOMPARE(doc().charges().rowCount(), std::size_t{1});
        QCOMPARE(doc().charges().amount(0), Currency::fromWhole(1234, 50));
    }

    // Opens the dialog from the main window's button. The handler fills the fields and clicks Add,
    // and the rest of the test checks the main window afterwards.
    void addOnAnEmptyTableAppendsAndUpdatesTheMainWindow() {
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            opened = modal == dialog;
            fillReadyCharge();
            QCOMPARE(amount()->text(), QStringLiteral("1234.50"));
            QCOMPARE(tick(), true);
            // After a pass, the folio is also shown in a second, longer layout: 12345.678 appears
            // zero-filled as 000000000012345678.
            QCOMPARE(find<QLabel>("Label_Folio_BCA")->text(),
                     QStringLiteral("( BC Assessment Authority Folio Format is: "
                                    "000000000012345678 )"));
            addButton()->click();
        });
        // The click returns only after the handler has run, as the check of opened right after it
        // shows.
        child<QPushButton>(window, "Button_Payments_Add")->click();
        QCOMPARE(opened, true);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!find<QTimer>("Timer_Payment_Add")->isActive());
        QCOMPARE(doc().charges().rowCount(), std::size_t{1});
        // The stored row holds the jurisdiction's code alone (701, not its name), the normalised
        // folio and name, the amount, the explanation, an empty field and the type name.
        QCOMPARE(doc().charges().row(0),
                 (ChargeRecord{"701", "12345.678", "SMITH JOHN", Currency::fromWhole(1234, 50),
                               "GARBAGE", "", "Garbage"}));
        // The main window's total is shown with grouping: 1,234.50.
        QCOMPARE(child<QLabel>(window, "Label_TotalPaymentAmount")->text(),
                 QStringLiteral("1,234.50"));
        QVERIFY(!child<QLabel>(window, "Label_Unsaved_Changes")->isHidden());
        QVERIFY(child<QPushButton>(window, "Button_Save")->isEnabled());
        for (const char *control : {"Button_Payments_Change", "Button_Payments_Delete"})
            QVERIFY2(child<QPushButton>(window, control)->isEnabled(), control);
        for (const char *action : {"MenuChange", "MenuDelete", "MenuDeleteAll"})
            QVERIFY2(child<QAction>(window, action)->isEnabled(), action);
        // The entry preferences of this Add, for the next opening.
        QCOMPARE(setting(settings::Jurisdiction_Filter_By_CD), std::string("NO"));
        QCOMPARE(setting(settings::PrepopulateCollectionDistrict), std::string("NO"));
        QCOMPARE(setting(settings::CollectionDistrict), std::string("01 GULF ISLANDS"));
        QCOMPARE(setting(settings::PrepopulateJurisdiction), std::string("NO"));
        QCOMPARE(setting(settings::Jurisdiction), std::string("701 FERNIE RURAL"));
        QCOMPARE(setting(settings::PrepopulateExplanation), std::string("NO"));
        QCOMPARE(setting(settings::ExplanationType), std::string("Garbage"));
        QCOMPARE(setting(settings::ExplanationNote), std::string(""));
    }

    // Starts from three rows of 1.00 each with row 0 current, and opens the dialog through the
    // menu item.
    void anAddReachesTheGridAsOneNewCurrentRow() {
        for (const char *folio : {"00001.000", "00002.000", "00003.000"})
            doc().appendCharge(
                ChargeRecord{"701", folio, "A", Currency::fromWhole(1), "GARBAGE", "", "Garbage"});
        doc().setCurrentRow(0);
        auto *grid = child<QTableView>(window, "cxGrid_Payments");
        QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            fillReadyCharge();
            QCOMPARE(tick(), true);
            addButton()->click();
        });
        triggerOn(window, "MenuAdd");
        // The add arrives as one row insertion with no model reset. Row 3 becomes current in both
        // the grid and the document, and the total becomes 3.00 + 1234.50 = 1,237.50.
        QCOMPARE(doc().charges().rowCount(), std::size_t{4});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(grid->currentIndex().row(), 3);
        QCOMPARE(doc().charges().currentRow(), std::optional<std::size_t>(3));
        QCOMPARE(child<QLabel>(window, "Label_TotalPaymentAmount")->text(),
                 QStringLiteral("1,237.50"));
    }

    // The handler only checks which dialog opened and cancels it, so nothing is added.
    void theMenuItemOpensTheDialogToo() {
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            opened = modal == dialog;
            qobject_cast<QDialog *>(modal)->reject();
        });
        child<QAction>(window, "MenuAdd")->trigger();
        QCOMPARE(opened, true);
    }

    // Ticks every remember box on an add, then checks the next opening, then adds again with them
    // unticked.
    void rememberedPreferencesFillTheNextOpening() {
        open();
        radio("RadioButton_Jurisdiction_Filter_By_CD")->click();
        typeInto(districts(), QStringLiteral("02 VICTORIA"));
        // Index 1 of the two Victoria jurisdictions selects 762 VICTORIA RURAL.
        jurisdictions()->setCurrentIndex(1);
        radio("RadioButton_Water")->click();
        note()->setText(QStringLiteral("METER"));
        for (const char *remember : {"CheckBox_Collection_District_Prepopulate",
                                     "CheckBox_Jurisdiction_Prepopulate", "CheckBox_Explanation"})
            box(remember)->setChecked(true);
        fillReadyCharge();
        QCOMPARE(tick(), true);
        addButton()->click();
        QCOMPARE(doc().charges().rowCount(), std::size_t{1});
        // Water takes the note and adds its type word: METER WATER.
        QCOMPARE(doc().charges().row(0).Explanation, std::string("METER WATER"));

        open();
        QVERIFY(radio("RadioButton_Jurisdiction_Filter_By_CD")->isChecked());
        QCOMPARE(districts()->currentText(), QStringLiteral("02 VICTORIA"));
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("762 VICTORIA RURAL"));
        QVERIFY(radio("RadioButton_Water")->isChecked());
        QCOMPARE(note()->text(), QStringLiteral("METER"));
        for (QLineEdit *field : {folio(), name(), amount()})
            QCOMPARE(field->text(), QString());

        // Without the boxes ticked only the filter choice carries over.
        for (const char *remember : {"CheckBox_Collection_District_Prepopulate",
                                     "CheckBox_Jurisdiction_Prepopulate", "CheckBox_Explanation"})
            box(remember)->setChecked(false);
        // This second add relies on the jurisdiction and explanation that the opening filled in.
        type(folio(), QStringLiteral("1.5"));
        type(name(), QStringLiteral("X"));
        type(amount(), QStringLiteral("5"));
        QCOMPARE(tick(), true);
        addButton()->click();
        open();
        QVERIFY(radio("RadioButton_Jurisdiction_Filter_By_CD")->isChecked());
        // The filter choice stays, but the district falls back to the first one and its first
        // jurisdiction, and the type goes back to Garbage with an empty note.
        QCOMPARE(districts()->currentText(), QStringLiteral("01 GULF ISLANDS"));
        QCOMPARE(jurisdictions()->currentText(), QStringLiteral("763 GULF ISLANDS RURAL"));
        QVERIFY(radio("RadioButton_Garbage")->isChecked());
        QCOMPARE(note()->text(), QString());
        // The texts are written whether or not they are to be pre-filled.
        QCOMPARE(setting(settings::CollectionDistrict), std::string("02 VICTORIA"));
        QCOMPARE(setting(settings::Jurisdiction), std::string("762 VICTORIA RURAL"));
    }

    // Adds a charge that matches the dialog's default jurisdiction 701, its folio 12345.678 and
    // the explanation GARBAGE. The name differs, yet the charge still counts as a duplicate.
    void aDuplicateIsRefusedSilently() {
        doc().appendCharge(ChargeRecord{"701", "12345.678", "SOMEONE", Currency::fromWhole(3),
                                        "GARBAGE", "", "Garbage"});
        doc().markSaved();
        open();
        fillReadyCharge();
        // Enabled as if the last run had found the charge ready.
        addButton()->setEnabled(true);
        addButton()->click();
        // Nothing is appended, the document stays saved and no setting is written. Add turns off,
        // the duplicate warning appears, and the jurisdiction, folio and note fields turn red.
        QCOMPARE(doc().charges().rowCount(), std::size_t{1});
        QCOMPARE(doc().hasUnsavedChanges(), false);
        QCOMPARE(setting(settings::Jurisdiction), std::string("(absent)"));
        QVERIFY(!addButton()->isEnabled());
        QVERIFY(shown("Label_Folio_Number_Duplicate"));
        for (QWidget *field : std::initializer_list<QWidget *>{jurisdictions(), folio(), note()})
            QCOMPARE(colour(field), colours::red);
        // Another type is no duplicate.
        radio("RadioButton_Sewer")->click();
        // Sewer changes the explanation to SEWER, so the combination is new and the add succeeds
        // as a second row.
        QCOMPARE(tick(), true);
        QVERIFY(!shown("Label_Folio_Number_Duplicate"));
        addButton()->click();
        QCOMPARE(doc().charges().rowCount(), std::size_t{2});
    }

    // Add was enabled by the last pass, but the click checks the fields again at the moment it
    // runs.
    void aFieldEmptiedSinceTheLastRunBlocksTheAdd() {
        open();
        fillReadyCharge();
        QCOMPARE(tick(), true);
        // Blanks only: leaving the field on the way to the button empties it.
        type(name(), QStringLiteral("   "));
        addButton()->click();
        QCOMPARE(doc().charges().rowCount(), std::size_t{0});
        // Three blanks trim to an empty name, so nothing is added and the name is flagged yellow
        // as a missing required field.
        QCOMPARE(colour(name()), colours::yellow);
    }

    // Cancel after a ready charge and a ticked remember box leaves no row, a total of 0, a saved
    // document, no written settings and a stopped timer.
    void cancelChangesNothing() {
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            fillReadyCharge();
            box("CheckBox_Explanation")->setChecked(true);
            QCOMPARE(tick(), true);
            find<QPushButton>("Button_Payment_Cancel")->click();
        });
        child<QPushButton>(window, "Button_Payments_Add")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(doc().charges().rowCount(), std::size_t{0});
        QCOMPARE(doc().total().toPlain(), std::string("0"));
        QCOMPARE(doc().hasUnsavedChanges(), false);
        QCOMPARE(setting(settings::PrepopulateExplanation), std::string("(absent)"));
        QVERIFY(!find<QTimer>("Timer_Payment_Add")->isActive());
    }

    // Each row pairs a folio text with an amount text. In every row, one or both of them must keep
    // Add disabled.
    void hostileTextsNeverAdd_data() {
        QTest::addColumn<QString>("folioText");
        QTest::addColumn<QString>("amountText");
        QTest::newRow("very long") << QString(5000, u'9') << QString(5000, u'9');
        QTest::newRow("control characters")
            << QStringLiteral("\x01\x02") << QStringLiteral("\t\x7f");
        QTest::newRow("not in Windows-1252")
            << QStringLiteral("\u4e2d\u6587") << QStringLiteral("\u0661\u0662");
        QTest::newRow("thousands separators") << QStringLiteral("0") << QStringLiteral("1,234.50");
        QTest::newRow("exponent") << QStringLiteral("0.0") << QStringLiteral("1e3");
    }
    // Inserts each row's texts directly into the fields and checks that no charge is added, before
    // or after the fields are left.
    void hostileTextsNeverAdd() {
        QFETCH(QString, folioText);
        QFETCH(QString, amountText);
        open();
        // As typed or pasted: through the fields' own input checks.
        name()->insert(QStringLiteral("\u4e2d smith \x01"));
        QVERIFY(tabOutOf(name()));
        // What Windows-1252 cannot hold shows as the charge would store it.
        QCOMPARE(name()->text(), QStringLiteral("? SMITH"));
        folio()->insert(folioText);
        amount()->insert(amountText);
        // Checked before leaving as well as after, so raw text that has not been normalised cannot
        // enable Add either.
        QCOMPARE(tick(), false);
        QVERIFY(tabOutOf(folio()));
        QVERIFY(tabOutOf(amount()));
        QCOMPARE(tick(), false);
        addButton()->click();
        QCOMPARE(doc().charges().rowCount(), std::size_t{0});
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PaymentAddDialogTest)
#include "payment_add_dialog_test.moc"
