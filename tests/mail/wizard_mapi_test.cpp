// The submission wizard on Windows, sending through the program's own mail transport (Simple
// MAPI) to the stand-in MAPI32.DLL beside this test: the recipient, the subject and the body
// items of the submission e-mail arrive as MAPISendMail records, and the wizard tells the user
// the outcome of an accepted and of a refused send. Run by run-scenario.sh, which declares the
// Simple MAPI provider in the registry first.
#include "ScriptedPrompts.h"
#include "StandInMapi.h"
#include "drovan/BuildConfig.h"
#include "mail/SystemMailTransport.h"
#include "platform/Platform.h"
#include "platform/QtSettingsStore.h"
#include "platform/TextCodec.h"
#include "submission/Listing.h"
#include "windows/FormSet.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"

#include <QDate>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mapi.h>

#include <memory>
#include <string>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

const std::string kRule(55, '=');

template <typename Function> Function standInEntry(HMODULE module, const char *name) {
    const auto entry = reinterpret_cast<void (*)()>(GetProcAddress(module, name));
    return reinterpret_cast<Function>(entry);
}

std::string text(const char *value) {
    return value == nullptr ? std::string("(null)") : std::string(value);
}

} // namespace

class WizardMapiTest : public QObject {
    Q_OBJECT

    HMODULE standIn_ = nullptr;
    StandInLastCallFunction lastCall_ = nullptr;
    StandInSetResultFunction setResult_ = nullptr;

    QTemporaryDir folder_;
    std::unique_ptr<QtSettingsStore> settings_;
    ScriptedPrompts prompts_;
    FixedClock clock_{Date{2011, 6, 15}};
    std::unique_ptr<MailTransport> mail_;
    std::unique_ptr<FormSet> forms_;
    TSubmitPayments *wizard_ = nullptr;

    QPushButton *button(const char *name) {
        auto *found = wizard_->findChild<QPushButton *>(QString::fromLatin1(name));
        if (found == nullptr)
            qFatal("no button %s", name);
        return found;
    }

    // A saved collection of two charges, one with Windows-1252 letters in its owner's name, with
    // the wizard on its page 3, where "Email Submission" is.
    void openAtEmailPage() {
        CollectionDocument &doc = forms_->RegionalDistrictPayments().document();
        doc.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        doc.setTaxYear("2011");
        doc.setNew();
        doc.appendCharge(ChargeRecord{"723", "12345.678", "C\xD4T\xC9 ANDR\xC9",
                                      Currency::fromWhole(120, 0), "BIN GARBAGE", "BIN",
                                      "Garbage"});
        doc.appendCharge(ChargeRecord{"723", "12346.000", "DOE JANE", Currency::fromWhole(85, 50),
                                      "WATER", "", "Water"});
        doc.setCurrentRow(0);
        doc.markUnsaved();
        wizard_->show();
        button("Button_Start_Next")->click();
        prompts_.fileChoices = {folder_.filePath(QStringLiteral("submitted.txt"))};
        button("Button_Save_Save")->click();
        QCOMPARE(prompts_.messages, QList<QString>{QStringLiteral("Charges are Saved!")});
        button("Button_Save_Next")->click();
        prompts_.messages.clear();
    }

    // The listing the wizard keeps of its save; the hidden list box that bears its name is empty.
    QStringList listing() {
        QStringList lines;
        for (const std::string_view line : wizard_->listing().lines())
            lines.append(toQString(line));
        return lines;
    }

private Q_SLOTS:
    void initTestCase() {
        standIn_ = LoadLibraryW(L"MAPI32.DLL");
        QVERIFY2(standIn_ != nullptr, "MAPI32.DLL not found; WINEDLLOVERRIDES=mapi32=n?");
        lastCall_ = standInEntry<StandInLastCallFunction>(standIn_, "StandInLastCall");
        setResult_ = standInEntry<StandInSetResultFunction>(standIn_, "StandInSetResult");
        QVERIFY2(lastCall_ != nullptr && setResult_ != nullptr, "MAPI32.DLL is not the stand-in");
    }

    void init() {
        QVERIFY(folder_.isValid());
        settings_ =
            std::make_unique<QtSettingsStore>(folder_.filePath(QStringLiteral("settings.ini")));
        prompts_ = ScriptedPrompts{};
        // The transport the program itself makes on Windows.
        mail_ = makeSystemMailTransport();
        forms_ = std::make_unique<FormSet>(Services{*settings_, prompts_, clock_}, *mail_);
        wizard_ = &forms_->SubmitPayments();
        setResult_(SUCCESS_SUCCESS);
    }

    void cleanup() {
        if (wizard_ != nullptr)
            wizard_->hide();
        wizard_ = nullptr;
        forms_.reset();
        mail_.reset();
    }

    void anAcceptedSubmissionArrivesWhole() {
        openAtEmailPage();
        const unsigned long callsBefore = lastCall_()->calls;

        button("Button_Manual_GoToEmail")->click();
        QCOMPARE(prompts_.messages,
                 QList<QString>{QStringLiteral("The program has sent an email. Please verify in "
                                               "your sent box that the email was delivered!")});
        QVERIFY(button("Button_Manual_GoToEmail")->isEnabled());

        const StandInCall &call = *lastCall_();
        QCOMPARE(call.calls, callsBefore + 1);
        QCOMPARE(call.session, std::uintptr_t{0});
        QCOMPARE(call.flags, static_cast<unsigned long>(MAPI_LOGON_UI));
        QCOMPARE(call.parentWindow, static_cast<std::uintptr_t>(wizard_->winId()));

        QCOMPARE(call.recipientCount, 1ul);
        const std::string mailbox = build::kSubmissionMailbox;
        QCOMPARE(call.recipients[0].recipientClass, static_cast<unsigned long>(MAPI_TO));
        QCOMPARE(text(call.recipients[0].name), mailbox);
        QCOMPARE(text(call.recipients[0].address), "SMTP:" + mailbox);
        QCOMPARE(call.fileCount, 0ul);

        const std::string date =
            fromQString(QLocale().toString(QDate(2011, 6, 15), QLocale::ShortFormat));
        const std::string heading = "Regional District Code: 07 CENTRAL OKANAGAN (2011) " + date;
        QCOMPARE(text(call.subject), "Please Collect the following Utility Charges for " + heading);

        // Each body item ends in CR LF and is followed by one more.
        const QStringList lines = listing();
        QCOMPARE(lines.size(), 12);
        std::string expected;
        const auto item = [&expected](const std::string &line) {
            expected += line + "\r\n\r\n";
        };
        item(kRule);
        item(heading);
        item(kRule);
        item("");
        item("Please process these utility collection charges according to the normal "
             "proceedure.");
        item("");
        item("");
        for (const QString &line : lines)
            item(fromQString(line));
        item("");
        item("");
        item(kRule);
        item("End of EMAIL");
        item(kRule);
        QCOMPARE(text(call.noteText), expected);
        // The owner's name reached the mail system in the ANSI code page, Windows-1252 here.
        QVERIFY(text(call.noteText).find("723,12345.678,C\xD4T\xC9 ANDR\xC9,120.00,") !=
                std::string::npos);
    }

    void aRefusedSubmissionShowsItsCode() {
        openAtEmailPage();
        const unsigned long callsBefore = lastCall_()->calls;
        setResult_(MAPI_E_LOGIN_FAILURE);

        button("Button_Manual_GoToEmail")->click();
        QCOMPARE(prompts_.messages, QList<QString>{QStringLiteral(
                                        "The program FAILED to send an email. Error code = (3)")});
        QCOMPARE(lastCall_()->calls, callsBefore + 1);
        QVERIFY(button("Button_Manual_GoToEmail")->isEnabled());

        // Pressed again after the refusal, a new message goes out and is accepted.
        setResult_(SUCCESS_SUCCESS);
        prompts_.messages.clear();
        button("Button_Manual_GoToEmail")->click();
        QCOMPARE(prompts_.messages,
                 QList<QString>{QStringLiteral("The program has sent an email. Please verify in "
                                               "your sent box that the email was delivered!")});
        QCOMPARE(lastCall_()->calls, callsBefore + 2);
    }
};

QTEST_MAIN(WizardMapiTest)
#include "wizard_mapi_test.moc"
