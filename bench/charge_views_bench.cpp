// The two explanation summaries over a million charges, each against the time of merely walking
// the same table once and reading what a summary reads (type, explanation, amount).

#include "document/ChargeTable.h"
#include "document/ChargeViews.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace {

using namespace drovan;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kCharges = 1'000'000;

// Explanations as entry writes them, spread over the four types. With `distinct` above the
// handful of common ones, further notes are numbered so that the table holds that many groups.
ChargeTable chargesWithExplanations(std::size_t distinct) {
    constexpr std::array<std::pair<const char *, const char *>, 8> common = {{
        {"BLUE BIN GARBAGE", "Garbage"},
        {"GARBAGE", "Garbage"},
        {"SEWER", "Sewer"},
        {"SEWER FRONTAGE SEWER", "Sewer"},
        {"WATER", "Water"},
        {"METER WATER", "Water"},
        {"LATE PAYMENT", "Other"},
        {"YARD WASTE GARBAGE", "Garbage"},
    }};
    constexpr std::array<std::pair<const char *, const char *>, 4> words = {{
        {" GARBAGE", "Garbage"},
        {" SEWER", "Sewer"},
        {" WATER", "Water"},
        {"", "Other"},
    }};
    std::mt19937_64 random(20110401);
    ChargeTable table;
    table.reserve(kCharges);
    ChargeRecord record{"701", "12345.678", "SMITH JOHN A", {}, {}, {}, {}};
    for (std::size_t i = 0; i < kCharges; ++i) {
        const std::size_t pick = random() % std::max(distinct, common.size());
        if (pick < common.size()) {
            record.Explanation = common[pick].first;
            record.Explanation_Button = common[pick].second;
        } else {
            const auto &word = words[pick % words.size()];
            record.Explanation = "LOT " + std::to_string(pick) + word.first;
            record.Explanation_Button = word.second;
        }
        record.Payment_Amount =
            Currency::fromUnits(static_cast<std::int64_t>(random() % 250'000) * 100);
        table.append(record);
    }
    return table;
}

const ChargeTable &charges(std::size_t distinct) {
    static std::map<std::size_t, ChargeTable> tables;
    auto it = tables.find(distinct);
    if (it == tables.end())
        it = tables.emplace(distinct, chargesWithExplanations(distinct)).first;
    return it->second;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Best times, so that a noisy neighbour on the machine does not skew the ratios.
std::map<std::size_t, double> baselineSeconds;

void BM_Baseline_WalkTable(benchmark::State &state) {
    const auto distinct = static_cast<std::size_t>(state.range(0));
    const ChargeTable &table = charges(distinct);
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        std::int64_t sum = 0;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < table.rowCount(); ++i) {
            bytes += table.explanationButton(i).size() + table.explanation(i).size();
            sum += table.amount(i).units();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
        best = std::min(best, secondsSince(start));
    }
    baselineSeconds[distinct] = best;
    state.counters["best_ms"] = best * 1e3;
}

void BM_TypeSummary(benchmark::State &state) {
    const auto distinct = static_cast<std::size_t>(state.range(0));
    const ChargeTable &table = charges(distinct);
    double best = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::vector<TypeSummaryRow> rows = typeSummary(table);
        best = std::min(best, secondsSince(start));
        ok = ok && rows.size() == kTypeSummaryNames.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (!ok)
        state.SkipWithError("the type summary does not have four rows");
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / baselineSeconds[distinct];
}

void BM_NoteSummary(benchmark::State &state) {
    const auto distinct = static_cast<std::size_t>(state.range(0));
    const ChargeTable &table = charges(distinct);
    double best = std::numeric_limits<double>::max();
    std::size_t groups = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::vector<NoteSummaryRow> rows = noteSummary(table);
        best = std::min(best, secondsSince(start));
        groups = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / baselineSeconds[distinct];
    state.counters["groups"] = static_cast<double>(groups);
}

} // namespace

// Registration order is run order: each baseline before the summaries of the same table. The
// argument is the number of distinct explanations: the common handful, and a hundred thousand
// (ten charges to an explanation, as a file with a note per lot might have).
BENCHMARK(BM_Baseline_WalkTable)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TypeSummary)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NoteSummary)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Baseline_WalkTable)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NoteSummary)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
