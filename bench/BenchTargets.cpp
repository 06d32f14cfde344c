/*
 * Keeps one process-wide list of benchmark figures, keyed by their text, and prints each beside
 * its target. reportTarget overwrites a figure already listed under the same text, so the list
 * holds one entry per text in the order each was first reported, and printReportedTargets prints
 * them in that order.
 */
#include "BenchTargets.h"

#include <cstdio>
#include <vector>

namespace drovan::bench {
namespace {

struct Target {
    std::string what;
    double value = 0;
    double target = 0;
    std::string unit;
};

std::vector<Target> &reported() {
    static std::vector<Target> targets;
    return targets;
}

} // namespace

void reportTarget(const std::string &what, double value, double target, const std::string &unit) {
    for (Target &t : reported()) {
        if (t.what == what) {
            t = Target{what, value, target, unit};
            return;
        }
    }
    reported().push_back(Target{what, value, target, unit});
}

void printTargetLine(const std::string &what, double value, double target,
                     const std::string &unit) {
    // A zero or negative value prints nothing, so a figure whose benchmark never ran, or whose
    // ratio came out as 0, leaves no line.
    if (value <= 0)
        return;
    std::printf("%-44s %9.2f%-2s %6s%.2f%-2s %s\n", what.c_str(), value, unit.c_str(),
                "<= ", target, unit.c_str(), value <= target ? "met" : "MISSED");
}

void printReportedTargets() {
    for (const Target &t : reported())
        printTargetLine(t.what, t.value, t.target, t.unit);
}

} // namespace drovan::bench
