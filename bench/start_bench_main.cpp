// The whole program started on a charge file (`Drovan FILE`), which quits as soon as the main
// window has painted it: the start-up benchmark runs it as a process of its own. The exit code
// says whether the window held the expected number of charges (DROVAN_BENCH_ROWS).

#include "document/CollectionDocument.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/Startup.h"

#include <QCoreApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
    const qint64 expected = qEnvironmentVariable("DROVAN_BENCH_ROWS").toLongLong();
    return drovan::ui::runDrovan(argc, argv, [expected](QMainWindow &window) {
        const auto *main = dynamic_cast<drovan::ui::TRegionalDistrictPayments *>(&window);
        const bool loaded = main != nullptr &&
                            static_cast<qint64>(main->document().charges().rowCount()) == expected;
        QCoreApplication::exit(loaded ? 0 : 3);
    });
}
