/*
 * Tests the platform adapters on their own. These cover the Windows-1252 text codec with its
 * line-end handling and piecewise LinesToQString form, and the INI settings store for absent,
 * hand-edited, unreadable and round-trip cases. Also covered are loading the web access module
 * with a failing fetch, the default settings path, and locale-based amount text. Each settings
 * slot works in its own QTemporaryDir, so no file carries over between slots.
 */
#include "document/Windows1252.h"
#include "platform/Platform.h"
#include "platform/QtSettingsStore.h"
#include "platform/TextCodec.h"
#include "platform/WebFetcher.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace drovan;
using namespace drovan::ui;

class AdaptersTest : public QObject {
    Q_OBJECT
    // A settings file in `dir` holding `bytes`, as a user's editor may have left it.
    static QString handEdited(const QTemporaryDir &dir, const QByteArray &bytes) {
        // The file name matches the one the defaultIniPath slot expects, so these files look like
        // the real settings file.
        const QString path = dir.filePath(QStringLiteral("Drovan (Pellimore).ini"));
        QFile file(path);
        // A failed or short write stops the whole run with qFatal, since every caller depends on
        // the file holding exactly these bytes.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void textCodecRoundTripsEveryByte() {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        // All 256 bytes survive byte to text and back unchanged. In the other direction, each
        // character outside the code page becomes one '?', even a two-unit surrogate pair, as
        // "a?b?c" shows.
        QCOMPARE(fromQString(toQString(all)), all);
        QCOMPARE(toQString("\x80\xE9"), QStringLiteral("\u20AC\u00E9"));
        // Outside the code page, including a character beyond the Basic Multilingual Plane.
        QCOMPARE(fromQString(QStringLiteral("a\u4E2Db\U0001F600c")), std::string("a?b?c"));
        // Every byte as its own character of the code page.
        const QString text = toQString(all);
        // One character per byte: no byte expands into two characters or merges with a neighbour.
        QCOMPARE(text.size(), 256);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(text.at(b).unicode(),
                     static_cast<char16_t>(cp1252::toUnicode(static_cast<unsigned char>(b))));
    }

    void textCodecLinesEndInLineFeeds() {
        // Each of CR LF, a lone CR and a lone LF ends one line, and a single trailing line end is
        // dropped. "a\r\r\nb" has two ends, CR and then CR LF, giving "a\n\nb"; "\r\r" keeps one
        // of its two ends.
        const struct {
            const char *bytes;
            QString lines;
        } cases[] = {
            {"", QString()},
            {"a\r\n", QStringLiteral("a")},
            {"a\r\nb\r\n", QStringLiteral("a\nb")},
            {"a\r\n\r\n", QStringLiteral("a\n")},
            {"a\rb\nc", QStringLiteral("a\nb\nc")},
            {"a\r\r\nb", QStringLiteral("a\n\nb")},
            {"\r", QString()},
            {"\r\r", QStringLiteral("\n")},
            {"a\n\r", QStringLiteral("a\n")},
            {"\x80\r\n\x9F\xE9\r", QStringLiteral("\u20AC\n\u0178\u00E9")},
        };
        for (const auto &c : cases)
            QCOMPARE(toQStringLines(c.bytes), c.lines);
    }

    // The memo's text made a piece at a time, with its line ends split anywhere between pieces,
    // is the text made at once; long runs take the wide path, every hundredth line end an LF.
    void textCodecLinesInPiecesAreTheWholeText() {
        std::string bytes;
        // Line i ends in CR if i is a multiple of 17, else in LF if a multiple of 13, else in CR
        // CR LF (two ends) if a multiple of 11, else in CR LF. Below 250 there are 23 multiples of
        // 11. Removing 0 and 187 (also multiples of 17) and 143 (also of 13) leaves 20.
        for (int i = 0; i < 250; ++i) {
            bytes += "723,12345.678,OWNER \xC9" + std::to_string(i) + ",1.00,\x80 BIN GARBAGE";
            bytes += i % 17 == 0 ? "\r" : i % 13 == 0 ? "\n" : i % 11 == 0 ? "\r\r\n" : "\r\n";
        }
        // The extra CR LF CR LF adds two ends, and the last is dropped: 250 + 20 + 2 − 1 = 271.
        bytes += "\r\n\r\n";
        // With perBlock 0 every end is written as '\n'. With 100, only 2 of the 271 ends are '\n'
        // and the other 269 are QChar::LineSeparator.
        for (const std::size_t perBlock : {std::size_t{0}, std::size_t{100}}) {
            const QString whole = toQStringLines(bytes, perBlock);
            // 250 lines, 20 of them with a CR of their own before CR LF, one empty line at the end.
            QCOMPARE(whole.count(QChar(u'\n')) + whole.count(QChar(QChar::LineSeparator)), 271);
            QCOMPARE(whole.count(QChar(u'\n')), perBlock == 0 ? 271 : 2);
            QVERIFY(
                whole.startsWith(QStringLiteral("723,12345.678,OWNER \u00C90,1.00,\u20AC BIN")));
            // Piece sizes from one byte to more than a line split CR LF and CR CR LF across add
            // calls. finish runs before the comparison, so any line end that add held back still
            // reaches text.
            for (const std::size_t piece :
                 {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1000}}) {
                LinesToQString lines(perBlock);
                QString text;
                for (std::size_t at = 0; at < bytes.size(); at += piece)
                    lines.add(std::string_view(bytes).substr(at, piece), text);
                lines.finish(text);
                QCOMPARE(text, whole);
            }
        }
    }

    void settingsReadTheDefaultWhenAbsent() {
        QTemporaryDir dir;
        // The folder in this path does not exist, so every read falls back to the given default.
        QtSettingsStore store(dir.filePath(QStringLiteral("absent/Drovan (Pellimore).ini")));
        QCOMPARE(store.read(kSettingsSection, settings::Code, "00"), std::string("00"));
        QCOMPARE(store.read(kSettingsSection, settings::Type, "Regional District Code:"),
                 std::string("Regional District Code:"));
    }

    void settingsRoundTripAnyText_data() {
        // Values that INI text would otherwise treat specially: commas, quotes, semicolons, a
        // leading @, backslashes, line breaks and bytes above 127. The rows also cover empty,
        // padded and very long text.
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("plain") << QByteArray("27");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blanks around") << QByteArray("  CASTLEGAR ");
        QTest::newRow("comma") << QByteArray("SMITH, JOHN");
        QTest::newRow("quotes and semicolon") << QByteArray("\"a\"; b = c");
        QTest::newRow("at sign") << QByteArray("@Variant(foo)");
        QTest::newRow("backslash") << QByteArray("The Regional District \\ Municipality");
        QTest::newRow("line break") << QByteArray("one\r\ntwo");
        QTest::newRow("high bytes") << QByteArray("CAF\xC9 \x80");
        QTest::newRow("long") << QByteArray(100000, 'X');
    }
    void settingsRoundTripAnyText() {
        QFETCH(QByteArray, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Drovan (Pellimore).ini"));
        const std::string text(value.constData(), static_cast<std::size_t>(value.size()));
        QVERIFY(QtSettingsStore(path).write(kSettingsSection, settings::Name, text));
        // A new store on the same file: the value was stored at once.
        QCOMPARE(QtSettingsStore(path).read(kSettingsSection, settings::Name, "default"), text);
    }

    void settingsFileHasTheDrovanSection() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Drovan (Pellimore).ini"));
        // Checks the file text itself, not just what the store reads back: a section header and a
        // plain key=value line.
        QVERIFY(QtSettingsStore(path).write(kSettingsSection, settings::Code, "27"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY2(content.contains("[Drovan]"), content.constData());
        QVERIFY2(content.contains("Code=27"), content.constData());
    }

    void settingsSurviveHandEditedFiles() {
        QTemporaryDir dir;
        // The file mixes a value with a comma, a value in @ByteArray form and a line of control
        // bytes.
        const QtSettingsStore store(handEdited(
            dir, "[Drovan]\nName=SMITH, JOHN\nCode=@ByteArray(\\xff)\n\x01\x02garbage\n"));
        QCOMPARE(store.read(kSettingsSection, settings::Name, "d"), std::string("SMITH, JOHN"));
        // Type is absent from the file, so it reads as the default.
        QCOMPARE(store.read(kSettingsSection, settings::Type, "d"), std::string("d"));
        store.read(kSettingsSection, settings::Code, "d"); // any result, but no crash
    }

    void theWebAccessIsLoadedFromTheFirstPlaceThatHoldsIt() {
        QTemporaryDir dir;
        const QString nowhere = dir.filePath(QStringLiteral("drovan_web"));
        QString why;
        // The only place given holds no module: loading returns null and sets the reason.
        QVERIFY(loadWebFetcherModule({nowhere}, why) == nullptr);
        QVERIFY2(why.startsWith(QStringLiteral("The program's web access could not be loaded (")),
                 qPrintable(why));

        why.clear();
        // Places are tried in order: the empty first place is passed over, the module at
        // DROVAN_WEB_MODULE loads, and the reason stays empty.
        const MakeWebFetcher make =
            loadWebFetcherModule({nowhere, QStringLiteral(DROVAN_WEB_MODULE)}, why);
        QVERIFY(make != nullptr);
        QVERIFY(why.isEmpty());

        // A port nobody listens on: the transfer fails at once, and a cancelled one never answers.
        QTcpServer closed;
        // Listening and then closing yields a local port with nothing behind it.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
        closed.close();
        const std::unique_ptr<WebFetcher> fetcher(make("Drovan/test"));
        bool cancelledAnswered = false;
        std::optional<WebReply> answer;
        // This fetch is cancelled at once; its callback must never run, even though its transfer
        // fails too.
        const quint64 cancelled =
            fetcher->fetch(address, 1000, [&](const WebReply &) { cancelledAnswered = true; });
        fetcher->cancel(cancelled);
        const quint64 kept =
            fetcher->fetch(address, 1000, [&](const WebReply &reply) { answer = reply; });
        QVERIFY(kept != cancelled);
        // Runs the event loop for up to 30 seconds until the kept fetch answers.
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 30000);
        QVERIFY(!answer->error.isEmpty());
        QVERIFY(!answer->tooLarge);
        QVERIFY(!cancelledAnswered);
    }

    void settingsReadTogetherAsOneByOne() {
        QTemporaryDir dir;
        const QtSettingsStore store(
            handEdited(dir, "[Drovan]\nName=SMITH, JOHN\nCode=27\nType=\n"));
        const std::vector<std::string> keys = {"Name", "Absent", "Code", "Type"};
        std::vector<std::string> oneByOne;
        for (const std::string &key : keys)
            oneByOne.push_back(store.read(kSettingsSection, key, "d"));
        // The empty value Type= reads as an empty string, not as the default.
        QCOMPARE(oneByOne, (std::vector<std::string>{"SMITH, JOHN", "d", "27", ""}));
        // readAll returns the same values as the single reads, in key order.
        QCOMPARE(store.readAll(kSettingsSection, keys, "d"), oneByOne);
        // A file that does not exist gives the default for every key.
        QCOMPARE(QtSettingsStore(dir.filePath(QStringLiteral("absent.ini")))
                     .readAll(kSettingsSection, keys, "d"),
                 std::vector<std::string>(keys.size(), "d"));
    }

    void settingsUnreadableReadsTheDefault() {
        QTemporaryDir dir;
        // A folder where the file should be: nothing can be read or written there.
        const QString path = dir.filePath(QStringLiteral("Drovan (Pellimore).ini"));
        // mkpath makes a folder at the settings file's path.
        QVERIFY(QDir().mkpath(path));
        QtSettingsStore store(path);
        QCOMPARE(store.read(kSettingsSection, settings::Code, "00"), std::string("00"));
        // Both write forms report failure by returning false.
        QVERIFY(!store.write(kSettingsSection, settings::Code, "27"));
        QVERIFY(!store.writeAll(kSettingsSection, {{settings::Code, "27"}, {settings::Name, "N"}}));
    }

    void writeAllStoresEveryValueAtOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Drovan (Pellimore).ini"));
        QtSettingsStore store(path);
        QVERIFY(store.write(kSettingsSection, settings::Jurisdiction, "761 VICTORIA RURAL"));
        // A separately opened store then sees the reset values: Jurisdiction empty,
        // ExplanationType Garbage, the filter NO.
        QVERIFY(resetEntrySettings(store));
        const QtSettingsStore reread(path);
        QCOMPARE(reread.read(kSettingsSection, settings::Jurisdiction, "d"), std::string());
        QCOMPARE(reread.read(kSettingsSection, settings::ExplanationType, "d"),
                 std::string("Garbage"));
        QCOMPARE(reread.read(kSettingsSection, settings::Jurisdiction_Filter_By_CD, "d"),
                 std::string("NO"));
    }

    void defaultIniPathFollowsXdgConfigHome() {
        // The variable is saved and written back at the end, because the slot changes the process
        // environment for every later slot.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "/tmp/drovan-config");
        QCOMPARE(QtSettingsStore::defaultIniPath(),
                 QStringLiteral("/tmp/drovan-config/Drovan (Pellimore).ini"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(QtSettingsStore::defaultIniPath(),
                 QDir::homePath() + QStringLiteral("/.config/Drovan (Pellimore).ini"));
        qputenv("XDG_CONFIG_HOME", saved);
    }

    void amountsUseTheLocaleSeparators() {
        const auto amount = *Currency::parse("1234.5");
        // displayAmount gives locale grouping and two decimals with no currency symbol.
        QCOMPARE(displayAmount(amount, QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("1,234.50"));
        QCOMPARE(displayAmount(amount, QLocale(QLocale::German, QLocale::Germany)),
                 QStringLiteral("1.234,50"));
        QCOMPARE(currencyAmount(amount, QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("$1,234.50"));
        QCOMPARE(currencyAmount(*Currency::parse("-7"), QLocale(QLocale::English, QLocale::Canada)),
                 QStringLiteral("($7.00)")); // the locale's own negative pattern
        // Beyond what a double holds exactly.
        QCOMPARE(displayAmount(*Currency::parse("922337203685477.58"), QLocale::c()),
                 QStringLiteral("922,337,203,685,477.58"));
    }
};

QTEST_MAIN(AdaptersTest)
#include "adapters_test.moc"
