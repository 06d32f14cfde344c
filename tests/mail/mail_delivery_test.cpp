/*
 * Runs the sendmail transport end to end. A Python SMTP sink from the test data prints its port on
 * its first output line. The test writes an msmtp configuration pointing at that port into a
 * private home folder, then sends a submission through msmtp as the sendmail program. After the
 * sink exits, the test parses the JSON it prints and compares recipients, subject, charset and
 * body. initTestCase must run first, because it points HOME and XDG_CONFIG_HOME at the temporary
 * folder where the .msmtprc file is later written.
 */
#include "mail/SendmailTransport.h"

#include "platform/TextCodec.h"

#include "submission/MailText.h"
#include "submission/SubmissionMessage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;

// The sendmail transport against a real mail client: msmtp, run as the sendmail program,
// delivers to a one-message SMTP server that the test starts on the loopback address.
class MailDeliveryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // msmtp reads its configuration from the home folder: give it one of its own, whatever
        // home the test was started with.
        QVERIFY(home_.isValid());
        // Programs started later from this process inherit this environment, which is how msmtp
        // finds the .msmtprc written in the test body.
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toLocal8Bit());
        // Fixed paths are checked up front, so a missing program fails here with a hint rather
        // than as a failed send.
        QVERIFY2(QFile::exists(kMsmtp), "msmtp is missing: scripts/install-deps installs it");
        QVERIFY2(QFile::exists(kPython), "python3 is missing: scripts/install-deps installs it");
    }

    void aSubmissionArrivesWithSubjectAndBodyIntact() {
        QProcess server;
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(kPython, {QStringLiteral(DROVAN_TEST_DATA "/smtp_sink.py")});
        QVERIFY(server.waitForStarted(10000));
        // If no line arrives within 20 seconds, the sink's standard error becomes the failure
        // message.
        QVERIFY2(server.waitForReadyRead(20000), server.readAllStandardError().constData());
        const QByteArray portLine = server.readLine().trimmed();
        QVERIFY2(portLine.startsWith("PORT "), portLine.constData());
        // Skips the five bytes of "PORT ", so "PORT 2525" gives "2525".
        const QByteArray port = portLine.mid(5);

        QFile config(home_.filePath(QStringLiteral(".msmtprc")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // No authentication and no TLS, because the sink is a plain local server. The default
        // account is made an alias of sink, so msmtp needs no account option on its command line.
        config.write("defaults\nauth off\ntls off\n\naccount sink\nhost 127.0.0.1\nport " + port +
                     "\nfrom drovan-test@localhost\n\naccount default : sink\n");
        config.close();
        // msmtp refuses a configuration that others may read.
        QVERIFY(config.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        CollectionHeader header;
        header.codeCaption = std::string(kMunicipalityCodeCaption);
        header.nameCaption = std::string(kMunicipalityNameCaption);
        header.code = "201";
        // Windows-1252 bytes 0xC9, 0x80 and 0x92. The expected subject below shows them arriving
        // as É, € and ’, so the test covers the conversion to Unicode.
        header.name = "CHAMBR\xC9 \x80 D\x92OR";
        header.taxYear = "2011";
        // The lone "." line would end the SMTP data if sent unchanged. The last check confirms it
        // arrived as an ordinary body line.
        const std::vector<std::string> listing = {
            "\"-------------------------------------------------", "\" Municipality Code = 201",
            "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE", ".",
            "\"TOTAL CHARGE AMOUNTS   = 1"};
        MailMessage message;
        message.recipients = {"drovan.submissions@korvath.example"};
        message.subject = submissionSubject(header, "15/06/2011");
        message.body = submissionBody(header, "15/06/2011", listing);

        SendmailTransport transport({kMsmtp});
        // kMailSuccess only reports what the transport saw of msmtp. Actual delivery is judged
        // from what the sink recorded.
        QCOMPARE(transport.send(message, 0), kMailSuccess);

        // The sink is expected to exit after one message, with code 0, writing what arrived as a
        // JSON object on standard output.
        QVERIFY(server.waitForFinished(30000));
        QCOMPARE(server.exitCode(), 0);
        const QJsonObject arrived =
            QJsonDocument::fromJson(server.readAllStandardOutput()).object();
        QCOMPARE(arrived.value(QStringLiteral("rcpt_tos")).toVariant().toStringList(),
                 QStringList{QStringLiteral("drovan.submissions@korvath.example")});
        QCOMPARE(arrived.value(QStringLiteral("to")).toString(),
                 QStringLiteral("drovan.submissions@korvath.example"));
        QCOMPARE(arrived.value(QStringLiteral("subject")).toString(),
                 QStringLiteral("Please Collect the following Utility Charges for Municipality "
                                "Code: 201 CHAMBR\u00C9 \u20AC D\u2019OR (2011) 15/06/2011"));
        QCOMPARE(arrived.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));

        // The body as the office reads it: the Windows-1252 text in Unicode, one LF a line.
        QString expectedBody = toQString(mailNoteText(message.body));
        expectedBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY(expectedBody.contains(QStringLiteral("CHAMBR\u00C9 \u20AC D\u2019OR")));
        QCOMPARE(arrived.value(QStringLiteral("body")).toString(), expectedBody);
        QVERIFY(expectedBody.contains(QStringLiteral("\n.\n")));
    }

private:
    const QString kMsmtp = QStringLiteral("/usr/bin/msmtp");
    // Debian's own interpreter, where python3-aiosmtpd installs.
    const QString kPython = QStringLiteral("/usr/bin/python3");
    // Removed with the test object. It serves as the home folder of both the test and msmtp.
    QTemporaryDir home_;
};

QTEST_MAIN(MailDeliveryTest)
#include "mail_delivery_test.moc"
