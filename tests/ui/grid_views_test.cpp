/*
 * Unit tests for the two summary table models and the currency text they show, run without any
 * window. Each model is fed a summary built from a hand-made ChargeTable and checked cell by cell
 * in a fixed locale. QAbstractItemModelTester watches each model, so any reset or row change that
 * breaks the item model contract fails the slot. The currency checks cover a total too large for
 * one amount and a negative figure.
 */
#include "Platform.h"
#include "SummaryModels.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <limits>

using namespace drovan;
using namespace drovan::ui;

namespace {

// Fixed locales keep the expected text independent of the machine's own settings: kUs gives a $
// sign with comma grouping, kGerman dot grouping with a decimal comma.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Jurisdiction, folio and name are fixed; only the explanation, type button and amount vary. The
// amount text must parse, because the optional is dereferenced without a check.
ChargeRecord charge(const char *explanation, const char *button, const char *amount) {
    return ChargeRecord{"701",       "12345.678", "SMITH", *Currency::parse(amount),
                        explanation, "",          button};
}

// Reads one cell as text in the given role, the display text unless another role is asked for.
QString cell(const QAbstractItemModel &model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

// Collects the horizontal header captions left to right, so a whole column layout compares in one
// step.
QStringList captions(const QAbstractItemModel &model) {
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

} // namespace

class GridViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sumsBeyondOneAmountShowInTheCurrencyFormat() {
        CurrencySum sum;
        for (int i = 0; i < 2; ++i)
            sum.add(Currency::fromUnits(std::numeric_limits<std::int64_t>::max()));
        // Twice the largest int64 is 18,446,744,073,709,551,614 units. The expected text puts four
        // decimal places in a unit, which gives 1,844,674,407,370,955.1614, shown rounded to
        // cents. The sum therefore keeps a total that no single int64 amount can hold.
        QCOMPARE(currencyAmount(sum, kUs), QStringLiteral("$1,844,674,407,370,955.16"));
        CurrencySum small;
        small.add(*Currency::parse("1234.5"));
        // A sum of one amount must format exactly like that amount alone.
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
        // There are four rows although only Water and Other have charges. The type summary lists
        // Garbage, Sewer, Water and Other in that order, with zero for a type that has no charges.
        QCOMPARE(model.rowCount(), 4);
        const QStringList types = {QStringLiteral("Garbage"), QStringLiteral("Sewer"),
                                   QStringLiteral("Water"), QStringLiteral("Other")};
        const QStringList amounts = {QStringLiteral("$0.00"), QStringLiteral("$0.00"),
                                     QStringLiteral("$1,234.50"), QStringLiteral("($7.00)")};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(cell(model, r, TypeSummaryModel::Explanation_Button), types[r]);
            QCOMPARE(cell(model, r, TypeSummaryModel::Payment_Amount), amounts[r]);
        }
        // The raw role gives the unformatted amount, 1234.5, rather than the currency text.
        QCOMPARE(cell(model, 2, TypeSummaryModel::Payment_Amount, TypeSummaryModel::RawValueRole),
                 QStringLiteral("1234.5"));
        QCOMPARE(model.data(model.index(2, TypeSummaryModel::Payment_Amount), Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Read only, whole rows: nothing is editable.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        // A new snapshot replaces the old one as a whole.
        model.setRows(typeSummary(ChargeTable{}));
        // An empty table still yields all four type rows, so row 2, Water, now reads $0.00.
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
        // The two BACK LANE charges share explanation and type, so they merge into one row of 10 +
        // 1000 = 1010, which leaves two rows.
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
        QCOMPARE(cell(model, 1, NoteSummaryModel::Payment_Amount, NoteSummaryModel::RawValueRole),
                 QStringLiteral("2.5"));
        model.setRows({});
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(GridViewsTest)
#include "grid_views_test.moc"
