/*
 * Checks that every window in windowCases() can be worked from the keyboard and named by a screen
 * reader. Each data-driven test gets one row per case index. rowCase reads that index and opens
 * the case's window on the WindowBench that init builds fresh and cleanup destroys. The tests
 * compare the tab chain in both directions, inputs that Tab never reaches, unnamed inputs and
 * label buddies against the case's expected lists. Two tests build small windows by hand to prove
 * the check helpers report what they target, and one drives the district dialog's radio buttons
 * with the arrow keys.
 */
#include "WindowCases.h"
#include "WindowChecks.h"

#include "document/CollectionDocument.h"
#include "windows/RegionalDistrictMaintenanceUnit1.h"
#include "windows/RegionalUtilityPayments.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Lists are compared as one text, so that a failure shows both whole.
const QString kBetween = QStringLiteral(", ");

} // namespace

// Every window can be worked from the keyboard and with a screen reader: Tab visits its
// controls in their order, and each control says what it is for.
class KeyboardAccessTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowBench> bench;

    // Only the index goes into the "row" column, with the case's name as the row name; rowCase
    // looks the case up again by that index.
    static void addWindowRows() {
        QTest::addColumn<int>("row");
        const QList<WindowCase> &cases = windowCases();
        for (int row = 0; row < cases.size(); ++row)
            QTest::newRow(cases[row].name) << row;
    }
    // The row's case, with its window shown in the row's state.
    const WindowCase &rowCase(QWidget *&window) {
        // QFETCH reads the current data row, so rowCase works only in a test whose _data function
        // called addWindowRows.
        QFETCH(int, row);
        const WindowCase &windowCase = windowCases().at(row);
        window = windowCase.open(*bench);
        return windowCase;
    }

private Q_SLOTS:
    // Qt Test calls init before each test function and before each of its data rows, so no window
    // state carries over from one row to the next.
    void init() { bench = std::make_unique<WindowBench>(); }
    void cleanup() { bench.reset(); }

    void tabVisitsTheControlsInOrder_data() { addWindowRows(); }
    void tabVisitsTheControlsInOrder() {
        QWidget *window = nullptr;
        const WindowCase &windowCase = rowCase(window);
        QVERIFY(window != nullptr);
        const QString expected = windowCase.tabChain.join(kBetween);
        // The walk starts at the first name in the case's expected chain, so every case must list
        // at least one control there.
        QCOMPARE(tabChain(window, windowCase.tabChain.first()).join(kBetween), expected);
        // With false as the third argument, the walk must still yield the same names in the same
        // order.
        QCOMPARE(tabChain(window, windowCase.tabChain.first(), false).join(kBetween), expected);
    }

    void tabReachesEveryInput_data() { addWindowRows(); }
    void tabReachesEveryInput() {
        QWidget *window = nullptr;
        const WindowCase &windowCase = rowCase(window);
        QVERIFY(window != nullptr);
        // Without this guard, a window whose inputs were not found would pass, because its
        // unreachable list would also be empty.
        QVERIFY(!inputsOf(window).isEmpty());
        // An input is reported when it is missing from the forward chain and not listed in
        // skippedByTab; an empty joined string means none was reported.
        QCOMPARE(unreachableInputs(window, tabChain(window, windowCase.tabChain.first()),
                                   windowCase.skippedByTab)
                     .join(kBetween),
                 QString());
    }

    void everyInputHasAName_data() { addWindowRows(); }
    void everyInputHasAName() {
        QWidget *window = nullptr;
        rowCase(window);
        QVERIFY(window != nullptr);
        QCOMPARE(unnamedInputs(window).join(kBetween), QString());
    }

    void labelsAreTheBuddiesOfWhatTheyName_data() { addWindowRows(); }
    void labelsAreTheBuddiesOfWhatTheyName() {
        QWidget *window = nullptr;
        const WindowCase &windowCase = rowCase(window);
        QVERIFY(window != nullptr);
        for (const auto &[labelName, controlName] : windowCase.buddies) {
            const auto *label = window->findChild<QLabel *>(labelName);
            QVERIFY2(label != nullptr, qPrintable(labelName));
            QWidget *control = window->findChild<QWidget *>(controlName);
            QVERIFY2(control != nullptr, qPrintable(controlName));
            // A label with no buddy yields an empty string, so the comparison fails and shows the
            // expected control name instead of dereferencing null.
            QCOMPARE(label->buddy() ? label->buddy()->objectName() : QString(), controlName);
            // What a screen reader finds through the label relation.
            QCOMPARE(purposeOf(control), label->text().trimmed());
        }
    }

    // The kind choice is one Tab stop, on the kind of the opening; the arrow keys choose the
    // other kind.
    void theDistrictKindIsChosenWithTheArrowKeys() {
        // The district is a municipality before the dialog is shown, so focus is expected on the
        // Muni radio button.
        bench->forms().RegionalDistrictPayments().document().setDistrict(DistrictKind::Municipality,
                                                                         "201", "CASTLEGAR");
        TRegionalDistrictMaintenance &dialog = bench->forms().RegionalDistrictMaintenance();
        QVERIFY(showForChecks(&dialog));
        auto *muni = control<QRadioButton>(&dialog, "RadioButton_Muni");
        auto *rd = control<QRadioButton>(&dialog, "RadioButton_RD");
        QCOMPARE(dialog.focusWidget(), muni);

        // Left moves focus from Muni to RD and checks RD with it, which shows the RD group box and
        // hides the Muni one.
        QTest::keyClick(muni, Qt::Key_Left);
        QCOMPARE(dialog.focusWidget(), rd);
        QVERIFY(rd->isChecked());
        QVERIFY(control<QGroupBox>(&dialog, "GroupBox_RD")->isVisible());
        QVERIFY(!control<QGroupBox>(&dialog, "GroupBox_Muni")->isVisible());
    }

    // The checks themselves catch what they are for.
    void aControlWithoutBuddyOrNameIsReported() {
        // The child widgets are parented to this stack window and go away with it when the test
        // returns.
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Code"), &window);
        auto *field = new QLineEdit(&window);
        field->setObjectName(QStringLiteral("Edit_Code"));
        QVERIFY(showForChecks(&window));
        // A field with no buddy label produces two separate messages from unnamedInputs.
        const QStringList unnamed = {
            QStringLiteral("Edit_Code: no accessible name"),
            QStringLiteral("Edit_Code: no accessible name, text or buddy label")};
        QCOMPARE(unnamedInputs(&window), unnamed);
        // Once the label is its buddy, the field takes its accessible name from the label text, so
        // both messages disappear.
        label->setBuddy(field);
        QCOMPARE(unnamedInputs(&window), QStringList());
        QCOMPARE(accessibleName(field), QStringLiteral("Code"));
    }
    void aControlTabSkipsIsReported() {
        QWidget window;
        auto *first = new QLineEdit(&window);
        first->setObjectName(QStringLiteral("Edit_First"));
        auto *second = new QLineEdit(&window);
        second->setObjectName(QStringLiteral("Edit_Second"));
        // ClickFocus takes the second field out of the Tab order, so the chain from Edit_First
        // holds only Edit_First.
        second->setFocusPolicy(Qt::ClickFocus);
        QVERIFY(showForChecks(&window));
        const QStringList chain = tabChain(&window, QStringLiteral("Edit_First"));
        QCOMPARE(chain, QStringList(QStringLiteral("Edit_First")));
        // The field left out of the chain is reported until it is named in the skipped list.
        QCOMPARE(unreachableInputs(&window, chain, {}), QStringList(QStringLiteral("Edit_Second")));
        QCOMPARE(unreachableInputs(&window, chain, QStringList(QStringLiteral("Edit_Second"))),
                 QStringList());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
