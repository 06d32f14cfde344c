// Loading and saving a charge file of a million charges, each against the time of merely reading
// the same file and counting its lines; and the whole window path of a load, from the click on
// "Load Saved File" until the grid has painted its first rows, against the core's load.

#include "BenchTargets.h"

#include "chargefile/ByteStream.h"
#include "chargefile/ChargeFileReader.h"
#include "chargefile/ChargeFileWriter.h"
#include "document/BulkMemory.h"
#include "document/CollectionDocument.h"
#include "entry/Explanation.h"
#include "reference/Folio.h"

#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/QtSettingsStore.h"
#include "platform/Services.h"
#include "submission/MailMessage.h"
#include "undo/DocumentUndo.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"
#include "windows/WindowOpener.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using namespace drovan;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kCharges = 1'000'000;
constexpr std::size_t kChunkSize = 64 * 1024;

// Realistic rows: jurisdictions with their folio forms, owners' names, amounts in cents and
// explanations as entry writes them.
ChargeTable realisticCharges() {
    constexpr std::array<const char *, 8> jurisdictions = {"701", "723", "759", "781",
                                                           "726", "745", "760", "770"};
    constexpr std::array<const char *, 12> surnames = {
        "SMITH",  "MACDONALD", "NGUYEN", "O'BRIEN",   "TREMBLAY",  "PATEL",
        "WILSON", "LEBLANC",   "CHEN",   "ANDERSSON", "KOWALCZYK", "FITZGERALD"};
    constexpr std::array<const char *, 10> givenNames = {"JOHN", "MARY",      "ROBERT", "PATRICIA",
                                                         "WEI",  "SIOBHAN",   "ARJUN",  "ELIZABETH",
                                                         "LUC",  "ANNE-MARIE"};
    constexpr std::array<const char *, 8> explanations = {"BLUE BIN GARBAGE",
                                                          "GARBAGE",
                                                          "SEWER",
                                                          "SEWER FRONTAGE SEWER",
                                                          "WATER",
                                                          "METER WATER",
                                                          "LATE PAYMENT",
                                                          "YARD WASTE GARBAGE"};

    std::mt19937_64 random(20110401);
    ChargeTable table;
    table.reserve(kCharges);
    ChargeRecord record;
    for (std::size_t i = 0; i < kCharges; ++i) {
        record.Jurisdiction = jurisdictions[random() % jurisdictions.size()];
        record.Folio_Number =
            FolioDisplay(record.Jurisdiction, std::to_string(10'000'000 + random() % 89'999'999));
        record.Name = std::string(surnames[random() % surnames.size()]) + " " +
                      givenNames[random() % givenNames.size()] + " " +
                      static_cast<char>('A' + random() % 26);
        record.Payment_Amount =
            Currency::fromUnits(static_cast<std::int64_t>(random() % 250'000) * 100);
        record.Explanation = explanations[random() % explanations.size()];
        const ExplanationParts parts = explanationPartsOf(record.Explanation);
        record.Explanation_Button = parts.button;
        record.Explanation_Note = parts.note;
        table.append(record);
    }
    return table;
}

CollectionHeader benchHeader() {
    CollectionHeader header;
    header.code = "07";
    header.name = "CENTRAL OKANAGAN";
    header.taxYear = "2011";
    return header;
}

struct Fixture {
    std::filesystem::path folder;
    std::string chargeFile;
    std::string saveFile;
    ChargeTable charges;
    std::uintmax_t bytes = 0;
    // Best times, so that a noisy neighbour on the machine does not skew the ratios.
    double baselineSeconds = 0;
    double coreLoadSeconds = 0;
    double coreLoadCpuSeconds = 0;
    double loadedBytes = 0;
    double bytesPerCharge = 0;
    double saveSeconds = 0;
    double windowLoadSeconds = 0;
    double startToScreenSeconds = 0;
    double undoRedoSeconds = 0;
    double windowSaveSeconds = 0;
    double wizardSaveSeconds = 0;
    double wizardSaveClickSeconds = 0;
    double nextToManualSeconds = 0;

    Fixture() {
        folder =
            std::filesystem::temp_directory_path() / ("drovan_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        chargeFile = (folder / "charges.txt").string();
        saveFile = (folder / "saved.txt").string();
        charges = realisticCharges();
        FileByteSink sink(chargeFile);
        if (!writeChargeFile(sink, benchHeader(), charges) || !sink.close())
            std::fprintf(stderr, "could not write %s\n", chargeFile.c_str());
        bytes = std::filesystem::file_size(chargeFile);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of this thread: on a busy shared machine it is the steadier measure, as it
// leaves out the time other processes held the processor.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::size_t countLines(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    const auto buffer = std::make_unique<char[]>(kChunkSize);
    std::size_t lines = 0;
    std::size_t count = 0;
    while ((count = std::fread(buffer.get(), 1, kChunkSize, file)) > 0)
        lines += static_cast<std::size_t>(std::count(buffer.get(), buffer.get() + count, '\n'));
    std::fclose(file);
    return lines;
}

void BM_Baseline_ReadAndCountLines(benchmark::State &state) {
    Fixture &f = fixture();
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(countLines(f.chargeFile));
        best = std::min(best, secondsSince(start));
    }
    f.baselineSeconds = best;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["best_ms"] = best * 1e3;
}

void BM_Load(benchmark::State &state) {
    Fixture &f = fixture();
    double best = std::numeric_limits<double>::max();
    double bestCpu = std::numeric_limits<double>::max();
    double bytesPerCharge = 0;
    bool ok = true;
    for (auto _ : state) {
        const struct mallinfo2 before = ::mallinfo2();
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        FileByteSource source(f.chargeFile);
        ChargeFileLoad loaded = readChargeFile(
            source, ChargeFileReadOptions{DistrictKind::RegionalDistrict, {2012, 6, 1}, {}});
        best = std::min(best, secondsSince(start));
        bestCpu = std::min(bestCpu, threadSeconds() - startCpu);
        const struct mallinfo2 after = ::mallinfo2();
        const std::size_t rows = loaded.charges.rowCount();
        ok = ok && loaded.ok && loaded.messages.empty() && rows == f.charges.rowCount();
        // Everything the loaded document holds on the heap, the table's reserve included.
        const double held = static_cast<double>((after.uordblks + after.hblkhd) -
                                                (before.uordblks + before.hblkhd));
        bytesPerCharge = held / static_cast<double>(rows);
        f.loadedBytes = held;
        benchmark::DoNotOptimize(loaded);
    }
    if (!ok)
        state.SkipWithError("the loaded file does not match the generated one");
    f.coreLoadSeconds = best;
    f.coreLoadCpuSeconds = bestCpu;
    f.bytesPerCharge = bytesPerCharge;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / f.baselineSeconds;
    state.counters["bytes_per_charge"] = bytesPerCharge;
    state.counters["best_cpu_ms"] = bestCpu * 1e3;
}

void BM_Save(benchmark::State &state) {
    Fixture &f = fixture();
    double best = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        // A save writes a new file (the window's QSaveFile renames it over the old one), so the
        // truncation of the last iteration's file is not part of it.
        state.PauseTiming();
        std::filesystem::remove(f.saveFile);
        state.ResumeTiming();
        const auto start = Clock::now();
        FileByteSink sink(f.saveFile);
        ok = writeChargeFile(sink, benchHeader(), f.charges) && sink.close() && ok;
        best = std::min(best, secondsSince(start));
    }
    if (!ok || std::filesystem::file_size(f.saveFile) != f.bytes)
        state.SkipWithError("the saved file differs in size from the generated one");
    f.saveSeconds = best;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / f.baselineSeconds;
}

// Undo and then redo of Delete All at a million charges, through the undo stack over the
// document's own operations (the problems count and the total follow), against the save.
void BM_UndoRedoDeleteAll(benchmark::State &state) {
    Fixture &f = fixture();
    CollectionDocument document;
    document.replaceCharges(ChargeTable(f.charges));
    ui::DocumentUndo undo(document);
    undo.deleteAllCharges();
    double best = std::numeric_limits<double>::max();
    bool ok = document.charges().isEmpty();
    for (auto _ : state) {
        const auto start = Clock::now();
        undo.stack().undo();
        ok = ok && document.charges().rowCount() == f.charges.rowCount();
        undo.stack().redo();
        best = std::min(best, secondsSince(start));
        ok = ok && document.charges().isEmpty();
    }
    if (!ok)
        state.SkipWithError("undo and redo did not bring the rows back and take them again");
    f.undoRedoSeconds = best;
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_save"] = best / f.saveSeconds;
}

// What merely writing to as much fresh memory as a load keeps costs on this machine: one byte per
// 4 KiB page, in plain heap memory (argument 0) and in the table's bulk blocks, which ask for huge
// pages (argument 1). Where first touches are dear (a virtual machine's page faults) the first
// bounds how fast a load could be without that advice.
void BM_FirstTouchOfLoadedMemory(benchmark::State &state) {
    Fixture &f = fixture();
    const auto size = static_cast<std::size_t>(f.loadedBytes);
    const bool bulk = state.range(0) != 0;
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        char *memory =
            static_cast<char *>(bulk ? detail::allocateBulk(size) : ::operator new(size));
        for (std::size_t i = 0; i < size; i += 4096)
            memory[i] = 1;
        benchmark::DoNotOptimize(memory);
        if (bulk)
            detail::freeBulk(memory, size);
        else
            ::operator delete(memory);
        best = std::min(best, secondsSince(start));
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_baseline"] = best / f.baselineSeconds;
}

// The whole program from its start to the generated file's rows painted on the screen and its
// end: `Drovan FILE` run as a process of its own (with its own empty settings, data and recovery
// folders, on the offscreen platform), against the core's load in the same run.
void BM_StartToScreen(benchmark::State &state) {
    Fixture &f = fixture();
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
    environment.insert(QStringLiteral("DROVAN_BENCH_ROWS"), QString::number(f.charges.rowCount()));
    double best = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = Clock::now();
        program.start(QStringLiteral(DROVAN_START_BENCH), {QString::fromStdString(f.chargeFile)});
        const bool finished = program.waitForFinished(120'000);
        best = std::min(best, secondsSince(start));
        ok = ok && finished && program.exitStatus() == QProcess::NormalExit &&
             program.exitCode() == 0;
        if (!finished)
            program.kill();
    }
    if (!ok)
        state.SkipWithError("the program did not start, show the generated file and end");
    f.startToScreenSeconds = best;
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_core_load"] = best / f.coreLoadSeconds;
}

// The main window on its own: it opens no other window, and its file dialog always picks the
// generated file.
class NoWindows final : public ui::WindowOpener {
public:
    void openDistrictDialog() override {}
    void openTaxYearDialog() override {}
    void openAddDialog() override {}
    void openChangeDialog() override {}
    void openSubmitWizard() override {}
    void openHelp() override {}
    void openAbout() override {}
};

class PickTheFile final : public ui::Prompts {
public:
    PickTheFile(QString path, QString savePath = {})
        : path_(std::move(path)), savePath_(std::move(savePath)) {}
    QStringList messages;
    // When the last message was shown.
    Clock::time_point lastMessageAt;
    void message(QWidget *, const QString &text) override {
        lastMessageAt = Clock::now();
        messages.append(text);
    }
    bool question(QWidget *, const QString &, const QString &, ui::PromptIcon,
                  ui::PromptDefault) override {
        return false;
    }
    std::optional<QString> saveFileName(QWidget *, const ui::FileDialogOptions &) override {
        if (savePath_.isEmpty())
            return std::nullopt;
        return savePath_;
    }
    std::optional<QString> openFileName(QWidget *, const ui::FileDialogOptions &) override {
        return path_;
    }

private:
    QString path_;
    QString savePath_;
};

// Notes that a widget has been sent a paint event.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Until the grid has painted: processEvents returns once the paint event it delivers has been
// handled, so the painting itself is inside the time.
bool processUntilPainted(const PaintWatch &watch) {
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted) {
        if (limit.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void BM_WindowLoad(benchmark::State &state) {
    Fixture &f = fixture();
    QTemporaryDir settingsFolder;
    ui::QtSettingsStore settings(settingsFolder.filePath(QStringLiteral("settings.ini")));
    PickTheFile prompts(QString::fromStdString(f.chargeFile));
    ui::FixedClock clock(Date{2012, 6, 1});
    NoWindows opener;
    ui::TRegionalDistrictPayments window(ui::Services{settings, prompts, clock}, opener);
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto *load = window.findChild<QPushButton *>(QStringLiteral("Button_Welcome_Load"));
    auto *fileNew = window.findChild<QAction *>(QStringLiteral("MenuNew"));
    auto *grid = window.findChild<QTableView *>(QStringLiteral("cxGrid_Payments"));
    PaintWatch watch;
    grid->viewport()->installEventFilter(&watch);

    double best = std::numeric_limits<double>::max();
    double bestCpu = std::numeric_limits<double>::max();
    bool ok = true;
    for (auto _ : state) {
        // Back to the welcome state; freeing the last load's table is no part of the next load.
        fileNew->trigger();
        QCoreApplication::processEvents();
        watch.painted = false;

        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        load->click();
        ok = processUntilPainted(watch) && ok;
        best = std::min(best, secondsSince(start));
        bestCpu = std::min(bestCpu, threadSeconds() - startCpu);
        ok = ok && prompts.messages.isEmpty() &&
             window.document().charges().rowCount() == f.charges.rowCount() && grid->rowAt(0) == 0;
    }
    if (!ok)
        state.SkipWithError("the window did not load the generated file and paint it");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
    f.windowLoadSeconds = best;
    state.counters["best_ms"] = best * 1e3;
    state.counters["vs_core_load"] = best / f.coreLoadSeconds;
    state.counters["best_cpu_ms"] = bestCpu * 1e3;
    state.counters["cpu_vs_core_load"] = bestCpu / f.coreLoadCpuSeconds;
}

class NoMail final : public MailTransport {
public:
    std::int32_t send(const MailMessage &, std::uintptr_t) override { return kMailSuccess; }
};

const QString kSaved = QStringLiteral("Charges are Saved!");

// The main window holding the generated million charges, loaded through its own button, and the
// submission wizard on the same document; both save to the fixture's save file.
struct LoadedWindow {
    QTemporaryDir settingsFolder;
    ui::QtSettingsStore settings;
    PickTheFile prompts;
    ui::FixedClock clock{Date{2012, 6, 1}};
    NoWindows opener;
    NoMail mail;
    ui::TRegionalDistrictPayments window;
    ui::TSubmitPayments wizard;
    bool loaded = false;
    // "Save...", the main window's Save that is open whether or not there are changes.
    QAction *saveAs = nullptr;

    LoadedWindow()
        : settings(settingsFolder.filePath(QStringLiteral("settings.ini"))),
          prompts(QString::fromStdString(fixture().chargeFile),
                  QString::fromStdString(fixture().saveFile)),
          window(ui::Services{settings, prompts, clock}, opener),
          wizard(ui::Services{settings, prompts, clock}, window.document(), mail) {
        window.show();
        while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        window.findChild<QPushButton *>(QStringLiteral("Button_Welcome_Load"))->click();
        QCoreApplication::processEvents();
        saveAs = window.findChild<QAction *>(QStringLiteral("MenuSaveAs"));
        loaded = saveAs != nullptr && saveAs->isEnabled() && prompts.messages.isEmpty() &&
                 window.document().charges().rowCount() == fixture().charges.rowCount();
    }

    template <typename T> T *wizardControl(const char *name) {
        return wizard.findChild<T *>(QString::fromLatin1(name));
    }

    // The wizard shown afresh on its Save page, with no file at the save path.
    void wizardOnSavePage() {
        std::filesystem::remove(fixture().saveFile);
        wizard.hide();
        wizard.show();
        QCoreApplication::processEvents();
        wizardControl<QPushButton>("Button_Start_Next")->click();
        QCoreApplication::processEvents();
        prompts.messages.clear();
    }

    bool wizardSaved() {
        return prompts.messages == QStringList{kSaved} &&
               wizardControl<QPushButton>("Button_Save_Next")->isEnabled();
    }
};

// Made by the first benchmark that needs it, gone before the application object.
std::unique_ptr<LoadedWindow> theLoadedWindow;

LoadedWindow &loadedWindow() {
    if (!theLoadedWindow)
        theLoadedWindow = std::make_unique<LoadedWindow>();
    return *theLoadedWindow;
}

// The main window's Save, from the chosen file to "Charges are Saved!" (its last step), as the
// wizard's Save is measured.
void BM_WindowSave(benchmark::State &state) {
    Fixture &f = fixture();
    LoadedWindow &w = loadedWindow();
    double best = std::numeric_limits<double>::max();
    bool ok = w.loaded;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(f.saveFile);
        w.prompts.messages.clear();
        state.ResumeTiming();
        const auto start = Clock::now();
        w.saveAs->trigger();
        best =
            std::min(best, std::chrono::duration<double>(w.prompts.lastMessageAt - start).count());
        QCoreApplication::processEvents();
        ok = ok && w.prompts.messages == QStringList{kSaved};
    }
    if (!ok || std::filesystem::file_size(f.saveFile) != f.bytes)
        state.SkipWithError("the main window did not save the million charges");
    f.windowSaveSeconds = best;
    state.counters["best_ms"] = best * 1e3;
}

// The wizard's Save of the same collection, from the chosen file to "Charges are Saved!"; and the
// whole click, the listing and the memo included, which a user's reading of that message hides.
void BM_WizardSave(benchmark::State &state) {
    Fixture &f = fixture();
    LoadedWindow &w = loadedWindow();
    double best = std::numeric_limits<double>::max();
    double bestClick = std::numeric_limits<double>::max();
    bool ok = w.loaded;
    auto *save = w.wizardControl<QPushButton>("Button_Save_Save");
    for (auto _ : state) {
        state.PauseTiming();
        w.wizardOnSavePage();
        state.ResumeTiming();
        const auto start = Clock::now();
        save->click();
        QCoreApplication::processEvents();
        bestClick = std::min(bestClick, secondsSince(start));
        best =
            std::min(best, std::chrono::duration<double>(w.prompts.lastMessageAt - start).count());
        ok = ok && w.wizardSaved();
    }
    if (!ok || std::filesystem::file_size(f.saveFile) != f.bytes)
        state.SkipWithError("the wizard did not save the million charges");
    f.wizardSaveSeconds = best;
    f.wizardSaveClickSeconds = bestClick;
    state.counters["best_ms"] = best * 1e3;
    state.counters["click_ms"] = bestClick * 1e3;
    state.counters["vs_window_save"] = best / f.windowSaveSeconds;
}

// From the click on Next after a wizard save until the memo of the manual page has painted.
void BM_WizardNextToManual(benchmark::State &state) {
    LoadedWindow &w = loadedWindow();
    double best = std::numeric_limits<double>::max();
    bool ok = w.loaded;
    auto *save = w.wizardControl<QPushButton>("Button_Save_Save");
    auto *next = w.wizardControl<QPushButton>("Button_Save_Next");
    auto *memo = w.wizardControl<QPlainTextEdit>("Memo");
    PaintWatch watch;
    memo->viewport()->installEventFilter(&watch);
    for (auto _ : state) {
        state.PauseTiming();
        w.wizardOnSavePage();
        save->click();
        QCoreApplication::processEvents();
        ok = ok && w.wizardSaved();
        watch.painted = false;
        state.ResumeTiming();
        const auto start = Clock::now();
        next->click();
        ok = processUntilPainted(watch) && ok;
        best = std::min(best, secondsSince(start));
        // The file's text, a hundred lines to a block of the memo's document.
        ok = ok && memo->document()->characterCount() > static_cast<int>(fixture().bytes / 2);
    }
    memo->viewport()->removeEventFilter(&watch);
    if (!ok)
        state.SkipWithError("the manual page did not show the saved file");
    fixture().nextToManualSeconds = best;
    state.counters["best_ms"] = best * 1e3;
}

// Each measured ratio beside its target, after all benchmarks have run.
void printTargets() {
    const Fixture &f = fixture();
    struct Line {
        const char *what;
        double value;
        double target;
        const char *unit;
    };
    const auto ratio = [](double a, double b) {
        return b > 0 && a > 0 ? a / b : 0.0;
    };
    const Line lines[] = {
        {"core load / read and count lines", ratio(f.coreLoadSeconds, f.baselineSeconds), 6.0, "x"},
        {"core load: bytes per charge", f.bytesPerCharge, 84.0, "B"},
        {"core save / read and count lines", ratio(f.saveSeconds, f.baselineSeconds), 3.0, "x"},
        {"undo and redo of Delete All / core save", ratio(f.undoRedoSeconds, f.saveSeconds), 2.0,
         "x"},
        {"start, load, grid painted, quit / core load",
         ratio(f.startToScreenSeconds, f.coreLoadSeconds), 1.5, "x"},
        {"window load to grid painted / core load", ratio(f.windowLoadSeconds, f.coreLoadSeconds),
         1.5, "x"},
        {"wizard Save to the message / window Save",
         ratio(f.wizardSaveSeconds, f.windowSaveSeconds), 1.5, "x"},
        {"wizard Next to manual page painted", f.nextToManualSeconds * 1e3, 150.0, "ms"},
    };
    std::printf("\n%-44s %10s %10s\n", "1,000,000 charges", "measured", "target");
    for (const Line &line : lines)
        bench::printTargetLine(line.what, line.value, line.target, line.unit);
    if (f.wizardSaveClickSeconds > 0)
        std::printf("%-44s %9.2f%-2s %10s\n", "wizard Save click, memo made / window Save",
                    ratio(f.wizardSaveClickSeconds, f.windowSaveSeconds), "x", "-");
    bench::printReportedTargets();
}

} // namespace

// Registration order is run order: the baseline must be measured first.
BENCHMARK(BM_Baseline_ReadAndCountLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// After BM_Save, whose best time it is measured against.
BENCHMARK(BM_UndoRedoDeleteAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstTouchOfLoadedMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// After BM_Load, whose best time they are measured against.
// Measured as long as the core's load is (about four seconds of runs): the best of a handful of
// starts against the best of dozens of loads would count this machine's noise against the start.
// The time is the process's, not this one's processor time.
BENCHMARK(BM_StartToScreen)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_WindowSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// After BM_WindowSave; each iteration begins with a save the wizard's Next needs.
BENCHMARK(BM_WizardSave)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_WizardNextToManual)->Unit(benchmark::kMillisecond)->Iterations(4);

// The recovery copy's lines (recovery_bench.cpp).
void printRecoveryTargets();

int main(int argc, char **argv) {
    // The window runs without a screen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    theLoadedWindow.reset();
    printTargets();
    printRecoveryTargets();
    benchmark::Shutdown();
    return 0;
}
