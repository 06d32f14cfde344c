// One run of the Add and Change dialogs' checks against tables of 100,000 and 1,000,000 charges.
// The checks run twice a second on the window's only thread, so one run must stay well under a
// millisecond at 100,000 charges. Each is also given as a ratio to the least walk that visits
// every row's text, measured in the same run.

#include "document/Text.h"
#include "entry/ChargeRules.h"
#include "reference/Folio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace {

using namespace drovan;
using Clock = std::chrono::steady_clock;

ChargeTable chargesOf(std::size_t count) {
    constexpr std::array<const char *, 8> jurisdictions = {"701", "723", "759", "781",
                                                           "726", "745", "760", "761"};
    constexpr std::array<const char *, 6> notes = {"",      "BLUE BIN", "FRONTAGE",
                                                   "METER", "CART 2",   "YARD"};
    constexpr std::array<ExplanationType, 4> types = {
        ExplanationType::Garbage, ExplanationType::Sewer, ExplanationType::Water,
        ExplanationType::Other};
    // A fixed seed gives each size the same table on every run, so times from different runs
    // compare row for row.
    std::mt19937_64 random(20110401);
    ChargeTable table;
    table.reserve(count);
    ChargeRecord record;
    for (std::size_t i = 0; i < count; ++i) {
        record.Jurisdiction = jurisdictions[random() % jurisdictions.size()];
        // The folio digits run from 10,000,000 to 99,999,998, so they always have eight digits.
        record.Folio_Number =
            FolioDisplay(record.Jurisdiction, std::to_string(10'000'000 + random() % 89'999'999));
        // Names repeat every thousand rows: row 1234 gets "SMITH JOHN 234".
        record.Name = "SMITH JOHN " + std::to_string(i % 1000);
        // Each amount is a multiple of 100 from 0 to 24,999,900 in fromUnits' units.
        record.Payment_Amount =
            Currency::fromUnits(static_cast<std::int64_t>(random() % 250'000) * 100);
        const ExplanationType type = types[random() % types.size()];
        record.Explanation_Note = notes[random() % notes.size()];
        // An Other charge is never left with an empty note: each one drawn with the empty note
        // takes "LATE PAYMENT".
        if (type == ExplanationType::Other && record.Explanation_Note.empty())
            record.Explanation_Note = "LATE PAYMENT";
        // The explanation, its button and its note are all derived from the same type and note, so
        // the three fields of a row agree.
        record.Explanation = trim(ComposeExplanation(type, record.Explanation_Note));
        record.Explanation_Button = storedNameOf(type);
        table.append(record);
    }
    return table;
}

struct Fixture {
    ChargeTable charges;
    double baselineSeconds = 0;
};

Fixture &fixture(std::size_t count) {
    // There is one table per size, built on first request. std::map keeps its elements in place,
    // so a reference returned for 100,000 stays valid after the 1,000,000 table is added. The
    // baseline and both checks of a size share the table and the baseline time stored beside it.
    static std::map<std::size_t, Fixture> fixtures;
    auto it = fixtures.find(count);
    if (it == fixtures.end())
        it = fixtures.emplace(count, Fixture{chargesOf(count), 0}).first;
    return it->second;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A ready charge of the table's most common jurisdiction that matches no row, so that every row
// is compared as far as it can be.
ChargeEntry entryFor(const ChargeTable &table) {
    ChargeEntry e;
    e.collectionDistrict = "02 VICTORIA";
    e.jurisdiction = "761 VICTORIA RURAL";
    // The folio of row 0 is paired with a note no row has. An empty table falls back to a fixed
    // folio.
    e.folioNumber = table.rowCount() > 0 ? std::string(table.folioNumber(0)) : "12345.678";
    e.name = "SMITH JOHN";
    e.amount = "1234.50";
    e.type = ExplanationType::Water;
    e.note = "NO SUCH NOTE";
    e.explanation = ComposeExplanation(e.type, e.note);
    return e;
}

void BM_Baseline_VisitEveryRowsText(benchmark::State &state) {
    Fixture &f = fixture(static_cast<std::size_t>(state.range(0)));
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        unsigned sum = 0;
        // This reads one byte of each row's jurisdiction, and the sum keeps the loop from being
        // optimised away. Every generated jurisdiction has three characters, so index 0 always
        // exists.
        for (std::size_t i = 0; i < f.charges.rowCount(); ++i)
            sum += static_cast<unsigned char>(f.charges.jurisdiction(i)[0]);
        benchmark::DoNotOptimize(sum);
        best = std::min(best, secondsSince(start));
    }
    // The checks of the same size divide by this value. If that size's baseline has not run yet,
    // it is still 0 and their vs_baseline comes out infinite.
    f.baselineSeconds = best;
    state.counters["best_ms"] = best * 1e3;
}

void BM_CheckAddEntry(benchmark::State &state) {
    Fixture &f = fixture(static_cast<std::size_t>(state.range(0)));
    const ChargeEntry entry = entryFor(f.charges);
    // The entry's district and jurisdiction both appear in these lists.
    const AddEntryLists lists{true,
                              {"01 GULF ISLANDS", "02 VICTORIA", "03 DUNCAN"},
                              {"761 VICTORIA RURAL", "762 VICTORIA RURAL"}};
    double best = std::numeric_limits<double>::max();
    bool ready = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const AddEntryVerdict verdict = CheckAddEntry(entry, lists, f.charges, ".");
        best = std::min(best, secondsSince(start));
        // A single iteration that is not ready marks the whole run as failed.
        ready = ready && verdict.ready;
        benchmark::DoNotOptimize(verdict);
    }
    if (!ready)
        state.SkipWithError("the benchmark's charge is not ready: the duplicate walk was skipped");
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / f.baselineSeconds;
}

void BM_CheckChangeEntry(benchmark::State &state) {
    Fixture &f = fixture(static_cast<std::size_t>(state.range(0)));
    // The charge of the middle row, with its explanation changed to one no row has.
    const ChargeRecord row = f.charges.row(f.charges.rowCount() / 2);
    const ChangeOpening opening{row.Jurisdiction, row.Folio_Number, row.Explanation,
                                row.Payment_Amount};
    ChargeEntry entry = entryFor(f.charges);
    // Only the jurisdiction and folio are taken from the row. The explanation stays entryFor's, so
    // it differs from the opening's.
    entry.jurisdiction = row.Jurisdiction;
    entry.folioNumber = row.Folio_Number;
    double best = std::numeric_limits<double>::max();
    bool ready = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const ChangeEntryVerdict verdict = CheckChangeEntry(entry, opening, f.charges, ".");
        best = std::min(best, secondsSince(start));
        ready = ready && verdict.ready;
        benchmark::DoNotOptimize(verdict);
    }
    if (!ready)
        state.SkipWithError("the benchmark's charge is not ready");
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / f.baselineSeconds;
}

} // namespace

// Registration order is run order within this file: each size's baseline comes first.
BENCHMARK(BM_Baseline_VisitEveryRowsText)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
// This runs after both baselines, so each size's ratio has a baseline to divide by.
BENCHMARK(BM_CheckAddEntry)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
BENCHMARK(BM_CheckChangeEntry)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
