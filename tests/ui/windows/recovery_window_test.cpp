// The recovery copy through the real windows: kept while changes are unsaved, gone when nothing
// is, and offered at start-up when a run ended without saving. Each test has its own data folder.

#include "RecoveryScript.h"
#include "UiFixture.h"
#include "chargefile/RecoveryCopy.h"
#include "platform/RecoveryKeeper.h"
#include "windows/RecoveryStart.h"
#include "windows/RegionalUtilityPayments.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// A file that cannot be opened comes back as NotACopy with no copy; otherwise the bytes go to
// readRecoveryCopy.
RecoveryRead readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {RecoveryReadError::NotACopy, std::nullopt};
    const QByteArray bytes = file.readAll();
    // The view points into bytes, which lives until the reader returns.
    return readRecoveryCopy(std::string_view(bytes.constData(), bytes.size()));
}

// The document a copy holds, to compare by digest.
QStringList digestOf(const RecoveryCopy &copy) {
    CollectionDocument document;
    document.setHeader(copy.header);
    document.replaceCharges(copy.charges);
    // Sets the copy's status text and working file too, so the rebuilt document carries its file
    // state as well.
    document.setFileState(copy.statusText, copy.workingFile);
    return recoveryDigest(document);
}

// QSaveFile writes to a temporary file and commit moves it into place. A short write or a failed
// commit returns false.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The copy a run that crashed left: a municipality's two charges, changed a while ago.
RecoveryCopy crashedRunCopy() {
    // The charges total 25.5 + 1000 = 1025.50, the window's label once taken. Current row 1 and
    // the change time both reappear after recovery.
    RecoveryCopy copy;
    copy.header.codeCaption = "Municipality Code:";
    copy.header.nameCaption = "Municipality Name:";
    copy.header.code = "27";
    copy.header.name = "BELLMERE";
    copy.header.taxYear = "2010";
    copy.charges.append(recoveryCharge(QStringLiteral("4.100"), "25.5", "PATEL ARJUN"));
    copy.charges.append(recoveryCharge(QStringLiteral("4.200"), "1000", "LEBLANC LUC"));
    copy.charges.setCurrentRow(1);
    copy.statusText = "Working on: /data/bellmere.txt";
    copy.workingFile = FilePath::fromUtf8("/data/bellmere.txt");
    copy.lastChangedMs = QDateTime(QDate(2011, 6, 14), QTime(16, 45)).toMSecsSinceEpoch();
    return copy;
}

} // namespace

class RecoveryWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> data;
    // Each test creates fx itself, so prompt answers can be set before create and before
    // startRecovery asks its questions.
    std::unique_ptr<UiFixture> fx;
    TRegionalDistrictPayments *window = nullptr;

    // A folder inside the test's temporary directory. Handed to startRecovery, it keeps each
    // test's copies apart.
    QString folder() const { return data->filePath(QStringLiteral("recovery")); }
    template <typename T> T *find(const char *name) { return control<T>(window, name); }
    RecoveryKeeper &keeper() { return window->recovery(); }
    CollectionDocument &doc() { return window->document(); }
    QStringList copiesInFolder() const {
        return QDir(folder()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
    }
    // The keeper's own copy path, whether or not a file is there yet.
    bool ownCopyExists() { return QFile::exists(keeper().copyPath()); }

    // The program's windows, as at a start: recovery is started before the window shows.
    void startProgram() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        startRecovery(*window, fx->prompts, folder());
        window->show();
    }

    // Loads a saved file of three charges through the welcome Load button, with the file prompt
    // answered by path.
    void openSaved() {
        const QString path = fx->folder.filePath(QStringLiteral("three.txt"));
        QVERIFY(writeRecoverySavedFile(path));
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(doc().charges().rowCount(), 3u);
        QVERIFY(!doc().hasUnsavedChanges());
    }

    // Uses qFatal rather than QVERIFY because this helper returns a value, and QVERIFY can only
    // return from a void function.
    QString plantCopy(const QString &name, const QByteArray &bytes) {
        QDir().mkpath(folder());
        const QString path = QDir(folder()).filePath(name);
        if (!writeBytes(path, bytes))
            qFatal("cannot plant %s", qPrintable(path));
        return path;
    }
    QString plantCopy(const QString &name, const RecoveryCopy &copy) {
        return plantCopy(name, QByteArray::fromStdString(recoveryCopyBytes(copy)));
    }

private Q_SLOTS:
    void init() {
        data = std::make_unique<QTemporaryDir>();
        QVERIFY(data->isValid());
    }
    // fx is destroyed before data, so the windows and their keeper are gone before their folder is
    // removed.
    void cleanup() {
        window = nullptr;
        fx.reset();
        data.reset();
    }

    void aCopyIsKeptWhileChangesAreUnsavedAndGoesWithASave() {
        startProgram();
        QVERIFY(fx->prompts.questions.isEmpty());
        // Within two seconds of a change.
        QVERIFY(keeper().delayMs() > 0 && keeper().delayMs() <= 2000);
        openSaved();
        // flush carries out at once whatever the keeper has pending, so no test waits out the
        // delay. A freshly loaded file with nothing unsaved leaves no copy.
        keeper().flush();
        QVERIFY(!ownCopyExists());

        makeRecoveryChanges(doc(), window->edits(), 1);
        keeper().flush();
        QVERIFY(ownCopyExists());
        // One round of changes gives exactly one write.
        QCOMPARE(keeper().writesDone(), 1);
        const RecoveryRead read = readFile(keeper().copyPath());
        QCOMPARE(read.error, RecoveryReadError::None);
        QCOMPARE(digestOf(*read.copy), recoveryDigest(doc()));
        // This run holds the lock beside its copy, so it is no ended run's copy.
        QVERIFY(QFile::exists(keeper().copyPath() + QStringLiteral(".lock")));
        // Because the live lock sits beside it, this run's copy is not counted among the orphaned
        // copies.
        QVERIFY(orphanedCopies(folder()).empty());
        QVERIFY(ownCopyExists());

        const QString saved = fx->folder.filePath(QStringLiteral("saved.txt"));
        fx->prompts.fileChoices = {saved};
        clickOn(window, "Button_Save");
        QCOMPARE(fx->prompts.messages.value(0), QStringLiteral("Charges are Saved!"));
        keeper().flush();
        QVERIFY(!ownCopyExists());
        QCOMPARE(copiesInFolder(), QStringList());
    }

    // Two rounds of changes made before one flush give a single write, and that copy matches the
    // document after the second round.
    void aBurstOfChangesIsOneWriteAndTheCopyFollowsTheLast() {
        startProgram();
        openSaved();
        makeRecoveryChanges(doc(), window->edits(), 1);
        makeRecoveryChanges(doc(), window->edits(), 2);
        keeper().flush();
        QCOMPARE(keeper().writesDone(), 1);
        QCOMPARE(digestOf(*readFile(keeper().copyPath()).copy), recoveryDigest(doc()));
    }

    // Three ways back to nothing unsaved: File New answered Yes, undo back to the loaded state,
    // and a close whose check is answered Yes.
    void theCopyGoesWhenNothingIsLeftUnsaved_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("File > New") << QStringLiteral("new");
        QTest::newRow("undo back to the saved state") << QStringLiteral("undo");
        QTest::newRow("the close check lets the program end") << QStringLiteral("close");
    }
    void theCopyGoesWhenNothingIsLeftUnsaved() {
        QFETCH(QString, how);
        startProgram();
        openSaved();
        window->edits().addCharge(recoveryCharge(QStringLiteral("7.000"), "5", "WILSON"));
        keeper().flush();
        QVERIFY(ownCopyExists());
        if (how == QStringLiteral("new")) {
            fx->prompts.answers = {true};
            triggerOn(window, "MenuNew");
            QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isVisible());
        } else if (how == QStringLiteral("undo")) {
            triggerOn(window, "MenuUndo");
            QVERIFY(!doc().hasUnsavedChanges());
        } else {
            fx->prompts.answers = {true};
            QVERIFY(window->close());
            QCOMPARE(fx->prompts.questions.size(), 1);
        }
        keeper().flush();
        QVERIFY(!ownCopyExists());
        QCOMPARE(copiesInFolder(), QStringList());
    }

    // Answering No keeps the window open with its changes, so the copy must stay.
    void aCloseAnsweredNoKeepsTheCopy() {
        startProgram();
        openSaved();
        window->edits().addCharge(recoveryCharge(QStringLiteral("7.000"), "5", "WILSON"));
        keeper().flush();
        fx->prompts.answers = {false};
        QVERIFY(!window->close());
        keeper().flush();
        QVERIFY(ownCopyExists());
    }

    void theCopyOfAnEndedRunIsOfferedAndTaken() {
        const RecoveryCopy left = crashedRunCopy();
        // A copy with no lock beside it counts as one from an ended run, so it is offered at
        // start.
        const QString leftPath = plantCopy(QStringLiteral("unsaved-ended.recovery"), left);
        fx = std::make_unique<UiFixture>();
        fx->prompts.answers = {true};
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        startRecovery(*window, fx->prompts, folder());
        window->show();

        QCOMPARE(fx->prompts.questions.size(), 1);
        const ScriptedPrompts::Question &asked = fx->prompts.questions.first();
        QCOMPARE(asked.caption, QStringLiteral("Recover Unsaved Charges"));
        QCOMPARE(asked.icon, PromptIcon::Question);
        QCOMPARE(asked.byDefault, PromptDefault::Yes);
        // The expected text uses the window's locale in short format, so it matches whatever
        // locale the test runs under.
        const QString when = window->locale().toString(QDateTime(QDate(2011, 6, 14), QTime(16, 45)),
                                                       QLocale::ShortFormat);
        QCOMPARE(asked.text,
                 QStringLiteral("Drovan ended before these changes were saved:\n\n"
                                "2 charges, 27 BELLMERE, tax year 2010, last changed ") +
                     when + QStringLiteral(".\n\nDo you want to recover them?"));

        // The document panels on what the copy held, still unsaved.
        QVERIFY(find<QGroupBox>("GroupBox_Status")->isVisible());
        QVERIFY(!find<QGroupBox>("GroupBox_Welcome")->isVisible());
        QCOMPARE(recoveryDigest(doc()), digestOf(left));
        QCOMPARE(find<QLabel>("Label_Code_Text")->text(), QStringLiteral("Municipality Code:"));
        QCOMPARE(find<QLabel>("Label_Code")->text(), QStringLiteral("27"));
        QCOMPARE(find<QLabel>("Label_Name")->text(), QStringLiteral("BELLMERE"));
        QCOMPARE(find<QLabel>("Label_Tax_Year")->text(), QStringLiteral("2010"));
        // 25.50 + 1000 = 1,025.50.
        QCOMPARE(find<QLabel>("Label_TotalPaymentAmount")->text(), QStringLiteral("1,025.50"));
        QCOMPARE(find<QLabel>("Label_Status_PaymentFile")->text(),
                 QStringLiteral("Working on: /data/bellmere.txt"));
        QVERIFY(find<QLabel>("Label_Unsaved_Changes")->isVisible());
        QVERIFY(find<QPushButton>("Button_Save")->isEnabled());
        QVERIFY(find<QPushButton>("Button_Payments_Delete")->isEnabled());
        auto *grid = find<QTableView>("cxGrid_Payments");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->currentIndex().row(), 1);
        // Nothing to undo, and no undo leads to a "saved" state that was never on disk.
        QVERIFY(!find<QAction>("MenuUndo")->isEnabled());
        window->edits().addCharge(recoveryCharge(QStringLiteral("4.300"), "1", "CHEN"));
        triggerOn(window, "MenuUndo");
        // The undo returns to the recovered state, which stays unsaved.
        QVERIFY(doc().hasUnsavedChanges());
        QVERIFY(find<QLabel>("Label_Unsaved_Changes")->isVisible());

        // The copy now is this run's own, with the old change time; the old one is gone.
        keeper().flush();
        // Once flushed, the recovered document is written under this run's own path, and the
        // planted copy is removed.
        QVERIFY(!QFile::exists(leftPath));
        QCOMPARE(copiesInFolder(), QStringList{QFileInfo(keeper().copyPath()).fileName()});
        const RecoveryRead own = readFile(keeper().copyPath());
        QCOMPARE(digestOf(*own.copy), digestOf(left));

        // Saved: nothing is left to offer.
        fx->prompts.fileChoices = {fx->folder.filePath(QStringLiteral("bellmere.txt"))};
        // Saving leaves nothing unsaved, so the flush that follows removes the copy.
        clickOn(window, "Button_Save");
        keeper().flush();
        QCOMPARE(copiesInFolder(), QStringList());
    }

    // Declining removes the copy and its lock together. The program then starts at the welcome
    // panel with an empty document.
    void aCopyDeclinedIsRemovedAndTheProgramStartsAsUsual() {
        plantCopy(QStringLiteral("unsaved-ended.recovery"), crashedRunCopy());
        fx = std::make_unique<UiFixture>();
        fx->prompts.answers = {false};
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        startRecovery(*window, fx->prompts, folder());
        window->show();
        QCOMPARE(fx->prompts.questions.size(), 1);
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isVisible());
        QVERIFY(!doc().hasUnsavedChanges());
        QCOMPARE(doc().charges().rowCount(), 0u);
        QCOMPARE(copiesInFolder(), QStringList());
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList());
    }

    // Both copies carry the same lastChangedMs, so only the file time, set one hour back for the
    // older, decides the order: 27 is asked first, then 31.
    void copiesAreOfferedNewestFirstAndTheRestWaitForTheNextStart() {
        RecoveryCopy older = crashedRunCopy();
        older.header.code = "31";
        const QString olderPath = plantCopy(QStringLiteral("unsaved-a.recovery"), older);
        QFile olderFile(olderPath);
        QVERIFY(olderFile.open(QIODevice::ReadWrite));
        QVERIFY(olderFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
        olderFile.close();
        plantCopy(QStringLiteral("unsaved-b.recovery"), crashedRunCopy());
        fx = std::make_unique<UiFixture>();
        // No to the newer, Yes to the older.
        fx->prompts.answers = {false, true};
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        startRecovery(*window, fx->prompts, folder());
        QCOMPARE(fx->prompts.questions.size(), 2);
        QVERIFY(fx->prompts.questions[0].text.contains(QStringLiteral("27 BELLMERE")));
        QVERIFY(fx->prompts.questions[1].text.contains(QStringLiteral("31 BELLMERE")));
        // The Yes to the second question loaded the older copy, code 31.
        QCOMPARE(doc().header().code, "31");
    }

    void anUnreadableCopyIsReportedAndKeptAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sound = QByteArray::fromStdString(recoveryCopyBytes(crashedRunCopy()));
        QTest::newRow("cut short") << sound.left(sound.size() / 2);
        QByteArray damaged = sound;
        // Flips one bit of the middle byte, keeping the length unchanged.
        damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
        QTest::newRow("damaged") << damaged;
        QTest::newRow("empty") << QByteArray();
        // A line in the style of a charge file, which is not a recovery copy.
        QTest::newRow("not a copy") << QByteArray("Regional District Code:,07\r\n");
    }
    // Each broken copy is reported once with an error message and no question. It is renamed with
    // an .unreadable suffix, keeping its bytes, and the next start says nothing of it.
    void anUnreadableCopyIsReportedAndKeptAside() {
        QFETCH(QByteArray, bytes);
        plantCopy(QStringLiteral("unsaved-broken.recovery"), bytes);
        startProgram();
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{QStringLiteral("ERROR in loading the file.")});
        QVERIFY(fx->prompts.questions.isEmpty());
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isVisible());
        // Kept, byte for byte, under a name that is not offered again.
        QCOMPARE(copiesInFolder(), QStringList());
        QFile aside(QDir(folder()).filePath(QStringLiteral("unsaved-broken.recovery.unreadable")));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        aside.close();

        // The next start says nothing more of it.
        fx.reset();
        startProgram();
        QVERIFY(fx->prompts.messages.isEmpty());
        QVERIFY(aside.exists());
    }

    void aCopyWhoseRunStillRunsIsNeitherOfferedNorRemoved() {
        const QString path = plantCopy(QStringLiteral("unsaved-live.recovery"), crashedRunCopy());
        // Its run holds the lock: here this process, which is running.
        QLockFile live(path + QStringLiteral(".lock"));
        // tryLock(0) takes the lock without waiting. This process holds it until the test ends.
        QVERIFY(live.tryLock(0));
#ifdef Q_OS_UNIX
        // However long ago it took it: a run may go on for days. (Windows lets no one else open
        // a held lock file to age it.)
        QFile lockFile(path + QStringLiteral(".lock"));
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        // Moves the lock file's time three days back; it must still count as held.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
#endif
        startProgram();
        QVERIFY(fx->prompts.questions.isEmpty());
        QVERIFY(fx->prompts.messages.isEmpty());
        // A start while the copy's run still holds its lock leaves the copy in place and asks
        // nothing.
        QVERIFY(QFile::exists(path));
        QVERIFY(find<QGroupBox>("GroupBox_Welcome")->isVisible());
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(RecoveryWindowTest)
#include "recovery_window_test.moc"
