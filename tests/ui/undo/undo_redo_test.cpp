/*
 * Drives the undo and redo of the regional district payments window through its Edit menu items
 * and checks what the user sees after each change, undo and redo. Each test gets a new fixture and
 * window from init, and cleanup drops them again. Most tests then load a saved three-charge file
 * with openSaved, so they start with a total of 30.00, no unsaved note and nothing to undo.
 * Changes go in through the window's DocumentUndo, its buttons or its menu items. Undo and redo go
 * only through the menu items, whose enabled state and text the checks read.
 */
#include "UiFixture.h"
#include "entry/DistrictChoice.h"
#include "entry/TaxYearChoice.h"
#include "platform/ChargeFileIO.h"
#include "platform/TextCodec.h"
#include "undo/DocumentUndo.h"
#include "windows/RegionalUtilityPayments.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Every charge shares one district code, owner and service and differs only in folio and amount;
// the amount text goes through Currency::parse, so "2.5" adds 2.50 to the shown total.
ChargeRecord charge(const char *folio, const char *amount) {
    return ChargeRecord{"701",         folio, "SMITH",  *Currency::parse(amount),
                        "BIN GARBAGE", "BIN", "Garbage"};
}

} // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Points into the form set that fx owns, so cleanup clears it before fx is reset.
    TRegionalDistrictPayments *window = nullptr;

    template <typename T> T *find(const char *name) { return control<T>(window, name); }
    CollectionDocument &doc() { return window->document(); }
    DocumentUndo &edits() { return window->edits(); }
    QAction *undoItem() { return find<QAction>("MenuUndo"); }
    QAction *redoItem() { return find<QAction>("MenuRedo"); }
    // Checking that the item is enabled first makes a step that left nothing to undo fail here,
    // instead of the trigger quietly doing nothing.
    void undo() {
        QVERIFY(undoItem()->isEnabled());
        undoItem()->trigger();
    }
    void redo() {
        QVERIFY(redoItem()->isEnabled());
        redoItem()->trigger();
    }

    // What the user sees of the collection: the grid's folios joined by blanks, the total, the
    // note and the Save button.
    struct Seen {
        QString folios;
        QString total;
        bool note;
        bool save;
    };
    Seen seen() {
        Seen s;
        auto *grid = find<QTableView>("cxGrid_Payments");
        QStringList folios;
        // Column 1 holds the folio; the expected strings show loaded folios zero-padded, as
        // "00001.000", and folios added in this session as given, as "4.000".
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            folios.append(grid->model()->index(row, 1).data().toString());
        s.folios = folios.join(QLatin1Char(' '));
        s.total = find<QLabel>("Label_TotalPaymentAmount")->text();
        s.note = !find<QLabel>("Label_Unsaved_Changes")->isHidden();
        s.save = find<QPushButton>("Button_Save")->isEnabled();
        return s;
    }
    void expectSeen(const Seen &expected) {
        const Seen actual = seen();
        QCOMPARE(actual.folios, expected.folios);
        QCOMPARE(actual.total, expected.total);
        QCOMPARE(actual.note, expected.note);
        QCOMPARE(actual.save, expected.save);
    }
    // The grid's current row, which the step table compares after a change, its undo and its redo.
    int gridRow() { return find<QTableView>("cxGrid_Payments")->currentIndex().row(); }

    // A loaded collection of three charges: saved, nothing to undo.
    void openSaved() {
        const QString path = fx->folder.filePath(QStringLiteral("three.txt"));
        CollectionDocument source;
        source.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        source.setTaxYear("2011");
        for (const char *folio : {"1.000", "2.000", "3.000"})
            source.appendCharge(charge(folio, "10"));
        QVERIFY(saveChargeFile(path, source.header(), source.charges()));
        // The fixture's prompts hand this path to the file chooser that the Load button opens.
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(doc().charges().rowCount(), 3u);
        QVERIFY(!doc().hasUnsavedChanges());
    }

private Q_SLOTS:
    // A new fixture for each test, so no undo stack, queued answer or file choice carries over
    // from the test before.
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        window = nullptr;
        fx.reset();
    }

    void itemsStandAtTheTopOfTheEditMenuWithTheirShortcuts() {
        auto *edit = find<QMenu>("Menu_Edit");
        QCOMPARE(edit->actions().value(0)->objectName(), QStringLiteral("MenuUndo"));
        QCOMPARE(edit->actions().value(1)->objectName(), QStringLiteral("MenuRedo"));
        QCOMPARE(undoItem()->shortcuts(),
                 QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
        QCOMPARE(redoItem()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        QVERIFY(!undoItem()->isEnabled());
        QVERIFY(!redoItem()->isEnabled());
    }

    void eachChangeIsUndoneAndRedoneWithItsText() {
        openSaved();
        const Seen saved = seen();
        QCOMPARE(saved.total, QStringLiteral("30.00"));
        QVERIFY(!saved.note);
        QVERIFY(!saved.save);

        struct Step {
            const char *text;
            std::function<void()> change;
            Seen after;
            int rowAfter;  // the grid's row after the change and after its redo; -1: any
            int rowUndone; // after its undo
        };
        // Each step starts from the three loaded charges (1.000, 2.000 and 3.000 at 10 each).
        // Change Charge replaces row 1 with 2.500 at 7, so the total is 30 - 10 + 7 = 27.00;
        // Delete Charge removes row 0, leaving 20.00. The district and tax year steps leave the
        // charges and total as they were but still show the note and enable Save.
        const Step steps[] = {
            {"Add Charge",
             [&] { edits().addCharge(charge("4.000", "2.5")); },
             {QStringLiteral("00001.000 00002.000 00003.000 4.000"), QStringLiteral("32.50"), true,
              true},
             3,
             2},
            {"Change Charge",
             [&] {
                 doc().setCurrentRow(1);
                 edits().changeCurrentCharge(charge("2.500", "7"));
             },
             {QStringLiteral("00001.000 2.500 00003.000"), QStringLiteral("27.00"), true, true},
             1,
             1},
            {"Delete Charge",
             [&] {
                 find<QTableView>("cxGrid_Payments")->selectRow(0);
                 fx->prompts.answers = {true};
                 clickOn(window, "Button_Payments_Delete");
             },
             {QStringLiteral("00002.000 00003.000"), QStringLiteral("20.00"), true, true},
             0,
             0},
            {"Delete All Charges",
             [&] {
                 // Selecting row 2 first lets the check confirm that undo brings the grid back to
                 // that row; after the delete no row is left, so rowAfter is -1.
                 find<QTableView>("cxGrid_Payments")->selectRow(2);
                 fx->prompts.answers = {true};
                 triggerOn(window, "MenuDeleteAll");
             },
             {QStringLiteral(""), QStringLiteral("0.00"), true, true},
             -1,
             2},
            {"Change District",
             [&] {
                 // The code and name differ from the loaded 07, so this is a real change and,
                 // unlike a change of kind alone, makes an undo step.
                 edits().changeDistrict(
                     confirmDistrict(doc().header(), DistrictKind::Municipality, "232", "TRAIL "));
             },
             {QStringLiteral("00001.000 00002.000 00003.000"), QStringLiteral("30.00"), true, true},
             -1,
             -1},
            {"Change Tax Year",
             [&] { edits().changeTaxYear(confirmTaxYear(doc().header().taxYear, "2012")); },
             {QStringLiteral("00001.000 00002.000 00003.000"), QStringLiteral("30.00"), true, true},
             -1,
             -1},
        };
        // The header is kept from before and after each change, so that undo and redo can be
        // checked to restore it exactly, not only what the grid and labels show.
        for (const Step &step : steps) {
            const QString label = QString::fromLatin1(step.text);
            const CollectionHeader header = doc().header();
            step.change();
            expectSeen(step.after);
            QCOMPARE(undoItem()->text(), QStringLiteral("Undo ") + label);
            if (step.rowAfter >= 0)
                QCOMPARE(gridRow(), step.rowAfter);
            const CollectionHeader changed = doc().header();

            undo();
            // Back to the state of the load: the note hides as after a save.
            expectSeen(saved);
            QCOMPARE(doc().header(), header);
            QCOMPARE(redoItem()->text(), QStringLiteral("Redo ") + label);
            // Only this one step is on the stack: the previous step's final undo left just a redo,
            // and this step's change discarded it.
            QVERIFY(!undoItem()->isEnabled());
            if (step.rowUndone >= 0)
                QCOMPARE(gridRow(), step.rowUndone);

            redo();
            expectSeen(step.after);
            QCOMPARE(doc().header(), changed);
            if (step.rowAfter >= 0)
                QCOMPARE(gridRow(), step.rowAfter);

            // Undoing again returns to the loaded state, so the next step starts from it.
            undo();
            expectSeen(saved);
        }
        // Once every step has been undone, the header still holds the district and tax year that
        // were loaded.
        QCOMPARE(doc().header().code, "07");
        QCOMPARE(doc().header().taxYear, "2011");
    }

    // Deleting every row disables the commands that need a row; the undo must bring them back
    // along with the rows, not only the grid contents.
    void theEnabledCommandsFollowTheRowsAfterAnUndo() {
        openSaved();
        fx->prompts.answers = {true};
        triggerOn(window, "MenuDeleteAll");
        for (const char *name : {"MenuChange", "MenuDelete", "MenuDeleteAll"})
            QVERIFY(!find<QAction>(name)->isEnabled());
        QVERIFY(!find<QPushButton>("Button_Payments_Change")->isEnabled());
        undo();
        for (const char *name : {"MenuChange", "MenuDelete", "MenuDeleteAll"})
            QVERIFY(find<QAction>(name)->isEnabled());
        QVERIFY(find<QPushButton>("Button_Payments_Delete")->isEnabled());
        QCOMPARE(doc().total().toPlain(), "30");
    }

    // The save sets a new clean point after the added 4.000 charge; undo moves off it, so the note
    // and Save come back, and redo returns to it.
    void undoPastASaveShowsTheNoteAndRedoHidesIt() {
        openSaved();
        edits().addCharge(charge("4.000", "1"));
        fx->prompts.fileChoices = {fx->folder.filePath(QStringLiteral("saved.txt"))};
        clickOn(window, "Button_Save");
        QVERIFY(!seen().note);
        undo();
        QVERIFY(seen().note);
        QVERIFY(seen().save);
        redo();
        QVERIFY(!seen().note);
        QVERIFY(!seen().save);
        // A new change after undoing past the save can never return to it.
        undo();
        // This change drops the redo that led back to the saved state, so undoing it lands on the
        // three loaded charges, which no longer match the saved file.
        edits().addCharge(charge("5.000", "1"));
        undo();
        QVERIFY(seen().note);
        // The close check asks only when something would be lost.
        fx->prompts.answers = {false};
        // The first queued answer is no, so the close is refused, and exactly one question was
        // asked.
        QVERIFY(!window->close());
        QCOMPARE(fx->prompts.questions.size(), 1);
    }

    // A new file, a load and Start New each leave the stack with no steps, whether it held an undo
    // or only a redo.
    void theStackEmptiesOnFileNewLoadAndStartNew() {
        openSaved();
        edits().addCharge(charge("4.000", "1"));
        fx->prompts.answers = {true};
        triggerOn(window, "MenuNew");
        QVERIFY(!undoItem()->isEnabled());
        QVERIFY(!redoItem()->isEnabled());
        QCOMPARE(edits().stack().count(), 0);

        openSaved();
        QCOMPARE(edits().stack().count(), 0);
        edits().addCharge(charge("4.000", "1"));
        undo();
        QVERIFY(redoItem()->isEnabled());
        // At this point only a redo is on the stack, and it must be dropped too.
        triggerOn(window, "MenuNew");
        QCOMPARE(edits().stack().count(), 0);
        // Start New with a district remembered: the district dialog is cancelled.
        whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        // Cancelling the district dialog must not leave steps behind either.
        clickOn(window, "Button_Welcome_New");
        QCOMPARE(edits().stack().count(), 0);
    }

    // Changing only the district kind, with the same code and name, updates the header but adds no
    // undo step and no unsaved note.
    void theKindAloneIsNoStep() {
        openSaved();
        edits().changeDistrict(
            confirmDistrict(doc().header(), DistrictKind::Municipality, "07", "CENTRAL OKANAGAN"));
        QCOMPARE(doc().header().kind(), DistrictKind::Municipality);
        QVERIFY(!seen().note);
        QVERIFY(!undoItem()->isEnabled());
    }

    // The two imported rows form one step: the total becomes 30 + 0.5 + 0.5 = 31.00, the grid
    // moves to row 3 (the first imported row), and a single undo removes both.
    void anImportIsOneStep() {
        openSaved();
        doc().setCurrentRow(1);
        ChargeTable rows;
        for (const char *folio : {"7.000", "8.000"})
            rows.append(charge(folio, "0.5"));
        edits().importCharges(std::move(rows));
        QCOMPARE(seen().folios, QStringLiteral("00001.000 00002.000 00003.000 7.000 8.000"));
        QCOMPARE(seen().total, QStringLiteral("31.00"));
        QCOMPARE(gridRow(), 3);
        QCOMPARE(undoItem()->text(), QStringLiteral("Undo Import Charges"));
        undo();
        QCOMPARE(seen().folios, QStringLiteral("00001.000 00002.000 00003.000"));
        QVERIFY(!seen().note);
        redo();
        QCOMPARE(seen().total, QStringLiteral("31.00"));
        QVERIFY(seen().note);
    }
};

// QTEST_MAIN runs every private slot in turn, with init before each and cleanup after it.
QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
