// The recovery copy of 100,000 and 1,000,000 unsaved charges: its whole write (the snapshot on
// the window's thread, the bytes and the atomic write on the worker) against a plain save of the
// same collection in the same run, and the time the window's thread spends on it (target: at most
// 20 ms at 100,000 charges, so typing never waits for it).

#include "chargefile/RecoveryCopy.h"
#include "document/CollectionDocument.h"
#include "platform/ChargeFileIO.h"
#include "platform/RecoveryKeeper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace drovan;

// Builds one document per row count on first request and caches it; operator[] inserts an empty
// pointer the first time, which the check below catches, and every benchmark asking for the same
// count shares that document.
CollectionDocument &unsavedDocument(std::size_t rows) {
    static std::map<std::size_t, std::unique_ptr<CollectionDocument>> documents;
    auto &document = documents[rows];
    if (document)
        return *document;
    constexpr std::array<const char *, 6> names = {"SMITH JOHN A",   "MACDONALD MARY",
                                                   "NGUYEN WEI",     "O'BRIEN SIOBHAN",
                                                   "TREMBLAY LUC B", "KOWALCZYK ANNE-MARIE"};
    constexpr std::array<const char *, 4> explanations = {"BLUE BIN GARBAGE", "SEWER",
                                                          "METER WATER", "LATE PAYMENT"};
    constexpr std::array<const char *, 4> buttons = {"Garbage", "Sewer", "Water", "Other"};
    std::mt19937_64 random(20110401);
    ChargeTable table;
    table.reserve(rows);
    ChargeRecord record;
    for (std::size_t i = 0; i < rows; ++i) {
        // A single draw picks the explanation, its button and its note together, so the three stay
        // matched by index.
        const std::size_t kind = random() % explanations.size();
        record.Jurisdiction = "723";
        // Folios take the form of five digits, a dot and three digits: draws of 0 and 0 give
        // "10000.100".
        record.Folio_Number =
            std::to_string(10'000 + random() % 89'999) + "." + std::to_string(100 + random() % 899);
        record.Name = names[random() % names.size()];
        record.Payment_Amount =
            Currency::fromUnits(static_cast<std::int64_t>(random() % 250'000) * 100);
        record.Explanation = explanations[kind];
        // Only the first kind, "BLUE BIN GARBAGE", carries a note.
        record.Explanation_Note = kind == 0 ? "BLUE BIN" : "";
        record.Explanation_Button = buttons[kind];
        table.append(record);
    }
    document = std::make_unique<CollectionDocument>();
    document->setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
    document->setTaxYear("2011");
    document->replaceCharges(std::move(table));
    return *document;
}

// Filled per row count by BM_PlainSave and BM_RecoveryWrite, then read by printRecoveryTargets,
// where a value of 0 means that benchmark did not record it.
struct Figures {
    double saveSeconds = 0;
    double recoverySeconds = 0;
    double windowThreadSeconds = 0;
};
std::map<std::size_t, Figures> figures;

// A single temporary folder for the whole program, shared by the save and the recovery copy.
QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_PlainSave(benchmark::State &state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const CollectionDocument &document = unsavedDocument(rows);
    // Every iteration writes over the same file.
    const QString path = folder().filePath(QStringLiteral("saved.txt"));
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!ui::saveChargeFile(path, document.header(), document.charges()))
            state.SkipWithError("the save failed");
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    }
    figures[rows].saveSeconds = best;
    state.counters["best_ms"] = best * 1e3;
}

// From the change to the copy on disk: the keeper's timer is skipped (flush), not its work.
void BM_RecoveryWrite(benchmark::State &state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    CollectionDocument &document = unsavedDocument(rows);
    ui::RecoveryKeeper keeper(document);
    // The listener captures a local keeper, so it is cleared below before the keeper goes out of
    // scope while the cached document lives on.
    document.setListener(
        [&keeper](const DocumentChange &change) { keeper.documentChanged(change); });
    keeper.start(folder().filePath(QStringLiteral("recovery")));
    double best = std::numeric_limits<double>::max();
    double bestOnWindowThread = std::numeric_limits<double>::max();
    bool flip = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The tax year alternates between two values, so each iteration sets one different from
        // the current year.
        document.setTaxYear((flip = !flip) ? "2012" : "2011");
        keeper.flush();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        bestOnWindowThread =
            std::min(bestOnWindowThread, static_cast<double>(keeper.lastSnapshotNs()) * 1e-9);
    }
    // Each iteration must have led to exactly one finished write.
    if (keeper.writesDone() != static_cast<int>(state.iterations()))
        state.SkipWithError("a recovery copy was not written");
    document.setListener(nullptr);
    figures[rows].recoverySeconds = best;
    figures[rows].windowThreadSeconds = bestOnWindowThread;
    state.counters["best_ms"] = best * 1e3;
    state.counters["window_thread_ms"] = bestOnWindowThread * 1e3;
}

// The worker's share without the file: the bytes made and summed, then dropped.
void BM_RecoveryBytes(benchmark::State &state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    // The copy is filled once, outside the loop, so copying a million charges never falls inside
    // the timed part.
    RecoveryCopy copy;
    copy.header = unsavedDocument(rows).header();
    copy.charges = unsavedDocument(rows).charges();
    // Counts the bytes and drops them, always reporting success, so only the making of the bytes
    // is timed.
    struct Discard final : ByteSink {
        std::size_t bytes = 0;
        bool write(std::string_view piece) override {
            bytes += piece.size();
            return true;
        }
    };
    double best = std::numeric_limits<double>::max();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Discard sink;
        if (!writeRecoveryCopy(sink, copy))
            state.SkipWithError("the copy was not made");
        bytes = sink.bytes;
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    }
    state.counters["best_ms"] = best * 1e3;
    // For example, 50,000,000 bytes over 1,000,000 charges gives 50.
    state.counters["bytes_per_charge"] = static_cast<double>(bytes) / static_cast<double>(rows);
}

} // namespace

// Each ratio beside its target, after the other benchmarks' table.
void printRecoveryTargets() {
    struct Line {
        std::string what;
        double value;
        double target;
        const char *unit;
    };
    // A target of 0: measured for the record, with no target set.
    std::vector<Line> lines;
    // The map is ordered by row count, so the 100,000 lines print before the 1,000,000 ones.
    for (const auto &[rows, f] : figures) {
        // Any count other than 100,000 is labelled "1,000,000", the only other count registered.
        const std::string count = rows == 100'000 ? "100,000" : "1,000,000";
        // The ratio is printed only when both the save and the recovery write recorded a time for
        // this count.
        if (f.saveSeconds > 0 && f.recoverySeconds > 0)
            lines.push_back({"recovery write / plain save, " + count,
                             f.recoverySeconds / f.saveSeconds, 0.0, "x"});
        if (f.windowThreadSeconds > 0)
            lines.push_back({"recovery on the window's thread, " + count,
                             f.windowThreadSeconds * 1e3, rows == 100'000 ? 20.0 : 0.0, "ms"});
    }
    // When neither benchmark ran, nothing is printed, not even the heading.
    if (lines.empty())
        return;
    std::printf("\n%-44s %10s %10s\n", "recovery copy", "measured", "target");
    for (const Line &line : lines) {
        // A line meets its target when the measured value is at most the target, e.g. 12.40 ms
        // against 20 ms.
        if (line.target > 0)
            std::printf("%-44s %9.2f%-2s %6s%.2f%-2s %s\n", line.what.c_str(), line.value,
                        line.unit, "<= ", line.target, line.unit,
                        line.value <= line.target ? "met" : "MISSED");
        else
            std::printf("%-44s %9.2f%-2s %10s\n", line.what.c_str(), line.value, line.unit, "-");
    }
}

BENCHMARK(BM_PlainSave)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RecoveryBytes)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RecoveryWrite)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
