/*
 * Checks the order of work that the TimedDialog base does around its check timer, using a
 * RecordingDialog that counts each FormShow preparation and each check and records whether the
 * timer was running at that moment. The base gets the timer's object name and a check callback.
 * The tests run a check either through tickCheckTimer or by emitting the timer's own timeout
 * signal. They expect the following: a showing prepares first and then starts a 500 ms timer;
 * every way of closing stops it; a check runs with the timer stopped and starts it again only
 * while the dialog is still shown. The last test covers the onExit handler registered for a line
 * edit.
 */
#include "widgets/FocusExit.h"
#include "widgets/TimedDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace drovan::ui;

namespace {

// A dialog that records what the base runs: each preparation and each check, with the state of
// the timer that each of them saw.
class RecordingDialog final : public TimedDialog {
public:
    // Leaving the field counts in `exitCount`, which outlives the dialog.
    explicit RecordingDialog(int *exitCount = nullptr)
        : TimedDialog(
              QStringLiteral("Timer_Recording"), [this] { check(); }, nullptr),
          exits_(exitCount) {
        // Two line edits give the focus somewhere to go, so a test can leave `field` by focusing
        // `other`.
        auto *layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        other = new QLineEdit(this);
        layout->addWidget(field);
        layout->addWidget(other);
        // Registers leaveField as the exit handler of `field` only; the last test expects one
        // count for a Tab move away and none while the dialog is destroyed.
        onExit(field, this, &RecordingDialog::leaveField);
    }

    // Looks the timer up by the object name handed to the base constructor; a null result would
    // mean the base made no child QTimer of that name, which the first test checks.
    QTimer *timer() const { return findChild<QTimer *>(QStringLiteral("Timer_Recording")); }

    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
    int preparations = 0;
    int checks = 0;
    // Both flags start true, so a false value proves the recording ran and saw the timer stopped.
    bool timerOnAtPreparation = true;
    bool timerOnInCheck = true;
    // Optional hook called inside a check, so a test can process events or close the dialog in the
    // middle of a run.
    std::function<void()> duringCheck;

protected:
    // Counted on every showing; the second test expects one preparation per show() call and the
    // timer still off at this point.
    void FormShow() override {
        ++preparations;
        timerOnAtPreparation = timer()->isActive();
    }

private:
    // The callback the base runs for each tick, whether from tickCheckTimer or from the timer's
    // timeout.
    void check() {
        ++checks;
        timerOnInCheck = timer()->isActive();
        if (duringCheck)
            duringCheck();
    }
    void leaveField() {
        if (exits_ != nullptr)
            ++*exits_;
    }

    // Null when the dialog was built without a counter; exits are then not counted.
    int *exits_ = nullptr;
};

} // namespace

class TimedDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTimerIsNamedAndOffAtCreation() {
        RecordingDialog dialog;
        QVERIFY(dialog.timer() != nullptr);
        QCOMPARE(dialog.timer()->interval(), 500);
        QCOMPARE(dialog.timer()->isActive(), false);
        QCOMPARE(dialog.preparations, 0);
    }

    // Two openings show that preparation runs on each showing, not only the first; `checks` stays
    // 0 because showing alone runs no check.
    void eachShowingPreparesFirstAndStartsTheTimerAfter() {
        RecordingDialog dialog;
        for (int opening = 1; opening <= 2; ++opening) {
            dialog.show();
            QCOMPARE(dialog.preparations, opening);
            QCOMPARE(dialog.timerOnAtPreparation, false);
            QCOMPARE(dialog.timer()->isActive(), true);
            dialog.reject();
            QCOMPARE(dialog.timer()->isActive(), false);
        }
        QCOMPARE(dialog.checks, 0);
    }

    void everyClosingLeavesTheTimerOff_data() {
        QTest::addColumn<QString>("how");
        for (const char *how : {"accept", "reject", "close", "escape"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    // Escape goes through QDialog's own key handling, which rejects; the other three rows call the
    // slots directly.
    void everyClosingLeavesTheTimerOff() {
        QFETCH(QString, how);
        RecordingDialog dialog;
        dialog.show();
        QCOMPARE(dialog.timer()->isActive(), true);
        if (how == QStringLiteral("accept"))
            dialog.accept();
        else if (how == QStringLiteral("reject"))
            dialog.reject();
        else if (how == QStringLiteral("close"))
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.isVisible(), false);
        QCOMPARE(dialog.timer()->isActive(), false);
    }

    void aCheckRunsWithTheTimerOff() {
        RecordingDialog dialog;
        dialog.show();
        // A run that lets window events through cannot be overtaken by the next tick: the timer
        // is off until the run ends.
        bool timerOnAfterEvents = true;
        // processEvents here would deliver a pending timeout if the timer were running, so the
        // value read afterwards shows whether the timer was kept off.
        dialog.duringCheck = [&] {
            QCoreApplication::processEvents();
            timerOnAfterEvents = dialog.timer()->isActive();
        };
        dialog.tickCheckTimer();
        QCOMPARE(dialog.checks, 1);
        QCOMPARE(dialog.timerOnInCheck, false);
        QCOMPARE(timerOnAfterEvents, false);
        // Started again after the run, because the dialog is still visible.
        QCOMPARE(dialog.timer()->isActive(), true);
        dialog.reject();
    }

    void theTimersOwnTickRunsTheSameCheck() {
        RecordingDialog dialog;
        dialog.show();
        // Emitting timeout directly proves the timer is wired to the same check, without waiting
        // the 500 ms.
        QVERIFY(QMetaObject::invokeMethod(dialog.timer(), "timeout"));
        QCOMPARE(dialog.checks, 1);
        QCOMPARE(dialog.timerOnInCheck, false);
        QCOMPARE(dialog.timer()->isActive(), true);
        dialog.reject();
    }

    void aCheckInAClosedDialogLeavesTheTimerOff() {
        RecordingDialog dialog;
        // A run that closes its dialog does not start the timer again.
        dialog.show();
        dialog.duringCheck = [&] {
            // Closing from inside the check; after it the base must not restart the timer.
            dialog.reject();
        };
        dialog.tickCheckTimer();
        QCOMPARE(dialog.timer()->isActive(), false);
        dialog.duringCheck = nullptr;
        // A check on a hidden dialog still runs (checks reaches 2) but leaves the timer off.
        dialog.tickCheckTimer();
        QCOMPARE(dialog.checks, 2);
        QCOMPARE(dialog.timer()->isActive(), false);
    }

    void destroyingTheDialogRunsNoExitHandler() {
        int exits = 0;
        auto dialog = std::make_unique<RecordingDialog>(&exits);
        dialog->show();
        // Focus is only given to widgets in the active window, so the dialog is made active before
        // setFocus.
        QApplication::setActiveWindow(dialog.get());
        dialog->field->setFocus(Qt::TabFocusReason);
        QVERIFY(dialog->field->hasFocus());
        // Tab from field to other counts one exit; `exits` becomes 1.
        dialog->other->setFocus(Qt::TabFocusReason);
        QCOMPARE(exits, 1);
        // Focus goes back to field so that destroying the dialog takes the focus from it.
        dialog->field->setFocus(Qt::TabFocusReason);
        QVERIFY(dialog->field->hasFocus());
        // The focus leaves the field while the window goes; the handler is not run.
        dialog.reset();
        QCOMPARE(exits, 1);
    }
};

QTEST_MAIN(TimedDialogTest)
#include "timed_dialog_test.moc"
