#include "widgets/ElidedLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include <string>

using namespace drovan::ui;

class ElidedLabelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aShortValueShowsWhole() {
        QLabel label;
        setElidedValue(&label, "CENTRAL OKANAGAN");
        QCOMPARE(label.text(), QStringLiteral("CENTRAL OKANAGAN"));
        setElidedValue(&label, "\xC9"
                               "COLE"); // Windows-1252
        QCOMPARE(label.text(), QStringLiteral("\u00C9COLE"));
    }

    // A value of megabytes gives the label only its start, so its size and painting cost no
    // more than a real name's.
    void aHugeValueGivesTheLabelOnlyItsStart() {
        QLabel label;
        const std::string huge = "NAME " + std::string(4'000'000, 'X');
        setElidedValue(&label, huge);
        QCOMPARE(label.text().size(), kMaxLabelValueChars + 1);
        QVERIFY(label.text().startsWith(QStringLiteral("NAME XXX")));
        QCOMPARE(label.text().back(), QChar(0x2026));
        QVERIFY(label.sizeHint().width() <
                label.fontMetrics().horizontalAdvance(QString(kMaxLabelValueChars + 10, u'W')));

        // Narrower than its text, the label still paints; then a short value replaces the huge one.
        label.resize(60, 20);
        QVERIFY(!label.grab().isNull());
        QCOMPARE(label.minimumWidth(), 1);
        setElidedValue(&label, "07");
        QCOMPARE(label.text(), QStringLiteral("07"));
        QVERIFY(!label.grab().isNull());
    }

    void aValueJustAtTheLimitIsNotCut() {
        QLabel label;
        const std::string exact(static_cast<std::size_t>(kMaxLabelValueChars), 'A');
        setElidedValue(&label, exact);
        QCOMPARE(label.text(), QString(kMaxLabelValueChars, u'A'));
    }
};

QTEST_MAIN(ElidedLabelTest)
#include "elided_label_test.moc"
