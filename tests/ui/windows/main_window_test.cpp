/*
 * Tests the main payments window, TRegionalDistrictPayments, through its document, labels,
 * actions, buttons and charge grid. init builds a UiFixture and takes the window from its forms.
 * Each test sets up the document (setDistrict, setNew, appendCharge, markSaved) and then checks
 * what the window shows. Questions are answered in advance by loading fx->prompts.answers, and
 * each question asked is recorded in fx->prompts.questions. A modal dialog is handled by the
 * whenModalOpens callback registered before the click that opens it. RecordingOpener takes the
 * place of the window opener in the tests that build a standalone window, so they can see which
 * window each control asks for.
 */
#include "UiFixture.h"
#include "models/ChargeTableModel.h"
#include "platform/TextCodec.h"
#include "reference/CodeNameCheck.h"
#include "widgets/Colours.h"
#include "windows/RegionalDistrictMaintenanceUnit1.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/Tax_Year.h"
#include "windows/WindowOpener.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Only folio and amount vary; jurisdiction, name and explanation are fixed. The parsed amount is
// dereferenced, so amount must be a string that Currency::parse accepts.
ChargeRecord charge(const char *folio, const char *amount) {
    return ChargeRecord{"701",         folio, "SMITH",  *Currency::parse(amount),
                        "BIN GARBAGE", "BIN", "Garbage"};
}

void addCharge(CollectionDocument &doc, const char *folio, const char *amount) {
    doc.appendCharge(charge(folio, amount));
}

// Records which window the main window asked for, and runs an optional step in its place.
class RecordingOpener final : public WindowOpener {
public:
    // One entry per request, in call order, so tests compare the whole sequence.
    QStringList opened;
    // Runs after the request is recorded and while the opener call is still in progress, so a test
    // can change the document as if the opened window had done it.
    std::function<void()> onOpen;

    void openDistrictDialog() override { record(QStringLiteral("district")); }
    void openTaxYearDialog() override { record(QStringLiteral("taxYear")); }
    void openAddDialog() override { record(QStringLiteral("add")); }
    void openChangeDialog() override { record(QStringLiteral("change")); }
    void openSubmitWizard() override { record(QStringLiteral("submit")); }
    void openHelp() override { record(QStringLiteral("help")); }
    void openAbout() override { record(QStringLiteral("about")); }
    void openImportCharges() override { record(QStringLiteral("import")); }

private:
    void record(const QString &window) {
        opened.append(window);
        if (onOpen)
            onOpen();
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Points into fx->forms and is cleared in cleanup before fx is reset, so it is never used
    // after the fixture is gone.
    TRegionalDistrictPayments *window = nullptr;

    // find, text and enabled all look controls up by object name inside window.
    template <typename T> T *find(const char *name) { return control<T>(window, name); }
    QString text(const char *label) { return find<QLabel>(label)->text(); }
    bool enabled(const char *action) { return find<QAction>(action)->isEnabled(); }

    // The document state with a district, as after Start New.
    void openDocument() {
        // The district is set first so the header has values. setNew then starts an empty charge
        // file.
        window->document().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        window->document().setNew();
        // CloseWelcomGroup swaps the welcome panel for the status and payments panels and reruns
        // the code and name check (see checkRunsWhenShownAndWhenTheDocumentOpens).
        window->CloseWelcomGroup();
    }

    // Shown, so that its controls take clicks.
    void showWindow() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        // Tests that write settings call create() again afterwards, so the rebuilt forms read
        // those settings.
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
    }
    void cleanup() {
        window = nullptr;
        fx.reset();
    }

    void createsTheEightWindowsWithTheirCaptions() {
        // The list is compared by position with expected and classes, so creation order matters.
        const QList<QWidget *> windows = fx->forms->windows();
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("RegionalDistrictPayments"), QStringLiteral("Drovan")},
            {QStringLiteral("RegionalDistrictMaintenance"),
             QStringLiteral("Drovan: Regional District / Municipality Maintenance")},
            {QStringLiteral("Payment_Add"), QStringLiteral("Drovan: Add a Charge")},
            {QStringLiteral("Form_Tax_Year"), QStringLiteral("Drovan: Enter Collection Tax Year")},
            {QStringLiteral("Payment_Change"), QStringLiteral("Drovan: Change Charge")},
            {QStringLiteral("Help"), QStringLiteral("Drovan: Help")},
            {QStringLiteral("AboutBox"), QStringLiteral("About Drovan")},
            {QStringLiteral("SubmitPayments"), QStringLiteral("Drovan: Submit Charges")},
        };
        QCOMPARE(windows.size(), expected.size());
        const char *classes[] = {"TRegionalDistrictPayments",
                                 "TRegionalDistrictMaintenance",
                                 "TPayment_Add",
                                 "TForm_Tax_Year",
                                 "TPayment_Change",
                                 "THelp",
                                 "TAboutBox",
                                 "TSubmitPayments"};
        for (int i = 0; i < windows.size(); ++i) {
            QCOMPARE(windows[i]->objectName(), expected[i].first);
            QCOMPARE(windows[i]->windowTitle(), expected[i].second);
            // endsWith lets a namespace-qualified class name still match.
            QVERIFY(QByteArray(windows[i]->metaObject()->className()).endsWith(classes[i]));
            QVERIFY(!windows[i]->isVisible());
        }
    }

    void startsInTheWelcomeState() {
        QVERIFY(!find<QGroupBox>("GroupBox_Welcome")->isHidden());
        QCOMPARE(find<QGroupBox>("GroupBox_Welcome")->title(), QStringLiteral("( Welcome )"));
        QCOMPARE(find<QPushButton>("Button_Welcome_New")->text(), QStringLiteral("Start New"));
        QCOMPARE(find<QPushButton>("Button_Welcome_Load")->text(),
                 QStringLiteral("Load Saved File"));
        for (const char *hidden : {"GroupBox_Status", "GroupBox_Payments", "Label_Unsaved_Changes",
                                   "Label_Status_PaymentFile2", "Label_TotalPaymentAmount_Number"})
            QVERIFY2(find<QWidget>(hidden)->isHidden(), hidden);
        QVERIFY(find<QTableView>("cxGrid_Payments")->isHidden());
        QVERIFY(!find<QPushButton>("Button_Save")->isEnabled());
        for (const char *on : {"MenuNew", "MenuExit", "MenuHelp", "MenuAbout"})
            QVERIFY2(enabled(on), on);
        for (const char *off :
             {"MenuSaveAs", "MenuAdd", "MenuChange", "MenuDelete", "MenuDeleteAll",
              "Menu_ViewPayment", "Menu_ViewExplanationType", "Menu_ViewExplanationNote"})
            QVERIFY2(!enabled(off), off);
        // The action caption keeps its trailing space.
        QCOMPARE(find<QAction>("Menu_ViewPayment")->text(), QStringLiteral("Payment "));
        QCOMPARE(text("Label_Code_Text"), QStringLiteral("Regional District Code:"));
        QCOMPARE(text("Label_Name_Text"), QStringLiteral("Regional District Name:"));
        // With no remembered district, the header shows "00" and the not-selected name.
        QCOMPARE(text("Label_Code"), QStringLiteral("00"));
        QCOMPARE(text("Label_Name"), QStringLiteral("The Regional District is not selected"));
        QCOMPARE(text("Label_Tax_Year"), QStringLiteral("CCYY"));
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("Selection of charge file"));
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("0.00"));
    }

    void createReadsTheRememberedDistrict() {
        // The stored Type is the code caption; the name caption switches to match it
        // ("Municipality Code:" gives "Municipality Name:").
        QVERIFY(fx->settings.write(kSettingsSection, settings::Type, "Municipality Code:"));
        QVERIFY(fx->settings.write(kSettingsSection, settings::Code, "201"));
        QVERIFY(fx->settings.write(kSettingsSection, settings::Name, "CASTLEGAR "));
        // create() runs again after the writes so the new window reads them.
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        QCOMPARE(text("Label_Code_Text"), QStringLiteral("Municipality Code:"));
        QCOMPARE(text("Label_Name_Text"), QStringLiteral("Municipality Name:"));
        QCOMPARE(text("Label_Code"), QStringLiteral("201"));
        // The stored name is shown as is, trailing space included.
        QCOMPARE(text("Label_Name"), QStringLiteral("CASTLEGAR "));
    }

    void showPlacesTheWindow() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Shown at 100,100 with size 900×500; after File New the size is 1000×700 (see
        // fileNewAsksFirstWithUnsavedChanges).
        QCOMPARE(window->geometry(), QRect(100, 100, 900, 500));
    }

    void closeAsksOnlyWithUnsavedChanges() {
        window->show();
        // With no unsaved changes, close proceeds and asks nothing.
        QVERIFY(window->close());
        QVERIFY(fx->prompts.questions.isEmpty());

        window->show();
        openDocument();
        addCharge(window->document(), "12345.678", "5");
        window->document().markUnsaved();
        // answers supplies one reply per question in turn; false is No.
        fx->prompts.answers = {false};
        // No refuses the close: the window stays visible and the charge and the unsaved flag are
        // kept.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(fx->prompts.questions.size(), 1);
        QCOMPARE(fx->prompts.questions[0].caption, QStringLiteral("Warning"));
        QCOMPARE(fx->prompts.questions[0].text,
                 QStringLiteral(
                     "You have unsaved changes that will be lost\n\nDo you wish to continue?"));
        QCOMPARE(fx->prompts.questions[0].icon, PromptIcon::Warning);
        QCOMPARE(window->document().charges().rowCount(), 1u);
        QVERIFY(window->document().hasUnsavedChanges());

        // Yes lets the same close go through.
        fx->prompts.answers = {true};
        QVERIFY(window->close());
    }

    void deleteAsksAndKeepsTheTotalExact() {
        showWindow();
        openDocument();
        // Currency amounts add exactly: 0.10 + 0.20 shows as 0.30.
        addCharge(window->document(), "1.000", "0.10");
        addCharge(window->document(), "2.000", "0.20");
        // Marked saved so that the later delete is what sets the unsaved state.
        window->document().markSaved();
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("0.30"));
        QVERIFY(enabled("MenuDeleteAll"));

        // Declining the Confirmation keeps both rows and the saved state.
        fx->prompts.answers = {false};
        clickOn(window, "Button_Payments_Delete");
        QCOMPARE(fx->prompts.questions.last().caption, QStringLiteral("Confirmation"));
        QCOMPARE(fx->prompts.questions.last().text,
                 QStringLiteral("You are about to delete\n\nDo you wish to continue?"));
        QCOMPARE(fx->prompts.questions.last().icon, PromptIcon::Question);
        QCOMPARE(window->document().charges().rowCount(), 2u);
        QVERIFY(!window->document().hasUnsavedChanges());

        // The grid's selection is the current row: delete the first one.
        auto *grid = find<QTableView>("cxGrid_Payments");
        // Selecting a grid row sets the document's current row, which is the row Delete removes.
        grid->selectRow(0);
        QCOMPARE(window->document().charges().currentRow(), 0u);
        fx->prompts.answers = {true};
        // Deleting row 0 leaves folio 2.000, a total of 0.20, the unsaved label shown and Save
        // enabled.
        clickOn(window, "Button_Payments_Delete");
        QCOMPARE(window->document().charges().rowCount(), 1u);
        QCOMPARE(window->document().charges().folioNumber(0), std::string_view("2.000"));
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("0.20"));
        QVERIFY(!find<QLabel>("Label_Unsaved_Changes")->isHidden());
        QVERIFY(find<QPushButton>("Button_Save")->isEnabled());
        QVERIFY(find<QPushButton>("Button_Payments_Delete")->isEnabled());

        fx->prompts.answers = {true};
        // Deleting the last row empties the table; Change, Delete and their menu items turn off
        // while Add stays on.
        clickOn(window, "Button_Payments_Delete");
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("0.00"));
        QVERIFY(!find<QPushButton>("Button_Payments_Change")->isEnabled());
        QVERIFY(!find<QPushButton>("Button_Payments_Delete")->isEnabled());
        for (const char *off : {"MenuChange", "MenuDelete", "MenuDeleteAll"})
            QVERIFY2(!enabled(off), off);
        QVERIFY(enabled("MenuAdd"));
    }

    void deleteAllAsksFirst() {
        showWindow();
        openDocument();
        // 1234.5 + 1 = 1235.5. The total label shows "1,235.50" with grouping and two decimals,
        // while the hidden number label holds "1235.5".
        addCharge(window->document(), "1.000", "1234.5");
        addCharge(window->document(), "2.000", "1");
        window->document().markSaved();
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("1,235.50"));
        QCOMPARE(text("Label_TotalPaymentAmount_Number"), QStringLiteral("1235.5"));

        fx->prompts.answers = {false};
        triggerOn(window, "MenuDeleteAll");
        QCOMPARE(fx->prompts.questions.last().text,
                 QStringLiteral("You are about to delete ALL charges\n\nDo you wish to continue?"));
        QCOMPARE(window->document().charges().rowCount(), 2u);

        fx->prompts.answers = {true};
        triggerOn(window, "MenuDeleteAll");
        // Yes empties the table and marks the document unsaved.
        QVERIFY(window->document().charges().isEmpty());
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("0.00"));
        QVERIFY(window->document().hasUnsavedChanges());
        QVERIFY(!find<QPushButton>("Button_Payments_Delete")->isEnabled());
        QVERIFY(!enabled("MenuDeleteAll"));
    }

    void fileNewAsksFirstWithUnsavedChanges() {
        window->show();
        openDocument();
        // Appending the charge after setNew is enough to make File New ask; markUnsaved is not
        // called.
        addCharge(window->document(), "1.000", "3");
        // No keeps everything.
        fx->prompts.answers = {false};
        triggerOn(window, "MenuNew");
        QCOMPARE(fx->prompts.questions.size(), 1);
        QCOMPARE(fx->prompts.questions[0].caption, QStringLiteral("Warning"));
        QCOMPARE(fx->prompts.questions[0].text,
                 QStringLiteral(
                     "You have unsaved changes that will be lost\n\nDo you wish to continue?"));
        QCOMPARE(fx->prompts.questions[0].icon, PromptIcon::Warning);
        QCOMPARE(window->document().charges().rowCount(), 1u);
        QVERIFY(!find<QLabel>("Label_Unsaved_Changes")->isHidden());
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isHidden());
        QVERIFY(enabled("MenuAdd"));
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("3.00"));

        // Yes goes on as before; without unsaved changes nothing is asked.
        fx->prompts.answers = {true};
        // The count goes from 1 to 2, so exactly one more question was asked before the reset.
        triggerOn(window, "MenuNew");
        QCOMPARE(fx->prompts.questions.size(), 2);
        QVERIFY(window->document().charges().isEmpty());
        QVERIFY(!window->document().hasUnsavedChanges());
        QVERIFY(find<QLabel>("Label_Unsaved_Changes")->isHidden());
        QVERIFY(!find<QGroupBox>("GroupBox_Welcome")->isHidden());
        for (const char *hidden : {"GroupBox_Status", "GroupBox_Payments", "cxGrid_Payments"})
            QVERIFY2(find<QWidget>(hidden)->isHidden(), hidden);
        for (const char *off : {"MenuSaveAs", "MenuAdd", "Menu_ViewPayment", "MenuDeleteAll"})
            QVERIFY2(!enabled(off), off);
        // File New resizes the window to 1000×700.
        QCOMPARE(window->geometry(), QRect(100, 100, 1000, 700));
        // The header and status text stay for Start New or Load to set again.
        QCOMPARE(text("Label_Code"), QStringLiteral("07"));
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("New charge file"));
    }

    // The window is never shown; isHidden reflects the panels' own hide flags.
    void documentPanelsFollowTheRowCount() {
        openDocument();
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isHidden());
        QVERIFY(!find<QGroupBox>("GroupBox_Status")->isHidden());
        QVERIFY(!find<QTableView>("cxGrid_Payments")->isHidden());
        for (const char *on : {"MenuSaveAs", "MenuAdd", "Menu_ViewPayment",
                               "Menu_ViewExplanationType", "Menu_ViewExplanationNote"})
            QVERIFY2(enabled(on), on);
        // Change stays off until the table has a row.
        QVERIFY(!enabled("MenuChange"));
        addCharge(window->document(), "1.000", "3");
        QVERIFY(enabled("MenuChange"));
        QVERIFY(find<QPushButton>("Button_Payments_Change")->isEnabled());
    }

    void gridShowsTheChargeTable() {
        openDocument();
        addCharge(window->document(), "12345.678", "1234.5");
        auto *grid = find<QTableView>("cxGrid_Payments");
        QAbstractItemModel *model = grid->model();
        // The tester checks the model's consistency on every change while it lives and reports
        // problems as QtTest failures.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList captions = {QStringLiteral("Jur"),
                                      QStringLiteral("Folio #"),
                                      QStringLiteral("Name"),
                                      QStringLiteral("Amount"),
                                      QStringLiteral("Explanation"),
                                      QStringLiteral("Explanation Note"),
                                      QStringLiteral("Explanation Type")};
        QCOMPARE(model->columnCount(), captions.size());
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        QCOMPARE(
            model->index(0, ChargeTableModel::column(ChargeColumn::Folio_Number)).data().toString(),
            QStringLiteral("12345.678"));
        // RawValueRole gives the unformatted amount, "1234.5", rather than the grid's display
        // text.
        QCOMPARE(model->index(0, ChargeTableModel::column(ChargeColumn::Payment_Amount))
                     .data(ChargeTableModel::RawValueRole)
                     .toString(),
                 QStringLiteral("1234.5"));
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        addCharge(window->document(), "2.000", "1");
        QCOMPARE(grid->currentIndex().row(), 1); // an appended row becomes current
    }

    void navigatorMovesTheCurrentRow() {
        openDocument();
        for (const char *folio : {"1.000", "2.000", "3.000"})
            addCharge(window->document(), folio, "1");
        // The navigator buttons move the document's current row. Next on the last row stays at 2,
        // and Prior shows up as the grid's current index, so the grid follows the document.
        find<QToolButton>("NavigatorFirst")->click();
        QCOMPARE(window->document().charges().currentRow(), 0u);
        find<QToolButton>("NavigatorNext")->click();
        QCOMPARE(window->document().charges().currentRow(), 1u);
        find<QToolButton>("NavigatorLast")->click();
        QCOMPARE(window->document().charges().currentRow(), 2u);
        find<QToolButton>("NavigatorNext")->click();
        QCOMPARE(window->document().charges().currentRow(), 2u);
        find<QToolButton>("NavigatorPrior")->click();
        QCOMPARE(find<QTableView>("cxGrid_Payments")->currentIndex().row(), 1);
    }

    void codeAndNameLabelsTakeTheCheckVerdict() {
        // These are the Normal, Error and Warning colours checked in labelStatesHaveTheirColours.
        const QColor skyBlue(166, 202, 240);
        const QColor red(255, 0, 0);
        const QColor yellow(255, 255, 0);
        const QString notOnList = QStringLiteral(
            "Note: This Regional District is not on the valid list. If this is a new Regional "
            "District this may be OK. Please verify that the Regional District is OK.");
        const QString codeMismatch = QStringLiteral(
            "ERROR: The Regional District Code does NOT match with the Regional District Name!");
        const QString nameMismatch = QStringLiteral(
            "ERROR: The Regional District Name does NOT match with the Regional District Code!");
        const QString pleaseSelect = QStringLiteral("Please Select the Regional District");
        // Expected background and tooltip for one label.
        struct Look {
            QColor background;
            QString hint;
        };
        struct Case {
            DistrictKind kind;
            const char *code;
            const char *name;
            // codeText and nameText are the caption labels; code_ and name_ are the value labels.
            Look codeText, code_, nameText, name_;
        };
        // The default header is yellow with the not-on-list note on all four labels. "03" with
        // COWICHAN VALLEY is red, with the code labels blaming the code and the name labels
        // blaming the name. Empty code and name are red, with the please-select hint on the value
        // labels only. "201" CASTLEGAR and "03" CAPITAL are sky blue with no hint.
        const Case cases[] = {
            {DistrictKind::RegionalDistrict,
             "00",
             "The Regional District is not selected",
             {yellow, notOnList},
             {yellow, notOnList},
             {yellow, notOnList},
             {yellow, notOnList}},
            {DistrictKind::RegionalDistrict,
             "03",
             "COWICHAN VALLEY",
             {red, codeMismatch},
             {red, codeMismatch},
             {red, nameMismatch},
             {red, nameMismatch}},
            {DistrictKind::RegionalDistrict,
             "",
             "",
             {red, {}},
             {red, pleaseSelect},
             {red, {}},
             {red, pleaseSelect}},
            {DistrictKind::Municipality,
             "201",
             "CASTLEGAR",
             {skyBlue, {}},
             {skyBlue, {}},
             {skyBlue, {}},
             {skyBlue, {}}},
            {DistrictKind::RegionalDistrict,
             "03",
             "CAPITAL",
             {skyBlue, {}},
             {skyBlue, {}},
             {skyBlue, {}},
             {skyBlue, {}}},
        };
        for (const Case &c : cases) {
            window->document().setDistrict(c.kind, c.code, c.name);
            // Called directly, because setDistrict alone does not recolour the labels.
            window->Set_CodeAndName_Hints();
            const std::pair<const char *, const Look *> labels[] = {
                {"Label_Code_Text", &c.codeText},
                {"Label_Code", &c.code_},
                {"Label_Name_Text", &c.nameText},
                {"Label_Name", &c.name_},
            };
            for (const auto &[name, look] : labels) {
                // Used as the failure message, so a failure names the label and the district.
                const QString where =
                    QStringLiteral("%1 for %2 %3")
                        .arg(QLatin1String(name), QLatin1String(c.code), QLatin1String(c.name));
                QLabel *label = find<QLabel>(name);
                // QVERIFY2 is used here so the message can carry where.
                QVERIFY2(colours::backgroundOf(label) == look->background, qPrintable(where));
                QCOMPARE(label->toolTip(), look->hint);
            }
        }
    }

    void labelStatesHaveTheirColours() {
        QCOMPARE(colours::of(LabelState::Normal), QColor(166, 202, 240));
        QCOMPARE(colours::of(LabelState::Error), QColor(255, 0, 0));
        QCOMPARE(colours::of(LabelState::Warning), QColor(255, 255, 0));
    }

    void checkRunsWhenShownAndWhenTheDocumentOpens() {
        window->show(); // the initial header: not on the list
        // show runs the check, and the default header is off the list, so the code label is
        // yellow.
        QCOMPARE(colours::backgroundOf(find<QLabel>("Label_Code")), colours::yellow);
        window->document().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        // CloseWelcomGroup runs the check again, and "03" CAPITAL turns the label sky blue.
        window->CloseWelcomGroup();
        QCOMPARE(colours::backgroundOf(find<QLabel>("Label_Code")), colours::skyBlue);
    }

    void checkRunsAfterTheDistrictDialogEvenWhenCancelled() {
        window->document().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        window->CloseWelcomGroup();
        QCOMPARE(colours::backgroundOf(find<QLabel>("Label_Name")), colours::skyBlue);
        // Changed behind the labels' back: only a new run of the check shows it.
        window->document().setDistrict(DistrictKind::RegionalDistrict, "03", "COWICHAN VALLEY");
        // The dialog is rejected, yet the name label turns red, so the check runs after the
        // district dialog whatever its result.
        whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        find<QPushButton>("Button_Status_RegionalDistrict")->click();
        QCOMPARE(colours::backgroundOf(find<QLabel>("Label_Name")), colours::red);
    }

    void startNewCancelledOnAFirstRunStaysWelcome() {
        showWindow();
        // Read with default "x", the value comes back empty, so cancelling writes the key as empty
        // rather than leaving it absent.
        QVERIFY(fx->settings.write(kSettingsSection, settings::Jurisdiction, "761 VICTORIA RURAL"));
        whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        clickOn(window, "Button_Welcome_New");
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Jurisdiction, "x"), std::string());
        // The status text already reads "New charge file", but the welcome panel stays and nothing
        // is unsaved.
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("New charge file"));
        QVERIFY(!find<QGroupBox>("GroupBox_Welcome")->isHidden());
        QVERIFY(find<QGroupBox>("GroupBox_Status")->isHidden());
        QVERIFY(!window->document().hasUnsavedChanges());
    }

    void startNewWithARememberedDistrictOpensTheDocument() {
        QVERIFY(fx->settings.write(kSettingsSection, settings::Code, "07"));
        QVERIFY(fx->settings.write(kSettingsSection, settings::Name, "CENTRAL OKANAGAN"));
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        // The fixture clock is in 2012 and the tax year label shows 2011.
        fx->clock.set(Date{2012, 3, 31});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The modal dialog is rejected, yet with code and name remembered in settings the document
        // still opens, unchanged and with Save off.
        whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        clickOn(window, "Button_Welcome_New");
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isHidden());
        QVERIFY(!find<QGroupBox>("GroupBox_Status")->isHidden());
        QCOMPARE(text("Label_Tax_Year"), QStringLiteral("2011"));
        QCOMPARE(text("Label_Code"), QStringLiteral("07"));
        QVERIFY(!window->document().hasUnsavedChanges());
        QVERIFY(!find<QPushButton>("Button_Save")->isEnabled());
    }

    void opensEveryWindowThroughItsOpener() {
        RecordingOpener opener;
        // Built with the fixture's services and the recording opener, so each control's request
        // reaches the opener.
        TRegionalDistrictPayments alone(Services{fx->settings, fx->prompts, fx->clock}, opener);
        alone.document().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        alone.CloseWelcomGroup();
        const auto click = [&](const char *name) {
            control<QPushButton>(&alone, name)->click();
        };
        const auto trigger = [&](const char *name) {
            control<QAction>(&alone, name)->trigger();
        };
        // These calls give the order of the expected list below; Add appears twice, once from the
        // button and once from the menu.
        click("Button_Status_RegionalDistrict");
        click("Button_Tax_Year");
        click("Button_Payments_Add");
        trigger("MenuAdd");
        click("Button_Submit");
        trigger("MenuHelp");
        trigger("MenuAbout");
        trigger("MenuImport");
        // Change needs a row to change.
        click("Button_Payments_Change");
        alone.document().appendCharge(charge("1.000", "1"));
        click("Button_Payments_Change");
        QCOMPARE(opener.opened, QStringList({QStringLiteral("district"), QStringLiteral("taxYear"),
                                             QStringLiteral("add"), QStringLiteral("add"),
                                             QStringLiteral("submit"), QStringLiteral("help"),
                                             QStringLiteral("about"), QStringLiteral("import"),
                                             QStringLiteral("change")}));
        // What the opened window changed shows when it returns.
        opener.onOpen = [&] {
            alone.document().setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR");
        };
        // onOpen runs inside this click, and the labels afterwards show "201" with the sky-blue
        // background.
        click("Button_Status_RegionalDistrict");
        QCOMPARE(control<QLabel>(&alone, "Label_Code")->text(), QStringLiteral("201"));
        QCOMPARE(colours::backgroundOf(control<QLabel>(&alone, "Label_Code")),
                 QColor(166, 202, 240));
    }

    void gridFollowsRowChangesWithoutStartingOver() {
        openDocument();
        CollectionDocument &doc = window->document();
        for (const char *folio : {"1.000", "2.000", "3.000"})
            doc.appendCharge(charge(folio, "1"));
        auto *grid = find<QTableView>("cxGrid_Payments");
        QAbstractItemModel *model = grid->model();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each spy counts its signal from here on; the three rows appended above are not counted.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        doc.appendCharge(charge("4.000", "2"));
        QCOMPARE(inserted.size(), 1);
        // rowsInserted passes (parent, first, last); first is 3 because the fourth row goes at the
        // end.
        QCOMPARE(inserted[0][1].toInt(), 3);
        QCOMPARE(grid->currentIndex().row(), 3);

        grid->selectRow(1);
        // Row 1 is changed in place and announced by one dataChanged whose top-left is row 1.
        doc.changeCurrentCharge(charge("2.500", "7"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(
            model->index(1, ChargeTableModel::column(ChargeColumn::Folio_Number)).data().toString(),
            QStringLiteral("2.500"));
        QCOMPARE(grid->currentIndex().row(), 1);

        fx->prompts.answers = {true};
        find<QPushButton>("Button_Payments_Delete")->click();
        QCOMPARE(removed.size(), 1);
        // The removed range starts at row 1, the current row.
        QCOMPARE(removed[0][1].toInt(), 1);
        // The row that followed is current and selected.
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(
            model->index(1, ChargeTableModel::column(ChargeColumn::Folio_Number)).data().toString(),
            QStringLiteral("3.000"));
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid->selectionModel()->selectedRows()[0].row(), 1);
        // None of the single-row changes reset the model.
        QCOMPARE(resets.size(), 0);
        // Folios 1.000, 3.000 and 4.000 remain: 1 + 1 + 2 = 4.00.
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("4.00"));

        // Every cell is in its normal state.
        QCOMPARE(model->index(0, ChargeTableModel::column(ChargeColumn::Payment_Amount))
                     .data(ChargeTableModel::CellStateRole)
                     .toInt(),
                 static_cast<int>(ChargeTableModel::CellState::Normal));

        // A whole new table is one reset.
        fx->prompts.answers = {true};
        // Replacing the whole table is announced by exactly one reset.
        find<QAction>("MenuDeleteAll")->trigger();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model->rowCount(), 0);
    }

    void deletingInTheMiddleOfManyRowsKeepsTheViewWhereItIs() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        openDocument();
        ChargeTable table;
        // All 100000 rows are built in a ChargeTable and handed to the document in one
        // replaceCharges call.
        table.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            table.append(charge(std::to_string(i).c_str(), "1"));
        window->document().replaceCharges(std::move(table));
        auto *grid = find<QTableView>("cxGrid_Payments");
        QAbstractItemModel *model = grid->model();
        grid->scrollTo(model->index(50000, 0), QAbstractItemView::PositionAtCenter);
        grid->selectRow(50000);
        QCOMPARE(window->document().charges().currentRow(), 50000u);
        // Recorded so the test can show that the delete leaves the scroll position unchanged.
        const int scrolled = grid->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        const int top = grid->rowAt(0);

        fx->prompts.answers = {true};
        find<QPushButton>("Button_Payments_Delete")->click();
        QCOMPARE(model->rowCount(), 99999);
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
        QCOMPARE(grid->rowAt(0), top);
        QCOMPARE(grid->currentIndex().row(), 50000);
        QCOMPARE(model->index(50000, ChargeTableModel::column(ChargeColumn::Folio_Number))
                     .data()
                     .toString(),
                 QStringLiteral("50001"));
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid->selectionModel()->selectedRows()[0].row(), 50000);
        // The deleted row's neighbours and its replacement are still inside the viewport.
        for (int row : {49999, 50000, 50001})
            QVERIFY(grid->viewport()->rect().contains(grid->visualRect(model->index(row, 0))));
        // 99999 rows at 1 each gives 99,999.00.
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("99,999.00"));
    }

    void startNewThroughTheDistrictAndTaxYearDialogs() {
        showWindow();
        // The user types the district into the list, the OK rule runs, and OK is clicked.
        whenModalOpens([this](QWidget *dialog) {
            RejectLeftOpen closer{static_cast<QDialog *>(dialog)};
            QVERIFY(dialog->objectName() == QStringLiteral("RegionalDistrictMaintenance"));
            QTest::mouseClick(control<QRadioButton>(dialog, "RadioButton_RD"), Qt::LeftButton);
            QLineEdit *typed = control<QComboBox>(dialog, "ComboBox_RegionalDistrict")->lineEdit();
            typed->selectAll();
            QTest::keyClicks(typed, QStringLiteral("07 CENTRAL OKANAGAN"));
            auto *district = static_cast<TRegionalDistrictMaintenance *>(dialog);
            // Called before OK so the check on the typed text has run when OK is clicked.
            district->tickCheckTimer();
            clickOn(dialog, "Button_OK");
        });
        clickOn(window, "Button_Welcome_New");
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isHidden());
        QCOMPARE(text("Label_Code"), QStringLiteral("07"));
        QCOMPARE(text("Label_Name"), QStringLiteral("CENTRAL OKANAGAN"));
        QCOMPARE(text("Label_Tax_Year"), QStringLiteral("2011"));
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("New charge file"));
        QVERIFY(find<QLabel>("Label_Unsaved_Changes")->isHidden());
        QCOMPARE(colours::backgroundOf(find<QLabel>("Label_Code")), QColor(166, 202, 240));

        // The tax year "..." opens the tax year dialog; a typed year and OK change the document.
        whenModalOpens([](QWidget *dialog) {
            RejectLeftOpen closer{static_cast<QDialog *>(dialog)};
            QVERIFY(dialog->objectName() == QStringLiteral("Form_Tax_Year"));
            QLineEdit *typed = control<QComboBox>(dialog, "ComboBox_Tax_Year")->lineEdit();
            typed->selectAll();
            QTest::keyClicks(typed, QStringLiteral("2010"));
            static_cast<TForm_Tax_Year *>(dialog)->tickCheckTimer();
            clickOn(dialog, "Button_Tax_Year_OK");
        });
        clickOn(window, "Button_Tax_Year");
        QCOMPARE(text("Label_Tax_Year"), QStringLiteral("2010"));
        // Changing the tax year marks the document unsaved, unlike Start New.
        QVERIFY(!find<QLabel>("Label_Unsaved_Changes")->isHidden());
        QVERIFY(find<QPushButton>("Button_Save")->isEnabled());
    }

    void doubleClickOnTheGridOpensTheChangeDialog() {
        RecordingOpener opener;
        TRegionalDistrictPayments alone(Services{fx->settings, fx->prompts, fx->clock}, opener);
        alone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alone));
        alone.document().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        alone.CloseWelcomGroup();
        for (const char *folio : {"1.000", "2.000", "3.000"})
            alone.document().appendCharge(charge(folio, "1"));
        auto *grid = control<QTableView>(&alone, "cxGrid_Payments");
        // The Change dialog opens for the row double-clicked, which is then the current row.
        int rowWhenOpened = -1;
        opener.onOpen = [&] {
            // value_or(99) turns "no current row" into 99, which is none of the three rows.
            rowWhenOpened = static_cast<int>(alone.document().charges().currentRow().value_or(99));
        };
        const QRect cell =
            grid->visualRect(grid->model()->index(1, ChargeTableModel::column(ChargeColumn::Name)));
        // The single click selects row 1, and the double-click on the same cell opens Change.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Exactly one request was made, for the Change window.
        QCOMPARE(opener.opened, QStringList{QStringLiteral("change")});
        QCOMPARE(rowWhenOpened, 1);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
