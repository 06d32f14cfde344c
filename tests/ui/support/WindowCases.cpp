#include "WindowCases.h"

#include "WindowChecks.h"
#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"
#include "platform/TextCodec.h"
#include "windows/AboutUnit.h"
#include "windows/HelpUnit.h"
#include "windows/ImportChargesUnit.h"
#include "windows/Payment_AddUnit.h"
#include "windows/Payment_ChangeUnit.h"
#include "windows/RegionalDistrictMaintenanceUnit1.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"
#include "windows/Tax_Year.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace drovan::ui::test {
namespace {

QStringList names(std::initializer_list<const char *> objectNames) {
    QStringList list;
    for (const char *name : objectNames)
        list.append(QString::fromLatin1(name));
    return list;
}

QPair<QString, QString> buddy(const char *label, const char *control) {
    return {QString::fromLatin1(label), QString::fromLatin1(control)};
}

QWidget *shown(QWidget *window) {
    return showForChecks(window) ? window : nullptr;
}

// The window when every one of its `labels` shows, else null: a row whose state was not reached
// would check something else.
QWidget *showing(QWidget *window, std::initializer_list<const char *> labels) {
    if (window == nullptr)
        return nullptr;
    for (const char *label : labels) {
        if (!control<QLabel>(window, label)->isVisible())
            return nullptr;
    }
    return window;
}

CollectionDocument &documentOf(WindowBench &bench) {
    return bench.forms().RegionalDistrictPayments().document();
}

TRegionalDistrictPayments &mainWindowOf(WindowBench &bench) {
    return bench.forms().RegionalDistrictPayments();
}

// The longest texts a charge gets from entry: a 50-character name, a note at the Garbage limit.
ChargeRecord longCharge(const char *folio) {
    return ChargeRecord{"761",
                        folio,
                        std::string(50, 'W'),
                        Currency::fromWhole(99999999, 99),
                        "WWWWWWWWWWW GARBAGE",
                        "WWWWWWWWWWW",
                        "Garbage"};
}

// A district, a year and two charges, the second current, not saved: the document panels open
// with every command enabled.
void openCollection(WindowBench &bench) {
    CollectionDocument &document = documentOf(bench);
    document.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR");
    document.setTaxYear("2011");
    document.setNew();
    document.appendCharge(longCharge("12345.678"));
    document.appendCharge(longCharge("123456.789"));
    document.markUnsaved();
    mainWindowOf(bench).CloseWelcomGroup();
}

// The main window with the collection open, in the view its View menu item `viewItem` picks.
QWidget *mainWindowInView(WindowBench &bench, const char *viewItem) {
    openCollection(bench);
    TRegionalDistrictPayments &window = mainWindowOf(bench);
    triggerOn(&window, viewItem);
    return shown(&window);
}

// The Add dialog's entry preferences as an earlier Add left them.
void rememberEntry(WindowBench &bench, bool filter) {
    using namespace settings;
    SettingsStore &store = bench.fixture.settings;
    const auto write = [&store](std::string_view key, std::string_view value) {
        (void)store.write(kSettingsSection, key, value);
    };
    write(Jurisdiction_Filter_By_CD, filter ? Yes : No);
    write(PrepopulateCollectionDistrict, Yes);
    write(CollectionDistrict, "02 VICTORIA");
    write(PrepopulateJurisdiction, Yes);
    write(Jurisdiction, "761 VICTORIA RURAL");
    write(PrepopulateExplanation, Yes);
    write(settings::ExplanationType, "Water");
    write(ExplanationNote, "METER");
}

// Types into a field of the Add dialog and leaves it, as the user would.
void typeInto(QWidget *dialog, const char *field, const char *text) {
    auto *edit = control<QLineEdit>(dialog, field);
    edit->setFocus();
    edit->setText(QString::fromLatin1(text));
    edit->clearFocus();
}

// The Add dialog with a charge ready to add, after the entry check has enabled Add.
QWidget *addDialogWithReadyCharge(WindowBench &bench, bool filter) {
    openCollection(bench);
    rememberEntry(bench, filter);
    TPayment_Add &dialog = bench.forms().Payment_Add();
    QWidget *window = shown(&dialog);
    if (window == nullptr)
        return nullptr;
    typeInto(&dialog, "Edit_Folio_Number", "12345.678");
    typeInto(&dialog, "Edit_Name", "SMITH JOHN");
    typeInto(&dialog, "Edit_Payment_Amount", "1234.5");
    dialog.tickCheckTimer();
    return window;
}

// The Submit wizard on a collection that can be submitted, moved on to `page` by its Next
// buttons; `save` runs the save of page 2 on the way.
enum class WizardPage { Start, Save, Manual, Done };
QWidget *wizardAt(WindowBench &bench, WizardPage page, bool save) {
    openCollection(bench);
    TSubmitPayments &wizard = bench.forms().SubmitPayments();
    QWidget *window = shown(&wizard);
    if (window == nullptr || page == WizardPage::Start)
        return window;
    const auto click = [&wizard](const char *button) {
        control<QPushButton>(&wizard, button)->click();
    };
    click("Button_Start_Next");
    if (save) {
        bench.fixture.prompts.fileChoices = {
            bench.fixture.folder.filePath(QStringLiteral("Castlegar charges 2011.txt"))};
        click("Button_Save_Save");
    }
    if (page == WizardPage::Save)
        return window;
    click("Button_Save_Next");
    if (page == WizardPage::Manual)
        return window;
    click("Button2");
    return window;
}

QList<WindowCase> makeCases() {
    QList<WindowCase> cases;

    // A district from the list: the regional district group in list mode, its code and name
    // fields switched off.
    cases.append({"district dialog, regional district from the list",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setDistrict(DistrictKind::RegionalDistrict, "03",
                                                    "CAPITAL");
                      return shown(&bench.forms().RegionalDistrictMaintenance());
                  },
                  names({"RadioButton_RD", "ComboBox_RegionalDistrict", "CheckBox_Override",
                         "Button_OK", "Button_Cancel"}),
                  {buddy("Label_RegionalDistrict", "ComboBox_RegionalDistrict"),
                   buddy("Label_RegionalDistrict_Code_Override", "Edit_RegionalDistrict_Code"),
                   buddy("Label_RegionalDistrict_Override", "Edit_RegionalDistrict_Name")}});

    // A municipality that is not on the list: its group in manual mode, the list switched off.
    cases.append({"district dialog, municipality typed by hand",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR");
                      return shown(&bench.forms().RegionalDistrictMaintenance());
                  },
                  names({"RadioButton_Muni", "CheckBox_Override_Muni", "Edit_Municipality_Code",
                         "Edit_Municipality_Name", "Button_OK", "Button_Cancel"}),
                  {buddy("Label_Municipality", "ComboBox_Municipality"),
                   buddy("Label_Municipality_Code_Override", "Edit_Municipality_Code"),
                   buddy("Label_Municipality_Override", "Edit_Municipality_Name")}});

    // An offered year, with the OK rule run so that OK is enabled.
    cases.append({"tax year dialog",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setTaxYear("2011");
                      TForm_Tax_Year &dialog = bench.forms().Form_Tax_Year();
                      QWidget *window = shown(&dialog);
                      dialog.tickCheckTimer();
                      return window;
                  },
                  names({"ComboBox_Tax_Year", "Button_Tax_Year_OK", "Button_Tax_Year_Cancel"}),
                  {buddy("Label1", "ComboBox_Tax_Year")}});

    // On an address nobody answers, so that no test reaches out to the help server.
    cases.append({"help window",
                  [](WindowBench &bench) -> QWidget * {
                      auto help = std::make_unique<THelp>(
                          QStringLiteral("http://127.0.0.1:1/tax_professionals/drovan/drovan.htm"));
                      QWidget *window = help.get();
                      bench.extraWindows.push_back(std::move(help));
                      return shown(window);
                  },
                  names({"Edit_URL", "WebBrowser"}),
                  {buddy("Label1", "Edit_URL")}});

    // With the credit line showing, the longest the box gets.
    cases.append({"about box",
                  [](WindowBench &bench) -> QWidget * {
                      // Three clicks on the icon reveal the credit line for the rest of the
                      // run; the next showing takes its size with it.
                      TAboutBox &box = bench.forms().AboutBox();
                      if (shown(&box) == nullptr)
                          return nullptr;
                      for (int click = 0; click < 3; ++click)
                          QTest::mouseClick(control<QLabel>(&box, "ProgramIcon"), Qt::LeftButton);
                      box.reject();
                      return shown(&box);
                  },
                  names({"OKButton"}),
                  {}});

    // The main window as the program starts.
    cases.append({"main window, welcome",
                  [](WindowBench &bench) { return shown(&mainWindowOf(bench)); },
                  names({"Button_Welcome_New", "Button_Welcome_Load"}),
                  {}});

    // A collection with charges and unsaved changes: every button of the panels enabled.
    const QStringList statusButtons = names(
        {"Button_Status_RegionalDistrict", "Button_Tax_Year", "Button_Submit", "Button_Save"});
    cases.append({"main window, charges",
                  [](WindowBench &bench) { return mainWindowInView(bench, "Menu_ViewPayment"); },
                  statusButtons +
                      names({"RadioButton_Payments", "Button_Payments_Add",
                             "Button_Payments_Change", "Button_Payments_Delete", "NavigatorFirst",
                             "NavigatorPriorPage", "NavigatorPrior", "NavigatorNext",
                             "NavigatorNextPage", "NavigatorLast", "cxGrid_Payments"}),
                  {}});
    cases.append(
        {"main window, totals per explanation type",
         [](WindowBench &bench) { return mainWindowInView(bench, "Menu_ViewExplanationType"); },
         statusButtons + names({"RadioButton_Button", "cxGrid_Summary_Button"}),
         {}});
    cases.append(
        {"main window, totals per explanation",
         [](WindowBench &bench) { return mainWindowInView(bench, "Menu_ViewExplanationNote"); },
         statusButtons + names({"RadioButton_Note", "cxGrid_Summary_Note"}),
         {}});

    // The remember boxes are left out of Tab on purpose.
    const QStringList rememberBoxes =
        names({"CheckBox_Collection_District_Prepopulate", "CheckBox_Jurisdiction_Prepopulate",
               "CheckBox_Explanation"});
    const QList<QPair<QString, QString>> addBuddies = {
        buddy("Label_Collection_District", "ComboBox_Collection_District"),
        buddy("Label_Jurisdiction", "ComboBox_Jurisdiction"),
        buddy("Label_Folio_Number", "Edit_Folio_Number"), buddy("Label_Name", "Edit_Name"),
        buddy("Label_Amount", "Edit_Payment_Amount")};
    cases.append({"add dialog, filtered by collection district",
                  [](WindowBench &bench) { return addDialogWithReadyCharge(bench, true); },
                  names({"RadioButton_Jurisdiction_Filter_By_CD", "ComboBox_Collection_District",
                         "ComboBox_Jurisdiction", "Edit_Folio_Number", "Edit_Name",
                         "Edit_Payment_Amount", "Edit_Explanation_Note", "RadioButton_Water",
                         "Button_Payment_Add", "Button_Payment_Cancel"}),
                  addBuddies, rememberBoxes});
    // The collection district switched off, so Tab passes it by.
    cases.append(
        {"add dialog, all jurisdictions",
         [](WindowBench &bench) { return addDialogWithReadyCharge(bench, false); },
         names({"RadioButton_Jurisdiction_NO_Filter", "ComboBox_Jurisdiction", "Edit_Folio_Number",
                "Edit_Name", "Edit_Payment_Amount", "Edit_Explanation_Note", "RadioButton_Water",
                "Button_Payment_Add", "Button_Payment_Cancel"}),
         addBuddies, rememberBoxes});
    // Every warning showing at once: the longest texts the dialog shows.
    cases.append(
        {"add dialog, every warning",
         [](WindowBench &bench) -> QWidget * {
             openCollection(bench);
             rememberEntry(bench, false);
             TPayment_Add &dialog = bench.forms().Payment_Add();
             QWidget *window = shown(&dialog);
             if (window == nullptr)
                 return nullptr;
             typeInto(&dialog, "Edit_Folio_Number", "12345.678");
             typeInto(&dialog, "Edit_Name", "SMITH JOHN");
             typeInto(&dialog, "Edit_Payment_Amount", "-1");
             control<QRadioButton>(&dialog, "RadioButton_Other")->click();
             typeInto(&dialog, "Edit_Explanation_Note", "");
             // The same charge as the one entered, already in the table.
             documentOf(bench).appendCharge(ChargeRecord{
                 "761", fromQString(control<QLineEdit>(&dialog, "Edit_Folio_Number")->text()),
                 "SMITH", Currency::fromWhole(1),
                 fromQString(control<QLabel>(&dialog, "Label_Explanation")->text().trimmed()), "",
                 "Other"});
             dialog.tickCheckTimer();
             return showing(window, {"Label_Folio_Number_Duplicate", "Label_Payment_Note",
                                     "Label_Must_Enter_Explanation"});
         },
         names({"RadioButton_Jurisdiction_NO_Filter", "ComboBox_Jurisdiction", "Edit_Folio_Number",
                "Edit_Name", "Edit_Payment_Amount", "Edit_Explanation_Note", "RadioButton_Other",
                "Button_Payment_Cancel"}),
         addBuddies, rememberBoxes});

    // On the current charge; the fields that cannot change are left out of Tab on purpose.
    const QStringList fixedFields =
        names({"Edit_Collection_District", "Edit_Jurisdiction", "Edit_Folio_Number"});
    const QList<QPair<QString, QString>> changeBuddies = {
        buddy("Label_Collection_District", "Edit_Collection_District"),
        buddy("Label_Jurisdiction", "Edit_Jurisdiction"),
        buddy("Label_Folio_Number", "Edit_Folio_Number"), buddy("Label_Name", "Edit_Name"),
        buddy("Label_Amount", "Edit_Payment_Amount")};
    const QStringList changeChain =
        names({"Edit_Name", "Edit_Payment_Amount", "Edit_Explanation_Note", "RadioButton_Garbage",
               "Button_Payment_Change", "Button_Payment_Cancel"});
    cases.append({"change dialog",
                  [](WindowBench &bench) -> QWidget * {
                      openCollection(bench);
                      TPayment_Change &dialog = bench.forms().Payment_Change();
                      QWidget *window = shown(&dialog);
                      if (window != nullptr)
                          dialog.tickCheckTimer();
                      return window;
                  },
                  changeChain, changeBuddies, fixedFields});
    // An identical twin in the table: the two-line warning shows, and Change stays possible.
    cases.append({"change dialog, identical twin",
                  [](WindowBench &bench) -> QWidget * {
                      openCollection(bench);
                      documentOf(bench).appendCharge(longCharge("12345.678"));
                      TPayment_Change &dialog = bench.forms().Payment_Change();
                      QWidget *window = shown(&dialog);
                      if (window != nullptr)
                          dialog.tickCheckTimer();
                      return showing(window, {"Label_Folio_Number_Duplicate2"});
                  },
                  changeChain, changeBuddies, fixedFields});

    // A file with good and refused rows read, so that every button is enabled.
    cases.append(
        {"import window, a file read",
         [](WindowBench &bench) -> QWidget * {
             openCollection(bench);
             const QString path = bench.fixture.folder.filePath(QStringLiteral("import.csv"));
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly) ||
                 file.write("Jurisdiction,Folio,Name,Amount,Type,Note\r\n"
                            "723,12345.678,SMITH JOHN,12.50,Garbage,BLUE BIN\r\n"
                            "999,12345.678,SMITH JOHN,12.50,Garbage,BLUE BIN\r\n") < 0)
                 return nullptr;
             file.close();
             TImportCharges &window = bench.forms().ImportCharges();
             QWidget *opened = shown(&window);
             return opened != nullptr && window.loadFile(path) ? opened : nullptr;
         },
         names({"Edit_Import_File", "Button_Import_Browse", "ComboBox_Import_Delimiter",
                "ComboBox_Import_Encoding", "CheckBox_Import_Header",
                "ComboBox_Import_Jurisdiction", "ComboBox_Import_Folio", "ComboBox_Import_Name",
                "ComboBox_Import_Amount", "ComboBox_Import_Explanation", "ComboBox_Import_Type",
                "ComboBox_Import_Note", "Grid_Import_Preview", "Button_Import_SaveRefused",
                "Button_Import_OK", "Button_Import_Cancel"}),
         {buddy("Label_Import_File", "Edit_Import_File"),
          buddy("Label_Import_Delimiter", "ComboBox_Import_Delimiter"),
          buddy("Label_Import_Encoding", "ComboBox_Import_Encoding"),
          buddy("Label_Import_Sheet", "ComboBox_Import_Sheet"),
          buddy("Label_Import_Jurisdiction", "ComboBox_Import_Jurisdiction"),
          buddy("Label_Import_Folio", "ComboBox_Import_Folio"),
          buddy("Label_Import_Name", "ComboBox_Import_Name"),
          buddy("Label_Import_Amount", "ComboBox_Import_Amount"),
          buddy("Label_Import_Explanation", "ComboBox_Import_Explanation"),
          buddy("Label_Import_Type", "ComboBox_Import_Type"),
          buddy("Label_Import_Note", "ComboBox_Import_Note")}});

    cases.append({"submit wizard, start",
                  [](WindowBench &bench) { return wizardAt(bench, WizardPage::Start, false); },
                  names({"Button_Start_Next", "Button_Start_Close"}),
                  {}});
    // Nothing to submit: the three warnings together, and only Close.
    cases.append({"submit wizard, start with every warning",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setDistrict(DistrictKind::RegionalDistrict, "00", "");
                      return showing(shown(&bench.forms().SubmitPayments()),
                                     {"Label_Missing_RD_MUNI", "Label_Missing_Tax_Year",
                                      "Label_Missing_Debt"});
                  },
                  names({"Button_Start_Close"}),
                  {}});
    cases.append({"submit wizard, save",
                  [](WindowBench &bench) { return wizardAt(bench, WizardPage::Save, false); },
                  names({"Button_Save_Save", "Button_Save_Close"}),
                  {}});
    // After the save: the saved file's name shows, and Next is open.
    cases.append({"submit wizard, saved",
                  [](WindowBench &bench) {
                      return showing(
                          wizardAt(bench, WizardPage::Save, true),
                          {"Label_Save_SavedFileName_Label", "Label_Save_SavedFileName"});
                  },
                  names({"Button_Save_Next", "Button_Save_Close"}),
                  {}});
    cases.append({"submit wizard, charge submission",
                  [](WindowBench &bench) { return wizardAt(bench, WizardPage::Manual, true); },
                  names({"Memo", "Button_Manual_GoToEmail", "Button2", "Button3"}),
                  {}});
    cases.append({"submit wizard, done",
                  [](WindowBench &bench) { return wizardAt(bench, WizardPage::Done, true); },
                  names({"Button7"}),
                  {}});

    return cases;
}

} // namespace

const QList<WindowCase> &windowCases() {
    static const QList<WindowCase> cases = makeCases();
    return cases;
}

} // namespace drovan::ui::test
