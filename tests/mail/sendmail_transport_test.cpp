/*
 * Tests SendmailTransport with shell scripts standing in for sendmail in temporary folders. Each
 * script records its arguments and standard input beside itself, then exits with a chosen code.
 * The tests check the command line, the message text written to the program, the result codes for
 * refusal, crash, and missing or non-runnable programs, the order in which candidates are tried,
 * and attachments. A fixed clock is handed to the transport, so the Date header can be compared
 * with sendmailText given the same date. Each test builds its own transport, because one test
 * shows a transport keeps its first lookup result.
 */
#include "mail/SendmailTransport.h"

#include "submission/MailText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

using namespace drovan;
using namespace drovan::ui;

namespace {

// 09:05:03 at UTC−7, which the transport must write as "Wed, 15 Jun 2011 09:05:03 -0700".
const QDateTime kNow(QDate(2011, 6, 15), QTime(9, 5, 3), Qt::OffsetFromUTC, -7 * 3600);

QDateTime fixedNow() {
    return kNow;
}

// A stand-in for the sendmail program: records its arguments, one per line in brackets after
// their count, and its standard input, then ends with the given code.
QString writeFakeSendmail(const QTemporaryDir &dir, const QString &name, int exitCode) {
    // The args file holds the argument count, then one bracketed line per argument. The arguments
    // -t and -i give "2\n[-t]\n[-i]\n".
    const QString path = dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write the fake sendmail");
    script.write("#!/bin/sh\n"
                 "dir=$(dirname \"$0\")\n"
                 "printf '%s\\n' \"$#\" > \"$dir/args\"\n"
                 "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$dir/args\"; done\n"
                 "cat > \"$dir/stdin\"\n");
    script.write(QByteArray("exit ") + QByteArray::number(exitCode) + "\n");
    script.close();
    // The owner-execute bit makes the script runnable. Without it, the transport treats the file
    // as no program, as aFileThatCannotRunIsNoProgram shows.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// "<missing>" makes a comparison fail visibly when the script never wrote the file, instead of
// matching empty content.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

MailMessage sampleMessage() {
    MailMessage m;
    m.recipients = {"drovan.submissions@korvath.example"};
    m.subject = "Please Collect the following Utility Charges for Municipality Code: 201 "
                "CASTLEGAR (2011) 15/06/2011";
    // Each item carries its own CRLF, and the name holds the Windows-1252 byte 0xC9. The expected
    // input further down shows the UTF-8 bytes C3 89 and LF line ends, with an empty line after
    // each item.
    m.body = {"=====\r\n", "\" Municipality Name = CAF\xC9\r\n", ".\r\n", "End of EMAIL\r\n"};
    return m;
}

} // namespace

class SendmailTransportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only -t and -i may appear. With -t, sendmail takes recipients from the headers, so no
    // recipient or subject text reaches the command line.
    void runsWithExactlyTAndI() {
        QTemporaryDir dir;
        SendmailTransport transport({writeFakeSendmail(dir, QStringLiteral("sendmail"), 0)},
                                    fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailSuccess);
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("args"))), QByteArray("2\n[-t]\n[-i]\n"));
    }

    void writesTheComposedMessageToItsInput() {
        QTemporaryDir dir;
        SendmailTransport transport({writeFakeSendmail(dir, QStringLiteral("sendmail"), 0)},
                                    fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailSuccess);
        const QByteArray input = contentOf(dir.filePath(QStringLiteral("stdin")));
        // The expected text is built from kNow's formatted date, so an exact match also proves the
        // transport used the injected clock.
        const std::string expected =
            sendmailText(sampleMessage(), "Wed, 15 Jun 2011 09:05:03 -0700");
        QCOMPARE(input, QByteArray::fromStdString(expected));
        // What the composition gives, seen from outside: the headers and the UTF-8 body.
        QVERIFY(input.startsWith("To: drovan.submissions@korvath.example\n"));
        QVERIFY(input.contains("\nDate: Wed, 15 Jun 2011 09:05:03 -0700\n"));
        QVERIFY(input.contains("\nContent-Type: text/plain; charset=UTF-8\n"));
        QVERIFY(input.contains("\n\n=====\n\n\" Municipality Name = CAF\xC3\x89\n\n.\n\n"));
        QVERIFY(!input.contains('\r'));
    }

    void aShellWouldFindNothingToRun() {
        QTemporaryDir dir;
        SendmailTransport transport({writeFakeSendmail(dir, QStringLiteral("sendmail"), 0)},
                                    fixedNow);
        MailMessage m = sampleMessage();
        const QString marker = dir.filePath(QStringLiteral("ran"));
        const std::string touch = "touch '" + marker.toStdString() + "'";
        // Command substitution, backquotes and a separator. Any shell that expanded these would
        // create the marker file.
        m.subject = "$(" + touch + ") `" + touch + "`; " + touch;
        m.recipients = {"a@example.org; " + touch};
        QCOMPARE(transport.send(m, 0), kMailSuccess);
        QVERIFY(!QFile::exists(marker));
        // The arguments are still only -t and -i, so the hostile text travelled on standard input
        // alone.
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("args"))), QByteArray("2\n[-t]\n[-i]\n"));
    }

    // Exit codes 1, 75 and 2 all count as a refusal.
    void aRefusalGivesTwo_data() {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("general failure") << 1;
        QTest::newRow("temporary failure") << 75;
        QTest::newRow("two") << 2;
    }
    void aRefusalGivesTwo() {
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        SendmailTransport transport({writeFakeSendmail(dir, QStringLiteral("sendmail"), exitCode)},
                                    fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailFailure);
    }

    void aCrashGivesTwo() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sendmail"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script kills itself with a signal, so it ends without any exit code, and the
        // transport must still report failure.
        script.write("#!/bin/sh\nkill -9 $$\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        SendmailTransport transport({path}, fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailFailure);
    }

    void noProgramGivesOneForTheWholeRun() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sendmail"));
        // Neither candidate exists.
        SendmailTransport transport({path, dir.filePath(QStringLiteral("lib-sendmail"))}, fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailNoTransport);
        // Installing one later in the run changes nothing: the test is made once.
        writeFakeSendmail(dir, QStringLiteral("sendmail"), 0);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailNoTransport);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("args"))));
        // A new run finds it.
        SendmailTransport nextRun({path}, fixedNow);
        QCOMPARE(nextRun.send(sampleMessage(), 0), kMailSuccess);
    }

    void aFileThatCannotRunIsNoProgram() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sendmail"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        // The file has no execute bit, and the second candidate is a folder, so neither is
        // accepted as a program.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        SendmailTransport transport({path, dir.filePath(QStringLiteral("folder"))}, fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailNoTransport);
    }

    void theSecondCandidateServesWhenTheFirstIsMissing() {
        QTemporaryDir dir;
        // The first path does not exist, so the second is the one run.
        SendmailTransport transport({dir.filePath(QStringLiteral("absent")),
                                     writeFakeSendmail(dir, QStringLiteral("lib-sendmail"), 0)},
                                    fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailSuccess);
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("args"))), QByteArray("2\n[-t]\n[-i]\n"));
    }

    void aProgramThatVanishedGivesTwo() {
        QTemporaryDir dir;
        const QString path = writeFakeSendmail(dir, QStringLiteral("sendmail"), 0);
        SendmailTransport transport({path}, fixedNow);
        QCOMPARE(transport.send(sampleMessage(), 0), kMailSuccess);
        // The path was found on the first send. Once it is deleted, the second send fails to run
        // it and reports failure, not "no transport".
        QVERIFY(QFile::remove(path));
        QCOMPARE(transport.send(sampleMessage(), 0), kMailFailure);
    }

    void theDefaultCandidatesAreTheSendmailPaths() {
        QCOMPARE(SendmailTransport::defaultCandidates(),
                 QStringList(
                     {QStringLiteral("/usr/sbin/sendmail"), QStringLiteral("/usr/lib/sendmail")}));
    }

    void attachmentsTravelAsParts() {
        QTemporaryDir dir;
        SendmailTransport transport({writeFakeSendmail(dir, QStringLiteral("sendmail"), 0)},
                                    fixedNow);
        const QString attached = dir.filePath(QStringLiteral("charges.txt"));
        QFile file(attached);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("723,1,A,1.00,WATER\r\n");
        file.close();
        MailMessage m = sampleMessage();
        m.attachments = {attached.toStdString()};
        QCOMPARE(transport.send(m, 0), kMailSuccess);
        const QByteArray input = contentOf(dir.filePath(QStringLiteral("stdin")));
        QVERIFY(input.contains("filename=\"charges.txt\""));
        // The attachment content goes as base64, so its CRLF survives even though the message text
        // has no CR.
        QVERIFY(input.contains(QByteArray("723,1,A,1.00,WATER\r\n").toBase64()));

        m.attachments = {dir.filePath(QStringLiteral("absent.txt")).toStdString()};
        // An attachment path that cannot be read gives 11.
        QCOMPARE(transport.send(m, 0), 11);
    }
};

QTEST_MAIN(SendmailTransportTest)
#include "sendmail_transport_test.moc"
