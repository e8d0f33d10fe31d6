// The bet list at the size of a full cast, C(33,6) × 16 = 17,721,088 bets: its memory, the page view, and
// saving, loading and merging it as a bet-list file.
//
// Goals: at most 8.5 bytes a bet, and still one copy of the bets after ResetUndoHistory; a refresh of the
// view and a page change within 5 ms; a save within 1.5 s; a load within twice the time of reading the same
// file and splitting it into lines (BM_ReadAndSplitLines, measured in the same run), with a peak of at most
// twice the list; a merge of the file into the same list with de-duplication within 5 s. A 512 MB file of one
// line of digits is refused (the number is too large) once its first piece is read, in milliseconds
// (BM_ReadFirstPiece reads that piece alone).
#include "betting/filter/UndoHistory.h"
#include "betting/list/BetList.h"
#include "betting/list/PageNumberModel.h"
#include "betting/list/betListFile.h"
#include "betting/list/betListView.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/coreMain.h"
#include "bench/fullCast.h"
#include "tests/support/EmptyConditionSnapshots.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The full cast as a bet-list file, written once.
const QString& savedFile()
{
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("full.txt"));
        if (!writeBetListFile(file, fullCast()))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return file;
    }();
    return path;
}

// Resident set size and its peak, in bytes.
qint64 statusValue(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::stoll(line.substr(length + 1)) * 1024;
    return -1;
}
qint64 residentBytes()
{
    return statusValue("VmRSS");
}
qint64 peakResidentBytes()
{
    return statusValue("VmHWM");
}
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The reference for the load: read the file in pieces and find every line.
qint64 readAndSplitLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    std::vector<char> buffer(std::size_t(4) << 20);
    qint64 lines = 0;
    qint64 length = 0;
    std::size_t kept = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data() + kept, qint64(buffer.size() - kept));
        if (got <= 0)
            break;
        const char* p = buffer.data();
        const char* const end = p + kept + std::size_t(got);
        while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) {
            ++lines;
            length += lf - p;
            p = lf + 1;
        }
        kept = std::size_t(end - p);
        std::memmove(buffer.data(), p, kept);
    }
    benchmark::DoNotOptimize(length);
    return lines;
}

void BM_FullCastMemory(benchmark::State& state)
{
    const BetList& list = fullCast();
    EmptyConditionSnapshots conditions;
    UndoHistory history(conditions);
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        history.ResetUndoHistory(list);
        growth = residentBytes() - before;
    }
    state.counters["bets"] = double(list.count());
    state.counters["bytes_per_bet"] = double(list.storageBytes()) / double(list.count());
    state.counters["copies_after_reset"] = history.betListAt(0).sharesStorageWith(list) ? 1 : 2;
    state.counters["rss_growth_on_reset_MB"] = double(growth) / 1e6;
}
BENCHMARK(BM_FullCastMemory)->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_RefreshBetListView(benchmark::State& state)
{
    const BetList& list = fullCast();
    PageNumberModel selector;
    for (auto _ : state) {
        const BetListViewState view = betListViewState(list.count());
        selector.setPageCount(view.selectorItems);
        const BetListPage page = betListPage(list.count(), view.shownPage, view.selectorItems);
        benchmark::DoNotOptimize(betListPageLines(list, page));
    }
}
BENCHMARK(BM_RefreshBetListView)->Unit(benchmark::kMicrosecond);

void BM_PageChange(benchmark::State& state)
{
    const BetList& list = fullCast();
    const BetListViewState view = betListViewState(list.count());
    int page = 1;
    for (auto _ : state) {
        page = page % view.selectorItems + 7919; // pages spread over the list, the last one included
        page = page > view.selectorItems ? view.selectorItems : page;
        const BetListPage shown = betListPage(list.count(), page, view.selectorItems);
        benchmark::DoNotOptimize(betListPageLines(list, shown));
        benchmark::DoNotOptimize(shown.statusText);
    }
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state)
{
    const BetList& list = fullCast();
    const QString path = workDir().filePath(QStringLiteral("save.txt"));
    for (auto _ : state)
        if (!writeBetListFile(path, list))
            state.SkipWithError("save failed");
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
    QFile::remove(path);
}
BENCHMARK(BM_Save)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndSplitLines(benchmark::State& state)
{
    const QString& path = savedFile();
    qint64 lines = 0;
    for (auto _ : state)
        lines = readAndSplitLines(path);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReadAndSplitLines)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state)
{
    const QString& path = savedFile();
    // The reference, timed here as well so that the ratio compares runs on the same warm file; the best of
    // three runs of each, as the machine may be busy with other work.
    double reference = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        readAndSplitLines(path);
        reference =
            std::min(reference, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    double best = 1e9;
    double peakRatio = 0;
    qint64 count = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        BetListLoad load = loadBetListFile(path);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        const qint64 listBytes = load.bets.storageBytes();
        peakRatio = std::max(peakRatio, double(peakResidentBytes() - before) / double(listBytes));
        count = load.bets.count();
        if (load.error || count != FullCast)
            state.SkipWithError("load failed");
    }
    state.counters["bets"] = double(count);
    state.counters["best_vs_read_and_split"] = best / reference;
    state.counters["peak_vs_list"] = peakRatio;
}
BENCHMARK(BM_Load)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeWithDedup(benchmark::State& state)
{
    const BetList& list = fullCast();
    const QString& path = savedFile();
    const QString appDir = workDir().path() + QStringLiteral("/app/");
    double deletedSeconds = 0;
    qint64 dropped = 0;
    qint64 merged = 0;
    for (auto _ : state) {
        BetListMerge merge = mergeBetListFile(list, path, true);
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!writeDeletedBets(appDir, merge.dropped).isEmpty())
            state.SkipWithError("Deleted.txt not written");
        deletedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        dropped = qint64(merge.dropped.size());
        merged = merge.merged.count();
        state.ResumeTiming();
    }
    state.counters["merged"] = double(merged);
    state.counters["dropped"] = double(dropped);
    state.counters["deleted_txt_s"] = deletedSeconds;
}
BENCHMARK(BM_MergeWithDedup)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 512 MB of digits without a line end, written once.
const QString& oneLineFile()
{
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("oneline.txt"));
        QFile out(file);
        const QByteArray piece(1 << 20, '7');
        if (!out.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        for (int i = 0; i < 512; ++i)
            out.write(piece);
        return file;
    }();
    return path;
}

void BM_RefuseOneLine512MB(benchmark::State& state)
{
    const QString& path = oneLineFile();
    for (auto _ : state) {
        const BetListLoad load = loadBetListFile(path);
        if (load.error.kind != BetListFileError::Kind::NumberTooLarge || load.error.line != 1)
            state.SkipWithError("not refused at line 1");
    }
}
BENCHMARK(BM_RefuseOneLine512MB)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: reading the reader's first piece (4 MB) of the same file.
void BM_ReadFirstPiece(benchmark::State& state)
{
    const QString& path = oneLineFile();
    std::vector<char> buffer(std::size_t(4) << 20);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(buffer.data(), qint64(buffer.size())) <= 0)
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_ReadFirstPiece)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
