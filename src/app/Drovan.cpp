#include "windows/Startup.h"

// `Drovan [FILE]`: everything but the entry point lives in the library, where the tests and the
// start-up benchmark reach it.
int main(int argc, char *argv[]) {
    return drovan::ui::runDrovan(argc, argv);
}
