/*
 * Tests the About box taken from a fresh UiFixture's forms in each test. The tests cover its
 * controls, captions and colours, its fixed size and centring on the screen, and the version text
 * written at each showing. They also cover a credit line that appears on the third left click of
 * the program icon within one showing and then stays for the rest of the run. The helpers open the
 * box non-modally and wait until it is exposed, so geometry can be measured, and close it through
 * the OK button, checking the accepted result. The last test reaches the box through the main
 * window's menu and handles it inside the whenModalOpens callback.
 */
#include "UiFixture.h"
#include "widgets/Colours.h"
#include "windows/AboutUnit.h"
#include "windows/RegionalUtilityPayments.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// The expected Comments label text, compared whole.
const QString kComments = QStringLiteral(
    "The purpose of this program is to let Regional Districts or Municipalities record a list of "
    "property charges for utility services that are in arrears. The entered list will be "
    "forwarded to the Korvath to be included on the property tax accounts.");

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Not owned; it points into the fixture's forms and is cleared before the fixture is reset in
    // cleanup.
    TAboutBox *box = nullptr;

    template <typename T> T *find(const char *name) { return control<T>(box, name); }
    // Empty while the credit is not shown.
    QString promotion() { return find<QLabel>("Label_Promotion")->text(); }
    // Left button by default; onlyLeftClicksCount passes the right button.
    void clickIcon(int times, Qt::MouseButton button = Qt::LeftButton) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(find<QLabel>("ProgramIcon"), button);
    }
    void open() {
        box->show();
        // Waiting for exposure lets the layout and window geometry settle before sizes and
        // positions are checked.
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    // Closed the way the user closes it.
    void closeWithOK() {
        // Closes the box by clicking OK, as the user would, and asserts that the box is hidden and
        // was accepted.
        find<QPushButton>("OKButton")->click();
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Accepted));
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<UiFixture>();
        fx->create();
        box = &fx->forms->AboutBox();
    }
    void cleanup() {
        box = nullptr;
        fx.reset();
    }

    void createdWithEveryControlAndText() {
        QCOMPARE(box->objectName(), QStringLiteral("AboutBox"));
        QCOMPARE(box->windowTitle(), QStringLiteral("About Drovan"));
        QCOMPARE(colours::backgroundOf(box), colours::skyBlue);
        auto *panel1 = find<QFrame>("Panel1");
        QCOMPARE(colours::backgroundOf(panel1), colours::moneyGreen);
        QCOMPARE(panel1->frameShape(), QFrame::Box);
        QCOMPARE(panel1->frameShadow(), QFrame::Sunken);
        QCOMPARE(colours::backgroundOf(find<QFrame>("Panel2")), colours::yellow);
        QCOMPARE(find<QLabel>("ProgramIcon")->size(), QSize(32, 32));
        QVERIFY(!find<QLabel>("ProgramIcon")->pixmap().isNull());
        QCOMPARE(find<QLabel>("ProductName")->text(), QStringLiteral("Drovan (Pellimore)"));
        QCOMPARE(find<QLabel>("Version")->text(), QStringLiteral("Version"));
        auto *comments = find<QLabel>("Comments");
        QCOMPARE(comments->text(), kComments);
        QCOMPARE(comments->wordWrap(), true);
        QCOMPARE(comments->palette().color(QPalette::WindowText), colours::navy);
        QCOMPARE(promotion(), QString());
        // ImageDrovan is only looked up; none of its properties are checked.
        find<QLabel>("ImageDrovan");
        auto *ok = find<QPushButton>("OKButton");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->isDefault(), true);
        QCOMPARE(ok->parentWidget(), find<QFrame>("Panel2"));
    }

    void aFixedDialogFrameCentredOnTheScreen() {
        const Qt::WindowFlags flags = box->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        open();
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QCOMPARE(box->size(), box->minimumSize());
        const QPoint centre = box->screen()->availableGeometry().center();
        // A 2-pixel Manhattan tolerance absorbs rounding when centring; on failure the message
        // shows the frame centre actually found.
        QVERIFY2((box->frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(box->frameGeometry().center().x())
                                .arg(box->frameGeometry().center().y())));
        // Moved away, it is centred again at the next showing.
        closeWithOK();
        // A quarter of the centre moves the box well away, e.g. a centre of (960, 540) puts it at
        // (240, 135), so the next check proves it is centred again.
        box->move(centre / 4);
        open();
        QVERIFY((box->frameGeometry().center() - centre).manhattanLength() <= 2);
        closeWithOK();
    }

    void theCommentsShowWhole() {
        open();
        auto *comments = find<QLabel>("Comments");
        // heightForWidth gives the height the word-wrapped text needs at the label's width, so
        // nothing is cut off at the bottom.
        QVERIFY(comments->height() >= comments->heightForWidth(comments->width()));
        QVERIFY(box->rect().contains(comments->mapTo(box, comments->rect().bottomRight())));
        closeWithOK();
    }

    void showsTheVersionTheBuildGives() {
        // The version comes from the build, and the label adds a "Version: " prefix to it.
        QCOMPARE(box->GetVersion(), QStringLiteral("1.3.0.0"));
        open();
        QCOMPARE(find<QLabel>("Version")->text(), QStringLiteral("Version: 1.3.0.0"));
        closeWithOK();
        // Written again at every showing.
        find<QLabel>("Version")->setText(QStringLiteral("Version"));
        open();
        QCOMPARE(find<QLabel>("Version")->text(), QStringLiteral("Version: 1.3.0.0"));
        closeWithOK();
    }

    void theThirdClickOnTheIconShowsTheCredit() {
        open();
        // Two clicks are not enough; the third click sets the credit.
        clickIcon(2);
        QCOMPARE(promotion(), QString());
        clickIcon(1);
        QCOMPARE(promotion(), TAboutBox::creditText());
        QVERIFY(!promotion().isEmpty());
        // The credit is a single line with no newline.
        QVERIFY(!promotion().contains(u'\n'));
        // Every later click keeps it.
        clickIcon(2);
        QCOMPARE(promotion(), TAboutBox::creditText());
        closeWithOK();
    }

    void onlyLeftClicksCount() {
        open();
        // Three right clicks do not advance the count: after two more left clicks the credit is
        // still hidden, and only the third left click shows it.
        clickIcon(3, Qt::RightButton);
        QCOMPARE(promotion(), QString());
        clickIcon(2);
        QCOMPARE(promotion(), QString());
        clickIcon(1);
        QCOMPARE(promotion(), TAboutBox::creditText());
        closeWithOK();
    }

    void aReopeningStartsTheCountAgain() {
        open();
        // Two clicks before closing and one after would make three, but the credit appears only
        // after three clicks within the new showing.
        clickIcon(2);
        closeWithOK();
        open();
        clickIcon(1);
        QCOMPARE(promotion(), QString());
        clickIcon(1);
        QCOMPARE(promotion(), QString());
        clickIcon(1);
        QCOMPARE(promotion(), TAboutBox::creditText());
        closeWithOK();
    }

    void theCreditStaysForTheRestOfTheRun() {
        open();
        clickIcon(3);
        closeWithOK();
        open();
        // Once shown, the credit is still there at the next showing, and the version is still
        // rewritten.
        QCOMPARE(promotion(), TAboutBox::creditText());
        QCOMPARE(find<QLabel>("Version")->text(), QStringLiteral("Version: 1.3.0.0"));
        closeWithOK();
    }

    void enterPressesOK() {
        open();
        // The box is made active so that the key reaches it; Return presses OK because OK is the
        // default button.
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Accepted));
    }

    void theMainWindowOpensItModally() {
        QWidget *opened = nullptr;
        QString version;
        // The callback runs while the box is open modally; any other dialog is rejected so that
        // the menu action can return.
        whenModalOpens([&](QWidget *modal) {
            opened = modal;
            if (modal == box) {
                version = control<QLabel>(modal, "Version")->text();
                control<QPushButton>(modal, "OKButton")->click();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        });
        // Triggers the About menu action on the main window; the box must be the modal that
        // opened, and its version must already be written at that time.
        triggerOn(&fx->forms->RegionalDistrictPayments(), "MenuAbout");
        QCOMPARE(opened, static_cast<QWidget *>(box));
        QCOMPARE(version, QStringLiteral("Version: 1.3.0.0"));
        QVERIFY(!box->isVisible());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
