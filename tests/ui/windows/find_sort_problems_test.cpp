/*
 * A Qt Test suite that drives the regional district payments window through a UiFixture to check
 * its find bar, column sorting, problem count, problem navigation and the submit wizard's warning.
 * Each test slot gets a fresh fixture and shown window from init, and cleanup drops them
 * afterwards. Most tests start with openSixCharges, which fills the document with six charges in
 * entry order. Tests act as a user would, through header clicks, keys, buttons, modal dialogs
 * answered inside whenModalOpens and queued prompt answers, then read the grid's model, the labels
 * and the document's ChargeTable. A recurring check is that the grid's sorted view and the
 * document's entry order stay apart: entry rows map to view rows through the model, and saving
 * writes entry order.
 */
#include "FileBytes.h"
#include "UiFixture.h"
#include "models/ChargeTableModel.h"
#include "platform/TextCodec.h"
#include "windows/Payment_AddUnit.h"
#include "windows/Payment_ChangeUnit.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Folder of test data files, taken from the DROVAN_TEST_DATA compile definition; the load test
// appends a file name to it.
const QString kDataFolder = QStringLiteral(DROVAN_TEST_DATA);

// Builds a ChargeRecord from plain strings so each test row fits on one line; the optional
// explanation defaults to a garbage charge and the last two fields are always an empty string and
// "Garbage".
ChargeRecord charge(const char *jurisdiction, const char *folio, const char *name,
                    const char *amount, const char *explanation = "BIN GARBAGE") {
    // The parsed amount is dereferenced without a check, so every amount string given here has to
    // parse.
    return ChargeRecord{jurisdiction, folio, name,     *Currency::parse(amount),
                        explanation,  "",    "Garbage"};
}

} // namespace

// Test class whose private slots Qt Test runs one by one, each wrapped in init and cleanup; the
// helpers above the slots read and drive the window and are not run as tests.
class FindSortProblemsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Points into the fixture's forms, so it is only valid between init and cleanup; cleanup
    // clears it before the fixture is reset.
    TRegionalDistrictPayments *window = nullptr;

    // Looks up a child of the window by object name, so every helper below depends on these object
    // names staying as they are.
    template <typename T> T *find(const char *name) { return control<T>(window, name); }
    // The document behind the window; tests change it directly as well as through the UI, and then
    // expect the window to follow.
    CollectionDocument &doc() { return window->document(); }
    // The payments grid, whose model rows are view rows and may be sorted differently from the
    // document's entry rows.
    QTableView *grid() { return find<QTableView>("cxGrid_Payments"); }
    QString text(const char *label) { return find<QLabel>(label)->text(); }

    // Six charges in entry order, each with something to find or sort by.
    void openSixCharges() {
        doc().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc().setTaxYear("2011");
        doc().setNew();
        const ChargeRecord rows[] = {
            charge("761", "12345.678", "SMITH JOHN", "30.00"),
            charge("701", "23456.789", "JONES MARY", "10.00"),
            charge("759", "123456.789", "BLACKSMITH ANN", "250.00"),
            charge("701", "00001.000", "adams carl", "5.50"),
            charge("762", "34567.890", "Baker Dan", "1000.00"),
            charge("701", "45678.901", "ZED ZOE", "75.25"),
        };
        // Appends in array order, so entry rows 0 to 5 are SMITH, JONES, BLACKSMITH, adams, Baker
        // and ZED; three share jurisdiction 701 and the names mix cases, so text sorting depends
        // on collation.
        for (const ChargeRecord &r : rows)
            doc().appendCharge(r);
        // Entry row 0, SMITH JOHN, is current when a test starts, which is where the find and
        // next-problem walks begin.
        doc().setCurrentRow(0);
        window->CloseWelcomGroup();
    }

    // What the grid shows in one column, top to bottom.
    QStringList column(ChargeColumn c) {
        // Reads RawValueRole rather than the shown text; the amount checks below expect values
        // such as "5.5" and "1000" from this role.
        QStringList values;
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values.append(model->index(row, static_cast<int>(c))
                              .data(ChargeTableModel::RawValueRole)
                              .toString());
        return values;
    }
    // The names in the order a sort by `c` must show them: amounts by value, folio numbers by
    // their digits, texts as the window's locale compares them; equal values in entry order.
    QStringList expectedNames(ChargeColumn c, Qt::SortOrder order) {
        const ChargeTable &table = doc().charges();
        // Works on entry row numbers 0 to n-1 and sorts those, so the result can be mapped back to
        // names in the table.
        std::vector<std::size_t> rows(table.rowCount());
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = i;
        // Built from the window's own locale so the expected order uses the same collation the
        // window sorts with.
        QCollator collator(window->locale());
        // Returns -1, 0 or 1 like a three-way compare so that one comparator serves both sort
        // orders.
        const auto compare = [&](std::size_t a, std::size_t b) {
            switch (c) {
            case ChargeColumn::Payment_Amount:
                // When a is not less than b, the bool b < a becomes 1 or 0, so equal amounts give
                // 0.
                return table.amount(a) < table.amount(b) ? -1 : table.amount(b) < table.amount(a);
            case ChargeColumn::Folio_Number: {
                const auto digits = [&](std::size_t row) {
                    // Drops the point and reads the rest as one integer: "123456.789" gives
                    // 123456789 and "45678.901" gives 45678901, so the longer folio sorts last
                    // although its text would sort first.
                    return toQString(table.folioNumber(row)).remove(QLatin1Char('.')).toLongLong();
                };
                return digits(a) < digits(b) ? -1 : digits(b) < digits(a) ? 1 : 0;
            }
            // Compares the texts the grid shows; viewRowOf is needed because the model is indexed
            // by view row while the comparator holds entry rows.
            default:
                return collator.compare(
                    grid()->model()->index(viewRowOf(a), static_cast<int>(c)).data().toString(),
                    grid()->model()->index(viewRowOf(b), static_cast<int>(c)).data().toString());
            }
        };
        // stable_sort leaves ties in entry order, and descending only flips the sign test, so ties
        // stay in entry order both ways instead of reversing.
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            const int k = compare(a, b);
            return order == Qt::AscendingOrder ? k < 0 : k > 0;
        });
        QStringList names;
        for (std::size_t row : rows)
            names.append(toQString(table.name(row)));
        return names;
    }
    // Maps an entry row to the row the grid shows it at; the cast relies on the grid's model being
    // a ChargeTableModel.
    int viewRowOf(std::size_t entryRow) {
        return static_cast<ChargeTableModel *>(grid()->model())->viewRow(entryRow);
    }
    // Reads the name shown at the grid's current view row, so it reflects the view's order and not
    // the entry order.
    QString currentName() {
        return grid()
            ->model()
            ->index(grid()->currentIndex().row(), static_cast<int>(ChargeColumn::Name))
            .data()
            .toString();
    }
    // Clicks a column's header as the user would.
    void clickHeader(ChargeColumn c) {
        // The section number is the column's enum value, which the sort tests rely on when they
        // compare it with sortIndicatorSection.
        QHeaderView *header = grid()->horizontalHeader();
        const int section = static_cast<int>(c);
        // Clicks the middle of the section inside the header's viewport, so the header's own click
        // handling changes the sort just as a real click would.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Clicks the row that shows `name`.
    void clickRowOf(const QString &name) {
        // Searches view rows and stops at the first row whose shown name matches exactly.
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, static_cast<int>(ChargeColumn::Name));
            if (index.data().toString() == name) {
                // Scrolls first so that visualRect gives a point inside the viewport and the click
                // lands on the row.
                grid()->scrollTo(index);
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                                  grid()->visualRect(index).center());
                return;
            }
        }
        // Fails the test when no row shows the name, rather than clicking nowhere.
        QFAIL(qPrintable(QStringLiteral("no row shows ") + name));
    }
    void typeFind(const QString &what) {
        // Clears the field first so each call searches only the new text; keyClicks types it
        // keystroke by keystroke as a user would, unlike the setText used later.
        auto *edit = find<QLineEdit>("Edit_Find");
        edit->clear();
        QTest::keyClicks(edit, what);
    }
    void key(int k, Qt::KeyboardModifiers modifiers = {}) {
        // Sends the key to whatever widget has focus, so the result depends on focus set earlier,
        // such as the find field after Ctrl+F or the grid after setFocus.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), modifiers);
    }

private Q_SLOTS:
    void init() {
        // A new fixture for each test keeps documents, prompts and forms from leaking between
        // tests.
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        window->show();
        // The window must be active before keys and mouse clicks are sent, or they may not reach
        // it.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() {
        // Cleared before the fixture is reset, since it points into the fixture's forms.
        window = nullptr;
        fx.reset();
    }

    void theControlsAndTheirTexts() {
        // With no document open, Find and Next Problem start disabled; opening the charges enables
        // them.
        QVERIFY(!find<QAction>("MenuFind")->isEnabled());
        QVERIFY(!find<QAction>("MenuNextProblem")->isEnabled());
        openSixCharges();
        QCOMPARE(find<QAction>("MenuFind")->text(), QStringLiteral("Find..."));
        QCOMPARE(find<QAction>("MenuFind")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        QCOMPARE(find<QAction>("MenuNextProblem")->text(), QStringLiteral("Next Problem"));
        QCOMPARE(find<QAction>("MenuNextProblem")->shortcut(), QKeySequence(Qt::Key_F8));
        QCOMPARE(find<QAction>("MenuPreviousProblem")->text(), QStringLiteral("Previous Problem"));
        QCOMPARE(find<QAction>("MenuPreviousProblem")->shortcut(),
                 QKeySequence(Qt::SHIFT | Qt::Key_F8));
        for (const char *action : {"MenuFind", "MenuNextProblem", "MenuPreviousProblem"})
            QVERIFY2(find<QAction>(action)->isEnabled(), action);
        QCOMPARE(find<QPushButton>("Button_Find_Previous")->text(), QStringLiteral("Previous"));
        QCOMPARE(find<QPushButton>("Button_Find_Next")->text(), QStringLiteral("Next"));
        // The find field stays out of sight until the find bar is opened.
        QVERIFY(find<QWidget>("Edit_Find")->isHidden() || !find<QWidget>("Edit_Find")->isVisible());
        // Attached before the changes below so it checks every signal the model emits during the
        // sort, append, change and delete; it reports through QtTest, so a malformed signal fails
        // this test although the steps after it have no checks of their own.
        QAbstractItemModelTester tester(grid()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        clickHeader(ChargeColumn::Name);
        doc().appendCharge(charge("701", "11111.111", "MILLER", "1.00"));
        // The change and delete act on the document's current row, entry row 2, while the grid is
        // sorted by name.
        doc().setCurrentRow(2);
        doc().changeCurrentCharge(charge("701", "11111.112", "AAA", "1.00"));
        doc().deleteCurrentCharge();
    }

    void findsByFolioDigitsNameAndJurisdictionWrapping() {
        openSixCharges();
        // Ctrl+F opens the bar with the focus in the find field.
        QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier);
        // Ctrl+F sent to the grid must both show the find field and move focus into it, which the
        // later key helpers rely on.
        QVERIFY(find<QWidget>("Edit_Find")->isVisible());
        QCOMPARE(QApplication::focusWidget(), find<QWidget>("Edit_Find"));

        // The folio's digits, without the point.
        typeFind(QStringLiteral("12345678"));
        // The status shows how many rows match and where the current row is among them, here the
        // only match.
        QCOMPARE(currentName(), QStringLiteral("SMITH JOHN"));
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("1 of 1"));

        // Part of a name, without case; Enter and F3 go on, wrapping at the end.
        typeFind(QStringLiteral("smith"));
        // "smith" matches SMITH JOHN and BLACKSMITH ANN regardless of case; the first match is the
        // current row, SMITH JOHN.
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("1 of 2"));
        QCOMPARE(currentName(), QStringLiteral("SMITH JOHN"));
        // Return goes from the first match to the second, and F3 then wraps back to the first.
        key(Qt::Key_Return);
        QCOMPARE(currentName(), QStringLiteral("BLACKSMITH ANN"));
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("2 of 2"));
        key(Qt::Key_F3);
        QCOMPARE(currentName(), QStringLiteral("SMITH JOHN"));
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("1 of 2"));

        // A jurisdiction code; Shift+F3 and Previous go back, wrapping at the start.
        typeFind(QStringLiteral("701"));
        // The 701 rows are JONES, adams and ZED; from SMITH the first match found is JONES,
        // counted as 1 of 3.
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("1 of 3"));
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));
        // Backwards from the first match wraps to the last, ZED; Previous then steps to adams and
        // Next returns to ZED.
        key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(currentName(), QStringLiteral("ZED ZOE"));
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("3 of 3"));
        clickOn(window, "Button_Find_Previous");
        QCOMPARE(currentName(), QStringLiteral("adams carl"));
        clickOn(window, "Button_Find_Next");
        QCOMPARE(currentName(), QStringLiteral("ZED ZOE"));
        // The grid's current row is the document's.
        QCOMPARE(doc().charges().currentRow(), 5u);

        // A text pasted that matches nothing leaves the current row where it was.
        find<QLineEdit>("Edit_Find")->setText(QStringLiteral("NOBODY"));
        // setText changes the field without key clicks, yet the search still runs and reports Not
        // found while leaving the current row alone.
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("Not found"));
        QCOMPARE(currentName(), QStringLiteral("ZED ZOE"));

        // Escape closes the bar.
        find<QWidget>("Edit_Find")->setFocus();
        // Sent to the focused find field, which the line before gives the focus.
        key(Qt::Key_Escape);
        QVERIFY(!find<QWidget>("Edit_Find")->isVisible());
    }

    void findGoesInTheOrderTheGridShows() {
        openSixCharges();
        // Ascending by amount shows adams, JONES, SMITH, ZED, BLACKSMITH, Baker.
        clickHeader(ChargeColumn::Payment_Amount); // 5.50, 10.00, 30.00, 75.25, 250.00, 1000.00
        triggerOn(window, "MenuFind");
        // Set on the document by entry row; entry row 3 is shown first in this view.
        doc().setCurrentRow(3); // adams, the first row shown
        typeFind(QStringLiteral("701"));
        QCOMPARE(currentName(), QStringLiteral("adams carl"));
        clickOn(window, "Button_Find_Next");
        // Next follows view order, adams then JONES then ZED, whereas entry order would be JONES,
        // adams, ZED.
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));
        clickOn(window, "Button_Find_Next");
        QCOMPARE(currentName(), QStringLiteral("ZED ZOE"));
        QCOMPARE(text("Label_Find_Status"), QStringLiteral("3 of 3"));
    }

    void sortsEachColumnBothWays() {
        openSixCharges();
        QHeaderView *header = grid()->horizontalHeader();
        // Clicking a new column starts ascending and a second click on it turns descending, as the
        // indicator checks show.
        for (int c = 0; c < ChargeTableModel::ColumnCount; ++c) {
            const auto col = static_cast<ChargeColumn>(c);
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                clickHeader(col);
                QCOMPARE(header->sortIndicatorSection(), c);
                QCOMPARE(header->sortIndicatorOrder(), order);
                // Each sort is compared with the order expectedNames derives independently from
                // the table.
                QCOMPARE(column(ChargeColumn::Name), expectedNames(col, order));
            }
        }
        // Amounts by value, not by their text.
        clickHeader(ChargeColumn::Payment_Amount);
        // The loop ended descending on the last column, so this one click sorts amounts ascending;
        // their text would order 10, 1000, 250, 30 instead.
        QCOMPARE(
            column(ChargeColumn::Payment_Amount),
            (QStringList{QStringLiteral("5.5"), QStringLiteral("10"), QStringLiteral("30"),
                         QStringLiteral("75.25"), QStringLiteral("250"), QStringLiteral("1000")}));
        // Folio numbers by their digits: 123456.789 after 45678.901.
        clickHeader(ChargeColumn::Folio_Number);
        // Sorted on folio digits, 123456789 is the largest, so it shows last.
        QCOMPARE(column(ChargeColumn::Folio_Number).last(), QStringLiteral("123456.789"));
        // Equal values keep their entry order, both ways.
        clickHeader(ChargeColumn::Jurisdiction);
        // Ascending jurisdiction: the three 701 rows keep entry order, then 759, 761 and 762.
        QCOMPARE(column(ChargeColumn::Name),
                 (QStringList{QStringLiteral("JONES MARY"), QStringLiteral("adams carl"),
                              QStringLiteral("ZED ZOE"), QStringLiteral("BLACKSMITH ANN"),
                              QStringLiteral("SMITH JOHN"), QStringLiteral("Baker Dan")}));
        clickHeader(ChargeColumn::Jurisdiction);
        // Descending reverses the jurisdictions but the 701 rows are still in entry order.
        QCOMPARE(column(ChargeColumn::Name),
                 (QStringList{QStringLiteral("Baker Dan"), QStringLiteral("SMITH JOHN"),
                              QStringLiteral("BLACKSMITH ANN"), QStringLiteral("JONES MARY"),
                              QStringLiteral("adams carl"), QStringLiteral("ZED ZOE")}));
        // The table itself keeps entry order.
        QCOMPARE(doc().charges().name(0), std::string_view("SMITH JOHN"));
        QCOMPARE(doc().charges().name(5), std::string_view("ZED ZOE"));
    }

    void textsSortAsTheLocaleComparesThem() {
        // A new window in a locale whose collation puts case and accents after the letters.
        cleanup();
        // Set between cleanup and init so the new window is created in this locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Canada));
        init();
        openSixCharges();
        // Appended after the six, so it is entry row 6.
        doc().appendCharge(charge("701", "56789.012", "\xC9MILE", "1.00"));
        clickHeader(ChargeColumn::Name);
        const QStringList names = column(ChargeColumn::Name);
        // Put back before the compare, because a failing QCOMPARE returns at once and would leave
        // the locale set for later tests.
        QLocale::setDefault(QLocale::c());
        // The expected order mixes cases, adams before Baker before BLACKSMITH, and places the
        // accented name among the E's, which a plain code-point order would not do.
        QCOMPARE(names, (QStringList{QStringLiteral("adams carl"), QStringLiteral("Baker Dan"),
                                     QStringLiteral("BLACKSMITH ANN"), QString::fromUtf8("ÉMILE"),
                                     QStringLiteral("JONES MARY"), QStringLiteral("SMITH JOHN"),
                                     QStringLiteral("ZED ZOE")}));
    }

    void changeAndDeleteActOnTheRowTheUserSeesAndSaveWritesEntryOrder() {
        openSixCharges();
        // Two clicks give descending amounts: Baker, BLACKSMITH, ZED, SMITH, JONES, adams.
        clickHeader(ChargeColumn::Payment_Amount);
        clickHeader(ChargeColumn::Payment_Amount); // 1000.00 first

        // Delete the row clicked in the sorted view.
        clickRowOf(QStringLiteral("BLACKSMITH ANN"));
        // Clicking view row 1 makes entry row 2 current in the document, which is the row the
        // delete acts on.
        QCOMPARE(doc().charges().currentRow(), 2u);
        // Queues the yes answer to the delete confirmation.
        fx->prompts.answers = {true};
        clickOn(window, "Button_Payments_Delete");
        QCOMPARE(doc().charges().rowCount(), 5u);
        for (std::size_t row = 0; row < 5; ++row)
            QVERIFY(doc().charges().name(row) != "BLACKSMITH ANN");
        // After the delete the view is still sorted descending by amount.
        QCOMPARE(column(ChargeColumn::Payment_Amount),
                 (QStringList{QStringLiteral("1000"), QStringLiteral("75.25"), QStringLiteral("30"),
                              QStringLiteral("10"), QStringLiteral("5.5")}));

        // Change the row clicked: the dialog shows it, and the change moves it to its place.
        clickRowOf(QStringLiteral("JONES MARY"));
        // JONES MARY's folio is 23456.789, so this proves the dialog opened on the clicked row and
        // not on the view row number.
        bool shownRight = false;
        // The handler is registered before the click that opens the dialog and runs while it is
        // modal.
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            auto &dialog = fx->forms->Payment_Change();
            shownRight = child<QLineEdit>(&dialog, "Edit_Folio_Number")->text() ==
                         QStringLiteral("23456.789");
            child<QLineEdit>(&dialog, "Edit_Payment_Amount")->setText(QStringLiteral("500.00"));
            dialog.tickCheckTimer();
            child<QPushButton>(&dialog, "Button_Payment_Change")->click();
        });
        clickOn(window, "Button_Payments_Change");
        QVERIFY(shownRight);
        // At 500 JONES moves from fourth to second in the descending view.
        QCOMPARE(column(ChargeColumn::Name),
                 (QStringList{QStringLiteral("Baker Dan"), QStringLiteral("JONES MARY"),
                              QStringLiteral("ZED ZOE"), QStringLiteral("SMITH JOHN"),
                              QStringLiteral("adams carl")}));
        // The current row follows the changed charge to its new place.
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));

        // A double-click opens the dialog on the row under the pointer.
        bool doubleClickedRight = false;
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            doubleClickedRight =
                child<QLineEdit>(&fx->forms->Payment_Change(), "Edit_Name")->text() ==
                QStringLiteral("ZED ZOE");
        });
        // View row 2 is ZED ZOE in the order checked just above.
        const QModelIndex zed = grid()->model()->index(2, 0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(zed).center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                           grid()->visualRect(zed).center());
        QVERIFY(doubleClickedRight);

        // The file is written in entry order.
        const QString path = fx->folder.filePath(QStringLiteral("sorted.txt"));
        // Queues the path the save prompt will return.
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Save");
        const QByteArray file = readAll(path);
        const QList<QByteArray> names = {"SMITH JOHN", "JONES MARY", "adams carl", "Baker Dan",
                                         "ZED ZOE"};
        // Each name must be found after the previous one, which proves entry order with BLACKSMITH
        // gone; indexOf gives -1 for a missing name, which fails next > at, and the first name
        // must also lie past offset 0.
        qsizetype at = 0;
        for (const QByteArray &name : names) {
            const qsizetype next = file.indexOf(name, at);
            QVERIFY2(next > at, name.constData());
            at = next;
        }
    }

    void addAppendsAndShowsTheChargeInItsPlace() {
        openSixCharges();
        clickHeader(ChargeColumn::Name);
        // Taken before the click so the modal handler can fill the add dialog once it opens.
        auto &dialog = fx->forms->Payment_Add();
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            auto *folio = child<QLineEdit>(&dialog, "Edit_Folio_Number");
            QTest::keyClicks(folio, QStringLiteral("99999.999"));
            // Each field is left with Tab before the next is typed into.
            QVERIFY(tabOutOf(folio));
            QTest::keyClicks(child<QLineEdit>(&dialog, "Edit_Name"), QStringLiteral("KING"));
            QVERIFY(tabOutOf(child<QLineEdit>(&dialog, "Edit_Name")));
            QTest::keyClicks(child<QLineEdit>(&dialog, "Edit_Payment_Amount"),
                             QStringLiteral("12"));
            QVERIFY(tabOutOf(child<QLineEdit>(&dialog, "Edit_Payment_Amount")));
            dialog.tickCheckTimer();
            child<QPushButton>(&dialog, "Button_Payment_Add")->click();
        });
        clickOn(window, "Button_Payments_Add");
        // The new charge is appended at entry row 6 though the view is sorted by name.
        QCOMPARE(doc().charges().rowCount(), 7u);
        QCOMPARE(doc().charges().name(6), std::string_view("KING"));
        // In the view it sits where an ascending name sort puts it, and it becomes current.
        QCOMPARE(column(ChargeColumn::Name), expectedNames(ChargeColumn::Name, Qt::AscendingOrder));
        QCOMPARE(currentName(), QStringLiteral("KING"));
    }

    void fileNewAndLoadReturnToEntryOrder() {
        openSixCharges();
        clickHeader(ChargeColumn::Name);
        // Section 2 is the Name column.
        QCOMPARE(grid()->horizontalHeader()->sortIndicatorSection(), 2);
        // File > New asks before the unsaved charges go.
        fx->prompts.answers = {true};
        triggerOn(window, "MenuNew");
        // -1 means no sort indicator, so the new document is shown in entry order.
        QCOMPARE(grid()->horizontalHeader()->sortIndicatorSection(), -1);

        fx->prompts.fileChoices = {kDataFolder + QStringLiteral("/window_two_charges.txt")};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(doc().charges().rowCount(), 2u);
        const QStringList entryOrder = {toQString(doc().charges().name(0)),
                                        toQString(doc().charges().name(1))};
        // Loaded charges appear in the grid in the file's entry order with no sort applied.
        QCOMPARE(column(ChargeColumn::Name), entryOrder);
        QCOMPARE(grid()->horizontalHeader()->sortIndicatorSection(), -1);
    }

    void theProblemsCountFollowsEveryChange() {
        openSixCharges();
        QCOMPARE(text("Label_Problems"), QStringLiteral("No problems"));
        QVERIFY(!find<QLabel>("Label_Problems")->font().bold());
        triggerOn(window, "MenuNew");

        // A file with two charges alike and one of no amount.
        const QString path = fx->folder.filePath(QStringLiteral("problems.txt"));
        // The header lines start with a quote; the two SMITH JOHN rows match apart from the
        // amount, and DOE JANE has no amount.
        writeAll(path, "\"-------------------------------------------------\r\n"
                       "\" Regional District Utility Charges\r\n"
                       "\" Regional District Code = 07\r\n"
                       "\" Regional District Name = CENTRAL OKANAGAN\r\n"
                       "\" Charge Tax Year        = 2011\r\n"
                       "\"-------------------------------------------------\r\n"
                       "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE\r\n"
                       "723,12345.678,SMITH JOHN,80.00,BLUE BIN GARBAGE\r\n"
                       "723,22222.222,DOE JANE,0.00,WATER\r\n"
                       "723,33333.333,ROE RICHARD,15.00,SEWER\r\n");
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(doc().charges().rowCount(), 4u);
        // Three charges: both twins and DOE JANE.
        QCOMPARE(text("Label_Problems"), QStringLiteral("3 charges need attention"));
        QVERIFY(find<QLabel>("Label_Problems")->font().bold());
        QCOMPARE(find<QLabel>("Label_Problems")->palette().color(QPalette::WindowText),
                 QColor(255, 0, 0));

        // Add: a sound charge changes nothing.
        auto &add = fx->forms->Payment_Add();
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            QTest::keyClicks(child<QLineEdit>(&add, "Edit_Folio_Number"),
                             QStringLiteral("44444.444"));
            QVERIFY(tabOutOf(child<QLineEdit>(&add, "Edit_Folio_Number")));
            QTest::keyClicks(child<QLineEdit>(&add, "Edit_Name"), QStringLiteral("NEW"));
            QVERIFY(tabOutOf(child<QLineEdit>(&add, "Edit_Name")));
            QTest::keyClicks(child<QLineEdit>(&add, "Edit_Payment_Amount"), QStringLiteral("1"));
            QVERIFY(tabOutOf(child<QLineEdit>(&add, "Edit_Payment_Amount")));
            add.tickCheckTimer();
            child<QPushButton>(&add, "Button_Payment_Add")->click();
        });
        clickOn(window, "Button_Payments_Add");
        // A charge with no problem leaves the count at 3.
        QCOMPARE(doc().charges().rowCount(), 5u);
        QCOMPARE(text("Label_Problems"), QStringLiteral("3 charges need attention"));

        // Change: the second twin becomes a sewer charge, and neither twin is a duplicate now.
        grid()->setCurrentIndex(grid()->model()->index(1, 0));
        whenModalOpens([&](QWidget *modal) {
            RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
            auto &change = fx->forms->Payment_Change();
            child<QRadioButton>(&change, "RadioButton_Sewer")->click();
            change.tickCheckTimer();
            child<QPushButton>(&change, "Button_Payment_Change")->click();
        });
        clickOn(window, "Button_Payments_Change");
        // Picking Sewer turns the explanation into BLUE BIN SEWER, so the twins no longer match.
        QCOMPARE(doc().charges().explanation(1), std::string_view("BLUE BIN SEWER"));
        // Only DOE JANE is left with a problem.
        QCOMPARE(text("Label_Problems"), QStringLiteral("1 charges need attention"));

        // Delete: the charge of no amount goes, and nothing needs attention.
        clickRowOf(QStringLiteral("DOE JANE"));
        // Queues the yes answer to the delete confirmation.
        fx->prompts.answers = {true};
        clickOn(window, "Button_Payments_Delete");
        QCOMPARE(text("Label_Problems"), QStringLiteral("No problems"));
        QVERIFY(!find<QLabel>("Label_Problems")->font().bold());

        // Undo brings each step's problems back; redo takes them away again.
        triggerOn(window, "MenuUndo");
        // Undo reverses the delete, giving 1, then the change, giving 3; redo reapplies the
        // change, giving 1 again.
        QCOMPARE(text("Label_Problems"), QStringLiteral("1 charges need attention"));
        triggerOn(window, "MenuUndo");
        QCOMPARE(text("Label_Problems"), QStringLiteral("3 charges need attention"));
        triggerOn(window, "MenuRedo");
        QCOMPARE(text("Label_Problems"), QStringLiteral("1 charges need attention"));
    }

    void nextProblemWalksTheProblemsInViewOrderWrapping() {
        openSixCharges();
        doc().setCurrentRow(1);
        // A zero amount gives JONES MARY a problem.
        doc().changeCurrentCharge(charge("701", "23456.789", "JONES MARY", "0"));
        doc().setCurrentRow(4);
        // The status line below counts this 801 charge as a second problem.
        doc().changeCurrentCharge(charge("801", "34567.890", "Baker Dan", "1000.00"));
        // The walk starts from entry row 0, SMITH JOHN.
        doc().setCurrentRow(0);
        QCOMPARE(text("Label_Problems"), QStringLiteral("2 charges need attention"));
        grid()->setFocus();
        // F8 goes to JONES, then Baker, then wraps to JONES; Shift+F8 steps back to Baker.
        key(Qt::Key_F8);
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));
        key(Qt::Key_F8);
        QCOMPARE(currentName(), QStringLiteral("Baker Dan"));
        key(Qt::Key_F8);
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));
        key(Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(currentName(), QStringLiteral("Baker Dan"));
        // The document's current row follows the walk, entry row 4 being Baker Dan.
        QCOMPARE(doc().charges().currentRow(), 4u);

        // In a sorted view the walk follows what the grid shows: by amount, 0 before 1000.
        clickHeader(ChargeColumn::Payment_Amount);
        // Second click: descending amounts, with Baker at 1000 first and JONES at 0 last.
        clickHeader(ChargeColumn::Payment_Amount);
        // From Baker the next problem in view order is JONES, and the previous one from there is
        // Baker again.
        triggerOn(window, "MenuNextProblem");
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));
        triggerOn(window, "MenuPreviousProblem");
        QCOMPARE(currentName(), QStringLiteral("Baker Dan"));

        // From a summary view, the walk brings the charges back.
        triggerOn(window, "Menu_ViewExplanationType");
        triggerOn(window, "MenuNextProblem");
        QVERIFY(grid()->isVisible());
        QCOMPARE(currentName(), QStringLiteral("JONES MARY"));
    }

    void theWizardWarnsOfProblemsButLetsTheUserGoOn() {
        openSixCharges();
        auto &wizard = fx->forms->SubmitPayments();
        // Opens the wizard with Submit and, while it is modal, reads the start page's warning
        // label and whether Next is enabled.
        const auto startPage = [&] {
            bool shown = false;
            QString warning;
            bool nextEnabled = false;
            whenModalOpens([&](QWidget *modal) {
                RejectLeftOpen closer{qobject_cast<QDialog *>(modal)};
                auto *label = child<QLabel>(&wizard, "Label_Start_Problems");
                shown = label->isVisible();
                warning = label->text();
                nextEnabled = child<QPushButton>(&wizard, "Button_Start_Next")->isEnabled();
            });
            clickOn(window, "Button_Submit");
            // The three values are returned after the dialog has closed.
            return std::tuple{shown, warning, nextEnabled};
        };
        auto [shown, warning, nextEnabled] = startPage();
        // With no problems the warning is hidden and the user can go on.
        QVERIFY(!shown);
        QVERIFY(nextEnabled);

        doc().setCurrentRow(2);
        // An empty name gives one charge a problem.
        doc().changeCurrentCharge(charge("759", "123456.789", "", "250.00"));
        std::tie(shown, warning, nextEnabled) = startPage();
        QVERIFY(shown);
        QCOMPARE(warning, QStringLiteral("Warning: 1 charges need attention (red cells or "
                                         "duplicates). The receiving office may refuse them."));
        // The warning does not block the wizard; Next stays enabled.
        QVERIFY(nextEnabled);
        // The wizard form lives on in the fixture's forms after closing, so its label can still be
        // read for its style.
        auto *label = child<QLabel>(&wizard, "Label_Start_Problems");
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }
};

// Creates the application and runs each private slot between init and cleanup; the moc include
// after it is needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(FindSortProblemsTest)
#include "find_sort_problems_test.moc"
