#include "FileBytes.h"
#include "UiFixture.h"
#include "chargefile/ChargeFileWriter.h"
#include "platform/ChargeFileIO.h"
#include "windows/RegionalUtilityPayments.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

const QByteArray kOldFile = "\"-------------------------------------------------\r\n"
                            "the previous charge file\r\n";

} // namespace

// A save that fails at any point, at any byte of the file or at the final replacement of the old
// file, keeps the old file byte for byte, leaves no temporary file, says so, and keeps the
// document unsaved.
class SaveFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    TRegionalDistrictPayments *window = nullptr;
    QString folder;
    QString target;

    void smallCollection() {
        CollectionDocument &doc = window->document();
        doc.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc.setTaxYear("2011");
        doc.setNew();
        window->CloseWelcomGroup();
        const ChargeRecord rows[] = {
            {"723", "12345.678", "SMITH JOHN", Currency::fromWhole(120), "BLUE BIN GARBAGE",
             "BLUE BIN", "Garbage"},
            {"723", "12346.000", "", Currency::fromWhole(85, 50), "WATER", "", "Water"},
        };
        for (const ChargeRecord &row : rows) {
            doc.appendCharge(row);
        }
        doc.markUnsaved();
    }

    // Saves over the old file with the fault planted and checks what the user is left with.
    void expectFailedSave(const FileFault &fault) {
        fx->prompts.messages.clear();
        fx->prompts.fileChoices = {target};
        {
            const PlantedFileFault planted(fault);
            control<QPushButton>(window, "Button_Save")->click();
        }
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("ERROR in Saving the file.")});
        QCOMPARE(readAll(target), kOldFile);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("charges.txt")});
        QVERIFY(window->document().hasUnsavedChanges());
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("Button_Save"))->isEnabled());
        QVERIFY(window->document().isNew());
        QCOMPARE(fx->settings.read(kSettingsSection, settings::Code, "absent"),
                 std::string("absent"));
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        window = &fx->forms->RegionalDistrictPayments();
        // Beside the target only what the save itself leaves; the settings file lives elsewhere.
        QVERIFY(QDir(fx->folder.path()).mkdir(QStringLiteral("out")));
        folder = fx->folder.filePath(QStringLiteral("out"));
        target = folder + QStringLiteral("/charges.txt");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(kOldFile), kOldFile.size());
        old.close();
        smallCollection();
    }
    void cleanup() {
        window = nullptr;
        fx.reset();
    }

    void aWriteThatStopsAtAnyByteKeepsTheOldFile() {
        const std::string expected =
            chargeFileText(window->document().header(), window->document().charges());
        QVERIFY(expected.size() > 400);
        for (std::size_t byte = 0; byte < expected.size(); ++byte) {
            FileFault fault;
            fault.writeFailsAfter = byte;
            expectFailedSave(fault);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("failed with the write stopping at byte %1 of %2")
                                     .arg(byte)
                                     .arg(expected.size())));
        }
        // With room for every byte the same save goes through: the fault is what failed it.
        FileFault roomForAll;
        roomForAll.writeFailsAfter = expected.size();
        fx->prompts.messages.clear();
        fx->prompts.fileChoices = {target};
        {
            const PlantedFileFault planted(roomForAll);
            control<QPushButton>(window, "Button_Save")->click();
        }
        QCOMPARE(fx->prompts.messages, QList<QString>{QStringLiteral("Charges are Saved!")});
        QCOMPARE(readAll(target).toStdString(), expected);
        QVERIFY(!window->document().hasUnsavedChanges());
    }

    void aFailedReplacementKeepsTheOldFile() {
        FileFault fault;
        fault.replaceFails = true;
        expectFailedSave(fault);
    }
};

QTEST_MAIN(SaveFaultsTest)
#include "save_faults_test.moc"
