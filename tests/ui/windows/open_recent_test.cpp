/*
 * Tests the "Open Recent" submenu: successful loads, saves and the submission wizard's save put a
 * file first in the list; a file already listed moves up instead of being added twice; and the
 * tests expect at most eight entries, dropping the oldest. Each test gets a fresh UiFixture in
 * init, and start writes an earlier run's recent list into the settings before the windows are
 * created, so the window reads it at start-up. shownItems reads the menu back and checks each
 * item's object name, text, tips and lookup by name, turning any mismatch into a marker string so
 * QCOMPARE shows it. Other cases cover when the menu is enabled, items loading as the dialog does,
 * files that fail, Clear List, unusual names, and the exact groups and keys left in the settings
 * file.
 */
#include "FileBytes.h"
#include "LoadSeen.h"
#include "UiFixture.h"
#include "entry/RecentFiles.h"
#include "platform/ChargeFileIO.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// As the system writes it: under Wine the build's Linux path gains its drive letter.
const QString kDataFolder = QFileInfo(QStringLiteral(DROVAN_TEST_DATA)).absoluteFilePath();

// The eleven keys of the section "Drovan".
const QStringList kDrovanKeys = {
    QStringLiteral("Code"),
    QStringLiteral("CollectionDistrict"),
    QStringLiteral("ExplanationNote"),
    QStringLiteral("ExplanationType"),
    QStringLiteral("Jurisdiction"),
    QStringLiteral("Jurisdiction_Filter_By_CD"),
    QStringLiteral("Name"),
    QStringLiteral("PrepopulateCollectionDistrict"),
    QStringLiteral("PrepopulateExplanation"),
    QStringLiteral("PrepopulateJurisdiction"),
    QStringLiteral("Type"),
};

} // namespace

class OpenRecentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // The window points into fx's forms: it is null until start runs and is cleared before fx is
    // reset.
    TRegionalDistrictPayments *window = nullptr;

    // A charge file of the fixture's folder; the name is enough for the steps below.
    QString path(const QString &name) { return fx->folder.filePath(name); }

    // Writes c1.txt to cN.txt as byte copies of one data file, so every item in the list is a real
    // file that can be loaded.
    void makeChargeFiles(int count) {
        const QByteArray bytes = readAll(kDataFolder + QStringLiteral("/window_two_charges.txt"));
        for (int i = 1; i <= count; ++i)
            writeAll(path(QStringLiteral("c%1.txt").arg(i)), bytes);
    }

    // The program as the user starts it, with a recent list left by an earlier run.
    void start(const QStringList &recent = {}) {
        // Written in reverse, since remembering a file puts it first: for {c1, c2}, c2 is
        // remembered and then c1, leaving c1 first. This must happen before create(), which reads
        // the list.
        for (auto file = recent.crbegin(); file != recent.crend(); ++file)
            QVERIFY(rememberRecentChargeFile(fx->settings, *file));
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    QMenu *recentMenu() { return control<QMenu>(window, "Menu_Recent"); }

    // The recent items as the menu shows them, by name, checked against their places and hints.
    QStringList shownItems() {
        QStringList names;
        const QList<QAction *> actions = recentMenu()->actions();
        // The index counts every action, and items come before the separator and "Clear List", so
        // item i is expected to be named "MenuRecent" followed by i+1.
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QAction *action = actions[i];
            if (action->isSeparator() || action->objectName() == QStringLiteral("MenuRecentClear"))
                continue;
            const QString file = action->data().toString();
            if (action->objectName() != QStringLiteral("MenuRecent%1").arg(i + 1) ||
                action->text() != QFileInfo(file).fileName() ||
                action->toolTip() != QDir::toNativeSeparators(QFileInfo(file).absolutePath()) ||
                action->statusTip() != action->toolTip() ||
                child<QAction>(window, qPrintable(action->objectName())) != action)
                names << QStringLiteral("<wrong item %1: %2>").arg(i).arg(action->text());
            else
                names << action->text();
        }
        // No item beyond those shown can be found by name.
        const QString next = QStringLiteral("MenuRecent%1").arg(names.size() + 1);
        if (child<QAction>(window, qPrintable(next)) != nullptr)
            names << QStringLiteral("<%1 found>").arg(next);
        return names;
    }

    void loadWithTheDialog(const std::optional<QString> &file) {
        // With a document open, "New" first returns to the welcome, where the Load button is
        // shown; a file of std::nullopt stands for a cancelled dialog.
        if (!control<QGroupBox>(window, "GroupBox_Welcome")->isVisible())
            triggerOn(window, "MenuNew");
        fx->prompts.fileChoices = {file};
        clickOn(window, "Button_Welcome_Load");
    }

    void saveAs(const QString &file) {
        // The path is queued as the answer of the save dialog.
        fx->prompts.fileChoices = {file};
        triggerOn(window, "MenuSaveAs");
    }

    void saveInTheWizard(const QString &file) {
        bool walked = false;
        // QVERIFY inside the lambda only returns from the lambda, so walked confirms afterwards
        // that the whole walk through the wizard ran.
        whenModalOpens([&](QWidget *modal) {
            auto *wizard = qobject_cast<TSubmitPayments *>(modal);
            QVERIFY(wizard != nullptr);
            RejectLeftOpen closer{wizard};
            control<QPushButton>(wizard, "Button_Start_Next")->click();
            // Queued between "Next" and "Save" so that it answers the save dialog the wizard
            // opens.
            fx->prompts.fileChoices = {file};
            control<QPushButton>(wizard, "Button_Save_Save")->click();
            control<QPushButton>(wizard, "Button_Save_Close")->click();
            walked = true;
        });
        clickOn(window, "Button_Submit");
        QVERIFY(walked);
    }

    // The same file loaded with "Load Saved File" in a program of its own.
    static LoadSeen loadedByTheDialog(const QString &file) {
        // A separate fixture with the marker written before create(), matching the write that
        // anItemLoadsItsFileAsTheDialogDoes makes before start.
        UiFixture other;
        if (!other.settings.write(kSettingsSection, settings::PrepopulateExplanation, "YES"))
            qFatal("the settings file cannot be written");
        other.create();
        TRegionalDistrictPayments &otherWindow = other.forms->RegionalDistrictPayments();
        otherWindow.show();
        other.prompts.fileChoices = {file};
        clickOn(&otherWindow, "Button_Welcome_Load");
        return seenIn(other);
    }

private Q_SLOTS:
    void init() {
        // A fresh fixture for every test function, so settings and recent lists never carry over
        // from one test to the next.
        fx = std::make_unique<UiFixture>();
        window = nullptr;
    }
    void cleanup() {
        // The window is cleared before the fixture that owns it is destroyed.
        window = nullptr;
        fx.reset();
    }

    // Steps: "load cN" (with the dialog, from the welcome), "save cN" (File > "Save..."),
    // "wizard cN" (the submission wizard's save), "cancel" (the dialog cancelled), "gone" (a file
    // that is not there).
    void loadsAndSavesComeFirstOnceAndEightAtMost_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Splits a space-separated list of names, e.g. "c3.txt c2.txt" into two entries.
        const auto list = [](const char *text) {
            return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        QTest::newRow("loads, newest first")
            << QStringList{QStringLiteral("load c1"), QStringLiteral("load c2"),
                           QStringLiteral("load c3")}
            << list("c3.txt c2.txt c1.txt");
        // Loading c1 again moves it to the front and removes its old entry, leaving three items,
        // not four.
        QTest::newRow("a file loaded again moves up, once")
            << QStringList{QStringLiteral("load c1"), QStringLiteral("load c2"),
                           QStringLiteral("load c3"), QStringLiteral("load c1")}
            << list("c1.txt c3.txt c2.txt");
        // Saving c4 a second time moves it back in front of c5.
        QTest::newRow("saves count too")
            << QStringList{QStringLiteral("load c1"), QStringLiteral("save c4"),
                           QStringLiteral("save c5"), QStringLiteral("save c4")}
            << list("c4.txt c5.txt c1.txt");
        QTest::newRow("the wizard's save too")
            << QStringList{QStringLiteral("load c1"), QStringLiteral("wizard c6")}
            << list("c6.txt c1.txt");
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("load c%1").arg(i);
        // Ten loads keep c10 down to c3; c1 and c2, the oldest, drop out.
        QTest::newRow("eight at most, the oldest go")
            << ten << list("c10.txt c9.txt c8.txt c7.txt c6.txt c5.txt c4.txt c3.txt");
        // Only c1 is listed: neither the cancelled dialog nor the missing file adds an entry.
        QTest::newRow("a cancelled or failed load adds nothing")
            << QStringList{QStringLiteral("load c1"), QStringLiteral("cancel"),
                           QStringLiteral("gone")}
            << list("c1.txt");
    }
    void loadsAndSavesComeFirstOnceAndEightAtMost() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        makeChargeFiles(10);
        start();
        QCOMPARE(shownItems(), QStringList());
        for (const QString &step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            // Single-word steps ("cancel", "gone") get no file of their own; the last branch picks
            // gone.txt, which makeChargeFiles never writes.
            const QString file =
                words.size() > 1 ? path(words[1] + QStringLiteral(".txt")) : QString();
            if (words[0] == QStringLiteral("load"))
                loadWithTheDialog(file);
            else if (words[0] == QStringLiteral("save"))
                saveAs(file);
            else if (words[0] == QStringLiteral("wizard"))
                saveInTheWizard(file);
            else if (words[0] == QStringLiteral("cancel"))
                loadWithTheDialog(std::nullopt);
            else
                loadWithTheDialog(path(QStringLiteral("gone.txt")));
        }
        QCOMPARE(shownItems(), expected);
        // Kept for the next run, in the same order.
        QStringList stored;
        // The store keeps full paths, so only their file names are compared with the menu.
        for (const QString &file : recentChargeFiles(fx->settings))
            stored << QFileInfo(file).fileName();
        QCOMPARE(stored, expected);
        QCOMPARE(control<QAction>(window, "MenuRecentClear")->isEnabled(), true);
    }

    void theMenuIsThereInTheWelcomeOnly() {
        makeChargeFiles(2);
        // With one stored item, the menu holds exactly three actions.
        start({path(QStringLiteral("c1.txt"))});
        QCOMPARE(recentMenu()->title(), QStringLiteral("Open Recent"));
        QVERIFY(
            control<QMenu>(window, "Menu_File")->actions().contains(recentMenu()->menuAction()));
        QVERIFY(recentMenu()->menuAction()->isEnabled());
        QCOMPARE(control<QAction>(window, "MenuRecentClear")->text(), QStringLiteral("Clear List"));
        // The items, a separator, then "Clear List".
        const QList<QAction *> actions = recentMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->objectName(), QStringLiteral("MenuRecentClear"));

        // After this load the list is c2 then c1, so MenuRecent2 is c1; triggering it must keep
        // the changed tax year and the status for c2.
        loadWithTheDialog(path(QStringLiteral("c2.txt")));
        QVERIFY(!recentMenu()->menuAction()->isEnabled());
        // Even reached from outside the menu, an item does not replace the open collection.
        window->document().setTaxYear("2012");
        QVERIFY(window->document().hasUnsavedChanges());
        triggerOn(window, "MenuRecent2");
        QCOMPARE(control<QLabel>(window, "Label_Tax_Year")->text(), QStringLiteral("2012"));
        QCOMPARE(control<QLabel>(window, "Label_Status_PaymentFile")->text(),
                 QStringLiteral("Working on: ") + path(QStringLiteral("c2.txt")));
        QVERIFY(fx->prompts.messages.isEmpty());

        // Answers yes to the question "New" may ask, since the tax-year change left the document
        // unsaved; back at the welcome, the menu is enabled again.
        fx->prompts.answers = {true};
        triggerOn(window, "MenuNew");
        QVERIFY(recentMenu()->menuAction()->isEnabled());
    }

    // Whatever the file holds, the item gives what "Load Saved File" gives for it: the same
    // resets, messages, panels, header and charges.
    void anItemLoadsItsFileAsTheDialogDoes_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("a charge file") << kDataFolder + QStringLiteral("/window_two_charges.txt");
        QTest::newRow("with the reader's warnings")
            << kDataFolder + QStringLiteral("/window_no_header.csv");
        QTest::newRow("written in Windows")
            << kDataFolder + QStringLiteral("/windows_cp1252_crlf.txt");
    }
    void anItemLoadsItsFileAsTheDialogDoes() {
        QFETCH(QString, file);
        QVERIFY(fx->settings.write(kSettingsSection, settings::PrepopulateExplanation, "YES"));
        // other.txt does not exist; it only puts the file under test at the second item, so the
        // check covers more than the first item.
        start({path(QStringLiteral("other.txt")), file});
        QCOMPARE(shownItems().size(), 2);
        triggerOn(window, "MenuRecent2");
        const LoadSeen seen = seenIn(*fx);
        const LoadSeen expected = loadedByTheDialog(file);
        QVERIFY2(seen == expected, qPrintable(describe(seen) + QStringLiteral("\n    expected ") +
                                              describe(expected)));
        QVERIFY(!seen.welcome);
        QCOMPARE(seen.explanationRemembered, std::string("NO"));
        QCOMPARE(seen.status, QStringLiteral("Working on: ") + file);
        // The item loads its file with no file dialog.
        QVERIFY(fx->prompts.dialogs.isEmpty()); // no file dialog
        // The file loaded comes first now.
        QCOMPARE(shownItems().value(0), QFileInfo(file).fileName());
        QVERIFY(!recentMenu()->menuAction()->isEnabled());
    }

    // A file that is gone is reported and leaves the list; one that is there but cannot be read
    // is reported and stays, since the trouble may pass.
    void aFileThatCannotBeLoadedIsReported_data() {
        // "folder.txt" is made as a folder: it is there but cannot be read as a file.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("gone") << QStringLiteral("gone.txt")
                              << QStringList{QStringLiteral("c1.txt"), QStringLiteral("c2.txt")};
        QTest::newRow("a folder now")
            << QStringLiteral("folder.txt")
            << QStringList{QStringLiteral("c1.txt"), QStringLiteral("folder.txt"),
                           QStringLiteral("c2.txt")};
    }
    void aFileThatCannotBeLoadedIsReported() {
        QFETCH(QString, name);
        QFETCH(QStringList, left);
        makeChargeFiles(2);
        QVERIFY(QDir(fx->folder.path()).mkdir(QStringLiteral("folder.txt")));
        // The failing file sits between two good ones as the second item.
        start({path(QStringLiteral("c1.txt")), path(name), path(QStringLiteral("c2.txt"))});
        // Captured before the trigger to show that a failed load leaves the header as it was.
        const CollectionHeader before = window->document().header();
        triggerOn(window, "MenuRecent2");
        QCOMPARE(fx->prompts.messages,
                 QList<QString>{QStringLiteral("ERROR in loading the file.")});
        QVERIFY(control<QGroupBox>(window, "GroupBox_Welcome")->isVisible());
        QVERIFY(window->document().header() == before);
        QVERIFY(window->document().charges().isEmpty());
        // The "gone" row drops to c1 and c2; the "a folder now" row keeps all three, both in the
        // menu and in the store.
        QCOMPARE(shownItems(), left);
        QCOMPARE(recentChargeFiles(fx->settings).size(), left.size());
        // The next item still loads.
        fx->prompts.messages.clear();
        // The last item is c2 in both rows (MenuRecent2 or MenuRecent3), and it must load with no
        // message and hide the welcome.
        triggerOn(window, qPrintable(QStringLiteral("MenuRecent%1").arg(left.size())));
        QVERIFY(fx->prompts.messages.isEmpty());
        QVERIFY(!control<QGroupBox>(window, "GroupBox_Welcome")->isVisible());
    }

    void clearListEmptiesTheMenuAndTheStore() {
        makeChargeFiles(3);
        start({path(QStringLiteral("c1.txt")), path(QStringLiteral("c2.txt")),
               path(QStringLiteral("c3.txt"))});
        QCOMPARE(shownItems().size(), 3);
        QVERIFY(control<QAction>(window, "MenuRecentClear")->isEnabled());
        triggerOn(window, "MenuRecentClear");
        QCOMPARE(shownItems(), QStringList());
        // Only "Clear List" remains in the menu, with no separator, and it is disabled now that
        // nothing is left to clear.
        QCOMPARE(recentMenu()->actions(),
                 QList<QAction *>{control<QAction>(window, "MenuRecentClear")});
        QVERIFY(!control<QAction>(window, "MenuRecentClear")->isEnabled());
        QVERIFY(recentChargeFiles(fx->settings).isEmpty());
        QVERIFY(fx->prompts.messages.isEmpty());
        // A new run starts with the empty list.
        QtSettingsStore reread(fx->folder.filePath(QStringLiteral("settings.ini")));
        QVERIFY(recentChargeFiles(reread).isEmpty());
    }

    // Names with characters of their own show as they are; a path the settings cannot hold as
    // text comes back whole.
    void namesShowAsTheyAre() {
        const QByteArray bytes = readAll(kDataFolder + QStringLiteral("/window_two_charges.txt"));
        // An accented letter, "&", non-Latin characters, "%" and a space, placed inside a folder
        // whose name also has a space.
        const QString name = QStringLiteral("Zo\u00EB & \u65E5\u672C 100%.txt");
        QVERIFY(QDir(fx->folder.path()).mkdir(QStringLiteral("sub folder")));
        const QString file = path(QStringLiteral("sub folder/") + name);
        writeAll(file, bytes);
        start({file});
        QAction *item = control<QAction>(window, "MenuRecent1");
        // The "&" is doubled in the action text because Qt would otherwise take a single "&" as a
        // shortcut marker.
        QCOMPARE(item->text(), QStringLiteral("Zo\u00EB && \u65E5\u672C 100%.txt"));
        QCOMPARE(item->toolTip(), QDir::toNativeSeparators(path(QStringLiteral("sub folder"))));
        // Tooltips only show on a menu that allows them, so the folder hint depends on this.
        QVERIFY(recentMenu()->toolTipsVisible());
        item->trigger();
        QVERIFY(fx->prompts.messages.isEmpty());
        QCOMPARE(control<QLabel>(window, "Label_Status_PaymentFile")->text(),
                 QStringLiteral("Working on: ") + file);
    }

    void theSectionDrovanKeepsItsElevenKeys() {
        // Nine files, one more than the list holds, so the "Recent" section ends up full.
        makeChargeFiles(9);
        start();
        // Start New clears the entry keys; a save remembers the district.
        whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        clickOn(window, "Button_Welcome_New");
        // After these loads the list is c9 down to c2, and c1 has dropped out.
        for (int i = 1; i <= 9; ++i)
            loadWithTheDialog(path(QStringLiteral("c%1.txt").arg(i)));
        // Saving as c1 brings it back first, so MenuRecent2 below is c9.
        saveAs(path(QStringLiteral("c1.txt")));
        triggerOn(window, "MenuNew");
        triggerOn(window, "MenuRecent2");
        // The message comes from the save, which must have run for the district to be remembered.
        QVERIFY(fx->prompts.messages.contains(QStringLiteral("Charges are Saved!")));

        // Reads the INI file directly with QSettings to see the exact groups and keys on disk.
        QSettings ini(fx->folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        QStringList groups = ini.childGroups();
        groups.sort();
        QCOMPARE(groups, (QStringList{QStringLiteral("Drovan"), QStringLiteral("Recent")}));
        ini.beginGroup(QStringLiteral("Drovan"));
        QStringList keys = ini.childKeys();
        keys.sort();
        QCOMPARE(keys, kDrovanKeys);
        ini.endGroup();
        ini.beginGroup(QStringLiteral("Recent"));
        keys = ini.childKeys();
        keys.sort();
        QStringList expected;
        // One key per place in the list, from File1 to the last index kMaxRecentFiles allows.
        for (std::size_t i = 1; i <= kMaxRecentFiles; ++i)
            expected << QStringLiteral("File%1").arg(i);
        QCOMPARE(keys, expected);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(OpenRecentTest)
#include "open_recent_test.moc"
