/*
 * Tests the tax-year dialog through a fixture that builds all forms around a clock the test can
 * set. Each test sets the clock and the main window's document year, shows the dialog, then checks
 * the year list, the note, the OK button and the timer. OK changes only when the dialog's rule
 * runs, through tickCheckTimer, the timer's timeout or focus leaving the list box. So the helpers
 * run the rule before reading OK. The closing tests check that only OK writes the picked year back
 * to the document and to the main window's labels.
 */
#include "UiFixture.h"
#include "document/CollectionDocument.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/Tax_Year.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Declared before the data columns use it; an optimised build instantiates the type's id there.
Q_DECLARE_METATYPE(drovan::Date)

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Builds the note the dialog should show, where year is today's year and previous is the one
// before it. For example, noteFor("2011", "2010") is the note for 15 June 2011. The text ends with
// the year and no full stop.
QString noteFor(const QString &year, const QString &previous) {
    return QStringLiteral("For example if today's date was January 15th, ") + year +
           QStringLiteral(", you are then submitting utility debt entries that were due and "
                          "payable on or before the 31st day of December ") +
           previous + QStringLiteral(", and which remain unpaid on the 31st day of December ") +
           previous + QStringLiteral(". Then tax year would be ") + previous;
}

// Gathers the item texts in list order, so that a whole list compares in one QCOMPARE. An empty
// box gives an empty list.
QStringList rowsOf(const QComboBox *box) {
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows.append(box->itemText(i));
    return rows;
}

} // namespace

class TaxYearDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Both pointers belong to the fixture's forms. cleanup clears them before it destroys the
    // fixture, so no test reaches a deleted form.
    TForm_Tax_Year *dialog = nullptr;
    TRegionalDistrictPayments *window = nullptr;

    // The dialog reads its starting year from the main window's document and writes the chosen
    // year back to it.
    CollectionDocument &doc() { return window->document(); }

    template <typename T> T *find(const char *name) { return control<T>(dialog, name); }
    QComboBox *years() { return find<QComboBox>("ComboBox_Tax_Year"); }
    QPushButton *ok() { return find<QPushButton>("Button_Tax_Year_OK"); }
    QTimer *timer() { return find<QTimer>("Timer_Tax_Year"); }

    // The clock and the year must be set before show(), because the rows and the note checked
    // after opening follow today's date, and the shown text follows the document's year.
    void open(const QString &taxYear, Date today) {
        fx->clock.set(today);
        doc().setTaxYear(fromQString(taxYear));
        // As the main window opens it, but without waiting for it to close; an open dialog is
        // cancelled first.
        if (dialog->isVisible())
            dialog->reject();
        dialog->show();
    }
    // OK keeps whatever state it had until the rule runs, so the rule is run once here and only
    // then is OK read.
    bool okAfterRule() {
        dialog->tickCheckTimer();
        return ok()->isEnabled();
    }
    // A missing year fails through QVERIFY2 with that year as the message. The failure returns
    // only from this helper, after being recorded.
    void pick(const QString &year) {
        const int index = years()->findText(year);
        QVERIFY2(index >= 0, qPrintable(year));
        years()->setCurrentIndex(index);
    }

private Q_SLOTS:
    // Each test function and each data row gets a fresh fixture, so no clock, year, focus or
    // button state carries over.
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        dialog = &fx->forms->Form_Tax_Year();
        window = &fx->forms->RegionalDistrictPayments();
    }
    void cleanup() {
        dialog = nullptr;
        window = nullptr;
        fx.reset();
    }

    // Checks the dialog as built, before any show. The list is editable and empty, shows the
    // placeholder "CCYY", OK is off, and the timer is stopped with a 500 ms interval.
    void createdWithEveryControlAndCaption() {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Drovan: Enter Collection Tax Year"));
        QCOMPARE(colours::backgroundOf(dialog), colours::moneyGreen);
        auto *group = find<QGroupBox>("GroupBox_Tax_Year");
        QCOMPARE(group->title(), QStringLiteral("< Tax Year >"));
        QCOMPARE(colours::backgroundOf(group), colours::skyBlue);
        QCOMPARE(group->palette().color(QPalette::WindowText), colours::navy);
        auto *label = find<QLabel>("Label1");
        QCOMPARE(label->text(),
                 QStringLiteral("Select the  \"Tax Year\" that the utility debt applies to:"));
        QCOMPARE(label->palette().color(QPalette::WindowText), colours::navy);
        QCOMPARE(years()->isEditable(), true);
        QCOMPARE(years()->currentText(), QStringLiteral("CCYY"));
        QCOMPARE(years()->count(), 0);
        QCOMPARE(find<QLabel>("Label_Note")->wordWrap(), true);
        QCOMPARE(ok()->text(), QStringLiteral("OK"));
        QCOMPARE(ok()->isEnabled(), false);
        QCOMPARE(find<QPushButton>("Button_Tax_Year_Cancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(timer()->isActive(), false);
        QCOMPARE(timer()->interval(), 500);
    }

    // Needs the window really exposed, so the layout has given the wrapped note its size. The note
    // must be at least as tall as its width needs, and its bottom-right corner must lie inside the
    // dialog.
    void theNoteShowsWhole() {
        fx->clock.set(Date{2011, 6, 15});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *note = find<QLabel>("Label_Note");
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        QVERIFY(dialog->rect().contains(note->mapTo(dialog, note->rect().bottomRight())));
        dialog->reject();
    }

    // Today fixes the rows as the year before, the year itself and the year after. On 15 June 2011
    // that is 2010, 2011, 2012. A loaded year is shown unchanged even when it is not offered, and
    // OK then stays off.
    void opensWithTheYearsOfToday_data() {
        QTest::addColumn<Date>("today");
        QTest::addColumn<QString>("headerYear");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("okEnabled");
        const QStringList rows2011 = {QStringLiteral("2010"), QStringLiteral("2011"),
                                      QStringLiteral("2012")};
        const QStringList rows2010 = {QStringLiteral("2009"), QStringLiteral("2010"),
                                      QStringLiteral("2011")};
        const QString note2011 = noteFor(QStringLiteral("2011"), QStringLiteral("2010"));
        const QString note2010 = noteFor(QStringLiteral("2010"), QStringLiteral("2009"));
        QTest::newRow("2010 in 2011") << Date{2011, 6, 15} << QStringLiteral("2010") << rows2011
                                      << QStringLiteral("2010") << note2011 << true;
        QTest::newRow("a loaded 2005 shown as it is")
            << Date{2011, 6, 15} << QStringLiteral("2005") << rows2011 << QStringLiteral("2005")
            << note2011 << false;
        // A 40000-character loaded text must come back whole from currentText, not cut short.
        QTest::newRow("a very long loaded text shown whole")
            << Date{2011, 6, 15} << QString(40000, u'9') << rows2011 << QString(40000, u'9')
            << note2011 << false;
        // With no year yet ("CCYY"), the dialog picks from today's date: 15 June 2011 shows 2011,
        // while 1 March 2011 shows 2010.
        QTest::newRow("no year yet, June")
            << Date{2011, 6, 15} << QStringLiteral("CCYY") << rows2011 << QStringLiteral("2011")
            << note2011 << true;
        QTest::newRow("no year yet, March")
            << Date{2011, 3, 1} << QStringLiteral("CCYY") << rows2011 << QStringLiteral("2010")
            << note2011 << true;
        QTest::newRow("1 January 2011") << Date{2011, 1, 1} << QStringLiteral("2011") << rows2011
                                        << QStringLiteral("2011") << note2011 << true;
        // On 31 December 2010 the rows are 2009 to 2011, so 2011 is offered and OK goes on. In the
        // next row 2012 is not offered, so OK stays off.
        QTest::newRow("31 December 2010") << Date{2010, 12, 31} << QStringLiteral("2011")
                                          << rows2010 << QStringLiteral("2011") << note2010 << true;
        QTest::newRow("31 December 2010, next year not offered yet")
            << Date{2010, 12, 31} << QStringLiteral("2012") << rows2010 << QStringLiteral("2012")
            << note2010 << false;
    }
    // The timer must be running as soon as the dialog opens. OK is compared last, after the rule
    // has run.
    void opensWithTheYearsOfToday() {
        QFETCH(Date, today);
        QFETCH(QString, headerYear);
        QFETCH(QStringList, rows);
        QFETCH(QString, shown);
        QFETCH(QString, note);
        QFETCH(bool, okEnabled);
        open(headerYear, today);
        QCOMPARE(rowsOf(years()), rows);
        QCOMPARE(years()->currentText(), shown);
        QCOMPARE(find<QLabel>("Label_Note")->text(), note);
        QCOMPARE(timer()->isActive(), true);
        QCOMPARE(okAfterRule(), okEnabled);
    }

    void theNoteHasNoFullStop() {
        open(QStringLiteral("2010"), Date{2011, 6, 15});
        const QString note = find<QLabel>("Label_Note")->text();
        // The last 29 characters are exactly ". Then tax year would be 2010", so the note ends on
        // the year.
        QCOMPARE(note.right(29), QStringLiteral(". Then tax year would be 2010"));
        QCOMPARE(note.endsWith(u'.'), false);
    }

    // The rows are rebuilt on every opening. The first opening on 31 December 2011 offers 2010.
    // After Cancel, reopening on 1 January 2012 offers 2011 to 2013, so the same document year
    // 2010 is no longer offered and OK goes off.
    void everyOpeningRebuildsTheRows() {
        open(QStringLiteral("2010"), Date{2011, 12, 31});
        QCOMPARE(rowsOf(years()).first(), QStringLiteral("2010"));
        clickOn(dialog, "Button_Tax_Year_Cancel");
        open(QStringLiteral("2010"), Date{2012, 1, 1});
        QCOMPARE(rowsOf(years()), (QStringList{QStringLiteral("2011"), QStringLiteral("2012"),
                                               QStringLiteral("2013")}));
        QCOMPARE(find<QLabel>("Label_Note")->text(),
                 noteFor(QStringLiteral("2012"), QStringLiteral("2011")));
        QCOMPARE(okAfterRule(), false);
    }

    // Only the exact text of an offered year passes. Blanks, a leading zero, letters, empty text,
    // very long digits or extra non-Latin characters after a valid year all keep OK off.
    void typedYears_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("an offered year") << QStringLiteral("2012") << true;
        QTest::newRow("a year before the offered ones") << QStringLiteral("2009") << false;
        QTest::newRow("a leading blank") << QStringLiteral(" 2011") << false;
        QTest::newRow("a trailing blank") << QStringLiteral("2011 ") << false;
        QTest::newRow("a leading zero") << QStringLiteral("02011") << false;
        QTest::newRow("letters") << QStringLiteral("CCYY") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("very long") << QString(5000, u'9') << false;
        QTest::newRow("beyond the code page") << QStringLiteral("2011\u03A9\U0001F600") << false;
    }
    // Starts from a state where OK is on, so a false result can only come from the typed text.
    // selectAll followed by insert replaces the whole text, as typing over it would.
    void typedYears() {
        QFETCH(QString, typed);
        QFETCH(bool, okEnabled);
        open(QStringLiteral("2010"), Date{2011, 6, 15});
        QCOMPARE(okAfterRule(), true);
        years()->lineEdit()->selectAll();
        years()->lineEdit()->insert(typed);
        QCOMPARE(years()->currentText(), typed);
        // Leaving the list box runs the rule at once.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(years(), &out);
        QCOMPARE(ok()->isEnabled(), okEnabled);
        // The rule neither rewrites the typed text nor adds it to the list, so the list keeps its
        // three rows.
        QCOMPARE(years()->currentText(), typed);
        QCOMPARE(years()->count(), 3);
    }

    // OK is forced on, then timeout is emitted directly. This shows the timer's signal alone runs
    // the rule, which turns OK off for the unoffered 2005.
    void theTimerRunsTheRule() {
        open(QStringLiteral("2005"), Date{2011, 6, 15});
        ok()->setEnabled(true);
        QVERIFY(QMetaObject::invokeMethod(timer(), "timeout"));
        QCOMPARE(ok()->isEnabled(), false);
    }

    // OK is off before any opening, and opening does not change it. After Cancel and a reopening
    // with 2005, OK is still on from the last opening until the rule runs.
    void okKeepsItsStateUntilTheRuleRuns() {
        QCOMPARE(ok()->isEnabled(), false);
        open(QStringLiteral("2010"), Date{2011, 6, 15});
        QCOMPARE(ok()->isEnabled(), false);
        QCOMPARE(okAfterRule(), true);
        clickOn(dialog, "Button_Tax_Year_Cancel");
        open(QStringLiteral("2005"), Date{2011, 6, 15});
        QCOMPARE(ok()->isEnabled(), true);
        QCOMPARE(okAfterRule(), false);
    }

    // Cancel, the close box and Escape keep the loaded year and the saved mark. OK writes the
    // picked year. Picking a different year marks the document unsaved, while OK with the same
    // year leaves the mark as it was.
    void closing_data() {
        QTest::addColumn<QString>("headerYear");
        QTest::addColumn<bool>("unsavedBefore");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("yearAfter");
        QTest::addColumn<bool>("unsavedAfter");
        const QString y2005 = QStringLiteral("2005");
        const QString y2010 = QStringLiteral("2010");
        const QString y2011 = QStringLiteral("2011");
        QTest::newRow("a loaded 2005 kept by Cancel")
            << y2005 << false << y2011 << QStringLiteral("cancel") << y2005 << false;
        QTest::newRow("a loaded 2005 kept by the close box")
            << y2005 << false << y2011 << QStringLiteral("close") << y2005 << false;
        QTest::newRow("a loaded 2005 kept by Escape")
            << y2005 << false << y2011 << QStringLiteral("escape") << y2005 << false;
        QTest::newRow("a loaded 2005 replaced by OK")
            << y2005 << false << y2011 << QStringLiteral("ok") << y2011 << true;
        QTest::newRow("OK with the same year")
            << y2010 << false << y2010 << QStringLiteral("ok") << y2010 << false;
        QTest::newRow("OK with the same year keeps an earlier mark")
            << y2010 << true << y2010 << QStringLiteral("ok") << y2010 << true;
    }
    // Does not use open(), because the saved mark must be set after the year is set and before the
    // dialog shows. That way each row's unsavedBefore is the state the dialog starts from.
    void closing() {
        QFETCH(QString, headerYear);
        QFETCH(bool, unsavedBefore);
        QFETCH(QString, picked);
        QFETCH(QString, how);
        QFETCH(QString, yearAfter);
        QFETCH(bool, unsavedAfter);
        fx->clock.set(Date{2011, 6, 15});
        doc().setTaxYear(fromQString(headerYear));
        if (unsavedBefore)
            doc().markUnsaved();
        else
            doc().markSaved();
        dialog->show();
        QCOMPARE(timer()->isActive(), true);
        QCOMPARE(years()->currentText(), headerYear);
        pick(picked);
        // The rule runs after the pick, so OK reflects the picked year before the dialog is
        // closed.
        dialog->tickCheckTimer();
        if (how == QStringLiteral("ok"))
            ok()->click();
        else if (how == QStringLiteral("cancel"))
            find<QPushButton>("Button_Tax_Year_Cancel")->click();
        else if (how == QStringLiteral("close"))
            dialog->close();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        // Every way of closing must hide the dialog and stop its timer. The main window's year
        // label and unsaved-changes label must follow the document.
        QCOMPARE(dialog->isVisible(), false);
        QCOMPARE(timer()->isActive(), false);
        QCOMPARE(toQString(doc().header().taxYear), yearAfter);
        QCOMPARE(doc().hasUnsavedChanges(), unsavedAfter);
        QCOMPARE(child<QLabel>(window, "Label_Tax_Year")->text(), yearAfter);
        QCOMPARE(child<QLabel>(window, "Label_Unsaved_Changes")->isHidden(), !unsavedAfter);
    }

    // Opens the dialog the way a user does, through the main window's button. The click does not
    // return while the dialog is modal, so all work on the dialog happens in the callback passed
    // to whenModalOpens.
    void theStatusButtonOpensTheDialog() {
        doc().setDistrict(DistrictKind::RegionalDistrict, "03", "CAPITAL");
        doc().setNew();
        window->CloseWelcomGroup();
        // The year is set after the welcome group is closed, so the dialog starts from 2010.
        doc().setTaxYear("2010");
        bool opened = false;
        whenModalOpens([&](QWidget *modal) {
            auto *shown = qobject_cast<QDialog *>(modal);
            QVERIFY(shown);
            RejectLeftOpen closer{shown};
            opened = modal == dialog;
            QCOMPARE(years()->currentText(), QStringLiteral("2010"));
            pick(QStringLiteral("2012"));
            dialog->tickCheckTimer();
            ok()->click();
        });
        child<QPushButton>(window, "Button_Tax_Year")->click();
        QCOMPARE(opened, true);
        QCOMPARE(dialog->isVisible(), false);
        QCOMPARE(child<QLabel>(window, "Label_Tax_Year")->text(), QStringLiteral("2012"));
        // Picking 2012 over 2010 leaves unsaved changes, so the main window's Save button must be
        // on.
        QCOMPARE(child<QPushButton>(window, "Button_Save")->isEnabled(), true);
        // The closed dialog's list box kept the focus: destroying the windows is no exit.
        QCOMPARE(QApplication::focusWidget(), years());
        // The fixture is destroyed inside the test while focus is still in the closed dialog's
        // list box.
        fx.reset();
    }
};

QTEST_MAIN(TaxYearDialogTest)
#include "tax_year_dialog_test.moc"
