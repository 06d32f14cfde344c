#pragma once

#include <string>

namespace drovan::bench {

// A ratio or figure measured by a benchmark of another file, printed in the table of targets
// once every benchmark has run; a later report of the same line replaces the earlier one.
void reportTarget(const std::string &what, double value, double target, const std::string &unit);

// Prints one line per figure: what, the value, the target and whether it is met.
void printTargetLine(const std::string &what, double value, double target, const std::string &unit);
void printReportedTargets();

} // namespace drovan::bench
