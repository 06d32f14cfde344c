/*
 * Tests the Regional District / Municipality maintenance dialog, alone and as opened from the
 * payments window whose CollectionDocument it reads and writes. The open helper sets the
 * document's district header without touching the unsaved flag and shows the dialog. The dialog
 * then fills in the kind choice, the shown group, the list row, the override check box and the
 * code and name fields from that header. The OK button's enabling is decided only when the check
 * rule runs, on a timer tick, so tests call okAfterRule before reading it. The cases cover list
 * and manual modes, trimming on leaving a field, typing limits, code-page conversion, and that
 * only OK writes the header, marking it unsaved only when the code or name changed.
 */
#include "UiFixture.h"
#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"
#include "platform/TextCodec.h"
#include "reference/ReferenceLists.h"
#include "widgets/Colours.h"
#include "windows/RegionalDistrictMaintenanceUnit1.h"
#include "windows/RegionalUtilityPayments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Header names that mean nothing is chosen: with code 00 and one of these, the list shows no row
// and the rule turns OK off (the "initial header" row).
const QString kUnsetRd = QStringLiteral("The Regional District is not selected");
const QString kUnsetMuni = QStringLiteral("The Municipality is not selected");
// A header with this name opens the group in manual mode with OK on (the two "load found no"
// rows).
const QString kLoading = QStringLiteral("The Regional District \\ Municipality is not selected");

// The controls of one group by name.
struct GroupNames {
    // Object names of one group's controls: the group box, the list and its caption, the override
    // check box, and the code and name fields with their captions.
    const char *group;
    const char *listLabel;
    const char *list;
    const char *override;
    const char *codeLabel;
    const char *code;
    const char *nameLabel;
    const char *name;
};

const GroupNames kRd{"GroupBox_RD",
                     "Label_RegionalDistrict",
                     "ComboBox_RegionalDistrict",
                     "CheckBox_Override",
                     "Label_RegionalDistrict_Code_Override",
                     "Edit_RegionalDistrict_Code",
                     "Label_RegionalDistrict_Override",
                     "Edit_RegionalDistrict_Name"};
const GroupNames kMuni{"GroupBox_Muni",
                       "Label_Municipality",
                       "ComboBox_Municipality",
                       "CheckBox_Override_Muni",
                       "Label_Municipality_Code_Override",
                       "Edit_Municipality_Code",
                       "Label_Municipality_Override",
                       "Edit_Municipality_Name"};

// A true value selects the municipality group, a false one the regional district group.
const GroupNames &groupNames(bool muni) {
    return muni ? kMuni : kRd;
}

// The active Base colour of the application palette, expected behind enabled lists and fields;
// disabled ones are expected to be silver.
QColor windowBackground() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

class DistrictDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Neither pointer is owned; both point into the fixture's forms and are cleared before the
    // fixture is reset.
    TRegionalDistrictMaintenance *dialog = nullptr;
    TRegionalDistrictPayments *window = nullptr;

    // The dialog and the window share this document; tests set the header here and read back what
    // OK wrote.
    CollectionDocument &doc() { return window->document(); }

    template <typename T> T *find(const char *name) { return control<T>(dialog, name); }
    QLineEdit *field(const char *name) { return find<QLineEdit>(name); }
    QComboBox *list(const char *name) { return find<QComboBox>(name); }
    QPushButton *ok() { return find<QPushButton>("Button_OK"); }
    // The dialog's check timer, found by its object name.
    QTimer *timer() { return find<QTimer>("Timer_OK_Button"); }
    // Reads a label on the main window, where OK's result is shown.
    QString windowLabel(const char *name) { return child<QLabel>(window, name)->text(); }

    // The header as the collection holds it already: setting it up changes no flag.
    void open(bool muni, const QString &code, const QString &name) {
        // setDistrict may mark the document unsaved, so a document that was saved is marked saved
        // again; one that was unsaved is left as it was. Either way, open changes no flag.
        const bool unsaved = doc().hasUnsavedChanges();
        doc().setDistrict(muni ? DistrictKind::Municipality : DistrictKind::RegionalDistrict,
                          fromQString(code), fromQString(name));
        if (!unsaved)
            doc().markSaved();
        reopen();
    }
    // As the main window opens it, but without waiting for it to close; an open dialog is
    // cancelled first.
    void reopen() {
        // Rejecting first makes the next show a fresh opening that reads the header again.
        if (dialog->isVisible())
            dialog->reject();
        dialog->show();
    }
    bool okAfterRule() {
        // Runs one check at once, so OK's enabling is read right after the rule has set it.
        dialog->tickCheckTimer();
        return ok()->isEnabled();
    }
    void pick(const char *listName, const char *row) {
        QComboBox *box = list(listName);
        const int index = box->findText(QString::fromLatin1(row));
        // findText needs an exact match; a missing row fails with the row text as the message.
        QVERIFY2(index >= 0, row);
        box->setCurrentIndex(index);
    }
    void typeInto(QLineEdit *edit, const QString &text) {
        // Selecting all makes the typed keys replace the text instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void leave(QWidget *control, Qt::FocusReason reason = Qt::TabFocusReason) {
        // Sends a FocusOut event with the given reason without moving the real focus; the reason
        // decides whether it counts as leaving the field.
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(control, &out);
    }
    // The enabling and colours of one group's controls in list or manual mode.
    void expectMode(const GroupNames &g, bool manual) {
        // List mode: the list and its caption are on and the list has the window colour, while the
        // code and name captions and fields are off and silver. Manual mode is the reverse.
        const QColor on = windowBackground();
        QCOMPARE(find<QLabel>(g.listLabel)->isEnabled(), !manual);
        QCOMPARE(list(g.list)->isEnabled(), !manual);
        QCOMPARE(colours::backgroundOf(list(g.list)), manual ? colours::silver : on);
        QCOMPARE(find<QLabel>(g.codeLabel)->isEnabled(), manual);
        QCOMPARE(find<QLabel>(g.nameLabel)->isEnabled(), manual);
        for (const char *name : {g.code, g.name}) {
            QCOMPARE(field(name)->isEnabled(), manual);
            QCOMPARE(colours::backgroundOf(field(name)), manual ? on : colours::silver);
        }
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        dialog = &fx->forms->RegionalDistrictMaintenance();
        window = &fx->forms->RegionalDistrictPayments();
    }
    void cleanup() {
        dialog = nullptr;
        window = nullptr;
        fx.reset();
    }

    // Checks captions, colours and starting state before any opening.
    void createdWithEveryControlAndCaption() {
        QCOMPARE(dialog->windowTitle(),
                 QStringLiteral("Drovan: Regional District / Municipality Maintenance"));
        QCOMPARE(colours::backgroundOf(dialog), colours::aqua);
        const QList<QPair<const char *, QString>> captions = {
            {"Label_RegionalDistrictMaintenance_Info",
             QStringLiteral("Please identify your Regional District or Municipality")},
            {"Label_RegionalDistrict", QStringLiteral("Regional District")},
            {"Label_RegionalDistrict_Code_Override", QStringLiteral("Regional District Code")},
            {"Label_RegionalDistrict_Override", QStringLiteral("Regional District Name")},
            {"Label_Municipality", QStringLiteral("Municipality")},
            {"Label_Municipality_Code_Override", QStringLiteral("Municipality Code")},
            {"Label_Municipality_Override", QStringLiteral("Municipality Name")},
        };
        for (const auto &[name, caption] : captions)
            QCOMPARE(find<QLabel>(name)->text(), caption);
        const QList<QPair<const char *, QString>> buttons = {
            {"RadioButton_RD", QStringLiteral("I am a Regional District")},
            {"RadioButton_Muni", QStringLiteral("I am a Municipality")},
            {"CheckBox_Override",
             QStringLiteral("Let me manually enter the Regional District Code ( Override )")},
            {"CheckBox_Override_Muni",
             QStringLiteral("Let me manually enter the Municipality Code ( Override )")},
            {"Button_OK", QStringLiteral("OK")},
            {"Button_Cancel", QStringLiteral("Cancel")},
        };
        for (const auto &[name, caption] : buttons)
            QCOMPARE(find<QAbstractButton>(name)->text(), caption);
        const QList<QPair<const char *, QString>> groups = {
            {"GroupBox_RD_or_Muni", QStringLiteral("< Regional District or Municipality >")},
            {"GroupBox_RD", QStringLiteral("< Regional District >")},
            {"GroupBox_Muni", QStringLiteral("< Municipality >")},
        };
        for (const auto &[name, caption] : groups)
            QCOMPARE(find<QGroupBox>(name)->title(), caption);

        auto *info = find<QLabel>("Label_RegionalDistrictMaintenance_Info");
        QCOMPARE(info->font().bold(), true);
        QCOMPARE(info->palette().color(QPalette::WindowText), colours::navy);
        QCOMPARE(find<QRadioButton>("RadioButton_RD")->isChecked(), true);
        QCOMPARE(find<QGroupBox>("GroupBox_RD")->isHidden(), false);
        QCOMPARE(find<QGroupBox>("GroupBox_Muni")->isHidden(), true);
        // Both groups start in list mode with an editable, empty list and the override check box
        // clear.
        for (const GroupNames *g : {&kRd, &kMuni}) {
            QCOMPARE(list(g->list)->isEditable(), true);
            QCOMPARE(list(g->list)->currentText(), QString());
            QCOMPARE(find<QCheckBox>(g->override)->isChecked(), false);
            expectMode(*g, false);
        }
        // OK starts enabled, because only the rule turns it off; the timer is off until the dialog
        // is shown.
        QCOMPARE(ok()->isEnabled(), true);
        QCOMPARE(timer()->isActive(), false);
        QCOMPARE(timer()->interval(), 500);
    }

    void listsHoldTheReferenceRows_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<int>("list");
        QTest::newRow("regional districts") << QStringLiteral("ComboBox_RegionalDistrict")
                                            << static_cast<int>(ReferenceList::RegionalDistrict);
        QTest::newRow("municipalities") << QStringLiteral("ComboBox_Municipality")
                                        << static_cast<int>(ReferenceList::Municipality);
    }
    // Each list holds the reference rows in the same order, compared item by item.
    void listsHoldTheReferenceRows() {
        QFETCH(QString, listName);
        QFETCH(int, list);
        const auto expected = rows(static_cast<ReferenceList>(list));
        QComboBox *box = this->list(listName.toLatin1().constData());
        QCOMPARE(box->count(), static_cast<int>(expected.size()));
        for (int i = 0; i < box->count(); ++i)
            QCOMPARE(box->itemText(i), toQString(expected[static_cast<std::size_t>(i)]));
    }

    void opensFromTheHeader_data() {
        QTest::addColumn<bool>("muni");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listText");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("rdCode");
        QTest::addColumn<QString>("rdName");
        QTest::addColumn<QString>("muniCode");
        QTest::addColumn<QString>("muniName");
        QTest::addColumn<bool>("okEnabled");
        const QString capital = QStringLiteral("CAPITAL");
        const QString castlegar = QStringLiteral("CASTLEGAR");
        const QString castlegarRow = QStringLiteral("CASTLEGAR ");
        const QString somewhere = QStringLiteral("SOMEWHERE");
        const QString n00 = QStringLiteral("00");
        const QString n03 = QStringLiteral("03");
        const QString n30 = QStringLiteral("30");
        const QString n201 = QStringLiteral("201");
        // A fresh dialog's regional district fields are empty; a municipality opening leaves
        // them alone but for the unset name.
        QTest::newRow("initial header") << false << n00 << kUnsetRd << QString() << false << n00
                                        << kUnsetRd << n00 << kUnsetMuni << false;
        // Header 03 CAPITAL matches the row "03 CAPITAL", so the group opens in list mode; a
        // regional district opening also copies the code and name into the municipality fields.
        QTest::newRow("03 CAPITAL") << false << n03 << capital << QStringLiteral("03 CAPITAL")
                                    << false << n03 << capital << n03 << capital << true;
        // Code 30 has no row, so the group opens in manual mode with the header's values in the
        // fields.
        QTest::newRow("district 30 not on the list")
            << false << n30 << somewhere << QString() << true << n30 << somewhere << n30
            << somewhere << true;
        // The list row is "201 CASTLEGAR " with a trailing blank, so the name "CASTLEGAR" matches
        // no row: manual mode, no list text, and cleared regional district fields.
        QTest::newRow("CASTLEGAR without the row's blank")
            << true << n201 << castlegar << QString() << true << QString() << QString() << n201
            << castlegar << true;
        // With the trailing blank the name matches the row exactly, so list mode shows "201
        // CASTLEGAR ".
        QTest::newRow("CASTLEGAR with the row's blank")
            << true << n201 << castlegarRow << QStringLiteral("201 CASTLEGAR ") << false
            << QString() << QString() << n201 << castlegarRow << true;
        QTest::newRow("load found no district") << false << n00 << kLoading << QString() << true
                                                << n00 << kLoading << n00 << kLoading << true;
        QTest::newRow("load found no municipality")
            << true << n00 << kLoading << QString() << true << QString() << QString() << n00
            << kLoading << true;
        // An unset municipality opens in list mode with no row, and the rule turns OK off.
        QTest::newRow("unset municipality") << true << n00 << kUnsetMuni << QString() << false
                                            << QString() << kUnsetRd << n00 << kUnsetMuni << false;
    }
    void opensFromTheHeader() {
        QFETCH(bool, muni);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, listText);
        QFETCH(bool, manual);
        QFETCH(QString, rdCode);
        QFETCH(QString, rdName);
        QFETCH(QString, muniCode);
        QFETCH(QString, muniName);
        QFETCH(bool, okEnabled);

        open(muni, code, name);
        const GroupNames &g = groupNames(muni);
        QCOMPARE(find<QRadioButton>("RadioButton_RD")->isChecked(), !muni);
        QCOMPARE(find<QRadioButton>("RadioButton_Muni")->isChecked(), muni);
        QCOMPARE(find<QGroupBox>("GroupBox_RD")->isHidden(), muni);
        QCOMPARE(find<QGroupBox>("GroupBox_Muni")->isHidden(), !muni);
        QCOMPARE(list(g.list)->currentText(), listText);
        QCOMPARE(find<QCheckBox>(g.override)->isChecked(), manual);
        expectMode(g, manual);
        QCOMPARE(field("Edit_RegionalDistrict_Code")->text(), rdCode);
        QCOMPARE(field("Edit_RegionalDistrict_Name")->text(), rdName);
        QCOMPARE(field("Edit_Municipality_Code")->text(), muniCode);
        QCOMPARE(field("Edit_Municipality_Name")->text(), muniName);
        // Showing starts the check timer; OK's enabling is known only after the rule runs.
        QCOMPARE(timer()->isActive(), true);
        QCOMPARE(okAfterRule(), okEnabled);
    }

    void okWithoutAChangeLeavesTheFlag_data() {
        QTest::addColumn<bool>("unsavedBefore");
        QTest::newRow("saved") << false;
        QTest::newRow("unsaved") << true;
    }
    // The header OK writes is the same one the dialog opened with, so the flag stays as it was in
    // both rows. The timer stops after OK.
    void okWithoutAChangeLeavesTheFlag() {
        QFETCH(bool, unsavedBefore);
        if (unsavedBefore)
            doc().markUnsaved();
        open(false, QStringLiteral("03"), QStringLiteral("CAPITAL"));
        QCOMPARE(okAfterRule(), true);
        ok()->click();
        QCOMPARE(dialog->result(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(doc().hasUnsavedChanges(), unsavedBefore);
        QCOMPARE(doc().header().code, std::string("03"));
        QCOMPARE(doc().header().name, std::string("CAPITAL"));
        QCOMPARE(doc().header().kind(), DistrictKind::RegionalDistrict);
        QCOMPARE(timer()->isActive(), false);
    }

    void pickingTrailWritesTheMunicipality() {
        open(false, QStringLiteral("00"), kUnsetRd);
        QCOMPARE(okAfterRule(), false);
        find<QRadioButton>("RadioButton_Muni")->click();
        QCOMPARE(find<QGroupBox>("GroupBox_RD")->isHidden(), true);
        QCOMPARE(find<QGroupBox>("GroupBox_Muni")->isHidden(), false);
        // The row "232 TRAIL " splits into code "232" and name "TRAIL ", keeping the trailing
        // blank.
        pick("ComboBox_Municipality", "232 TRAIL ");
        QCOMPARE(field("Edit_Municipality_Code")->text(), QStringLiteral("232"));
        QCOMPARE(field("Edit_Municipality_Name")->text(), QStringLiteral("TRAIL "));
        QCOMPARE(okAfterRule(), true);
        ok()->click();
        QCOMPARE(doc().header().kind(), DistrictKind::Municipality);
        QCOMPARE(doc().header().code, std::string("232"));
        QCOMPARE(doc().header().name, std::string("TRAIL "));
        // After OK the window's captions follow the municipality kind, and the unsaved label and
        // Save button come on.
        QCOMPARE(windowLabel("Label_Code_Text"), QStringLiteral("Municipality Code:"));
        QCOMPARE(windowLabel("Label_Name_Text"), QStringLiteral("Municipality Name:"));
        QCOMPARE(windowLabel("Label_Name"), QStringLiteral("TRAIL "));
        QCOMPARE(doc().hasUnsavedChanges(), true);
        QCOMPARE(child<QLabel>(window, "Label_Unsaved_Changes")->isHidden(), false);
        QCOMPARE(child<QPushButton>(window, "Button_Save")->isEnabled(), true);
    }

    void switchingTheKindAloneMarksNothing() {
        // A regional district opening gives the municipality fields the header's code and name.
        open(false, QStringLiteral("30"), QStringLiteral("SOMEWHERE"));
        find<QRadioButton>("RadioButton_Muni")->click();
        QCOMPARE(find<QGroupBox>("GroupBox_Muni")->isHidden(), false);
        // The municipality group is in list mode with no row; manual mode takes its fields.
        QCOMPARE(okAfterRule(), false);
        find<QCheckBox>("CheckBox_Override_Muni")->click();
        expectMode(kMuni, true);
        QCOMPARE(okAfterRule(), true);
        ok()->click();
        QCOMPARE(doc().header().kind(), DistrictKind::Municipality);
        QCOMPARE(doc().header().code, std::string("30"));
        QCOMPARE(doc().header().name, std::string("SOMEWHERE"));
        QCOMPARE(windowLabel("Label_Code_Text"), QStringLiteral("Municipality Code:"));
        // The kind changed but the code and name did not, so nothing is marked unsaved.
        QCOMPARE(doc().hasUnsavedChanges(), false);
    }

    void switchingToTheOtherGroupWritesItsOwnFields() {
        open(false, QStringLiteral("03"), QStringLiteral("CAPITAL"));
        // Cancel leaves the regional district group showing 03 CAPITAL, which the following
        // municipality opening does not touch.
        clickOn(dialog, "Button_Cancel");
        // A municipality opening leaves the regional district group as it was.
        open(true, QStringLiteral("201"), QStringLiteral("CASTLEGAR "));
        find<QRadioButton>("RadioButton_RD")->click();
        QCOMPARE(list("ComboBox_RegionalDistrict")->currentText(), QStringLiteral("03 CAPITAL"));
        QCOMPARE(okAfterRule(), true);
        ok()->click();
        QCOMPARE(doc().header().kind(), DistrictKind::RegionalDistrict);
        QCOMPARE(doc().header().code, std::string("03"));
        QCOMPARE(doc().header().name, std::string("CAPITAL"));
        // Unsaved, because the code and name differ from the municipality header the dialog opened
        // with.
        QCOMPARE(doc().hasUnsavedChanges(), true);
    }

    void typedValuesStayWhenTheOverrideIsClearedAgain() {
        open(false, QStringLiteral("03"), QStringLiteral("CAPITAL"));
        find<QCheckBox>("CheckBox_Override")->click();
        expectMode(kRd, true);
        typeInto(field("Edit_RegionalDistrict_Code"), QStringLiteral("33"));
        typeInto(field("Edit_RegionalDistrict_Name"), QStringLiteral("NEW DISTRICT"));
        // Clearing the override switches the mode but keeps the typed values; the list still shows
        // the old row.
        find<QCheckBox>("CheckBox_Override")->click();
        expectMode(kRd, false);
        QCOMPARE(field("Edit_RegionalDistrict_Code")->text(), QStringLiteral("33"));
        QCOMPARE(field("Edit_RegionalDistrict_Name")->text(), QStringLiteral("NEW DISTRICT"));
        QCOMPARE(list("ComboBox_RegionalDistrict")->currentText(), QStringLiteral("03 CAPITAL"));
        // The list text enables OK, and OK writes the fields, not the row shown.
        QCOMPARE(okAfterRule(), true);
        ok()->click();
        QCOMPARE(doc().header().code, std::string("33"));
        QCOMPARE(doc().header().name, std::string("NEW DISTRICT"));
        QCOMPARE(doc().hasUnsavedChanges(), true);
    }

    void aCodeOfBlanksCountsUntilLeft() {
        open(false, QStringLiteral("30"), QStringLiteral("SOMEWHERE"));
        QLineEdit *code = field("Edit_RegionalDistrict_Code");
        typeInto(code, QStringLiteral("  "));
        QCOMPARE(code->text(), QStringLiteral("  "));
        // Two blanks count as a filled code while the field still holds them.
        QCOMPARE(okAfterRule(), true);
        leave(code);
        // Leaving trims the code to empty, and the next rule turns OK off.
        QCOMPARE(code->text(), QString());
        QCOMPARE(okAfterRule(), false);
    }

    // A real focus move, rather than a sent event, also trims. The window must be active for
    // setFocus to take.
    void movingTheFocusOnTrimsTheFieldLeft() {
        doc().setDistrict(DistrictKind::RegionalDistrict, "30", "SOMEWHERE");
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QLineEdit *name = field("Edit_RegionalDistrict_Name");
        name->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), name);
        typeInto(name, QStringLiteral(" NEW "));
        field("Edit_RegionalDistrict_Code")->setFocus(Qt::TabFocusReason);
        // The name loses its outer blanks once the focus has moved to the code field.
        QCOMPARE(name->text(), QStringLiteral("NEW"));
        dialog->reject();
    }

    void leavingAFieldTrimsIt_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("kept");
        const int tab = Qt::TabFocusReason;
        QTest::newRow("regional district code")
            << QStringLiteral("Edit_RegionalDistrict_Code") << QStringLiteral(" 3") << tab
            << QStringLiteral("3");
        QTest::newRow("regional district name")
            << QStringLiteral("Edit_RegionalDistrict_Name") << QStringLiteral("  NEW  ") << tab
            << QStringLiteral("NEW");
        QTest::newRow("municipality code") << QStringLiteral("Edit_Municipality_Code")
                                           << QStringLiteral("23 ") << tab << QStringLiteral("23");
        // The tab and the control character at the ends are removed, along with the blank.
        QTest::newRow("municipality name, control characters")
            << QStringLiteral("Edit_Municipality_Name") << QStringLiteral("\tTRAIL \x1f") << tab
            << QStringLiteral("TRAIL");
        // Only the ends are trimmed; the double blank inside is kept.
        QTest::newRow("inner blanks stay")
            << QStringLiteral("Edit_Municipality_Name") << QStringLiteral(" A  B ") << tab
            << QStringLiteral("A  B");
        // Characters outside the code page are kept while editing; they are converted only when OK
        // writes them.
        QTest::newRow("characters beyond the code page stay")
            << QStringLiteral("Edit_RegionalDistrict_Name") << QStringLiteral(" \u03A9 \U0001F600 ")
            << tab << QStringLiteral("\u03A9 \U0001F600");
        // Tab and mouse reasons count as leaving; an active-window or popup reason does not, and
        // the text stays untrimmed.
        QTest::newRow("the mouse leaves too")
            << QStringLiteral("Edit_RegionalDistrict_Name") << QStringLiteral(" X ")
            << static_cast<int>(Qt::MouseFocusReason) << QStringLiteral("X");
        QTest::newRow("another window is no exit")
            << QStringLiteral("Edit_RegionalDistrict_Name") << QStringLiteral(" X ")
            << static_cast<int>(Qt::ActiveWindowFocusReason) << QStringLiteral(" X ");
        QTest::newRow("a popup is no exit")
            << QStringLiteral("Edit_Municipality_Code") << QStringLiteral(" 1 ")
            << static_cast<int>(Qt::PopupFocusReason) << QStringLiteral(" 1 ");
    }
    void leavingAFieldTrimsIt() {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(int, reason);
        QFETCH(QString, kept);
        open(false, QStringLiteral("30"), QStringLiteral("SOMEWHERE"));
        // Both override check boxes are set, so every code and name field is enabled for the row's
        // field.
        for (const char *box : {"CheckBox_Override", "CheckBox_Override_Muni"}) {
            if (!find<QCheckBox>(box)->isChecked())
                find<QCheckBox>(box)->click();
        }
        QLineEdit *edit = field(fieldName.toLatin1().constData());
        edit->selectAll();
        // insert bypasses key events, so the typed text lands whole before the leave is sent.
        edit->insert(typed);
        QCOMPARE(edit->text(), typed);
        leave(edit, static_cast<Qt::FocusReason>(reason));
        QCOMPARE(edit->text(), kept);
    }

    void theListTextFillsTheFields_data() {
        QTest::addColumn<bool>("muni");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("okEnabled");
        // One character becomes the code, with an empty name; no row matches, so OK is off.
        QTest::newRow("a single character")
            << false << QStringLiteral("1") << QStringLiteral("1") << QString() << false;
        QTest::newRow("a whole row") << false << QStringLiteral("03 CAPITAL")
                                     << QStringLiteral("03") << QStringLiteral("CAPITAL") << true;
        // The text splits into code and name as typed, but OK is off because only an exact row
        // match counts.
        QTest::newRow("lower case stays as typed")
            << false << QStringLiteral("03 capital") << QStringLiteral("03")
            << QStringLiteral("capital") << false;
        QTest::newRow("the row's blank typed")
            << true << QStringLiteral("201 CASTLEGAR ") << QStringLiteral("201")
            << QStringLiteral("CASTLEGAR ") << true;
        // Without the row's trailing blank the text is not a row, and OK is off.
        QTest::newRow("the row's blank left out")
            << true << QStringLiteral("201 CASTLEGAR") << QStringLiteral("201")
            << QStringLiteral("CASTLEGAR") << false;
        // The code is everything before the blank that follows it, and the name is the rest: " 20
        // X " gives " 20" and " X ".
        QTest::newRow("blanks kept") << true << QStringLiteral(" 20  X ") << QStringLiteral(" 20")
                                     << QStringLiteral(" X ") << false;
    }
    void theListTextFillsTheFields() {
        QFETCH(bool, muni);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, okEnabled);
        const GroupNames &g = groupNames(muni);
        open(muni, QStringLiteral("00"), muni ? kUnsetMuni : kUnsetRd);
        QComboBox *box = list(g.list);
        const int rowCount = box->count();
        // Types the text into the list's editor, presses Return, then leaves the list.
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        leave(box);
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(field(g.code)->text(), code);
        QCOMPARE(field(g.name)->text(), name);
        // Enter adds no row.
        QCOMPARE(box->count(), rowCount);
        QCOMPARE(okAfterRule(), okEnabled);
    }

    void pickingARowAfterTypingReplacesTheFields() {
        open(true, QStringLiteral("00"), kUnsetMuni);
        QTest::keyClicks(list("ComboBox_Municipality")->lineEdit(), QStringLiteral("201"));
        // Picking a row after typing "201" replaces the fields with that row's code and name.
        pick("ComboBox_Municipality", "200 VANCOUVER");
        QCOMPARE(field("Edit_Municipality_Code")->text(), QStringLiteral("200"));
        QCOMPARE(field("Edit_Municipality_Name")->text(), QStringLiteral("VANCOUVER"));
        QCOMPARE(okAfterRule(), true);
    }

    // Checks that each group keeps its list text and mode across openings of the other kind.
    void theOtherGroupKeepsItsState() {
        open(true, QStringLiteral("201"), QStringLiteral("CASTLEGAR "));
        // Sets the municipality override, which the later regional district opening must leave
        // set.
        find<QCheckBox>("CheckBox_Override_Muni")->click();
        clickOn(dialog, "Button_Cancel");
        open(false, QStringLiteral("03"), QStringLiteral("CAPITAL"));
        QCOMPARE(list("ComboBox_Municipality")->currentText(), QStringLiteral("201 CASTLEGAR "));
        QCOMPARE(find<QCheckBox>("CheckBox_Override_Muni")->isChecked(), true);
        expectMode(kMuni, true);
        // The regional district opening still copies 03 CAPITAL into the municipality fields,
        // though that group stays in manual mode.
        QCOMPARE(field("Edit_Municipality_Code")->text(), QStringLiteral("03"));
        QCOMPARE(field("Edit_Municipality_Name")->text(), QStringLiteral("CAPITAL"));
        // And the regional district group as the municipality opening left it.
        open(true, QStringLiteral("232"), QStringLiteral("TRAIL "));
        QCOMPARE(list("ComboBox_RegionalDistrict")->currentText(), QStringLiteral("03 CAPITAL"));
        QCOMPARE(field("Edit_RegionalDistrict_Code")->text(), QStringLiteral("03"));
        expectMode(kRd, false);
    }

    void okKeepsItsStateUntilTheRuleRuns() {
        QCOMPARE(ok()->isEnabled(), true);
        open(false, QStringLiteral("00"), kUnsetRd);
        // Opening with an unset header leaves OK as it was until the rule runs.
        QCOMPARE(ok()->isEnabled(), true);
        QCOMPARE(okAfterRule(), false);
        clickOn(dialog, "Button_Cancel");
        open(false, QStringLiteral("03"), QStringLiteral("CAPITAL"));
        // The disabled state left by the earlier rule carries into this opening, although the
        // header is valid; the rule then turns OK on.
        QCOMPARE(ok()->isEnabled(), false);
        QCOMPARE(okAfterRule(), true);
    }

    void tabGoesThroughEachGroupInOrder() {
        // For each kind, the expected order in which Tab moves the focus through that group's
        // controls.
        const struct {
            bool muni;
            QStringList chain;
        } cases[] = {
            {false,
             {QStringLiteral("ComboBox_RegionalDistrict"), QStringLiteral("CheckBox_Override"),
              QStringLiteral("Button_OK"), QStringLiteral("Button_Cancel")}},
            {true,
             {QStringLiteral("ComboBox_Municipality"), QStringLiteral("CheckBox_Override_Muni"),
              QStringLiteral("Button_OK"), QStringLiteral("Button_Cancel")}},
        };
        for (const auto &c : cases) {
            // List mode: the code and name fields are off, so Tab passes them by.
            open(c.muni, c.muni ? QStringLiteral("201") : QStringLiteral("03"),
                 c.muni ? QStringLiteral("CASTLEGAR ") : QStringLiteral("CAPITAL"));
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // The chain starts at the list of the shown group.
            list(c.muni ? "ComboBox_Municipality" : "ComboBox_RegionalDistrict")->setFocus();
            QStringList seen;
            for (int i = 0; i < c.chain.size(); ++i) {
                QWidget *focused = QApplication::focusWidget();
                // A list's editor stands for the list.
                if (focused != nullptr && focused->objectName().isEmpty())
                    focused = focused->parentWidget();
                seen.append(focused ? focused->objectName() : QString());
                // Tab goes to whatever has the focus now, moving the chain one step.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(seen, c.chain);
            dialog->reject();
        }
    }

    void theTimerRunsTheRule() {
        open(false, QStringLiteral("00"), kUnsetRd);
        QCOMPARE(ok()->isEnabled(), true);
        // Emitting the timer's timeout runs the same rule: the unset header turns OK off.
        QVERIFY(QMetaObject::invokeMethod(timer(), "timeout"));
        QCOMPARE(ok()->isEnabled(), false);
    }

    void everyClosingChangesNothingButOkAndStopsTheTimer_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changes");
        QTest::newRow("OK") << QStringLiteral("ok") << true;
        QTest::newRow("Cancel") << QStringLiteral("cancel") << false;
        QTest::newRow("close box") << QStringLiteral("close") << false;
        QTest::newRow("Escape") << QStringLiteral("escape") << false;
    }
    // Only OK writes the header and marks it unsaved; every closing stops the timer.
    void everyClosingChangesNothingButOkAndStopsTheTimer() {
        QFETCH(QString, how);
        QFETCH(bool, changes);
        doc().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        doc().markSaved();
        dialog->show();
        QCOMPARE(timer()->isActive(), true);
        find<QRadioButton>("RadioButton_Muni")->click();
        pick("ComboBox_Municipality", "232 TRAIL ");
        // One rule run first, so OK is enabled for the OK row.
        dialog->tickCheckTimer();
        if (how == QStringLiteral("ok"))
            ok()->click();
        else if (how == QStringLiteral("cancel"))
            find<QPushButton>("Button_Cancel")->click();
        else if (how == QStringLiteral("close"))
            dialog->close();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(dialog->isVisible(), false);
        QCOMPARE(timer()->isActive(), false);
        QCOMPARE(doc().header().code, std::string(changes ? "232" : "03"));
        QCOMPARE(doc().header().kind(),
                 changes ? DistrictKind::Municipality : DistrictKind::RegionalDistrict);
        QCOMPARE(doc().hasUnsavedChanges(), changes);
    }

    void oneGroupShowsInOnePlace() {
        doc().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *rd = find<QGroupBox>("GroupBox_RD");
        auto *muni = find<QGroupBox>("GroupBox_Muni");
        auto *kind = find<QGroupBox>("GroupBox_RD_or_Muni");
        QCOMPARE(rd->isVisible(), true);
        QCOMPARE(muni->isVisible(), false);
        // Where the regional district group sits in the dialog; the municipality group must appear
        // at exactly this point.
        const QPoint place = rd->mapTo(dialog, QPoint(0, 0));
        // Below the kind choice, above the buttons.
        QCOMPARE_GE(place.y(), kind->mapTo(dialog, QPoint(0, kind->height())).y());
        QCOMPARE_GE(ok()->mapTo(dialog, QPoint(0, 0)).y(), place.y() + rd->height());
        find<QRadioButton>("RadioButton_Muni")->click();
        QCOMPARE(rd->isVisible(), false);
        QCOMPARE(muni->isVisible(), true);
        QCOMPARE(muni->mapTo(dialog, QPoint(0, 0)), place);
        dialog->reject();
    }

    void typingIsLimitedButTheDialogsOwnTextIsNot_data() {
        QTest::addColumn<bool>("muni");
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("limit");
        // A list allows 83 typed characters, a regional district code 2, a municipality code 3,
        // and either name 80.
        QTest::newRow("regional district list")
            << false << QStringLiteral("ComboBox_RegionalDistrict") << false << 83;
        QTest::newRow("municipality list")
            << true << QStringLiteral("ComboBox_Municipality") << false << 83;
        QTest::newRow("regional district code")
            << false << QStringLiteral("Edit_RegionalDistrict_Code") << true << 2;
        QTest::newRow("regional district name")
            << false << QStringLiteral("Edit_RegionalDistrict_Name") << true << 80;
        QTest::newRow("municipality code")
            << true << QStringLiteral("Edit_Municipality_Code") << true << 3;
        QTest::newRow("municipality name")
            << true << QStringLiteral("Edit_Municipality_Name") << true << 80;
    }
    void typingIsLimitedButTheDialogsOwnTextIsNot() {
        QFETCH(bool, muni);
        QFETCH(QString, controlName);
        QFETCH(bool, manual);
        QFETCH(int, limit);
        const GroupNames &g = groupNames(muni);
        open(muni, QStringLiteral("00"), muni ? kUnsetMuni : kUnsetRd);
        if (manual)
            find<QCheckBox>(g.override)->click();
        QWidget *control = find<QWidget>(controlName.toLatin1().constData());
        auto *combo = qobject_cast<QComboBox *>(control);
        QLineEdit *edit = combo ? combo->lineEdit() : static_cast<QLineEdit *>(control);
        // Non-ASCII characters, a tab, a comma and a quote followed by 200 W's, longer than every
        // limit, so insert keeps only the first `limit` characters.
        const QString odd = QStringLiteral("\u00E9\u20AC\u03A9\t,\"") + QString(200, u'W');
        edit->selectAll();
        edit->insert(odd);
        QCOMPARE(edit->text(), odd.left(limit));
        // Keys typed once the field is full are refused.
        QTest::keyClicks(edit, QStringLiteral("MORE"));
        QCOMPARE(edit->text(), odd.left(limit));
        // Manual mode takes any filled fields; no typed text of that length is a row.
        QCOMPARE(okAfterRule(), manual);
        clickOn(dialog, "Button_Cancel");

        // Text the dialog puts there itself is shown whole.
        const QString longCode = QStringLiteral("12345");
        // A 5-character code and a 120-character name both exceed their limits, but the dialog
        // shows them whole.
        const QString longName = QString(120, u'N');
        doc().setDistrict(muni ? DistrictKind::Municipality : DistrictKind::RegionalDistrict,
                          fromQString(longCode), fromQString(longName));
        reopen();
        QCOMPARE(field(g.code)->text(), longCode);
        QCOMPARE(field(g.name)->text(), longName);
        QCOMPARE(okAfterRule(), true);
        // Marked saved just before OK, so an unchanged header written back must leave it saved.
        doc().markSaved();
        clickOn(dialog, "Button_OK");
        QCOMPARE(toQString(doc().header().name), longName);
        QCOMPARE(doc().hasUnsavedChanges(), false);
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks() {
        open(false, QStringLiteral("30"), QStringLiteral("SOMEWHERE"));
        field("Edit_RegionalDistrict_Code")->selectAll();
        // Ω has no byte in the code page, so it is written as '?', giving "?1".
        field("Edit_RegionalDistrict_Code")->insert(QStringLiteral("\u03A91"));
        field("Edit_RegionalDistrict_Name")->selectAll();
        field("Edit_RegionalDistrict_Name")
            ->insert(QStringLiteral("CAF\u00C9 \u20AC \u4E2D \U0001F600"));
        QCOMPARE(okAfterRule(), true);
        ok()->click();
        QCOMPARE(doc().header().code, std::string("?1"));
        // É and € are kept as single bytes, while 中 and the emoji each become '?'.
        QCOMPARE(doc().header().name, std::string("CAF\xC9 \x80 ? ?"));
        QCOMPARE(windowLabel("Label_Code"), QStringLiteral("?1"));
        // The window label shows the stored bytes decoded back, so É and € come through and the
        // '?' marks stay.
        QCOMPARE(windowLabel("Label_Name"), QStringLiteral("CAF\u00C9 \u20AC ? ?"));
    }

    // ---- Through the main window ----

    void startNew_data() {
        QTest::addColumn<QString>("rememberedCode");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("documentOpens");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("taxYear");
        // With no remembered district, cancelling or closing leaves the welcome group shown with
        // code 00 and tax year CCYY.
        QTest::newRow("first run, cancelled") << QString() << QStringLiteral("cancel") << false
                                              << QStringLiteral("00") << QStringLiteral("CCYY");
        QTest::newRow("first run, close box") << QString() << QStringLiteral("close") << false
                                              << QStringLiteral("00") << QStringLiteral("CCYY");
        // With a remembered district, a new document opens with 07 and 2011 even when the dialog
        // is cancelled.
        QTest::newRow("remembered district, cancelled")
            << QStringLiteral("07") << QStringLiteral("cancel") << true << QStringLiteral("07")
            << QStringLiteral("2011");
        // Picking TRAIL in the dialog opens the new document with code 232.
        QTest::newRow("first run, district chosen")
            << QString() << QStringLiteral("pick") << true << QStringLiteral("232")
            << QStringLiteral("2011");
        QTest::newRow("remembered district, another chosen")
            << QStringLiteral("07") << QStringLiteral("pick") << true << QStringLiteral("232")
            << QStringLiteral("2011");
    }
    void startNew() {
        QFETCH(QString, rememberedCode);
        QFETCH(QString, action);
        QFETCH(bool, documentOpens);
        QFETCH(QString, code);
        QFETCH(QString, taxYear);
        // The remembered code and name are written before the fixture is created again; the window
        // and dialog pointers are then taken again from the new forms.
        if (!rememberedCode.isEmpty()) {
            QVERIFY(
                fx->settings.write(kSettingsSection, settings::Code, fromQString(rememberedCode)));
            QVERIFY(fx->settings.write(kSettingsSection, settings::Name, "CENTRAL OKANAGAN"));
            fx->create();
            dialog = &fx->forms->RegionalDistrictMaintenance();
            window = &fx->forms->RegionalDistrictPayments();
        }
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            auto *shown = qobject_cast<QDialog *>(modal);
            QVERIFY(shown);
            RejectLeftOpen closer{shown};
            // Records that the modal that opened was this dialog.
            opened = modal == dialog;
            if (action == QStringLiteral("close")) {
                shown->close();
            } else if (action == QStringLiteral("pick")) {
                find<QRadioButton>("RadioButton_Muni")->click();
                pick("ComboBox_Municipality", "232 TRAIL ");
                // The rule runs once so OK is enabled before the click.
                dialog->tickCheckTimer();
                ok()->click();
            }
        });
        // The welcome group's New button opens the dialog modally; the callback above handles it
        // before the click returns.
        clickOn(window, "Button_Welcome_New");
        QCOMPARE(opened, true);
        QCOMPARE(dialog->isVisible(), false);
        QCOMPARE(windowLabel("Label_Status_PaymentFile"), QStringLiteral("New charge file"));
        QCOMPARE(child<QGroupBox>(window, "GroupBox_Welcome")->isHidden(), documentOpens);
        QCOMPARE(child<QGroupBox>(window, "GroupBox_Status")->isHidden(), !documentOpens);
        QCOMPARE(windowLabel("Label_Code"), code);
        QCOMPARE(windowLabel("Label_Tax_Year"), taxYear);
        // Starting a new file leaves nothing unsaved, whichever way the dialog closed.
        QCOMPARE(doc().hasUnsavedChanges(), false);
    }

    void statusButtonOpensTheDialog_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("OK") << true << QStringLiteral("10") << QStringLiteral("COWICHAN VALLEY");
        QTest::newRow("Cancel") << false << QStringLiteral("03") << QStringLiteral("CAPITAL");
    }
    void statusButtonOpensTheDialog() {
        QFETCH(bool, confirm);
        QFETCH(QString, code);
        QFETCH(QString, name);
        doc().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        // A new document marked saved, with the welcome group closed, so the status group and its
        // district button are shown.
        doc().setNew();
        doc().markSaved();
        window->CloseWelcomGroup();
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            // The dialog opens showing the document's current row before another row is picked.
            QCOMPARE(list("ComboBox_RegionalDistrict")->currentText(),
                     QStringLiteral("03 CAPITAL"));
            pick("ComboBox_RegionalDistrict", "10 COWICHAN VALLEY");
            dialog->tickCheckTimer();
            if (confirm)
                ok()->click();
        });
        child<QPushButton>(window, "Button_Status_RegionalDistrict")->click();
        QCOMPARE(dialog->isVisible(), false);
        QCOMPARE(windowLabel("Label_Code"), code);
        QCOMPARE(windowLabel("Label_Name"), name);
        // Only OK writes COWICHAN VALLEY and marks the document unsaved; Cancel keeps 03 CAPITAL.
        QCOMPARE(doc().hasUnsavedChanges(), confirm);
    }
};

QTEST_MAIN(DistrictDialogTest)
#include "district_dialog_test.moc"
