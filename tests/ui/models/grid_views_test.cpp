/*
 * Drives the regional district payments window through its grid-view selector. A fresh window is
 * built for every slot, with fixture services and an opener whose Add step appends a charge
 * straight to the document. Slots switch among the charges grid and the two summary grids by radio
 * button and by View menu item. They check which widgets show, which button is checked, how often
 * each summary model resets, that a summary stays a snapshot until chosen again, and that the
 * current charge row survives. Further slots check red cell painting in the charges grid and the
 * summary models on their own.
 */
#include "UiFixture.h"
#include "models/ChargeGridDelegate.h"
#include "models/ChargeTableModel.h"
#include "models/SummaryModels.h"
#include "platform/Platform.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/WindowOpener.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <functional>

#include <limits>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Fixed locales let the expected text use $ with comma grouping, or German separators, whatever
// the machine's own locale is.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Only the explanation, type button and amount vary; the amount text must parse, since the
// optional is dereferenced unchecked.
ChargeRecord charge(const char *explanation, const char *button, const char *amount) {
    return ChargeRecord{"701",       "12345.678", "SMITH", *Currency::parse(amount),
                        explanation, "",          button};
}

// Reads one cell as text in the given role, the display role by default.
QString cell(const QAbstractItemModel &model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

// Opens nothing; the Add dialog's part is played by a step that appends through the document.
class ScriptedOpener final : public WindowOpener {
public:
    // Runs in place of the Add dialog; while it is left empty, choosing Add changes nothing.
    std::function<void()> onAdd;

    // The other dialogs are never shown: each of these returns at once, so actions that would open
    // them leave the window as it was.
    void openDistrictDialog() override {}
    void openTaxYearDialog() override {}
    // onAdd is called only when a slot has set it, so Edit > Payment Add does nothing in slots
    // that do not script it.
    void openAddDialog() override {
        if (onAdd)
            onAdd();
    }
    void openChangeDialog() override {}
    void openSubmitWizard() override {}
    void openHelp() override {}
    void openAbout() override {}
};

// Header captions left to right, so a grid's whole column layout compares in one step.
QStringList captions(const QAbstractItemModel &model) {
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

} // namespace

class GridViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // The window is built on a reference to this opener, so cleanup releases the window before the
    // opener.
    std::unique_ptr<ScriptedOpener> opener;
    // Rebuilt in init for every slot, so no slot sees another's document, view choice or menu
    // state.
    std::unique_ptr<TRegionalDistrictPayments> window;

    // Looks up a control of the window by object name through the fixture's control helper.
    template <typename T> T *find(const char *name) { return control<T>(window.get(), name); }
    QTableView *grid(const char *name) { return find<QTableView>(name); }
    // Uses isHidden rather than isVisible: isHidden reflects whether the widget itself is hidden.
    // Most slots can therefore check the views without ever showing the window.
    bool shown(const char *name) { return !find<QWidget>(name)->isHidden(); }

    // Which of the three grids and the charges panel show, as one text for comparing.
    QString visibleView() {
        // The names are tested in a fixed order, so equal texts mean the same set of shown
        // widgets, and an empty text means none shows.
        QStringList parts;
        for (const char *name : {"cxGrid_Payments", "GroupBox_Payments", "cxGrid_Summary_Button",
                                 "cxGrid_Summary_Note"})
            if (shown(name))
                parts << QString::fromLatin1(name);
        return parts.join(QLatin1Char(' '));
    }
    QString selectedViewButton() {
        // Every checked view button is listed, so two checked at once would produce two names
        // instead of passing.
        QStringList parts;
        for (const char *name : {"RadioButton_Payments", "RadioButton_Button", "RadioButton_Note"})
            if (find<QRadioButton>(name)->isChecked())
                parts << QString::fromLatin1(name);
        return parts.join(QLatin1Char(' '));
    }

    // Sets a district, starts a new document and closes the welcome group. Before this call the
    // window is in its welcome state with no grid shown.
    void openDocument() {
        window->document().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        window->document().setNew();
        window->CloseWelcomGroup();
    }
    // Three charges, two of them Water. The type summary's Water row totals 10 + 2.25 = 12.25 and
    // its Garbage row holds 1234.5.
    void addCharges() {
        CollectionDocument &doc = window->document();
        doc.appendCharge(charge("METER WATER", "Water", "10"));
        doc.appendCharge(charge("BIN GARBAGE", "Garbage", "1234.5"));
        doc.appendCharge(charge("WATER", "Water", "2.25"));
    }

    // Expected visibleView texts. The Amounts view shows the charges grid together with its panel;
    // each summary view shows only its own grid.
    const QString amountsView = QStringLiteral("cxGrid_Payments GroupBox_Payments");
    const QString typeView = QStringLiteral("cxGrid_Summary_Button");
    const QString noteView = QStringLiteral("cxGrid_Summary_Note");

private Q_SLOTS:
    void init() {
        // Amounts show in this locale's currency format in every grid.
        QLocale::setDefault(kUs);
        // Created in this order because the window takes its services from the fixture and a
        // reference to the opener.
        fx = std::make_unique<UiFixture>();
        opener = std::make_unique<ScriptedOpener>();
        window = std::make_unique<TRegionalDistrictPayments>(
            Services{fx->settings, fx->prompts, fx->clock}, *opener);
    }
    void cleanup() {
        // Released in reverse order of creation, so the window goes before the opener and fixture
        // it was given. The C locale is then restored so later slots do not inherit the US
        // default.
        window.reset();
        opener.reset();
        fx.reset();
        QLocale::setDefault(QLocale::c());
    }

    void viewSelectorStartsOnAmounts() {
        QCOMPARE(find<QGroupBox>("GroupBox_View")->title(), QStringLiteral("< Grid View >"));
        QCOMPARE(find<QRadioButton>("RadioButton_Payments")->text(), QStringLiteral("Amounts"));
        QCOMPARE(find<QRadioButton>("RadioButton_Button")->text(), QStringLiteral("Expl. 1."));
        QCOMPARE(find<QRadioButton>("RadioButton_Note")->text(), QStringLiteral("Expl. 2."));
        // Amounts is already checked in the welcome state, before any document is open.
        QCOMPARE(selectedViewButton(), QStringLiteral("RadioButton_Payments"));
        // The welcome state shows no grid.
        QCOMPARE(visibleView(), QString());
        openDocument();
        QCOMPARE(visibleView(), amountsView);
        // The summary grids carry their models and captions from the start, before any summary has
        // been built.
        QCOMPARE(captions(*grid("cxGrid_Summary_Button")->model()),
                 (QStringList{QStringLiteral("Type"), QStringLiteral("Amount")}));
        QCOMPARE(captions(*grid("cxGrid_Summary_Note")->model()),
                 (QStringList{QStringLiteral("Type"), QStringLiteral("Explanation"),
                              QStringLiteral("Amount")}));
        // Both summary grids select whole rows and offer no way to edit.
        for (const char *name : {"cxGrid_Summary_Button", "cxGrid_Summary_Note"}) {
            QCOMPARE(grid(name)->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(grid(name)->editTriggers(), QAbstractItemView::NoEditTriggers);
        }
    }

    void radioButtonsSwitchTheViews() {
        openDocument();
        addCharges();
        find<QRadioButton>("RadioButton_Button")->click();
        QCOMPARE(visibleView(), typeView);
        QAbstractItemModel *types = grid("cxGrid_Summary_Button")->model();
        // Four type rows in fixed order: row 0 is Garbage at 1234.50, row 2 is Water at 10 + 2.25
        // = 12.25.
        QCOMPARE(types->rowCount(), 4);
        QCOMPARE(cell(*types, 0, TypeSummaryModel::Payment_Amount), QStringLiteral("$1,234.50"));
        QCOMPARE(cell(*types, 2, TypeSummaryModel::Payment_Amount), QStringLiteral("$12.25"));

        find<QRadioButton>("RadioButton_Note")->click();
        QCOMPARE(visibleView(), noteView);
        QAbstractItemModel *notes = grid("cxGrid_Summary_Note")->model();
        // One row per explanation; the three explanations differ, so there are three rows, with
        // WATER last at 2.25.
        QCOMPARE(notes->rowCount(), 3);
        QCOMPARE(cell(*notes, 0, NoteSummaryModel::Explanation), QStringLiteral("BIN GARBAGE"));
        QCOMPARE(cell(*notes, 1, NoteSummaryModel::Explanation), QStringLiteral("METER WATER"));
        QCOMPARE(cell(*notes, 2, NoteSummaryModel::Payment_Amount), QStringLiteral("$2.25"));

        find<QRadioButton>("RadioButton_Payments")->click();
        QCOMPARE(visibleView(), amountsView);
        QCOMPARE(selectedViewButton(), QStringLiteral("RadioButton_Payments"));
    }

    void viewItemsRunTheirViewAndSelectTheButton() {
        openDocument();
        addCharges();
        // modelReset counts how many times each summary is built, because every build replaces the
        // rows as a whole.
        QSignalSpy typeBuilds(grid("cxGrid_Summary_Button")->model(),
                              &QAbstractItemModel::modelReset);
        QSignalSpy noteBuilds(grid("cxGrid_Summary_Note")->model(),
                              &QAbstractItemModel::modelReset);
        find<QAction>("Menu_ViewExplanationType")->trigger();
        QCOMPARE(visibleView(), typeView);
        QCOMPARE(selectedViewButton(), QStringLiteral("RadioButton_Button"));
        // Selecting the button afterwards does not build the summary a second time.
        QCOMPARE(typeBuilds.size(), 1);

        find<QAction>("Menu_ViewExplanationNote")->trigger();
        QCOMPARE(visibleView(), noteView);
        QCOMPARE(selectedViewButton(), QStringLiteral("RadioButton_Note"));
        QCOMPARE(noteBuilds.size(), 1);
        QCOMPARE(grid("cxGrid_Summary_Note")->model()->rowCount(), 3);

        find<QAction>("Menu_ViewPayment")->trigger();
        QCOMPARE(visibleView(), amountsView);
        QCOMPARE(selectedViewButton(), QStringLiteral("RadioButton_Payments"));
        // Returning to Amounts builds neither summary, so there is still one build each.
        QCOMPARE(typeBuilds.size() + noteBuilds.size(), 2);

        // A View item chosen again rebuilds its view even though its button is already selected.
        find<QAction>("Menu_ViewExplanationType")->trigger();
        find<QAction>("Menu_ViewExplanationType")->trigger();
        // From Amounts the first trigger builds it (2), and the repeat while it is already shown
        // builds it again (3).
        QCOMPARE(typeBuilds.size(), 3);
        QCOMPARE(visibleView(), typeView);
    }

    void summaryIsASnapshotUntilChosenAgain() {
        openDocument();
        addCharges();
        // Stands in for the Add dialog: appends a Water charge of 100 and marks the document
        // unsaved.
        opener->onAdd = [this] {
            window->document().appendCharge(charge("WATER", "Water", "100"));
            window->document().markUnsaved();
        };
        QAbstractItemModel *types = grid("cxGrid_Summary_Button")->model();
        QAbstractItemModel *notes = grid("cxGrid_Summary_Note")->model();

        find<QRadioButton>("RadioButton_Button")->click();
        QCOMPARE(cell(*types, 2, TypeSummaryModel::Payment_Amount), QStringLiteral("$12.25"));
        // Edit > Payment Add stays available in a summary view and changes only the charges.
        QVERIFY(find<QAction>("MenuAdd")->isEnabled());
        find<QAction>("MenuAdd")->trigger();
        QCOMPARE(window->document().charges().rowCount(), 4u);
        // Still 12.25: the shown type summary does not follow the new charge.
        QCOMPARE(cell(*types, 2, TypeSummaryModel::Payment_Amount), QStringLiteral("$12.25"));
        QCOMPARE(visibleView(), typeView);
        // Chosen again from the View menu: rebuilt.
        find<QAction>("Menu_ViewExplanationType")->trigger();
        // Rebuilt from four charges: 10 + 2.25 + 100 = 112.25.
        QCOMPARE(cell(*types, 2, TypeSummaryModel::Payment_Amount), QStringLiteral("$112.25"));

        // Another view and back again rebuilds it too; so for the note summary.
        find<QRadioButton>("RadioButton_Note")->click();
        // Switching to Note builds the note summary afresh, so WATER now totals 2.25 + 100 =
        // 102.25.
        QCOMPARE(cell(*notes, 2, NoteSummaryModel::Payment_Amount), QStringLiteral("$102.25"));
        // One scripted yes for the prompt that Delete All raises.
        fx->prompts.answers = {true};
        find<QAction>("MenuDeleteAll")->trigger();
        QVERIFY(window->document().charges().isEmpty());
        // The charges are gone, but the shown note summary keeps its three rows until it is built
        // again.
        QCOMPARE(notes->rowCount(), 3);
        // Adds one Water charge of 100. Clicking Button and then Note rebuilds both summaries from
        // it, so each shows $100.00 in its Water row.
        find<QAction>("MenuAdd")->trigger();
        find<QRadioButton>("RadioButton_Button")->click();
        find<QRadioButton>("RadioButton_Note")->click();
        QCOMPARE(notes->rowCount(), 1);
        QCOMPARE(cell(*notes, 0, NoteSummaryModel::Payment_Amount), QStringLiteral("$100.00"));
        QCOMPARE(cell(*types, 2, TypeSummaryModel::Payment_Amount), QStringLiteral("$100.00"));
    }

    void buildingASummaryKeepsTheCurrentRow() {
        openDocument();
        addCharges();
        QTableView *main = grid("cxGrid_Payments");
        // Selecting a row in the charges grid moves the document's current charge to it.
        main->selectRow(1);
        QCOMPARE(window->document().charges().currentRow(), 1u);
        find<QRadioButton>("RadioButton_Button")->click();
        // Building either summary, by button or by menu item, leaves the current charge where it
        // was.
        QCOMPARE(window->document().charges().currentRow(), 1u);
        find<QAction>("Menu_ViewExplanationNote")->trigger();
        QCOMPARE(window->document().charges().currentRow(), 1u);
        find<QRadioButton>("RadioButton_Payments")->click();
        // Back on Amounts, both the current index and the one selected row are still row 1.
        QCOMPARE(main->currentIndex().row(), 1);
        QCOMPARE(main->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(main->selectionModel()->selectedRows()[0].row(), 1);
    }

    void fileNewFromASummaryHidesEveryGrid() {
        window->show();
        openDocument();
        addCharges();
        find<QAction>("Menu_ViewExplanationNote")->trigger();
        QCOMPARE(visibleView(), noteView);
        // One scripted yes for the prompt that File > New raises over the open document.
        fx->prompts.answers = {true};
        find<QAction>("MenuNew")->trigger();
        // File > New from a summary view hides all three grids and the charges panel and returns
        // to the welcome state.
        QCOMPARE(visibleView(), QString());
        QVERIFY(shown("GroupBox_Welcome"));
        QVERIFY(!shown("GroupBox_Status"));
        // With no document open, every View item is disabled.
        for (const char *off :
             {"Menu_ViewPayment", "Menu_ViewExplanationType", "Menu_ViewExplanationNote"})
            QVERIFY2(!find<QAction>(off)->isEnabled(), off);
        // The next opening shows the Amounts view with Amounts selected.
        openDocument();
        // The view choice is reset: Amounts shows again, even though Note was the last view before
        // File > New.
        QCOMPARE(visibleView(), amountsView);
        QCOMPARE(selectedViewButton(), QStringLiteral("RadioButton_Payments"));
        QVERIFY(shown("GroupBox_View"));
    }

    void amountsShowInTheCurrencyFormatInEveryGrid() {
        openDocument();
        addCharges();
        // Row 1 of the charges grid is BIN GARBAGE at 1234.5. The same amount is row 0 of both
        // summaries, because Garbage comes first in each.
        QCOMPARE(cell(*grid("cxGrid_Payments")->model(), 1,
                      ChargeTableModel::column(ChargeColumn::Payment_Amount)),
                 QStringLiteral("$1,234.50"));
        find<QRadioButton>("RadioButton_Button")->click();
        QCOMPARE(cell(*grid("cxGrid_Summary_Button")->model(), 0, TypeSummaryModel::Payment_Amount),
                 QStringLiteral("$1,234.50"));
        find<QRadioButton>("RadioButton_Note")->click();
        QCOMPARE(cell(*grid("cxGrid_Summary_Note")->model(), 0, NoteSummaryModel::Payment_Amount),
                 QStringLiteral("$1,234.50"));
    }

    void mainGridPaintsRedCells() {
        window->show();
        // Waits until the window is on screen, so its viewport can be grabbed further down.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        openDocument();
        CollectionDocument &doc = window->document();
        // Row 0: a bad jurisdiction, folio and amount; row 1 sound.
        doc.appendCharge(
            ChargeRecord{"801", "12345.67", "SMITH", Currency{}, "WATER", "", "Water"});
        // Row 1 takes the helper's values. Row 0 differs from them only in jurisdiction, folio and
        // a default-constructed amount, exactly the three cells expected red.
        doc.appendCharge(charge("WATER", "Water", "1"));
        QTableView *main = grid("cxGrid_Payments");
        QAbstractItemModel *model = main->model();
        // Reads the cell state role as an int, to compare against the CellState values.
        const auto stateOf = [&](int row, int column) {
            return model->index(row, column).data(ChargeTableModel::CellStateRole).toInt();
        };
        const int red = static_cast<int>(CellState::Red);
        const int normal = static_cast<int>(CellState::Normal);
        QCOMPARE(stateOf(0, ChargeTableModel::column(ChargeColumn::Jurisdiction)), red);
        QCOMPARE(stateOf(0, ChargeTableModel::column(ChargeColumn::Folio_Number)), red);
        QCOMPARE(stateOf(0, ChargeTableModel::column(ChargeColumn::Name)), normal);
        QCOMPARE(stateOf(0, ChargeTableModel::column(ChargeColumn::Payment_Amount)), red);
        QCOMPARE(stateOf(0, ChargeTableModel::column(ChargeColumn::Explanation_Note)), normal);
        QCOMPARE(stateOf(1, ChargeTableModel::column(ChargeColumn::Jurisdiction)), normal);

        // The handler chooses the background only.
        auto *delegate = qobject_cast<ChargeGridDelegate *>(main->itemDelegate());
        QVERIFY(delegate != nullptr);
        // A fresh option. The handler gives a red cell a pure red background brush and leaves a
        // normal cell's brush at NoBrush.
        QStyleOptionViewItem option;
        delegate->cxGrid_PaymentsDBTableView1CustomDrawCell(
            option, model->index(0, ChargeTableModel::column(ChargeColumn::Jurisdiction)));
        QCOMPARE(option.backgroundBrush.color(), QColor(255, 0, 0));
        QStyleOptionViewItem plain;
        delegate->cxGrid_PaymentsDBTableView1CustomDrawCell(
            plain, model->index(0, ChargeTableModel::column(ChargeColumn::Name)));
        QCOMPARE(plain.backgroundBrush.style(), Qt::NoBrush);

        // And the grid paints with it: a corner of each cell of the unselected row, away from
        // its text.
        main->selectRow(1);
        // Row 1 is selected, so row 0 paints without selection highlight. Each pixel is sampled 2
        // px inside the cell's top-left corner, clear of its text.
        const QImage image = main->viewport()->grab().toImage();
        const auto corner = [&](int row, int column) {
            const QRect rect = main->visualRect(model->index(row, column));
            return image.pixelColor(rect.left() + 2, rect.top() + 2);
        };
        QCOMPARE(corner(0, ChargeTableModel::column(ChargeColumn::Jurisdiction)),
                 QColor(255, 0, 0));
        QCOMPARE(corner(0, ChargeTableModel::column(ChargeColumn::Folio_Number)),
                 QColor(255, 0, 0));
        QCOMPARE(corner(0, ChargeTableModel::column(ChargeColumn::Payment_Amount)),
                 QColor(255, 0, 0));
        // Normal cells show the white viewport background, with no brush of their own.
        QCOMPARE(corner(0, ChargeTableModel::column(ChargeColumn::Name)), QColor(255, 255, 255));
        QCOMPARE(corner(0, ChargeTableModel::column(ChargeColumn::Explanation_Note)),
                 QColor(255, 255, 255));
    }

    void threeModelsPassTheModelTester() {
        openDocument();
        // The testers attach before any change, so each later append, edit, delete and rebuild is
        // checked against the model contract as it happens.
        QAbstractItemModelTester charges(grid("cxGrid_Payments")->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester types(grid("cxGrid_Summary_Button")->model(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester notes(grid("cxGrid_Summary_Note")->model(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        addCharges();
        find<QAction>("Menu_ViewExplanationType")->trigger();
        find<QAction>("Menu_ViewExplanationNote")->trigger();
        // Replaces the current charge with a Sewer one; the Delete button then removes the current
        // charge after one scripted yes.
        window->document().changeCurrentCharge(charge("SEWER", "Sewer", "3"));
        fx->prompts.answers = {true};
        control<QPushButton>(window.get(), "Button_Payments_Delete")->click();
        find<QAction>("Menu_ViewExplanationType")->trigger();
        find<QAction>("Menu_ViewExplanationNote")->trigger();
        // Two charges remain, with different explanations, so there are two note rows.
        QCOMPARE(grid("cxGrid_Summary_Note")->model()->rowCount(), 2);
        fx->prompts.answers = {true};
        find<QAction>("MenuDeleteAll")->trigger();
        find<QAction>("Menu_ViewExplanationNote")->trigger();
        // After Delete All, the rebuilt note summary is empty.
        QCOMPARE(grid("cxGrid_Summary_Note")->model()->rowCount(), 0);
    }

    void sumsBeyondOneAmountShowInTheCurrencyFormat() {
        CurrencySum sum;
        for (int i = 0; i < 2; ++i)
            sum.add(Currency::fromUnits(std::numeric_limits<std::int64_t>::max()));
        // Twice the largest int64 units, at four decimal places per unit, is
        // 1,844,674,407,370,955.1614, which shows rounded to cents.
        QCOMPARE(currencyAmount(sum, kUs), QStringLiteral("$1,844,674,407,370,955.16"));
        CurrencySum small;
        small.add(*Currency::parse("1234.5"));
        QCOMPARE(currencyAmount(small, kGerman),
                 currencyAmount(*Currency::parse("1234.5"), kGerman));
    }

    void typeSummaryModelShowsItsSnapshot() {
        TypeSummaryModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setLocale(kUs);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(captions(model), (QStringList{QStringLiteral("Type"), QStringLiteral("Amount")}));

        ChargeTable table;
        table.append(charge("WATER", "Water", "1234.5"));
        table.append(charge("LATE FEE", "Other", "-7"));
        model.setRows(typeSummary(table));
        // Four fixed type rows whether or not a type has charges. The Other row comes out
        // negative, -7, and shows in the locale's negative pattern.
        QCOMPARE(model.rowCount(), 4);
        const QStringList types = {QStringLiteral("Garbage"), QStringLiteral("Sewer"),
                                   QStringLiteral("Water"), QStringLiteral("Other")};
        const QStringList amounts = {QStringLiteral("$0.00"), QStringLiteral("$0.00"),
                                     QStringLiteral("$1,234.50"), QStringLiteral("($7.00)")};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(cell(model, r, TypeSummaryModel::Explanation_Button), types[r]);
            QCOMPARE(cell(model, r, TypeSummaryModel::Payment_Amount), amounts[r]);
        }
        // The raw role gives the stored amount text, 1234.5, unformatted.
        QCOMPARE(cell(model, 2, TypeSummaryModel::Payment_Amount, TypeSummaryModel::RawValueRole),
                 QStringLiteral("1234.5"));
        QCOMPARE(model.data(model.index(2, TypeSummaryModel::Payment_Amount), Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Read only, whole rows: nothing is editable.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        // A new snapshot replaces the old one as a whole.
        model.setRows(typeSummary(ChargeTable{}));
        // An empty table still gives four rows, each at zero.
        QCOMPARE(cell(model, 2, TypeSummaryModel::Payment_Amount), QStringLiteral("$0.00"));
    }

    void noteSummaryModelShowsItsSnapshot() {
        NoteSummaryModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setLocale(kGerman);
        QCOMPARE(captions(model),
                 (QStringList{QStringLiteral("Type"), QStringLiteral("Explanation"),
                              QStringLiteral("Amount")}));
        ChargeTable table;
        // Longer than the twenty characters the original summary kept: shown whole.
        table.append(charge("BACK LANE COLLECTION GARBAGE", "Garbage", "10"));
        table.append(charge("CAF\xC9 WATER", "Water", "2.5"));
        table.append(charge("BACK LANE COLLECTION GARBAGE", "Garbage", "1000"));
        // The two BACK LANE charges merge into one row of 10 + 1000 = 1010, so two rows remain.
        model.setRows(noteSummary(table));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(cell(model, 0, NoteSummaryModel::Explanation_Button), QStringLiteral("Garbage"));
        QCOMPARE(cell(model, 0, NoteSummaryModel::Explanation),
                 QStringLiteral("BACK LANE COLLECTION GARBAGE"));
        QCOMPARE(cell(model, 0, NoteSummaryModel::Payment_Amount),
                 currencyAmount(*Currency::parse("1010"), kGerman));
        QVERIFY(
            cell(model, 0, NoteSummaryModel::Payment_Amount).contains(QStringLiteral("1.010,00")));
        // The Windows-1252 text reaches the grid as the character it stands for.
        QCOMPARE(cell(model, 1, NoteSummaryModel::Explanation), QStringLiteral("CAF\u00C9 WATER"));
        // The raw role gives 2.5 as stored, with no German separators.
        QCOMPARE(cell(model, 1, NoteSummaryModel::Payment_Amount, NoteSummaryModel::RawValueRole),
                 QStringLiteral("2.5"));
        model.setRows({});
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(GridViewsTest)
#include "grid_views_test.moc"
