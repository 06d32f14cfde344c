/*
 * Opens each window listed by windowCases on a fresh WindowBench and asks clippedTexts for every
 * text that does not fit or reaches outside its window. Small hand-built windows then give a
 * label, a wrapped note, a group title and a check box too little room, showing that the check
 * reports each one. A further test checks that windows are drawn at the scale factor set in the
 * environment.
 */
#include "WindowCases.h"
#include "WindowChecks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

// Every text of every window shows whole. CTest runs this once as it is and once with
// QT_SCALE_FACTOR=2, where fonts and frames are measured at twice the pixels.
class TextFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowBench> bench;

private Q_SLOTS:
    void init() { bench = std::make_unique<WindowBench>(); }
    void cleanup() { bench.reset(); }

    // The scale asked for is the scale the windows are drawn at.
    void windowsAreDrawnAtTheScaleAsked() {
        bool given = false;
        // When the variable is unset or not a number, given is false and the expected ratio is
        // 1.0.
        const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
        QWidget *window = windowCases().first().open(*bench);
        QVERIFY(window != nullptr);
        QCOMPARE(window->devicePixelRatio(), given ? asked : 1.0);
    }

    void noTextIsClipped_data() {
        QTest::addColumn<int>("row");
        const QList<WindowCase> &cases = windowCases();
        // Each row carries only its index, with the case's name as the row tag. The test looks the
        // case up again by that index.
        for (int row = 0; row < cases.size(); ++row)
            QTest::newRow(cases[row].name) << row;
    }
    void noTextIsClipped() {
        QFETCH(int, row);
        QWidget *window = windowCases().at(row).open(*bench);
        QVERIFY(window != nullptr);
        // As one text, so that a failure shows every problem.
        QCOMPARE(clippedTexts(window).join(u'\n'), QString());
    }

    // The check itself catches what it is for.
    void aTextGivenTooLittleRoomIsReported() {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("A caption longer than its room"));
        label->setObjectName(QStringLiteral("Label_Short"));
        auto *note = new QLabel(QStringLiteral("A note that wraps over several lines of text"));
        note->setObjectName(QStringLiteral("Label_Note"));
        note->setWordWrap(true);
        layout->addWidget(label);
        layout->addWidget(note);
        QVERIFY(showForChecks(&window));
        QCOMPARE(clippedTexts(&window), QStringList());

        // One pixel below the label's size hint, so its caption no longer fits on one line.
        label->setFixedWidth(label->sizeHint().width() - 1);
        // The note gets its minimum width and the height of a single line, though its text needs
        // several lines at that width.
        note->setFixedSize(note->minimumSizeHint().width(), note->fontMetrics().height());
        QStringList problems = clippedTexts(&window);
        // Exactly two reports are expected, in no fixed order, so each name is looked for in both
        // positions.
        QCOMPARE(problems.size(), 2);
        QVERIFY2(problems.at(0).startsWith(QStringLiteral("Label_Short: needs")) ||
                     problems.at(1).startsWith(QStringLiteral("Label_Short: needs")),
                 qPrintable(problems.join(u'\n')));
        QVERIFY2(problems.at(0).startsWith(QStringLiteral("Label_Note: needs")) ||
                     problems.at(1).startsWith(QStringLiteral("Label_Note: needs")),
                 qPrintable(problems.join(u'\n')));
    }
    void aGroupTitleGivenTooLittleRoomIsReported() {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *group = new QGroupBox(QStringLiteral("< A group with a long title >"));
        group->setObjectName(QStringLiteral("GroupBox_Long"));
        layout->addWidget(group);
        QVERIFY(showForChecks(&window));
        QCOMPARE(clippedTexts(&window), QStringList());

        // Half the group's minimum width leaves its title too little room.
        group->setFixedWidth(group->minimumSizeHint().width() / 2);
        const QStringList problems = clippedTexts(&window);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().startsWith(QStringLiteral("GroupBox_Long: needs")),
                 qPrintable(problems.first()));
    }
    void aTextReachingOutOfItsWindowIsReported() {
        QWidget window;
        window.resize(300, 100);
        auto *box = new QCheckBox(QStringLiteral("Remember this"), &window);
        box->setObjectName(QStringLiteral("CheckBox_Remember"));
        box->resize(box->sizeHint());
        QVERIFY(showForChecks(&window));
        QCOMPARE(clippedTexts(&window), QStringList());

        // Moved so that half of the check box lies past the window's right edge. The report names
        // the window's class in angle brackets.
        box->move(window.width() - box->width() / 2, 0);
        QCOMPARE(clippedTexts(&window),
                 QStringList(QStringLiteral("CheckBox_Remember: reaches out of <QWidget>")));
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
