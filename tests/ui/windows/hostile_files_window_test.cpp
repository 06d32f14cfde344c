/*
 * Loads a charge file whose header values run to millions of characters through the welcome
 * screen's Load button, then checks what the main window makes of them. The fixture is rebuilt for
 * each test by init and cleanup, and the window is shown before any control is used. The document
 * must keep each value at full length. The name, code and tax year labels must show only a short
 * elided start with a bounded tooltip. Save As must write the file back byte for byte.
 */
#include "FileBytes.h"
#include "UiFixture.h"
#include "widgets/ElidedLabel.h"
#include "windows/RegionalUtilityPayments.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtTest>

#include <string>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

// What a corrupt or hostile file does to the main window.
class HostileFilesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Points into the fixture's forms, so cleanup clears it before fx is reset, and it must not be
    // used after that.
    TRegionalDistrictPayments *window = nullptr;

    QLabel *label(const char *name) { return control<QLabel>(window, name); }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        window->show();
    }
    void cleanup() {
        window = nullptr;
        fx.reset();
    }

    // Header values of megabytes: the labels get only their start, elided, while the document
    // keeps them whole and saves them back unchanged.
    void hugeHeaderValuesShowElidedAndSaveWhole() {
        // Each value keeps a readable start so the label checks below can match it: the name
        // begins "HUGE NNN", the code "07777" and the tax year "20111".
        const std::string name = "HUGE " + std::string(4'000'000, 'N');
        const std::string code = "07" + std::string(3'000'000, '7');
        const std::string year = "2011" + std::string(2'000'000, '1');
        const std::string file = "\"-------------------------------------------------\r\n"
                                 "\" Regional District Utility Charges\r\n"
                                 "\" Regional District Code = " +
                                 code + "\r\n\" Regional District Name = " + name +
                                 "\r\n\" Charge Tax Year        = " + year +
                                 "\r\n\"-------------------------------------------------\r\n"
                                 "723,12345.678,SMITH JOHN,120.00,BLUE BIN GARBAGE\r\n"
                                 "\"-------------------------------------------------\r\n"
                                 "\"TOTAL CHARGES           = 120.00\r\n"
                                 "\"TOTAL CHARGE AMOUNTS    = 1\r\n"
                                 "\"-------------------------------------------------\r\n";
        const QString path = fx->folder.filePath(QStringLiteral("huge.txt"));
        writeAll(path, QByteArray::fromStdString(file));
        fx->prompts.fileChoices = {path};
        control<QPushButton>(window, "Button_Welcome_Load")->click();
        // An empty message list means the load raised no error, and the hidden welcome group shows
        // that a document is open.
        QCOMPARE(fx->prompts.messages, QList<QString>{});
        QVERIFY(control<QGroupBox>(window, "GroupBox_Welcome")->isHidden());

        const CollectionHeader &header = window->document().header();
        QCOMPARE(header.name.size(), name.size());
        QCOMPARE(header.code.size(), code.size());
        QCOMPARE(header.taxYear.size(), year.size());
        const std::pair<const char *, QString> shown[] = {
            {"Label_Name", QStringLiteral("HUGE NNN")},
            {"Label_Code", QStringLiteral("07777")},
            {"Label_Tax_Year", QStringLiteral("20111")},
        };
        for (const auto &[name_, start] : shown) {
            QLabel *value = label(name_);
            // The label holds kMaxLabelValueChars characters of the value plus one closing mark,
            // which is checked as the last character, whatever the value's length.
            QCOMPARE(value->text().size(), kMaxLabelValueChars + 1);
            QVERIFY(value->text().startsWith(start));
            QCOMPARE(value->text().back(), QChar(0x2026));
            QVERIFY(value->toolTip().size() <= 1000);
        }
        // The window keeps a size of its own and paints.
        QVERIFY(window->minimumSizeHint().width() < 4000);
        QVERIFY(!window->grab().isNull());

        // Saved, the values go back to the file whole.
        const QString copy = fx->folder.filePath(QStringLiteral("copy.txt"));
        fx->prompts.fileChoices = {copy};
        // Nothing is unsaved, so Save is off: Save As saves the same way.
        triggerOn(window, "MenuSaveAs");
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("Charges are Saved!")});
        // Comparing raw bytes shows that the header values, the CRLF line ends and the charge row
        // all come back unchanged.
        QCOMPARE(readAll(copy), readAll(path));
    }
};

QTEST_MAIN(HostileFilesWindowTest)
#include "hostile_files_window_test.moc"
