// A run of the whole program (`Drovan FILE`) that, once the file is on the screen, makes the
// recovery script's changes, waits for its copy, prints "copy PATH" and quits without the close
// check: what the program's own end leaves for the next start. It ends with code 5.
//
//   quitting_child CHARGEFILE

#include "RecoveryScript.h"
#include "platform/RecoveryKeeper.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/Startup.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv) {
    using namespace drovan::ui;
    return runDrovan(argc, argv, [](QMainWindow &shown) {
        auto &window = dynamic_cast<TRegionalDistrictPayments &>(shown);
        test::makeRecoveryChanges(window.document(), window.edits(), 1);
        window.recovery().flush();
        std::printf("copy %s\n", qPrintable(window.recovery().copyPath()));
        std::fflush(stdout);
        QCoreApplication::exit(5);
    });
}
