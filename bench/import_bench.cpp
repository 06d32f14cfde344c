// Importing a spreadsheet file of 100,000 charges (reading it, checking every row with the Add
// dialog's rules and preparing the preview) against the core's load of a charge file with the
// same rows, both measured in the same run, turn about, so that a busy machine slows both alike.

#include "BenchTargets.h"

#include "chargefile/ByteStream.h"
#include "chargefile/ChargeFileReader.h"
#include "chargefile/ChargeFileWriter.h"
#include "entry/Explanation.h"
#include "import/ChargeExport.h"
#include "import/DelimitedText.h"
#include "import/ImportCheck.h"
#include "import/ImportColumns.h"
#include "reference/Folio.h"

#include "models/ImportPreviewModel.h"

#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace drovan;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRows = 100'000;

// Distinct rows as an office's spreadsheet holds them: real jurisdictions, folios in their
// display form, owners, amounts in cents, explanations as entry writes them.
ChargeTable importCharges() {
    // The jurisdiction drawn for a row also shapes its folio, as FolioDisplay receives it together
    // with the number.
    constexpr std::array<const char *, 8> jurisdictions = {"701", "723", "759", "781",
                                                           "726", "745", "760", "770"};
    constexpr std::array<const char *, 8> surnames = {"SMITH", "NGUYEN", "O'BRIEN", "TREMBLAY",
                                                      "PATEL", "WILSON", "CHEN",    "LEBLANC"};
    constexpr std::array<const char *, 6> givenNames = {"JOHN",  "MARY", "WEI",
                                                        "ARJUN", "LUC",  "ANNE-MARIE"};
    constexpr std::array<const char *, 6> explanations = {
        "BLUE BIN GARBAGE", "GARBAGE", "SEWER", "METER WATER", "LATE PAYMENT", "WATER"};
    // A fixed seed makes every run generate the same rows, so both files hold the same bytes from
    // one run to the next.
    std::mt19937_64 random(20110401);
    ChargeTable table;
    table.reserve(kRows);
    ChargeRecord record;
    for (std::size_t i = 0; i < kRows; ++i) {
        record.Jurisdiction = jurisdictions[random() % jurisdictions.size()];
        // Each row its own folio, so that no row is a duplicate of another.
        record.Folio_Number = FolioDisplay(record.Jurisdiction, std::to_string(10'000'000 + i));
        // Names repeat freely; only the folio keeps rows apart.
        record.Name = std::string(surnames[random() % surnames.size()]) + " " +
                      givenNames[random() % givenNames.size()];
        // The 1 + keeps each amount above zero: a draw of 0 gives 100 units, and a draw of 249,999
        // gives 25,000,000.
        record.Payment_Amount =
            Currency::fromUnits(static_cast<std::int64_t>(1 + random() % 250'000) * 100);
        record.Explanation = explanations[random() % explanations.size()];
        // The button and the note come from explanationPartsOf rather than being set by hand, so
        // each row's three explanation fields agree with one another.
        const ExplanationParts parts = explanationPartsOf(record.Explanation);
        record.Explanation_Button = parts.button;
        record.Explanation_Note = parts.note;
        table.append(record);
    }
    return table;
}

std::string readWhole(const std::string &path) {
    // As the window reads it: the file's size reserved at once.
    FileByteSource source(path);
    std::string bytes;
    // With no size hint, nothing is reserved and the string grows as chunks are appended.
    bytes.reserve(static_cast<std::size_t>(source.sizeHint().value_or(0)));
    std::array<char, 1 << 16> buffer{};
    // Reads go in 64 KiB chunks, and the loop stops when read yields no value or yields 0 bytes;
    // either way the bytes gathered so far are returned.
    while (const auto got = source.read(buffer.data(), buffer.size())) {
        if (*got == 0)
            break;
        bytes.append(buffer.data(), *got);
    }
    return bytes;
}

// Writes the charge file and its CSV export from one generated table on construction, and deletes
// the whole folder on destruction.
struct ImportFixture {
    std::filesystem::path folder;
    std::string chargeFile;
    std::string csvFile;
    std::size_t rows = 0;

    ImportFixture() {
        // The process id in the folder name keeps two runs on one machine from writing over each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("drovan_import_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        chargeFile = (folder / "charges.txt").string();
        csvFile = (folder / "charges.csv").string();
        // Both files come from this one table, so the load and the import handle identical rows,
        // and rows is the count both are checked against.
        const ChargeTable charges = importCharges();
        rows = charges.rowCount();
        // The header goes only into the charge file; the CSV export receives the charges alone.
        CollectionHeader header;
        header.code = "07";
        header.name = "CENTRAL OKANAGAN";
        header.taxYear = "2011";
        FileByteSink chargeSink(chargeFile);
        FileByteSink csvSink(csvFile);
        if (!writeChargeFile(chargeSink, header, charges) || !chargeSink.close() ||
            !csvSink.write(exportChargesCsv(charges)) || !csvSink.close())
            std::fprintf(stderr, "could not write the bench files in %s\n", folder.c_str());
    }
    // The error_code overload of remove_all keeps the destructor from throwing if the folder
    // cannot be removed.
    ~ImportFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of this thread: on a busy shared machine the steadier measure, as it leaves
// out the time other processes held the processor.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds are joined into one double, so two readings subtract directly into
    // seconds of processor time.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_ImportVsCoreLoad(benchmark::State &state) {
    // Static, so the files are written once, on the first run, and their writing never falls
    // inside a timed section.
    static ImportFixture f;
    ui::ImportPreviewModel model;
    QTableView view;
    // Fixed section sizes keep the view from sizing rows by their contents.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&model);

    double bestLoad = std::numeric_limits<double>::max();
    double bestImport = std::numeric_limits<double>::max();
    double bestLoadCpu = std::numeric_limits<double>::max();
    double bestImportCpu = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        {
            const auto start = Clock::now();
            const double startCpu = threadSeconds();
            FileByteSource source(f.chargeFile);
            ChargeFileLoad loaded = readChargeFile(
                source, ChargeFileReadOptions{DistrictKind::RegionalDistrict, {2012, 6, 1}, {}});
            bestLoad = std::min(bestLoad, secondsSince(start));
            bestLoadCpu = std::min(bestLoadCpu, threadSeconds() - startCpu);
            // ok only ever goes from true to false, so a single iteration that loses rows marks
            // the whole benchmark as failed.
            ok = ok && loaded.ok && loaded.charges.rowCount() == f.rows;
            benchmark::DoNotOptimize(loaded);
        }
        {
            // What the import window does from the chosen file to the first rows of its preview.
            const auto start = Clock::now();
            const double startCpu = threadSeconds();
            // The bytes are held in a shared pointer because readDelimitedBytes takes them in that
            // form.
            const auto bytes = std::make_shared<const std::string>(readWhole(f.csvFile));
            const TextEncoding encoding = detectEncoding(*bytes);
            // The separator is guessed from the first 64 KiB only, decoded with the encoding just
            // detected, not from the whole file.
            const FieldSeparator separator =
                detectSeparator(decodeText(std::string_view(*bytes).substr(0, 1 << 16), encoding));
            const ImportSheet sheet = readDelimitedBytes(bytes, encoding, separator);
            // The one answer on whether row 0 holds column names is given both to columnNames and
            // to checkImportRows.
            const bool names = looksLikeColumnNames(sheet, 0);
            // An empty table is passed as the existing charges, so no imported row meets a charge
            // already in a collection.
            const ImportCheck check = checkImportRows(
                sheet, names, guessColumns(columnNames(sheet, names)), ChargeTable{});
            // The model keeps a pointer to a check that lives only in this block, which is why
            // setCheck(nullptr) comes before the block ends.
            model.setCheck(&check);
            // Forty rows of every column are read through data(), the cells a first screen of the
            // preview would show.
            for (int r = 0; r < 40; ++r) {
                for (int c = 0; c < ui::ImportPreviewModel::ColumnCount; ++c)
                    benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
            }
            bestImport = std::min(bestImport, secondsSince(start));
            bestImportCpu = std::min(bestImportCpu, threadSeconds() - startCpu);
            // Every generated row must be accepted by the checks and appear in the model; with
            // 100,000 rows both counts must be 100,000.
            ok = ok && check.accepted == f.rows && model.rowCount() == static_cast<int>(f.rows);
            model.setCheck(nullptr);
        }
    }
    if (!ok)
        state.SkipWithError("the import or the load did not take every row");
    state.counters["rows"] = static_cast<double>(f.rows);
    state.counters["core_load_ms"] = bestLoad * 1e3;
    state.counters["import_ms"] = bestImport * 1e3;
    // Above 1 means the import is slower: 300 ms against 100 ms gives 3.0, which the target below
    // just allows.
    state.counters["vs_core_load"] = bestImport / bestLoad;
    state.counters["core_load_cpu_ms"] = bestLoadCpu * 1e3;
    state.counters["import_cpu_ms"] = bestImportCpu * 1e3;
    state.counters["vs_core_load_cpu"] = bestImportCpu / bestLoadCpu;
    bench::reportTarget("import of 100,000 rows / core load", bestImport / bestLoad, 3.0, "x");
}

} // namespace

BENCHMARK(BM_ImportVsCoreLoad)->Unit(benchmark::kMillisecond)->MinTime(4.0);
