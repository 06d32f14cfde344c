// The report of 10,000 charges written to PDF (the target is 5 s), against a plain save of the
// same collection to its charge file in the same run.

#include "document/CollectionDocument.h"
#include "platform/ChargeFileIO.h"
#include "report/ChargeReport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace drovan;
using Clock = std::chrono::steady_clock;

// Number of charge rows the shared fixture builds; both benchmarks save or report this same
// collection.
constexpr int kCharges = 10'000;

// Holds the temporary folder that both benchmarks write into, the generated collection, and the
// baseline's best save time, which the PDF benchmark later divides by.
struct ReportFixture {
    QTemporaryDir folder;
    CollectionDocument document;
    // Only the baseline benchmark sets this.
    double saveSeconds = 0;

    ReportFixture() {
        document.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        document.setTaxYear("2011");
        constexpr std::array<const char *, 6> names = {
            "SMITH JOHN A",    "MACDONALD MARY",      "NGUYEN WEI",
            "O'BRIEN SIOBHAN", "TREMBLAY ANNE-MARIE", "KOWALCZYK ELIZABETH"};
        constexpr std::array<std::array<const char *, 3>, 4> explanations = {{
            {"BLUE BIN GARBAGE", "BLUE BIN", "Garbage"},
            {"FRONTAGE SEWER", "FRONTAGE", "Sewer"},
            {"METER WATER", "METER", "Water"},
            {"LATE PAYMENT", "LATE PAYMENT", "Other"},
        }};
        // A fixed seed makes every run build the same collection, so timings and PDF sizes can be
        // compared between runs.
        std::mt19937 random(20110401);
        for (int i = 0; i < kCharges; ++i) {
            const auto &explanation = explanations[random() % explanations.size()];
            // Since i stays below 89999, the whole part 10000 + i is different on every row; for i
            // = 12345 the folio is "22345.745". Units are ten-thousandths, so the amount times 100
            // is always whole cents, from 0.00 to 2,499.99.
            document.appendCharge(ChargeRecord{
                "723", std::to_string(10000 + i % 89999) + "." + std::to_string(100 + i % 900),
                names[random() % names.size()],
                Currency::fromUnits(static_cast<std::int64_t>(random() % 250'000) * 100),
                explanation[0], explanation[1], explanation[2]});
        }
    }
    // Files live inside the temporary folder, which QTemporaryDir removes when the fixture is
    // destroyed at program exit.
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
};

// The function-local static is built once, on the first call, so generating the rows falls outside
// either timed loop.
ReportFixture &reportFixture() {
    static ReportFixture f;
    return f;
}

// A steady clock is used so wall-clock adjustments cannot distort a measurement.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Report_Baseline_Save10000(benchmark::State &state) {
    ReportFixture &f = reportFixture();
    // The fastest iteration is kept rather than the mean, which filters out scheduling noise.
    double best = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The save comes before && so it still runs on every iteration after a failure, while ok
        // stays false once any save fails.
        ok = ui::saveChargeFile(f.path("charges.txt"), f.document.header(), f.document.charges()) &&
             ok;
        best = std::min(best, secondsSince(start));
    }
    if (!ok)
        state.SkipWithError("the charge file could not be saved");
    f.saveSeconds = best;
    state.counters["best_ms"] = best * 1e3;
}

void BM_Report_Pdf10000(benchmark::State &state) {
    ReportFixture &f = reportFixture();
    const QLocale locale(QLocale::English, QLocale::Canada);
    double best = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Building the report content sits inside the timed section, so assembling the report
        // counts toward the target along with writing it; the fixed date keeps the output the same
        // on every run.
        const ui::ReportContent content(f.document, locale, Date{2011, 6, 15});
        ok = ui::exportReportPdf(f.path("report.pdf"), content, locale) && ok;
        best = std::min(best, secondsSince(start));
    }
    if (!ok)
        state.SkipWithError("the PDF could not be written");
    state.counters["best_ms"] = best * 1e3;
    // For example, a best of 2.4 s against a 0.12 s save reports 20.
    state.counters["vs_save"] = best / f.saveSeconds;
    // Only shown next to the result for comparison; nothing here checks it.
    state.counters["target_s"] = 5.0;
    // Size of the PDF left by the last iteration, in millions of bytes.
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(f.path("report.pdf")).size()) / 1e6;
}

} // namespace

// Registration order is run order: the baseline must be measured first.
BENCHMARK(BM_Report_Baseline_Save10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The fixture is already built when this runs, so a 3 s minimum still gives at least one full
// iteration near the 5 s target and repeats shorter runs.
BENCHMARK(BM_Report_Pdf10000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
