// Find, sort and the problems count over a million charges, each against the time of merely
// walking the same table once and reading the fields they read (jurisdiction, folio number, name,
// amount, explanation). Targets: a find step within 50 ms, a sort within 1 s, and keeping the
// problems count within 20 ms per change.

#include "document/ChargeFind.h"
#include "document/ChargeOrder.h"
#include "document/ChargeProblems.h"
#include "document/CollectionDocument.h"
#include "models/ChargeTableModel.h"
#include "reference/Folio.h"

#include <QLocale>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace drovan;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kCharges = 1'000'000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Jurisdictions with their folio forms, amounts in cents, explanations as entry writes them, a
// few duplicates and red cells; names either from a few thousand real-looking ones or, with
// `distinctNames`, all different.
ChargeTable generatedCharges(bool distinctNames) {
    constexpr std::array<const char *, 8> jurisdictions = {"701", "723", "759", "781",
                                                           "726", "745", "760", "770"};
    constexpr std::array<const char *, 12> surnames = {
        "SMITH",  "MACDONALD", "NGUYEN", "O'BRIEN",   "TREMBLAY",  "PATEL",
        "WILSON", "LEBLANC",   "CHEN",   "ANDERSSON", "KOWALCZYK", "FITZGERALD"};
    constexpr std::array<const char *, 10> givenNames = {"JOHN", "MARY",      "ROBERT", "PATRICIA",
                                                         "WEI",  "SIOBHAN",   "ARJUN",  "ELIZABETH",
                                                         "LUC",  "ANNE-MARIE"};
    constexpr std::array<std::pair<const char *, const char *>, 6> explanations = {{
        {"BLUE BIN GARBAGE", "Garbage"},
        {"GARBAGE", "Garbage"},
        {"SEWER", "Sewer"},
        {"METER WATER", "Water"},
        {"LATE PAYMENT", "Other"},
        {"YARD WASTE GARBAGE", "Garbage"},
    }};
    std::mt19937_64 random(20110401);
    ChargeTable table;
    table.reserve(kCharges);
    ChargeRecord record;
    for (std::size_t i = 0; i < kCharges; ++i) {
        record.Jurisdiction = jurisdictions[random() % jurisdictions.size()];
        record.Folio_Number =
            FolioDisplay(record.Jurisdiction, std::to_string(10'000'000 + random() % 89'999'999));
        if (distinctNames) {
            record.Name.clear();
            const std::size_t length = 8 + random() % 16;
            for (std::size_t k = 0; k < length; ++k)
                record.Name.push_back(k % 7 == 6 ? ' ' : static_cast<char>('A' + random() % 26));
        } else {
            record.Name = std::string(surnames[random() % surnames.size()]) + " " +
                          givenNames[random() % givenNames.size()] + " " +
                          static_cast<char>('A' + random() % 26);
        }
        // One charge in a thousand without an amount.
        record.Payment_Amount = Currency::fromUnits(
            random() % 1000 == 0 ? 0 : static_cast<std::int64_t>(random() % 250'000) * 100);
        const auto &[explanation, button] = explanations[random() % explanations.size()];
        record.Explanation = explanation;
        record.Explanation_Button = button;
        table.append(record);
    }
    return table;
}

const ChargeTable &charges(bool distinctNames) {
    static const ChargeTable realistic = generatedCharges(false);
    static const ChargeTable distinct = generatedCharges(true);
    return distinctNames ? distinct : realistic;
}

// Best times, so that a noisy neighbour on the machine does not skew the ratios.
double baselineSeconds = 0;

void BM_Baseline_WalkForFindSortProblems(benchmark::State &state) {
    const ChargeTable &table = charges(false);
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        std::int64_t sum = 0;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < table.rowCount(); ++i) {
            bytes += table.jurisdiction(i).size() + table.folioNumber(i).size() +
                     table.name(i).size() + table.explanation(i).size();
            sum += table.amount(i).units();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
        best = std::min(best, secondsSince(start));
    }
    baselineSeconds = best;
    state.counters["best_ms"] = best * 1e3;
}

void report(benchmark::State &state, double best) {
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / baselineSeconds;
}

// A new find text: the whole table searched, and the grid taken to the first match.
void BM_FindNewText(benchmark::State &state) {
    const ChargeTable &table = charges(false);
    ChargeOrder order;
    order.sortBy(table, ChargeColumn::Name, SortDirection::Ascending, TextCollation::byteOrder());
    const char *texts[] = {"fitzgerald", "12345678", "759"};
    const char *text = texts[state.range(0)];
    double best = std::numeric_limits<double>::max();
    std::size_t matches = 0;
    for (auto _ : state) {
        ChargeFinder finder;
        const auto start = Clock::now();
        finder.setText(text);
        benchmark::DoNotOptimize(finder.firstFrom(table, order, kCharges / 2));
        best = std::min(best, secondsSince(start));
        matches = finder.matchCount(table, order);
    }
    report(state, best);
    state.counters["matches"] = static_cast<double>(matches);
}

// Next, once the matches are known.
void BM_FindStep(benchmark::State &state) {
    const ChargeTable &table = charges(false);
    ChargeOrder order;
    order.showEntryOrder(table.rowCount());
    ChargeFinder finder;
    finder.setText("fitzgerald");
    std::optional<std::size_t> at = finder.step(table, order, std::nullopt, StepDirection::Next);
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        at = finder.step(table, order, at, StepDirection::Next);
        finder.status(table, order, at);
        best = std::min(best, secondsSince(start));
    }
    report(state, best);
}

void BM_Sort(benchmark::State &state) {
    const auto column = static_cast<ChargeColumn>(state.range(0));
    const bool distinctNames = state.range(1) != 0;
    const ChargeTable &table = charges(distinctNames);
    // Letters before case, as most locales have it.
    TextCollation collation = TextCollation::byteOrder();
    for (int b = 'a'; b <= 'z'; ++b) {
        collation.primary[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b - 32);
        collation.tertiary[static_cast<std::size_t>(b)] = 3;
    }
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        ChargeOrder order;
        const auto start = Clock::now();
        order.sortBy(table, column, SortDirection::Descending, collation);
        best = std::min(best, secondsSince(start));
        benchmark::DoNotOptimize(order.entryRow(0));
    }
    report(state, best);
}

// The grid's own sort: the locale's collation learnt, the order computed, the view told.
void BM_GridSortByName(benchmark::State &state) {
    static CollectionDocument document;
    if (document.charges().rowCount() != kCharges)
        document.replaceCharges(charges(true));
    ui::ChargeTableModel model(document);
    model.setLocale(QLocale(QLocale::English, QLocale::Canada));
    double best = std::numeric_limits<double>::max();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.sort(static_cast<int>(ChargeColumn::Name), order);
        best = std::min(best, secondsSince(start));
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    report(state, best);
}

void BM_ProblemsCountAfresh(benchmark::State &state) {
    const ChargeTable &table = charges(false);
    double best = std::numeric_limits<double>::max();
    std::size_t count = 0;
    for (auto _ : state) {
        ChargeProblems problems;
        const auto start = Clock::now();
        problems.rebuild(table);
        best = std::min(best, secondsSince(start));
        count = problems.count();
    }
    report(state, best);
    state.counters["problems"] = static_cast<double>(count);
}

// One change kept up: a row in the middle changed (state.range(0) == 0), or a row in the middle
// removed and put back (1), the slowest case, as the rows after it move.
void BM_ProblemsPerChange(benchmark::State &state) {
    ChargeTable table = charges(false);
    ChargeProblems problems;
    problems.rebuild(table);
    const std::size_t row = kCharges / 3;
    table.setCurrentRow(row);
    const ChargeRecord original = table.row(row);
    ChargeRecord other = original;
    other.Payment_Amount = {};
    double best = std::numeric_limits<double>::max();
    bool flip = false;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            table.replaceCurrent(flip ? original : other);
            flip = !flip;
            const auto start = Clock::now();
            problems.changed(table, row);
            best = std::min(best, secondsSince(start));
        } else {
            const auto start = Clock::now();
            problems.removed(row);
            problems.inserted(table, row);
            best = std::min(best, secondsSince(start));
        }
    }
    report(state, best);
}

} // namespace

// Registration order is run order: the baseline first.
BENCHMARK(BM_Baseline_WalkForFindSortProblems)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FindNewText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FindStep)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Sort)
    ->ArgsProduct({{static_cast<int>(ChargeColumn::Jurisdiction),
                    static_cast<int>(ChargeColumn::Folio_Number),
                    static_cast<int>(ChargeColumn::Name),
                    static_cast<int>(ChargeColumn::Payment_Amount),
                    static_cast<int>(ChargeColumn::Explanation)},
                   {0}})
    ->Args({static_cast<int>(ChargeColumn::Name), 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_GridSortByName)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ProblemsCountAfresh)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ProblemsPerChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
