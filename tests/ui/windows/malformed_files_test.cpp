/*
 * Loads malformed and hostile files through the regional utility payments window, the way a user
 * would, and checks what the program reports and what the document then holds. Each data row
 * builds a file, or whatever stands at a path, in the fixture's folder and pairs it with the
 * expected messages, row count, total and, where it matters, the first row. The test function
 * queues that path as the answer to the file choice and plants an optional read fault only while
 * the Welcome Load button is clicked. It then compares the recorded prompts in order, the charge
 * table, the two-decimal total and the welcome group box. It also checks that the header is
 * unchanged after a failed load and that no load leaves unsaved changes.
 */
#include "UiFixture.h"
#include "platform/ChargeFileIO.h"
#include "platform/TextCodec.h"
#include "windows/RegionalUtilityPayments.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

using namespace std::string_literals;

namespace {

using MakePath = std::function<QString(const QTemporaryDir &)>;

// Malformed and hostile files, each loaded through the main window as the user would: what the
// user is told, in order, and what the document then holds.
struct Case {
    // Q_DECLARE_METATYPE requires a default-constructible type, so this constructor must stay even
    // though every row is built with the full constructor.
    Case() = default;
    // Trailing parameters default to an empty result: no rows, a zero total, no row to inspect and
    // no read fault. Most rows can therefore be brace-initialised with only a path maker and
    // messages.
    Case(MakePath makePath_, std::vector<std::string> messages_, std::size_t rows_ = 0,
         std::string total_ = "0.00", std::optional<ChargeRecord> firstRow_ = std::nullopt,
         std::optional<std::uint64_t> readFailsAfter_ = std::nullopt)
        : makePath(std::move(makePath_)), messages(std::move(messages_)), rows(rows_),
          total(std::move(total_)), firstRow(std::move(firstRow_)),
          readFailsAfter(readFailsAfter_) {}

    // Makes the file (or whatever stands at the path) in the folder and gives the path to choose.
    MakePath makePath;
    // Every prompt expected, in order; an empty list means the load says nothing. A list holding
    // exactly kLoadFailed is how the test body recognises a failed load.
    std::vector<std::string> messages;
    // Rows expected in the charge table after the load.
    std::size_t rows = 0;
    // The document total as toFixed2 renders it, so it always has two decimals.
    std::string total = "0.00";
    // The first row in full, where the case is about what a row holds.
    std::optional<ChargeRecord> firstRow;
    // A read error after this many bytes.
    std::optional<std::uint64_t> readFailsAfter;
};

// Sole message of a load that could not read the path. A case expecting only this is treated as
// failed: the welcome box stays visible and the header must be unchanged.
const std::string kLoadFailed = "ERROR in loading the file.";
const std::string kNotRecognisedMessage =
    "WARNING - This is NOT a Regional District Utility Charge File. "
    "The program will attempt to load this file anyway!";
const std::string kNoCodeMessage =
    "ERROR - The program was not able to determine the Regional District Code. Please set your "
    "Regional District Code Manually! The program will attempt to load this file anyway!";
const std::string kNoTaxYearMessage =
    "ERROR - The program was not able to determine the Tax Year. Please set the charge Tax Year "
    "Manually! The program will attempt to load this file anyway!";
const std::string kNoChargeMessage =
    "Warning - The program was not able to find any utility charge in "
    "the file! The program will attempt to load this file anyway!";

// Each excerpt is the bad line trimmed and cut to 80 characters, as in trimmedExcerpt. Only the
// fifth layout message, built with last set, carries the limit sentence.
std::string layout(const std::string &excerpt, bool last = false) {
    return "ERROR - The program found record layout problems with this charge (" + excerpt +
           "). The program expects numerical charge amounts without commas. The program will "
           "continue to load the file..." +
           (last ? " Maximum Error limit reached, any further errors will not be notified "
                   "(displayed)!"
                 : "");
}

// Reported once after loading with the number of rejected lines. For example, 10,000 bad lines
// give errors(10'000) even though only five layout messages appear.
std::string errors(std::size_t count) {
    return "Warning - The program detected (" + std::to_string(count) +
           ") payment errors. These payment(s) are NOT loaded!";
}

// Five layout messages for as many bad lines or more, all quoting the same excerpt.
std::vector<std::string> fiveLayouts(const std::string &excerpt) {
    return {layout(excerpt), layout(excerpt), layout(excerpt), layout(excerpt),
            layout(excerpt, true)};
}

// Takes the left list by value and appends to that copy, so fiveLayouts(...) + std::vector{...}
// reads as one ordered list of messages.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kRule = "\"-------------------------------------------------";
const std::string kHeader = kRule + "\r\n" + "\" Regional District Utility Charges\r\n" +
                            "\" Regional District Code = 07\r\n" +
                            "\" Regional District Name = CENTRAL OKANAGAN\r\n" +
                            "\" Charge Tax Year        = 2011\r\n" + kRule + "\r\n";
// Trailer totals match kSmith plus kDoe: 120.00 + 1234.50 = 1354.50, over 2 charges.
const std::string kTrailer = kRule + "\r\n" + "\"TOTAL CHARGES           = 1354.50\r\n" +
                             "\"TOTAL CHARGE AMOUNTS    = 2\r\n" + kRule + "\r\n";
const std::string kSmith = "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE";
const std::string kDoe = "723,12346.000,DOE JANE,1234.50,WATER";

// Rewrites every CR LF pair of the well-formed text to lineEnd, so the same two charges can be
// tried with other line ends.
std::string twoCharges(const std::string &lineEnd) {
    std::string text = kHeader + kSmith + "\r\n" + kDoe + "\r\n" + kTrailer;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // On a match, lineEnd is written and the extra ++i skips the LF. A lone CR or LF never
        // occurs in the source text, so nothing else changes.
        if (text.compare(i, 2, "\r\n") == 0) {
            out += lineEnd;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The header, one charge line with the given amount, the trailer.
std::string withAmount(const std::string &amount) {
    // The s suffix turns the first literal into std::string; otherwise + between two char pointers
    // would not compile.
    return kHeader + "723,12345.678,SMITH,"s + amount + ",WATER\r\n" + kTrailer;
}

// Builds an expected row in field order: jurisdiction, folio, name, amount, explanation, note and
// button. The amount is dereferenced straight from Currency::parse, so it must be text that
// parses.
ChargeRecord record(std::string jurisdiction, std::string folio, std::string name,
                    const char *amount, std::string explanation, std::string note,
                    std::string button) {
    return ChargeRecord{std::move(jurisdiction),  std::move(folio),       std::move(name),
                        *Currency::parse(amount), std::move(explanation), std::move(note),
                        std::move(button)};
}

// Writes the exact bytes, embedded NULs included, to chosen.txt. A failed or short write aborts
// with qFatal instead of running the case against a wrong file.
std::function<QString(const QTemporaryDir &)> file(std::string bytes) {
    return [bytes = std::move(bytes)](const QTemporaryDir &folder) {
        const QString path = folder.filePath(QStringLiteral("chosen.txt"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            qFatal("cannot write the case's file");
        return path;
    };
}

// One line of bytes from all over the range, without line ends, commas, quotes or blanks, so
// that it is one data line whose cleaning changes nothing but its trimmed ends.
std::string binaryLine() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        // 37 is odd, so each run of 256 values of i visits every byte value once; the 4096 steps
        // repeat that sixteen times.
        const auto byte = static_cast<char>((i * 37 + 0x80) & 0xFF);
        // Dropping these five bytes keeps the result one line of one field, so the only expected
        // message is a layout error quoting its excerpt.
        if (byte != '\r' && byte != '\n' && byte != ',' && byte != '"' && byte != ' ')
            bytes += byte;
    }
    return bytes;
}

// Mirrors the excerpt the program quotes. Leading bytes up to 32 are stripped, the text is cut to
// 80 characters, and trailing ones are stripped again. For example, "  AB " gives "AB", and a line
// of NULs gives "".
std::string trimmedExcerpt(const std::string &line) {
    const auto isTrimmed = [](char c) {
        // The unsigned cast keeps bytes from 0x80 up from reading as negative and being trimmed as
        // control characters.
        return static_cast<unsigned char>(c) <= 32;
    };
    std::string text = line;
    while (!text.empty() && isTrimmed(text.front()))
        text.erase(0, 1);
    text = text.substr(0, 80);
    while (!text.empty() && isTrimmed(text.back()))
        text.pop_back();
    return text;
}

std::string utf16le(const std::string &ascii) {
    // A little-endian byte-order mark followed by each ASCII character and a zero byte, which is
    // its UTF-16LE form.
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

} // namespace

// Lets QTest::addColumn<Case> and QFETCH carry a whole case through one column.
Q_DECLARE_METATYPE(Case)

class MalformedFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsWhatItCanAndSaysWhatItCannot_data() {
        QTest::addColumn<Case>("c");
        // The row expected from kSmith. Its note "BLUE BIN" and button "Garbage" go with the
        // explanation "BLUE BIN GARBAGE", whereas the WATER rows below expect an empty note and
        // the button "Water".
        const ChargeRecord smith = record("723", "12345.678", "SMITH JOHN", "120",
                                          "BLUE BIN GARBAGE", "BLUE BIN", "Garbage");
        const auto add = [](const char *name, Case c) {
            QTest::newRow(name) << c;
        };

        add("a well-formed file, for comparison",
            {file(twoCharges("\r\n")), {}, 2, "1354.50", smith});
        // With nothing to read, the recognition, code, tax year and no-charge warnings all appear,
        // in that order.
        add("empty file",
            {file(""),
             {kNotRecognisedMessage, kNoCodeMessage, kNoTaxYearMessage, kNoChargeMessage}});
        // The layout error comes before the header warnings, so problem lines are reported before
        // the summary warnings.
        add("binary data", {file(binaryLine()),
                            {layout(trimmedExcerpt(binaryLine())), kNotRecognisedMessage,
                             kNoCodeMessage, kNoTaxYearMessage, errors(1)}});
        add("NUL bytes in a field and a line of NULs",
            {file(kHeader + "723,12345.678,SMITH\0JOHN,1.00,WATER\r\n"s + "\0\0\0\0\r\n"s +
                  kTrailer),
             {layout(""), errors(1)},
             1,
             "1.00",
             record("723", "12345.678", "SMITH\0JOHN"s, "1", "WATER", "", "Water")});
        add("a 5 MB line",
            {file(kHeader + std::string(5'000'000, 'A') + "\r\n" + kSmith + "\r\n" + kTrailer),
             {layout(std::string(80, 'A')), errors(1)},
             1,
             "120.00",
             smith});
        add("a 5 MB name, cut to its width",
            {file(kHeader + "723,12345.678," + std::string(5'000'000, 'N') + ",1.00,WATER\r\n"),
             {},
             1,
             "1.00",
             record("723", "12345.678", std::string(50, 'N'), "1", "WATER", "", "Water")});
        add("only CR line ends", {file(twoCharges("\r")), {}, 2, "1354.50", smith});
        add("only LF line ends", {file(twoCharges("\n")), {}, 2, "1354.50", smith});
        // Every LF CR is two line ends: an empty line follows each line, and the header lines
        // no longer stand at their numbers.
        add("LF then CR line ends",
            {file(twoCharges("\n\r")),
             fiveLayouts("") + std::vector{kNoCodeMessage, kNoTaxYearMessage, errors(12)}, 2,
             "1354.50", smith});
        add("a UTF-8 byte-order mark with invalid UTF-8",
            {file("\xEF\xBB\xBF" + kHeader + "723,12345.678,CAF\xC3 X,1.00,WATER\r\n"),
             {},
             1,
             "1.00",
             record("723", "12345.678", "CAF? X", "1", "WATER", "", "Water")});
        // Not read as text: its one line splits into five fields of junk with a zero amount.
        add("UTF-16 with its byte-order mark",
            {file(utf16le("723,12345.678,SMITH,1.00,WATER")),
             {kNotRecognisedMessage, kNoCodeMessage, kNoTaxYearMessage},
             1,
             "0.00"});
        add("header only", {file(kHeader), {kNoChargeMessage}});
        add("total block only",
            {file(kTrailer), {kNoCodeMessage, kNoTaxYearMessage, kNoChargeMessage}});
        add("header prefixes without values",
            {file(kRule + "\r\n\" Regional District Utility Charges\r\n" +
                  "\" Regional District Code = \r\n\" Regional District Name = \r\n" +
                  "\" Charge Tax Year        = \r\n" + kRule + "\r\n" + kSmith + "\r\n"),
             {kNoCodeMessage, kNoTaxYearMessage},
             1,
             "120.00",
             smith});
        // Without a header, both lines still load and their sum, 1354.50, becomes the total.
        add("data lines without a header",
            {file(kSmith + "\r\n" + kDoe),
             {kNotRecognisedMessage, kNoCodeMessage, kNoTaxYearMessage},
             2,
             "1354.50",
             smith});
        add("unbalanced quotes",
            {file(kHeader + "723,\"12345.678,SMITH,1.00,WATER\r\n" + kDoe + "\r\n"),
             {layout("723,12345.678SMITH1.00WATER"), errors(1)},
             1,
             "1234.50"});
        add("a quoted field with a comma",
            {file(kHeader + "723,\"12345.678\",\"SMITH, JOHN\",120.00,BLUE BIN GARBAGE\r\n"),
             {},
             1,
             "120.00",
             smith});
        // A charge line that starts with a quote is skipped without any message, so only kDoe
        // counts.
        add("a header-style line among the charges",
            {file(kHeader + "\"723,12345.678,SMITH,1.00,WATER\r\n" + kDoe + "\r\n"),
             {},
             1,
             "1234.50"});
        add("negative amount", {file(withAmount("-5.00")),
                                {},
                                1,
                                "-5.00",
                                record("723", "12345.678", "SMITH", "-5", "WATER", "", "Water")});
        // Amounts in exponent or hexadecimal form, or too large, still load the row but with a
        // zero amount and no message.
        add("exponent amount", {file(withAmount("1e5")), {}, 1, "0.00"});
        add("hexadecimal amount", {file(withAmount("0x1F")), {}, 1, "0.00"});
        add("amount beyond any charge",
            {file(withAmount("99999999999999999999.99")), {}, 1, "0.00"});
        add("amount one past the largest held",
            {file(withAmount("922337203685477.5808")), {}, 1, "0.00"});
        add("the largest amount held",
            {file(withAmount("922337203685477.5807")), {}, 1, "922337203685477.58"});
        add("amount with three decimals, held to four",
            {file(withAmount("1.005")),
             {},
             1,
             "1.00",
             record("723", "12345.678", "SMITH", "1.005", "WATER", "", "Water")});
        add("amount with a thousands separator",
            {file(withAmount("1,234.50")),
             {layout("723,12345.678,SMITH,1,234.50,WATER"), errors(1)}});
        add("quoted amount with a thousands separator",
            {file(withAmount("\"1,234.50\"")), {}, 1, "1234.50"});
        add("undefined Windows-1252 bytes",
            {file(kHeader + "723,12345.678,A\x81\x8D\x8F\x90\x9D" + "B,1.00,WATER\r\n"),
             {},
             1,
             "1.00",
             record("723", "12345.678",
                    "A\x81\x8D\x8F\x90\x9D"
                    "B",
                    "1", "WATER", "", "Water")});
        {
            std::string bad = kHeader;
            for (int i = 0; i < 10'000; ++i)
                bad += "BAD LINE\r\n";
            add("10,000 bad lines",
                {file(bad + kSmith + "\r\n"), fiveLayouts("BAD LINE") + std::vector{errors(10'000)},
                 1, "120.00", smith});
        }
        add("blank folio field", {file(kHeader + "723, ,DOE JANE,2.00,WATER\r\n"),
                                  {},
                                  1,
                                  "2.00",
                                  record("723", "", "DOE JANE", "2", "WATER", "", "Water")});
        add("blank jurisdiction and name fields",
            {file(kHeader + " \" \",12346.000, ,3.00,WATER\r\n"),
             {},
             1,
             "3.00",
             record("", "000000000012346000", "", "3", "WATER", "", "Water")});
        add("empty field", {file(kHeader + "723,,DOE,2.00,WATER\r\n"),
                            {layout("723,,DOE,2.00,WATER"), errors(1)}});
        add("a line of blanks", {file(kHeader + "     \r\n" + kSmith + "\r\n"),
                                 {layout(""), errors(1)},
                                 1,
                                 "120.00",
                                 smith});
        add("only commas", {file(kHeader + ",,,,\r\n"), {layout(",,,,"), errors(1)}});
        add("six fields", {file(kHeader + "723,12345.678,SMITH,1.00,WATER,EXTRA\r\n"),
                           {layout("723,12345.678,SMITH,1.00,WATER,EXTRA"), errors(1)}});
        add("tab-separated", {file(kHeader + "723\t12345.678\tSMITH\t1.00\tWATER\r\n"),
                              {layout("723\t12345.678\tSMITH\t1.00\tWATER"), errors(1)}});
        add("semicolon-separated with decimal commas",
            {file(kHeader + "723;12345,678;SMITH;1,00;WATER\r\n"),
             {layout("723;12345,678;SMITH;1,00;WATER"), errors(1)}});
        add("a DOS end-of-file mark",
            {file(kHeader + kSmith + "\r\n\x1A"), {layout(""), errors(1)}, 1, "120.00", smith});
        add("a folder", {[](const QTemporaryDir &folder) { return folder.path(); }, {kLoadFailed}});
        // Nothing is ever written at this path, so the load finds no file.
        add("a file removed after it was chosen",
            {[](const QTemporaryDir &folder) {
                 return folder.filePath(QStringLiteral("removed.txt"));
             },
             {kLoadFailed}});
        {
            // Two hundred copies of kSmith make the file far longer than 2000 bytes, so both
            // faults strike mid-read. Neither may leave any rows behind.
            std::string many = kHeader;
            for (int i = 0; i < 200; ++i)
                many += kSmith + "\r\n";
            add("a read error part-way",
                {file(many), {kLoadFailed}, 0, "0.00", std::nullopt, 2000});
            add("a read error at the first byte",
                {file(many), {kLoadFailed}, 0, "0.00", std::nullopt, 0});
        }
#ifdef Q_OS_UNIX
        add("a named pipe", {[](const QTemporaryDir &folder) {
                                 const QString path = folder.filePath(QStringLiteral("pipe"));
                                 // A FIFO with no writer; the load must still end with
                                 // kLoadFailed.
                                 if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                                     qFatal("mkfifo failed");
                                 return path;
                             },
                             {kLoadFailed}});
        add("a socket",
            {[](const QTemporaryDir &folder) {
                 const QString path = folder.filePath(QStringLiteral("socket"));
                 const QByteArray name = QFile::encodeName(path);
                 sockaddr_un address{};
                 address.sun_family = AF_UNIX;
                 // The copy stops one short of sun_path, so the zero from the value-initialised
                 // address always ends the name.
                 std::copy_n(name.constData(),
                             std::min<std::size_t>(static_cast<std::size_t>(name.size()),
                                                   sizeof address.sun_path - 1),
                             address.sun_path);
                 const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 if (fd < 0 ||
                     ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                     qFatal("cannot make a socket");
                 ::close(fd);
                 return path;
             },
             {kLoadFailed}});
        // An endless device; the expected result is only kLoadFailed.
        add("a character device",
            {[](const QTemporaryDir &) { return QStringLiteral("/dev/zero"); }, {kLoadFailed}});
#endif
    }

    void loadsWhatItCanAndSaysWhatItCannot() {
        QFETCH(Case, c);
        UiFixture fx;
        fx.create();
        TRegionalDistrictPayments &window = fx.forms->RegionalDistrictPayments();
        window.show();
        // Saved so a failed load can be shown to leave the header as it was.
        const CollectionHeader before = window.document().header();
        // The case's path is made here, in this fixture's folder, and queued as the only file
        // choice.
        fx.prompts.fileChoices = {c.makePath(fx.folder)};
        {
            // Scoped to this block, so the fault is planted only while the click runs. Most cases
            // pass an empty readFailsAfter.
            FileFault fault;
            fault.readFailsAfter = c.readFailsAfter;
            const PlantedFileFault planted(fault);
            control<QPushButton>(&window, "Button_Welcome_Load")->click();
        }

        QList<QString> expected;
        for (const std::string &message : c.messages)
            expected.append(toQString(message));
        // Compares the whole ordered list, so an extra, missing or reordered prompt fails the
        // case.
        QCOMPARE(fx.prompts.messages, expected);
        const ChargeTable &charges = window.document().charges();
        QCOMPARE(charges.rowCount(), c.rows);
        QCOMPARE(window.document().total().toFixed2(), c.total);
        if (c.firstRow) {
            QVERIFY(!charges.isEmpty());
            // The full row is compared only where the case names one, after checking that a row
            // exists.
            QVERIFY(charges.row(0) == *c.firstRow);
        }
        const bool failed = c.messages == std::vector{kLoadFailed};
        // The welcome box stays visible exactly when the load failed.
        QCOMPARE(child<QGroupBox>(&window, "GroupBox_Welcome")->isVisible(), failed);
        if (failed)
            QVERIFY(window.document().header() == before);
        // No case, loaded or failed, may leave the document marked as changed.
        QVERIFY(!window.document().hasUnsavedChanges());
    }
};

QTEST_MAIN(MalformedFilesTest)
#include "malformed_files_test.moc"
