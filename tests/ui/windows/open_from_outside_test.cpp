/*
 * Checks that a charge file opened from outside the program, by a command-line argument or by a
 * file dropped on the welcome panel, ends in the same state as a load through "Load Saved File".
 * Each case builds a program with freshProgram, drives its windows and takes a LoadSeen snapshot
 * with seenIn. It then loads the same path through the dialog in a second fixture and compares the
 * two snapshots whole. The explanation setting is written as "YES" before each run, so "NO"
 * afterwards shows that a load began and "YES" shows that none did. Other cases cover how
 * fileToOpen reads the arguments, when the shown hook fires, a recovery copy taking precedence
 * over the file, and drops or calls that must be refused.
 */
#include "FileBytes.h"
#include "LoadSeen.h"
#include "UiFixture.h"
#include "chargefile/RecoveryCopy.h"
#include "platform/ChargeFilePreload.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/Startup.h"

#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// As the system writes it: under Wine the build's Linux path gains its drive letter.
const QString kDataFolder = QFileInfo(QStringLiteral(DROVAN_TEST_DATA)).absoluteFilePath();

// The recovery folder sits inside the fixture's own folder, so one case's recovery copies never
// reach another case; the same path is written to before start and passed to startDrovan.
QString recoveryFolder(UiFixture &fx) {
    return fx.folder.filePath(QStringLiteral("recovery"));
}

// Starts the program's windows as the program does, with the fixture's own recovery folder.
void start(UiFixture &fx, const QStringList &arguments, ShownHook shown = {},
           ChargeFilePreload *preload = nullptr) {
    // A null preload means nothing was read ahead; the caller keeps ownership of the preload and
    // holds it past this call.
    startDrovan(*fx.forms, fx.prompts, arguments, recoveryFolder(fx), std::move(shown), preload);
}

// How a case reads its file ahead of the load.
enum class ReadAhead { None, Fitting, OtherKind };

// A fixture whose Add dialog remembers an explanation, which every load clears first.
std::unique_ptr<UiFixture> freshProgram() {
    // create() comes first, then the setting is written into this fixture's settings store.
    auto fx = std::make_unique<UiFixture>();
    fx->create();
    // qFatal ends the whole run, since without the marker every check of explanationRemembered
    // would prove nothing.
    if (!fx->settings.write(kSettingsSection, settings::PrepopulateExplanation, "YES"))
        qFatal("the settings file cannot be written");
    return fx;
}

} // namespace

// The temporary directory lives as long as the test object and holds the subfolder "folder" made
// in initTestCase; nothing ever creates "gone.txt" in it.
class OpenFromOutsideTest : public QObject {
    Q_OBJECT

    QTemporaryDir files;

    // The charge files of the cases, by name; "gone.txt" does not exist.
    QString file(const QString &name) {
        // Only "folder" and "gone.txt" resolve into the temporary directory; any other name is
        // taken from the test data folder, e.g. "window_two_charges.txt" becomes kDataFolder +
        // "/window_two_charges.txt".
        if (name == QStringLiteral("folder"))
            return files.filePath(name);
        if (name == QStringLiteral("gone.txt"))
            return files.filePath(name);
        return kDataFolder + QLatin1Char('/') + name;
    }

    // The same file loaded with "Load Saved File", as the user chooses it in the dialog.
    LoadSeen loadedByTheDialog(const QString &path) {
        // A second, separate fixture gives the expected state from a program that saw neither the
        // command line nor a drop; it is destroyed once the snapshot has been copied out.
        const std::unique_ptr<UiFixture> fx = freshProgram();
        TRegionalDistrictPayments &window = fx->forms->RegionalDistrictPayments();
        window.show();
        // Queued as the answer of the file dialog that the Load button opens.
        fx->prompts.fileChoices = {path};
        clickOn(&window, "Button_Welcome_Load");
        return seenIn(*fx);
    }

    // Both events go straight to the target through sendEvent, and the drop counts as accepted
    // only if the enter event and the drop event were both accepted.
    static void dropOn(QWidget *target, const QMimeData &mime, bool &accepted) {
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        accepted = enter.isAccepted() && drop.isAccepted();
        // The load follows the drop once the drop has returned.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // A failure here stops the test cases from running, because the "a folder" rows need this
    // subfolder to exist.
    void initTestCase() {
        QVERIFY(files.isValid());
        QVERIFY(QDir(files.path()).mkdir(QStringLiteral("folder")));
    }

    void theCommandLineNamesTheFile_data() {
        QTest::addColumn<QStringList>("arguments");
        // The test compares against value_or(QString()), so an empty expected string stands for
        // "no file".
        QTest::addColumn<QString>("expected"); // empty: no file
        // Absolute paths as the system writes them (a drive letter on Windows).
        const QString here = QDir::currentPath();
        // The space in the name is what the file-address row needs, since encoding turns it into
        // "%20".
        const QString absolute = here + QStringLiteral("/data/charges 2011.txt");
        QTest::newRow("no argument") << QStringList{QStringLiteral("Drovan")} << QString();
        QTest::newRow("an empty argument")
            << QStringList{QStringLiteral("Drovan"), QString()} << QString();
        QTest::newRow("absolute") << QStringList{QStringLiteral("Drovan"), absolute} << absolute;
        QTest::newRow("relative to the working folder")
            << QStringList{QStringLiteral("Drovan"), QStringLiteral("sub/../charges.txt")}
            << here + QStringLiteral("/charges.txt");
        // The check below makes sure the row really passes an encoded file address and not a plain
        // path that would pass anyway.
        const QString address = QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded);
        QVERIFY(address.contains(QStringLiteral("charges%202011.txt")));
        QTest::newRow("a file address")
            << QStringList{QStringLiteral("Drovan"), address} << absolute;
        // Only the argument after the program name counts; "b.txt" is ignored.
        QTest::newRow("only the first argument")
            << QStringList{QStringLiteral("Drovan"), here + QStringLiteral("/a.txt"),
                           here + QStringLiteral("/b.txt")}
            << here + QStringLiteral("/a.txt");
    }
    void theCommandLineNamesTheFile() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        // "no argument" and "an empty argument" both expect no file, so either std::nullopt or an
        // empty path compares equal to the empty expected string.
        const std::optional<QString> file = fileToOpen(arguments);
        QCOMPARE(file.value_or(QString()), expected);
    }

    // Every kind of file, started with and loaded with the dialog, gives the same messages,
    // panels, header, charges and settings; so does the file read ahead while the windows are
    // made, and a reading ahead that does not fit the load (another district kind) is left.
    void startingWithAFileLoadsItAsTheDialogDoes_data() {
        // Four cases times three read-ahead modes make twelve rows, named for example "gone, read
        // ahead as a municipality".
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("messages");
        // The enum is stored as an int so the column needs no metatype registered for ReadAhead.
        QTest::addColumn<int>("readAhead");
        const struct {
            const char *row;
            const char *name;
            bool opens;
            // The expected number of messages: five reader warnings for the CSV file without a
            // header, one error for a missing file or a folder, none for a plain charge file.
            int messages;
        } cases[] = {
            {"a charge file", "window_two_charges.txt", true, 0},
            {"with the reader's warnings", "window_no_header.csv", true, 5},
            {"gone", "gone.txt", false, 1},
            {"a folder", "folder", false, 1},
        };
        for (const auto &c : cases) {
            for (const auto &[how, readAhead] :
                 {std::pair("", ReadAhead::None), std::pair(", read ahead", ReadAhead::Fitting),
                  std::pair(", read ahead as a municipality", ReadAhead::OtherKind)})
                QTest::newRow((std::string(c.row) + how).c_str())
                    << QString::fromLatin1(c.name) << c.opens << c.messages
                    << static_cast<int>(readAhead);
        }
    }
    void startingWithAFileLoadsItAsTheDialogDoes() {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QFETCH(int, messages);
        QFETCH(int, readAhead);
        const QString path = file(name);
        const std::unique_ptr<UiFixture> fx = freshProgram();
        std::unique_ptr<ChargeFilePreload> preload;
        // A fitting read-ahead is made for a regional district and a mismatched one for a
        // municipality, both dated with the fixture clock's today.
        if (static_cast<ReadAhead>(readAhead) != ReadAhead::None)
            preload = std::make_unique<ChargeFilePreload>(path,
                                                          static_cast<ReadAhead>(readAhead) ==
                                                                  ReadAhead::Fitting
                                                              ? DistrictKind::RegionalDistrict
                                                              : DistrictKind::Municipality,
                                                          fx->clock.today());
        start(*fx, {QStringLiteral("Drovan"), path}, {}, preload.get());
        // After start, only the municipality read-ahead must still answer serves(); this shows the
        // program left the mismatched one unused.
        if (preload)
            QCOMPARE(preload->serves(path, DistrictKind::Municipality, fx->clock.today()),
                     static_cast<ReadAhead>(readAhead) == ReadAhead::OtherKind);
        TRegionalDistrictPayments &window = fx->forms->RegionalDistrictPayments();
        QVERIFY(window.isVisible());
        const LoadSeen seen = seenIn(*fx);
        // Comparing whole snapshots covers messages, panels, header, charges and settings at once,
        // and describe() prints both snapshots if they differ.
        const LoadSeen expected = loadedByTheDialog(path);
        QVERIFY2(seen == expected, qPrintable(describe(seen) + QStringLiteral("\n    expected ") +
                                              describe(expected)));
        // The welcome stays up exactly when the file could not be opened.
        QCOMPARE(seen.welcome, !opens);
        QCOMPARE(seen.messages.size(), messages);
        // Every row expects "NO", including "gone" and "folder", so the reset happens even when
        // the file then fails to load.
        QCOMPARE(seen.explanationRemembered, std::string("NO"));
        if (opens) {
            QCOMPARE(seen.status, QStringLiteral("Working on: ") + path);
            QVERIFY(!seen.unsaved);
        } else {
            // A failed start shows a single error message and leaves no charges behind.
            QCOMPARE(seen.messages, QList<QString>{QStringLiteral("ERROR in loading the file.")});
            QVERIFY(window.document().charges().isEmpty());
        }
    }

    void startingWithoutAFileShowsTheWelcome() {
        const std::unique_ptr<UiFixture> fx = freshProgram();
        start(*fx, {QStringLiteral("Drovan")});
        const LoadSeen seen = seenIn(*fx);
        QVERIFY(fx->forms->RegionalDistrictPayments().isVisible());
        QVERIFY(seen.welcome);
        QVERIFY(seen.messages.isEmpty());
        // No file dialog was opened either; the welcome appears on its own.
        QVERIFY(fx->prompts.dialogs.isEmpty());
        // Nothing was loaded, so nothing was reset.
        QCOMPARE(seen.explanationRemembered, std::string("YES"));
    }

    // The start-up benchmark stops its clock in the hook: once, with the file's charges showing.
    void theShownHookSeesThePaintedWindowWithTheFile() {
        const std::unique_ptr<UiFixture> fx = freshProgram();
        TRegionalDistrictPayments &window = fx->forms->RegionalDistrictPayments();
        // The hook's lambda captures these locals by reference; they outlive every call because
        // the test waits for the call before it returns.
        int calls = 0;
        QMainWindow *seenWindow = nullptr;
        bool documentShowing = false;
        start(*fx, {QStringLiteral("Drovan"), file(QStringLiteral("window_two_charges.txt"))},
              [&](QMainWindow &shown) {
                  ++calls;
                  seenWindow = &shown;
                  // Worked out inside the hook, at the moment of the call: the welcome group is
                  // hidden and the payments grid is shown, so the file was loaded before the hook
                  // ran.
                  documentShowing =
                      control<QGroupBox>(&shown, "GroupBox_Welcome")->isHidden() &&
                      !shown.findChild<QWidget *>(QStringLiteral("cxGrid_Payments"))->isHidden();
              });
        // start has returned without calling the hook, so the call must come later from the event
        // loop, which QTRY_COMPARE spins until the count reaches one.
        QCOMPARE(calls, 0); // not before the window was painted
        QTRY_COMPARE(calls, 1);
        QCOMPARE(seenWindow, &window);
        QVERIFY(documentShowing);
        // A forced repaint and another exposure must not call the hook a second time.
        window.update();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    // A crashed run's charges are offered first; recovered, the file does not replace them.
    void recoveredChargesComeBeforeTheFile_data() {
        QTest::addColumn<bool>("recover");
        QTest::newRow("recovered") << true;
        QTest::newRow("declined") << false;
    }
    void recoveredChargesComeBeforeTheFile() {
        QFETCH(bool, recover);
        const std::unique_ptr<UiFixture> fx = freshProgram();
        // A recovery copy with one charge and district code "27", unlike the file's code "07" and
        // two charges, so the snapshot shows which of the two won.
        RecoveryCopy copy;
        copy.header.codeCaption = "Municipality Code:";
        copy.header.nameCaption = "Municipality Name:";
        copy.header.code = "27";
        copy.header.name = "BELLMERE";
        copy.header.taxYear = "2010";
        copy.charges.append(
            ChargeRecord{"701", "12345.678", "OWNER", Currency::fromWhole(5), "BIN", "", "Other"});
        copy.charges.setCurrentRow(0);
        copy.statusText = "New charge file";
        copy.lastChangedMs = QDateTime(QDate(2011, 6, 14), QTime(16, 45)).toMSecsSinceEpoch();
        QVERIFY(QDir().mkpath(recoveryFolder(*fx)));
        writeAll(QDir(recoveryFolder(*fx)).filePath(QStringLiteral("ended.recovery")),
                 QByteArray::fromStdString(recoveryCopyBytes(copy)));
        // One answer is queued for the one recovery question asked; the question count is checked
        // right after start.
        fx->prompts.answers = {recover};
        const QString path = file(QStringLiteral("window_two_charges.txt"));
        start(*fx, {QStringLiteral("Drovan"), path});
        QCOMPARE(fx->prompts.questions.size(), 1);
        QCOMPARE(fx->prompts.questions[0].caption, QStringLiteral("Recover Unsaved Charges"));
        const LoadSeen seen = seenIn(*fx);
        QVERIFY(!seen.welcome);
        QVERIFY(seen.messages.isEmpty());
        // Recovered: the copy's code, one row and an unsaved state, and "YES" shows the file load
        // never began. Declined: the file loads as usual.
        if (recover) {
            QCOMPARE(seen.code, QStringLiteral("27"));
            QCOMPARE(seen.rows, 1u);
            QVERIFY(seen.unsaved);
            QCOMPARE(seen.explanationRemembered, std::string("YES")); // no load began
        } else {
            QCOMPARE(seen.code, QStringLiteral("07"));
            QCOMPARE(seen.rows, 2u);
            QCOMPARE(seen.status, QStringLiteral("Working on: ") + path);
            QVERIFY(!seen.unsaved);
        }
    }

    void aDroppedFileLoadsAsTheDialogDoes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a charge file") << QStringLiteral("window_two_charges.txt");
        QTest::newRow("with the reader's warnings") << QStringLiteral("window_no_header.csv");
        QTest::newRow("gone") << QStringLiteral("gone.txt");
    }
    void aDroppedFileLoadsAsTheDialogDoes() {
        QFETCH(QString, name);
        const QString path = file(name);
        const std::unique_ptr<UiFixture> fx = freshProgram();
        TRegionalDistrictPayments &window = fx->forms->RegionalDistrictPayments();
        window.show();
        QMimeData mime;
        // A drop carries the path as a single local-file URL.
        mime.setUrls({QUrl::fromLocalFile(path)});
        bool accepted = false;
        dropOn(control<QGroupBox>(&window, "GroupBox_Welcome"), mime, accepted);
        // Even the "gone" row expects the drop to be accepted; the failure must then show up as
        // the dialog shows it, which the snapshot comparison checks.
        QVERIFY(accepted);
        const LoadSeen seen = seenIn(*fx);
        const LoadSeen expected = loadedByTheDialog(path);
        QVERIFY2(seen == expected, qPrintable(describe(seen) + QStringLiteral("\n    expected ") +
                                              describe(expected)));
    }

    // Three drops that must be refused: two files, an address that is not a local file, and a path
    // given only as text with no URL.
    void whatIsNotOneLocalFileIsRefused_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        const QUrl charges = QUrl::fromLocalFile(file(QStringLiteral("window_two_charges.txt")));
        QTest::newRow("two files") << QList<QUrl>{charges, charges} << QString();
        QTest::newRow("a web address")
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/charges.txt"))} << QString();
        // The text is the local path of a real charge file, so a drop read as text-to-path would
        // load it and fail the checks.
        QTest::newRow("plain text") << QList<QUrl>{} << charges.toLocalFile();
    }
    void whatIsNotOneLocalFileIsRefused() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        const std::unique_ptr<UiFixture> fx = freshProgram();
        TRegionalDistrictPayments &window = fx->forms->RegionalDistrictPayments();
        window.show();
        QMimeData mime;
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!text.isEmpty())
            mime.setText(text);
        bool accepted = true;
        dropOn(control<QGroupBox>(&window, "GroupBox_Welcome"), mime, accepted);
        QVERIFY(!accepted);
        const LoadSeen seen = seenIn(*fx);
        // A refused drop leaves the welcome up, shows no message and resets nothing.
        QVERIFY(seen.welcome);
        QVERIFY(seen.messages.isEmpty());
        QCOMPARE(seen.explanationRemembered, std::string("YES"));
    }

    // Once a collection is open nothing replaces it from outside: not a drop, not a late call.
    void theOpenDocumentIsNotReplaced() {
        // An open, unsaved document is built by hand and not from a file: a district, one charge
        // and the unsaved mark, with the welcome closed through CloseWelcomGroup.
        const std::unique_ptr<UiFixture> fx = freshProgram();
        TRegionalDistrictPayments &window = fx->forms->RegionalDistrictPayments();
        window.show();
        window.document().setDistrict(DistrictKind::RegionalDistrict, "27", "FRASER VALLEY");
        window.document().setNew();
        window.CloseWelcomGroup();
        window.document().appendCharge(
            ChargeRecord{"701", "12345.678", "OWNER", Currency::fromWhole(5), "BIN", "", "Other"});
        window.document().markUnsaved();

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file(QStringLiteral("window_two_charges.txt")))});
        bool accepted = true;
        // The drop still goes to the welcome group even though it is hidden, since sendEvent
        // delivers to a hidden widget too.
        dropOn(control<QGroupBox>(&window, "GroupBox_Welcome"), mime, accepted);
        QVERIFY(!accepted);
        // A direct call must fail as well, returning false rather than asking or loading.
        QVERIFY(!window.loadChargeFile(file(QStringLiteral("window_two_charges.txt"))));
        const LoadSeen seen = seenIn(*fx);
        QVERIFY(seen.messages.isEmpty());
        // Code "27", one row and the unsaved mark are still those of the hand-built document.
        QCOMPARE(seen.code, QStringLiteral("27"));
        QCOMPARE(seen.rows, 1u);
        QVERIFY(seen.unsaved);
        QCOMPARE(seen.explanationRemembered, std::string("YES"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(OpenFromOutsideTest)
#include "open_from_outside_test.moc"
