/*
 * Exercises saving and loading charge files through the main window. It checks the save and load
 * dialogs' options, the bytes written against chargeFileText, the status labels and the unsaved
 * state, and the district remembered in settings. It also covers the readers' messages, load
 * progress, and a close refused during a load. init takes the fixture's payments window and shows
 * it. cleanup drops that borrowed pointer before resetting the fixture that owns the window.
 * newCollection and expectFailedSave are shared setup and check steps, and expectedFile recomputes
 * the wanted bytes from the current document.
 */
#include "FileBytes.h"
#include "UiFixture.h"
#include "chargefile/ChargeFileWriter.h"
#include "windows/RegionalUtilityPayments.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// Folder of sample charge files, given at build time by the DROVAN_TEST_DATA macro.
const QString kDataFolder = QStringLiteral(DROVAN_TEST_DATA);

} // namespace

class SaveLoadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Borrowed from the fixture's forms and never deleted here.
    TRegionalDistrictPayments *window = nullptr;

    QString text(const char *label) { return child<QLabel>(window, label)->text(); }
    // Uses isHidden rather than isVisible, so the answer is the widget's own hidden flag even
    // while a parent is hidden.
    bool hidden(const char *name) { return child<QWidget>(window, name)->isHidden(); }

    // A new collection of the given size, unsaved, in the document state.
    void newCollection(int rows) {
        CollectionDocument &doc = window->document();
        // The trailing space in the name is kept; the save test reads it back from settings
        // unchanged.
        doc.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR ");
        doc.setTaxYear("2011");
        doc.setNew();
        window->CloseWelcomGroup();
        for (int i = 0; i < rows; ++i) {
            // Each row gets a different amount, so the written file depends on every row.
            const auto amount = Currency::fromWhole(i + 1, 25);
            doc.appendCharge(ChargeRecord{"701", "12345.678", "OWNER " + std::to_string(i), amount,
                                          "BIN GARBAGE", "BIN", "Garbage"});
        }
        // Only a non-empty collection has a row to make current.
        if (rows > 0)
            doc.setCurrentRow(0);
        // Marked unsaved so that a cancelled save has work to report as not saved and a failed
        // save can be seen to keep it so.
        doc.markUnsaved();
    }

    // Writer output for the document as it is now; after a change such as a new tax year it gives
    // the bytes the next save must produce.
    std::string expectedFile() {
        return chargeFileText(window->document().header(), window->document().charges());
    }

    // A failed save must show exactly one error, keep the work unsaved with Save still enabled,
    // and leave the status at New charge file instead of naming the chosen path.
    void expectFailedSave(const QString &path) {
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Save");
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("ERROR in Saving the file.")});
        QVERIFY(window->document().hasUnsavedChanges());
        QVERIFY(child<QWidget>(window, "Button_Save")->isEnabled());
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("New charge file"));
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        // Shown, so that its controls take clicks.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        window = nullptr;
        fx.reset();
    }

    // With no file choice scripted, the save dialog comes back cancelled. It must still have been
    // a save dialog with these options, proposing no name for a new collection, and the user is
    // told the work is not saved.
    void cancelledSaveChangesNothing() {
        newCollection(1);
        clickOn(window, "Button_Save");
        QCOMPARE(fx->prompts.dialogs.size(), 1);
        const FileDialogOptions &options = fx->prompts.dialogs[0].options;
        QVERIFY(fx->prompts.dialogs[0].save);
        QCOMPARE(options.title, QStringLiteral("Save your Charge File"));
        QCOMPARE(options.directory, QDir::currentPath());
        QCOMPARE(options.filters, QStringList{QStringLiteral("Text file (*.txt)")});
        QCOMPARE(options.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(options.fileName, QString()); // a new collection proposes no name
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{QStringLiteral("Save CANCELLED! Work is NOT saved!")});
        QVERIFY(window->document().hasUnsavedChanges());
    }

    // After a save, the file matches the writer's output, the status names the path, the unsaved
    // marks clear and row 1 stays current. The district type, code and name go to settings. A
    // second save through MenuSaveAs proposes the same path and overwrites it without asking.
    void saveWritesTheFileAndRemembersTheDistrict() {
        newCollection(3);
        window->document().setCurrentRow(1);
        const QString path = fx->folder.filePath(QStringLiteral("charges.txt"));
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Save");
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("Charges are Saved!")});
        QCOMPARE(readAll(path).toStdString(), expectedFile());
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("Working on: ") + path);
        QVERIFY(!window->document().hasUnsavedChanges());
        QVERIFY(hidden("Label_Unsaved_Changes"));
        QVERIFY(!child<QWidget>(window, "Button_Save")->isEnabled());
        // Saving must not move the current row set just before it.
        QCOMPARE(window->document().charges().currentRow(), 1u);
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Type, ""),
                 std::string("Municipality Code:"));
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Code, ""), std::string("201"));
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Name, ""),
                 std::string("CASTLEGAR "));

        // Saving again proposes the same file and replaces it, asking nothing.
        window->document().setTaxYear("2012");
        fx->prompts.fileChoices = {path};
        triggerOn(window, "MenuSaveAs");
        QCOMPARE(fx->prompts.dialogs.last().options.fileName, path);
        QVERIFY(fx->prompts.questions.isEmpty());
        QCOMPARE(readAll(path).toStdString(), expectedFile());
        // The replaced file carries the new tax year, which proves the second save rewrote it.
        QVERIFY(readAll(path).contains("= 2012\r\n"));
    }

    // Two paths that cannot be created: one inside a missing folder, and one whose parent is an
    // existing plain file.
    void saveToAPathThatCannotBeCreated_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << QStringLiteral("no such folder/charges.txt");
        QTest::newRow("parent is a file") << QStringLiteral("plain.txt/charges.txt");
    }
    void saveToAPathThatCannotBeCreated() {
        QFETCH(QString, relative);
        // Written in every row: the second row needs it as a parent, and both rows check that it
        // is left untouched.
        writeAll(fx->folder.filePath(QStringLiteral("plain.txt")), "old");
        newCollection(2);
        expectFailedSave(fx->folder.filePath(relative));
        QCOMPARE(readAll(fx->folder.filePath(QStringLiteral("plain.txt"))), QByteArray("old"));
        // The settings stay unwritten: a failed save does not remember the district.
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Code, "absent"),
                 std::string("absent"));
    }

#ifdef Q_OS_UNIX
    // Writing that stops part-way, as on a full disk: a file-size limit in a child process.
    void saveThatStopsPartWayKeepsTheOldFile() {
        const QString path = fx->folder.filePath(QStringLiteral("charges.txt"));
        const QByteArray old = "the previous charge file\r\n";
        writeAll(path, old);
        newCollection(2000); // far beyond the limit below
        // The fork keeps the file-size limit inside the child; the parent checks the outcome and
        // the file afterwards.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the child, so the save's own error path runs.
            std::signal(SIGXFSZ, SIG_IGN);
            // 4096 bytes as both the soft and the hard limit, far less than 2000 rows need.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            fx->prompts.fileChoices = {path};
            // A forked child has none of the parent's threads, so it runs no event delivery it
            // does not need: the click goes straight to the button.
            control<QPushButton>(window, "Button_Save")->click();
            const bool ok = fx->prompts.messages ==
                                QList<QString>{QStringLiteral("ERROR in Saving the file.")} &&
                            window->document().hasUnsavedChanges();
            // _exit skips atexit handlers and static destructors, so the child does not tear down
            // its copies of the Qt objects; its verdict travels only through the exit status.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        // An exit status of 0 means the child saw the right message and kept the work unsaved.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // Read in the parent, which has no size limit.
        QCOMPARE(readAll(path), old);
        // No temporary file is left beside it.
        QCOMPARE(QDir(fx->folder.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("charges.txt")});
    }
#endif

    // Even a load cancelled at the dialog, with no file scripted, must leave
    // PrepopulateExplanation at NO and ExplanationType at Garbage, show no message, and keep the
    // welcome view.
    void loadCancelledStillResetsTheEntrySettings() {
        QVERIFY(fx->settings.write(kSettingsSection, settings::PrepopulateExplanation, "YES"));
        QVERIFY(fx->settings.write(kSettingsSection, settings::ExplanationType, "Water"));
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(fx->prompts.dialogs.size(), 1);
        const FileDialogOptions &options = fx->prompts.dialogs[0].options;
        // save is false for the open dialog, which offers both the txt and the csv filters.
        QVERIFY(!fx->prompts.dialogs[0].save);
        QCOMPARE(options.filters, (QStringList{QStringLiteral("Text file (*.txt)"),
                                               QStringLiteral("Comma Delimited (*.csv)")}));
        QCOMPARE(options.defaultSuffix, QStringLiteral("txt"));
        QVERIFY(fx->prompts.messages.isEmpty());
        QCOMPARE(fx->settings.read(kSettingsSection, settings::PrepopulateExplanation, ""),
                 std::string("NO"));
        QCOMPARE(fx->settings.read(kSettingsSection, settings::ExplanationType, ""),
                 std::string("Garbage"));
        QVERIFY(!hidden("GroupBox_Welcome"));
    }

    // Loading a sample file switches to the document view. The header, total and two rows must
    // show, with the first row current in both document and table and nothing unsaved. Saving to
    // copy.txt then proposes the loaded path and reproduces the file byte for byte.
    void loadOpensTheDocument() {
        const QString path = kDataFolder + QStringLiteral("/window_two_charges.txt");
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(fx->prompts.messages, QList<QString>{});
        QVERIFY(hidden("GroupBox_Welcome"));
        QVERIFY(!hidden("GroupBox_Status"));
        QVERIFY(!hidden("cxGrid_Payments"));
        QCOMPARE(text("Label_Status_PaymentFile"), QStringLiteral("Working on: ") + path);
        QCOMPARE(text("Label_Code"), QStringLiteral("07"));
        QCOMPARE(text("Label_Name"), QStringLiteral("CENTRAL OKANAGAN"));
        QCOMPARE(text("Label_Tax_Year"), QStringLiteral("2011"));
        QCOMPARE(text("Label_TotalPaymentAmount"), QStringLiteral("1,354.50"));
        QCOMPARE(window->document().charges().rowCount(), 2u);
        QCOMPARE(window->document().charges().currentRow(), 0u);
        QCOMPARE(child<QTableView>(window, "cxGrid_Payments")->currentIndex().row(), 0);
        QVERIFY(!window->document().hasUnsavedChanges());
        QVERIFY(child<QWidget>(window, "Button_Payments_Delete")->isEnabled());

        // Saved back unchanged, it gives the same bytes.
        const QString copy = fx->folder.filePath(QStringLiteral("copy.txt"));
        fx->prompts.fileChoices = {copy};
        triggerOn(window, "MenuSaveAs");
        QCOMPARE(fx->prompts.dialogs.last().options.fileName, path);
        QCOMPARE(readAll(copy), readAll(path));
    }

    void loadShowsTheReadersMessagesInOrder() {
        // A csv without a header line must give five messages in this order: a record layout
        // error, a wrong-file warning, then messages naming the district code and the tax year,
        // and finally the count of rejected payments. One row still loads, with code 00 and the
        // default tax year.
        fx->prompts.fileChoices = {kDataFolder + QStringLiteral("/window_no_header.csv")};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(fx->prompts.messages.size(), 5);
        QVERIFY(fx->prompts.messages[0].startsWith(
            QStringLiteral("ERROR - The program found record layout problems with this charge (")));
        QVERIFY(fx->prompts.messages[1].startsWith(QStringLiteral("WARNING - This is NOT")));
        QVERIFY(fx->prompts.messages[2].contains(QStringLiteral("Regional District Code")));
        QVERIFY(fx->prompts.messages[3].contains(QStringLiteral("Tax Year")));
        QCOMPARE(fx->prompts.messages[4],
                 QStringLiteral("Warning - The program detected (1) payment errors. These "
                                "payment(s) are NOT loaded!"));
        QCOMPARE(window->document().charges().rowCount(), 1u);
        QCOMPARE(text("Label_Code"), QStringLiteral("00"));
        QCOMPARE(text("Label_Tax_Year"), QStringLiteral("2011")); // the default for June 2011
    }

    // A file that is gone and a folder both fail to read, and share one test body.
    void loadThatCannotReadLeavesTheDocument_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("removed while the dialog was open") << QStringLiteral("gone.txt");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void loadThatCannotReadLeavesTheDocument() {
        QFETCH(QString, relative);
        // Made in every row, so that the folder row has a folder to choose.
        QVERIFY(QDir(fx->folder.path()).mkdir(QStringLiteral("folder")));
        // Captured before the load, so the check can prove that a failed load leaves the header as
        // it was.
        const CollectionHeader before = window->document().header();
        fx->prompts.fileChoices = {fx->folder.filePath(relative)};
        clickOn(window, "Button_Welcome_Load");
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{QStringLiteral("ERROR in loading the file.")});
        QVERIFY(!hidden("GroupBox_Welcome"));
        QVERIFY(window->document().header() == before);
        QVERIFY(window->document().charges().isEmpty());
        QVERIFY(!window->document().hasUnsavedChanges());
    }

    // 5000 rows make the load long enough to report progress. The bar must change value at least
    // twice, end at 1000, and be hidden once the rows are in.
    void slowLoadShowsProgress() {
        const QString path = fx->folder.filePath(QStringLiteral("big.txt"));
        QByteArray bytes;
        for (int i = 0; i < 5000; ++i)
            bytes += "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE\r\n";
        writeAll(path, bytes);
        window->loadProgressDelayMs = 0;
        auto *bar = child<QProgressBar>(window, "ProgressBar_Load");
        QSignalSpy spy(bar, &QProgressBar::valueChanged);
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Welcome_Load");
        QVERIFY(spy.count() >= 2);
        QCOMPARE(spy.last().first().toInt(), 1000);
        QVERIFY(bar->isHidden());
        QCOMPARE(window->document().charges().rowCount(), 5000u);
    }

    // A close asked for while the load runs is refused without any question, and the load still
    // finishes. The zero-delay timer fires from the event processing the load does while painting
    // its progress.
    void closeDuringALoadIsIgnoredUntilTheLoadEnds() {
        const QString path = fx->folder.filePath(QStringLiteral("big.txt"));
        QByteArray bytes;
        for (int i = 0; i < 5000; ++i)
            bytes += "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE\r\n";
        writeAll(path, bytes);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->loadProgressDelayMs = 0;
        // Runs while the load lets its progress bar paint.
        bool attempted = false;
        // Starts true, so the !closed check fails if the timer never ran; attempted guards the
        // same case.
        bool closed = true;
        QTimer::singleShot(0, window, [&] {
            attempted = true;
            closed = window->close();
        });
        fx->prompts.fileChoices = {path};
        clickOn(window, "Button_Welcome_Load");
        QVERIFY(attempted);
        QVERIFY(!closed);
        QVERIFY(window->isVisible());
        QVERIFY(fx->prompts.questions.isEmpty());
        QCOMPARE(window->document().charges().rowCount(), 5000u);
        QVERIFY(!hidden("cxGrid_Payments"));
        QVERIFY(hidden("GroupBox_Welcome"));
        // Once the load has ended a close behaves as usual.
        QVERIFY(window->close());
    }

    // A folder at the settings path makes every settings write fail. Save then writes the file and
    // makes it the working file, yet reports an error and keeps the work unsaved. Start New then
    // reports the settings failure once and still leaves the welcome view.
    void saveWhoseDistrictCannotBeRememberedReportsTheFailure() {
        // A folder where the settings file should be: no write succeeds.
        const QString iniPath = fx->folder.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir().mkpath(iniPath));
        QtSettingsStore blocked(iniPath);
        // A separate window, so that only it uses the blocked store; it shares the fixture's
        // prompts, clock and forms.
        TRegionalDistrictPayments alone(Services{blocked, fx->prompts, fx->clock}, *fx->forms);
        alone.document().setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        alone.document().setNew();
        alone.CloseWelcomGroup();
        alone.document().appendCharge(ChargeRecord{
            "701", "12345.678", "OWNER", Currency::fromWhole(5), "BIN GARBAGE", "BIN", "Garbage"});
        alone.document().markUnsaved();
        const QString path = fx->folder.filePath(QStringLiteral("charges.txt"));
        fx->prompts.fileChoices = {path};
        control<QPushButton>(&alone, "Button_Save")->click();
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("ERROR in Saving the file.")});
        // The file itself was written and is the working file; the work still counts as unsaved.
        QVERIFY(QFile::exists(path));
        QCOMPARE(control<QLabel>(&alone, "Label_Status_PaymentFile")->text(),
                 QStringLiteral("Working on: ") + path);
        QVERIFY(alone.document().hasUnsavedChanges());

        // Start New says once that the entries could not be cleared, and goes on.
        fx->prompts.messages.clear();
        triggerOn(&alone, "MenuNew");
        // Any modal that opens during the click below is rejected at once, so the click returns.
        whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        control<QPushButton>(&alone, "Button_Welcome_New")->click();
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{QStringLiteral("ERROR in Saving the settings.")});
        QVERIFY(control<QGroupBox>(&alone, "GroupBox_Welcome")->isHidden());
    }
};

QTEST_MAIN(SaveLoadTest)
#include "save_load_test.moc"
