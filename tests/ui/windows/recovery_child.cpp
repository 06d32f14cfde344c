// A run of the program for the recovery tests to kill: the real windows on a given settings
// file, with recovery started in the per-user data folder as at a real start-up. It loads the
// given charge file, makes the script's changes, writes its recovery copy at once, prints what
// it holds and "ready", then waits to be killed. A question at start-up is answered No and
// counted in the first line, "offered N".
//
//   recovery_child SETTINGS CHARGEFILE RUN

#include "RecordingMailTransport.h"
#include "RecoveryScript.h"
#include "ScriptedPrompts.h"
#include "platform/Platform.h"
#include "platform/QtSettingsStore.h"
#include "platform/RecoveryKeeper.h"
#include "windows/FormSet.h"
#include "windows/RecoveryStart.h"
#include "windows/RegionalUtilityPayments.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

using namespace drovan;
using namespace drovan::ui;

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: recovery_child SETTINGS CHARGEFILE RUN\n");
        return 2;
    }
    QtSettingsStore settings(args.at(1));
    ui::test::ScriptedPrompts prompts;
    FixedClock clock{Date{2011, 6, 15}};
    drovan::test::RecordingMailTransport mail;
    FormSet forms({settings, prompts, clock}, mail);
    TRegionalDistrictPayments &window = forms.RegionalDistrictPayments();

    startRecovery(window, prompts);
    std::printf("offered %lld\n", static_cast<long long>(prompts.questions.size()));

    prompts.fileChoices = {args.at(2)};
    window.findChild<QPushButton *>(QStringLiteral("Button_Welcome_Load"))->click();
    ui::test::makeRecoveryChanges(window.document(), window.edits(), args.at(3).toInt());
    window.recovery().flush();
    std::printf("copy %s\n", qPrintable(window.recovery().copyPath()));
    for (const QString &line : ui::test::recoveryDigest(window.document()))
        std::printf("%s\n", line.toUtf8().constData());
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
