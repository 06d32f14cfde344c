// Recovery across real runs: a run of the windows (recovery_child) makes changes and is killed
// with SIGKILL; a new start with the same settings and data folder offers what it held. Two
// runs at once keep to their own copies.

#include "RecordingMailTransport.h"
#include "RecoveryScript.h"
#include "ScriptedPrompts.h"
#include "UiFixture.h"
#include "platform/Platform.h"
#include "platform/QtSettingsStore.h"
#include "platform/RecoveryKeeper.h"
#include "windows/FormSet.h"
#include "windows/RecoveryStart.h"
#include "windows/RegionalUtilityPayments.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// One run of the program in a child process, up to its "ready".
struct Run {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    int offered = -1;
    QString copy;
    QStringList digest;
    bool ready = false;
};

// The program started anew in this process, on the same settings file and data folder.
struct Restart {
    QtSettingsStore settings;
    ScriptedPrompts prompts;
    FixedClock clock{Date{2011, 6, 15}};
    drovan::test::RecordingMailTransport mail;
    std::unique_ptr<FormSet> forms;

    Restart(const QString &settingsFile, QList<bool> answers) : settings(settingsFile) {
        prompts.answers = std::move(answers);
        forms = std::make_unique<FormSet>(Services{settings, prompts, clock}, mail);
        startRecovery(window(), prompts);
        window().show();
    }
    TRegionalDistrictPayments &window() { return forms->RegionalDistrictPayments(); }
};

} // namespace

class RecoveryCrashTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString settingsFile() const { return dir->filePath(QStringLiteral("settings.ini")); }
    QString chargeFile() const { return dir->filePath(QStringLiteral("three.txt")); }
    QString folder() const { return RecoveryKeeper::defaultFolder(); }
    QStringList copiesInFolder() const {
        return QDir(folder()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
    }

    std::unique_ptr<Run> start(int run) {
        auto r = std::make_unique<Run>();
        r->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        r->process->start(QStringLiteral(DROVAN_RECOVERY_CHILD),
                          {settingsFile(), chargeFile(), QString::number(run)});
        if (!r->process->waitForStarted(30000))
            return r;
        for (;;) {
            while (r->process->canReadLine()) {
                const QString line = QString::fromUtf8(r->process->readLine()).chopped(1);
                if (line == QStringLiteral("ready")) {
                    r->ready = true;
                    return r;
                }
                if (line.startsWith(QStringLiteral("offered ")))
                    r->offered = line.mid(8).toInt();
                else if (line.startsWith(QStringLiteral("copy ")))
                    r->copy = line.mid(5);
                else
                    r->digest << line;
            }
            // Waiting on the child's output, not on a timer: it prints as soon as it is ready.
            if (!r->process->waitForReadyRead(60000))
                return r;
        }
    }

    // SIGKILL: nothing of the program's own ending runs.
    static void kill(Run &run) {
        run.process->kill();
        QVERIFY(run.process->waitForFinished(30000));
        QCOMPARE(run.process->exitStatus(), QProcess::CrashExit);
    }

private Q_SLOTS:
    void initTestCase() {
#ifndef Q_OS_LINUX
        QSKIP("killing a run with SIGKILL is tested on Linux");
#endif
        // The per-user data folder of the children and of the restarts here.
        QApplication::setApplicationName(kApplicationTitle);
    }
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        qputenv("XDG_DATA_HOME", dir->filePath(QStringLiteral("data")).toLocal8Bit());
        QVERIFY(folder().startsWith(dir->path()));
        QVERIFY(writeRecoverySavedFile(chargeFile()));
    }
    void cleanup() {
        qunsetenv("XDG_DATA_HOME");
        dir.reset();
    }

    void aKilledRunsChangesAreRecoveredOnTheNextStart() {
        const std::unique_ptr<Run> killed = start(1);
        QVERIFY(killed->ready);
        QCOMPARE(killed->offered, 0);
        // Three loaded, two added, the first changed.
        QCOMPARE(killed->digest.filter(QStringLiteral("row ")).size(), 5);
        QVERIFY(killed->digest.contains(QStringLiteral("total 132.49")));
        QVERIFY(QFile::exists(killed->copy));
        kill(*killed);

        Restart restart(settingsFile(), {true});
        QCOMPARE(restart.prompts.questions.size(), 1);
        const ScriptedPrompts::Question &asked = restart.prompts.questions.first();
        QCOMPARE(asked.caption, QStringLiteral("Recover Unsaved Charges"));
        QCOMPARE(asked.byDefault, PromptDefault::Yes);
        QVERIFY(asked.text.startsWith(
            QStringLiteral("Drovan ended before these changes were saved:\n\n"
                           "5 charges, 07 CENTRAL OKANAGAN, tax year 2011, last changed ")));
        TRegionalDistrictPayments &window = restart.window();
        QCOMPARE(recoveryDigest(window.document()), killed->digest);
        QCOMPARE(control<QLabel>(&window, "Label_TotalPaymentAmount")->text(),
                 QStringLiteral("132.49"));
        QCOMPARE(control<QLabel>(&window, "Label_Code")->text(), QStringLiteral("07"));
        QCOMPARE(control<QLabel>(&window, "Label_Name")->text(),
                 QStringLiteral("CENTRAL OKANAGAN"));
        QCOMPARE(control<QLabel>(&window, "Label_Tax_Year")->text(), QStringLiteral("2011"));
        QVERIFY(control<QLabel>(&window, "Label_Unsaved_Changes")->isVisible());
        QVERIFY(control<QPushButton>(&window, "Button_Save")->isEnabled());

        // The killed run's copy has become this run's.
        window.recovery().flush();
        QVERIFY(!QFile::exists(killed->copy));
        QCOMPARE(copiesInFolder(), QStringList{QFileInfo(window.recovery().copyPath()).fileName()});

        // Ending through the close check leaves nothing behind.
        restart.prompts.answers = {true};
        QVERIFY(window.close());
        QCOMPARE(copiesInFolder(), QStringList());
    }

    void aRunThatQuitsWithChangesLeavesItsCopyForTheNextStart() {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir->filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral(DROVAN_QUITTING_CHILD), {chargeFile()});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 5);
        const QString printed = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
        QVERIFY(printed.startsWith(QStringLiteral("copy ")));
        QCOMPARE(copiesInFolder(), QStringList{QFileInfo(printed.mid(5)).fileName()});
        // Its lock went with the run: the copy is that of an ended run.
        QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.lock")}, QDir::Files), QStringList());

        Restart restart(settingsFile(), {true});
        QCOMPARE(restart.prompts.questions.size(), 1);
        // Three loaded, two added.
        QCOMPARE(recoveryDigest(restart.window().document()).filter(QStringLiteral("row ")).size(),
                 5);
    }

    void aKilledRunsChangesDeclinedLeaveNoCopy() {
        const std::unique_ptr<Run> killed = start(2);
        QVERIFY(killed->ready);
        kill(*killed);
        {
            Restart restart(settingsFile(), {false});
            QCOMPARE(restart.prompts.questions.size(), 1);
            QVERIFY(control<QGroupBox>(&restart.window(), "GroupBox_Welcome")->isVisible());
            QVERIFY(!restart.window().document().hasUnsavedChanges());
        }
        // Neither the copy nor its lock.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList());
        Restart again(settingsFile(), {});
        QVERIFY(again.prompts.questions.isEmpty());
    }

    void twoRunsAtOnceNeitherTakesTheOthersCopy() {
        const std::unique_ptr<Run> first = start(3);
        QVERIFY(first->ready);
        const std::unique_ptr<Run> second = start(4);
        QVERIFY(second->ready);
        // The second start found the first run's copy and left it: its run still runs.
        QCOMPARE(second->offered, 0);
        QVERIFY(first->copy != second->copy);
        QVERIFY(QFile::exists(first->copy));
        QVERIFY(QFile::exists(second->copy));
        {
            // A third start while both run: nothing offered, nothing removed.
            Restart third(settingsFile(), {});
            QVERIFY(third.prompts.questions.isEmpty());
        }
        QVERIFY(QFile::exists(first->copy));
        QVERIFY(QFile::exists(second->copy));

        // Only the first one ends: only its copy is offered, and No removes only that one.
        kill(*first);
        {
            Restart restart(settingsFile(), {false});
            QCOMPARE(restart.prompts.questions.size(), 1);
        }
        QVERIFY(!QFile::exists(first->copy));
        QVERIFY(QFile::exists(second->copy));

        kill(*second);
        {
            Restart restart(settingsFile(), {true});
            QCOMPARE(restart.prompts.questions.size(), 1);
            QCOMPARE(recoveryDigest(restart.window().document()), second->digest);
            restart.prompts.answers = {true};
            QVERIFY(restart.window().close());
        }
        QCOMPARE(copiesInFolder(), QStringList());
    }
};

QTEST_MAIN(RecoveryCrashTest)
#include "recovery_crash_test.moc"
