/*
 * Checks that openChargeFile returns a ByteSource only for regular files, including a symbolic
 * link to one, and refuses folders, missing paths, named pipes, sockets and character devices. It
 * also checks that a planted FileFault cuts a read short, and that choosing a special file through
 * the welcome panel's Load button fails at once. Data rows carry a MakePath that builds the path
 * inside a fresh QTemporaryDir. On Unix each open or load runs in a forked child under an alarm,
 * so a call that blocks is killed and fails the row instead of hanging the run. Opened files are
 * read back and compared byte for byte with QFile.
 */
#include "UiFixture.h"
#include "platform/ChargeFileIO.h"
#include "windows/RegionalUtilityPayments.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

using MakePath = std::function<QString(const QTemporaryDir &)>;

// qFatal stops the whole run when the file cannot be opened or is written short, so no row goes on
// with a partial fixture.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

#ifdef Q_OS_UNIX
// The name is fixed, so mkfifo fails if called twice in one folder; each row gets its own folder.
// Opening a FIFO for reading waits for a writer, which is why opens run inside inChildWithin.
QString makeFifo(const QTemporaryDir &folder) {
    const QString path = folder.filePath(QStringLiteral("pipe.txt"));
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("mkfifo failed");
    return path;
}

// Binds a Unix domain socket at a fixed name in the folder; only the file it leaves on disk is
// used, never the connection.
QString makeSocket(const QTemporaryDir &folder) {
    const QString path = folder.filePath(QStringLiteral("socket.txt"));
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zero-initialised address keeps a terminating zero after the copied name only when the
    // name is shorter than sun_path, hence the >= test.
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        qFatal("socket path too long");
    std::copy_n(name.constData(), name.size(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The socket file stays after the descriptor is closed.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        qFatal("cannot make a socket");
    ::close(fd);
    return path;
}

// Creates a symbolic link named link.txt pointing at `target`, so link rows test whether the open
// follows the link to what it points at.
QString makeSymlink(const QTemporaryDir &folder, const QString &target) {
    const QString path = folder.filePath(QStringLiteral("link.txt"));
    if (!QFile::link(target, path))
        qFatal("cannot make a link");
    return path;
}

// Runs `body` in a child process that the alarm ends after `seconds`, so that a load that waits
// for ever fails the test instead of hanging it. True when the child returned true in time.
bool inChildWithin(int seconds, const std::function<bool()> &body) {
    // The fork copies the parent's memory, so the child sees the path and fixture the parent just
    // built, and nothing the body changes reaches the parent.
    const pid_t child = fork();
    if (child < 0)
        return false;
    // The alarm's default action ends the child by signal; WIFEXITED is then false and the helper
    // returns false.
    if (child == 0) {
        alarm(static_cast<unsigned>(seconds));
        // _exit skips the parent's exit handlers and Qt teardown in the child; the only result
        // passed back is the exit status, 0 for true.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// Six header lines opening with a double quote, then two comma-separated charge rows, each ending
// in CR LF.
const QByteArray kTwoCharges = "\"-------------------------------------------------\r\n"
                               "\" Regional District Utility Charges\r\n"
                               "\" Regional District Code = 07\r\n"
                               "\" Regional District Name = CENTRAL OKANAGAN\r\n"
                               "\" Charge Tax Year        = 2011\r\n"
                               "\"-------------------------------------------------\r\n"
                               "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE\r\n"
                               "723,12346.000,DOE JANE,1234.50,WATER\r\n";

} // namespace

// Needed so a std::function can be stored in a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(MakePath)

class ChargeFileIOTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnlyRegularFiles_data() {
        QTest::addColumn<MakePath>("makePath");
        QTest::addColumn<bool>("opens");
        // Kept as a named lambda and captured by value so the link row can build the same regular
        // file and then link to it.
        const auto regular = [](const QTemporaryDir &folder) {
            return writeFile(folder, QStringLiteral("charges.txt"), kTwoCharges);
        };
        QTest::newRow("regular file") << MakePath(regular) << true;
        QTest::newRow("empty regular file") << MakePath([](const QTemporaryDir &folder) {
            return writeFile(folder, QStringLiteral("empty.txt"), {});
        }) << true;
        QTest::newRow("folder") << MakePath([](const QTemporaryDir &folder) {
            return folder.path();
        }) << false;
        QTest::newRow("missing file") << MakePath([](const QTemporaryDir &folder) {
            return folder.filePath(QStringLiteral("gone.txt"));
        }) << false;
#ifdef Q_OS_UNIX
        QTest::newRow("named pipe") << MakePath(makeFifo) << false;
        QTest::newRow("socket") << MakePath(makeSocket) << false;
        // /dev/zero would yield bytes for ever and /dev/null none; both must be refused as not
        // regular files.
        QTest::newRow("character device /dev/zero")
            << MakePath([](const QTemporaryDir &) { return QStringLiteral("/dev/zero"); }) << false;
        QTest::newRow("character device /dev/null")
            << MakePath([](const QTemporaryDir &) { return QStringLiteral("/dev/null"); }) << false;
        // A link to a regular file opens while a link to a pipe is refused, so the check looks at
        // the link's target, not at the link.
        QTest::newRow("link to a regular file") << MakePath([regular](const QTemporaryDir &folder) {
            return makeSymlink(folder, regular(folder));
        }) << true;
        QTest::newRow("link to a named pipe") << MakePath([](const QTemporaryDir &folder) {
            return makeSymlink(folder, makeFifo(folder));
        }) << false;
#endif
    }
    void opensOnlyRegularFiles() {
        QFETCH(MakePath, makePath);
        QFETCH(bool, opens);
        // A fresh folder for each row keeps the fixed file names from clashing between rows.
        QTemporaryDir folder;
        const QString path = makePath(folder);
#ifdef Q_OS_UNIX
        // In a child, so that an open that waits for a writer fails the test instead of hanging.
        QVERIFY(inChildWithin(10, [&] { return (openChargeFile(path) != nullptr) == opens; }));
#else
        QCOMPARE(openChargeFile(path) != nullptr, opens);
#endif
        // Rows that must be refused end here; rows that open are opened again in the parent to
        // check their bytes.
        if (!opens)
            return;
        const std::unique_ptr<ByteSource> source = openChargeFile(path);
        QVERIFY(source);
        // The fixture is a few hundred bytes, so a 4096-byte buffer lets one read return the whole
        // file; the empty file gives a count of 0.
        QByteArray bytes(4096, '\0');
        const auto count = source->read(bytes.data(), static_cast<std::size_t>(bytes.size()));
        QVERIFY(count.has_value());
        bytes.truncate(static_cast<qsizetype>(*count));
        QFile expected(path);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(bytes, expected.readAll());
        // For the empty file the expected size hint is 0.
        QCOMPARE(source->sizeHint(), std::optional<std::uint64_t>(expected.size()));
    }

    // With readFailsAfter set to 10, a 64-byte read returns only the first 10 bytes of the file,
    // and the next read fails.
    void aPlantedReadFaultFailsTheReadAfterItsBytes() {
        QTemporaryDir folder;
        const QString path = writeFile(folder, QStringLiteral("charges.txt"), kTwoCharges);
        FileFault readFault;
        readFault.readFailsAfter = 10;
        // The fault stays planted for the rest of the method, while the source is opened and both
        // reads are made.
        const PlantedFileFault fault(readFault);
        const std::unique_ptr<ByteSource> source = openChargeFile(path);
        QVERIFY(source);
        char buffer[64];
        QCOMPARE(source->read(buffer, sizeof buffer), std::optional<std::size_t>(10));
        QCOMPARE(QByteArray(buffer, 10), kTwoCharges.left(10));
        // An empty optional marks a failed read, unlike end of file, which would be a count of 0.
        QCOMPARE(source->read(buffer, sizeof buffer), std::optional<std::size_t>());
    }

#ifdef Q_OS_UNIX
    // Choosing a file that is not a regular file shows the load failure and keeps the welcome
    // panel, at once.
    void loadingASpecialFileFailsAtOnce_data() {
        QTest::addColumn<MakePath>("makePath");
        QTest::newRow("named pipe") << MakePath(makeFifo);
        QTest::newRow("socket") << MakePath(makeSocket);
        QTest::newRow("/dev/zero")
            << MakePath([](const QTemporaryDir &) { return QStringLiteral("/dev/zero"); });
    }
    // fileChoices queues the path as the answer to the file dialog. The load must leave exactly
    // one error message, keep the welcome group visible, and leave the header and charges
    // unchanged.
    void loadingASpecialFileFailsAtOnce() {
        QFETCH(MakePath, makePath);
        UiFixture fx;
        fx.create();
        TRegionalDistrictPayments &window = fx.forms->RegionalDistrictPayments();
        window.show();
        // Saved before the click so the check after it can show the failed load left the header as
        // it was.
        const CollectionHeader before = window.document().header();
        fx.prompts.fileChoices = {makePath(fx.folder)};
        QVERIFY(inChildWithin(10, [&] {
            control<QPushButton>(&window, "Button_Welcome_Load")->click();
            return fx.prompts.messages ==
                       QList<QString>{QStringLiteral("ERROR in loading the file.")} &&
                   child<QGroupBox>(&window, "GroupBox_Welcome")->isVisible() &&
                   window.document().header() == before && window.document().charges().isEmpty();
        }));
    }
#endif
};

QTEST_MAIN(ChargeFileIOTest)
#include "charge_file_io_test.moc"
