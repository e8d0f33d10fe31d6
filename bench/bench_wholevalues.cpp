// Values read whole under their bound (ProfileLookup::MaxWholeValueBytes), from files on disk:
//   list64   a condition file whose 余数模式 list is 64 MiB (refused);
//   blanks64 a condition file whose 余数模式 list "000000" is followed by 64 MiB of alternating blanks and tabs;
//   list7    the longest list a user builds: every one of the 1,000,000 patterns of 余数模式 by 10 (6,999,999
//            bytes), which loads;
//   batch8   a batch filter file whose 号码 is 8 MiB (refused);
//   column7  list7 as an earlier version wrote a pasted column: one pattern a line after "模式=" (loads whole);
//   column64 list64 so, one pattern a line: 67 MB in 9.6 million lines (refused);
//   gaps64   a list of two patterns on two lines with 64 MiB of blank lines between them (blank lines do not end
//            a list: within the bounds it would load "000000 000101");
//   zeros1g, zeros2g  a valid condition file followed by zeros up to 1 GiB and 2 GiB (a crash can leave such a
//            tail; made sparse), refused at the line of zeros;
//   line1g   a condition file whose 余数模式 list is one line of digits up to 1 GiB, refused;
//   lists27  every condition on, each of its 27 lists just under 8,000,000 bytes (216 MB), refused at the line that
//            passes the 64 MiB a text file may hold.
// Each is read by the program's reader (载入过滤条件's LoadFilterConditions, 过滤条件验证's verifyFilterConditions,
// the batch window's readBatchFilterFile) against the least any reader does: reading the file's bytes and splitting
// them into lines (the list also decoded); of the files past a gigabyte, which no array holds whole, reading them
// through and counting their lines. BM_VerifyInTheWindow times 校验 in 过滤条件验证 (the rows shown), and
// BM_LoadIntoTheFilterTabs the whole 载入过滤条件 command of the bet page (the read, the state, every editor shown)
// with the window's longest stall. Counters: seconds;
// peak_rss_mb, how far the process's peak resident memory rose over one run (the peak is reset through
// /proc/self/clear_refs before it); refused, 1 when the file was refused. Goals: list64 and blanks64 loaded or
// refused within a few seconds and 300 MB, list7 loaded.
// Before the bound list64 took 13-32 s and 2.5 GB to load into the tabs and 46 s and 1.9 GB to verify, blanks64
// 10-22 s and 1 GB in the reader alone, batch8 12.8 s. Now (8 cores under a load of 30-35): list64 refused in
// 0.2-0.5 s and 19 MB, blanks64 read in 0.25-0.4 s and 16 MB, batch8 refused in 0.3-0.4 s and 19 MB, where reading
// and splitting the file takes 1.1-3.2 s and 128 MB; list7 read in 0.16-0.63 s and 17 MB against 0.24-0.31 s and
// 27 MB. In the windows the 64 MiB files stall them 0.2-0.43 s; list7 stalled the tabs 5.7-7.7 s (500 MB) and
// 过滤条件验证 15-18 s (270 MB), while the editor and the grid cell laid its whole text out when set and painted;
// now 0.07-0.18 s and 0.08-0.29 s, 18 MB each.
// Since every line is bounded as it is read (8 cores under a load of 5-10): blanks64, column64 and gaps64 are refused
// (a line, the lines past the bounds of a text file); zeros1g, zeros2g and line1g are refused in 0.08-0.16 s and
// 20 MB by each reader and stall the tabs and 过滤条件验证 0.08-0.17 s, where reading them through takes 0.46-6.6 s;
// lists27 is refused in 0.57-0.94 s and 132 MB (stall 0.59-0.81 s), where reading and splitting it takes 3.6-3.9 s
// and 412 MB. Before, a condition file of 1 GiB took 17 s and 2.1 GB to refuse, lists27 55.5 s and 6.2 GB to load.
#include "bench/pageHost.h"
#include "bench/procStatus.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/filterVerification.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/filterCHK.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "platform/ui/LongLineEdit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <map>

namespace {

enum File { List64, Blanks64, List7, Batch8, Column7, Column64, Gaps64, Zeros1G, Zeros2G, Line1G, Lists27 };

const char* const Names[] = {"list64",  "blanks64", "list7",  "batch8", "column7", "column64",
                             "gaps64",  "zeros1g",  "zeros2g", "line1g", "lists27"};

// The patterns of six remainders by the divisor, from 000000 on, each followed by the separator but the last.
QByteArray patternList(int count, int divisor, const QByteArray& separator = QByteArrayLiteral(","))
{
    QByteArray list;
    list.reserve(qsizetype(count) * 7);
    char pattern[6];
    for (int k = 0; k < count; ++k) {
        int v = k;
        for (int d = 5; d >= 0; --d) {
            pattern[d] = char('0' + v % divisor);
            v /= divisor;
        }
        if (k > 0)
            list += separator;
        list.append(pattern, 6);
    }
    return list;
}

QByteArray fileBytes(File file)
{
    const QByteArray head = Gbk::encode(QStringLiteral("[余数模式]\r\n启用=Yes\r\n方法=2\r\n除数=10\r\n模式="));
    switch (file) {
    case List64: {
        QByteArray list = patternList(9586981, 10); // 67,108,866 bytes: all of a million patterns, and more
        list.truncate(64 << 20);
        return head + list + "\r\n";
    }
    case Blanks64:
        return head + "000000" + QByteArray(" \t").repeated(32 << 20) + "\r\n";
    case List7:
        return head + patternList(1000000, 10) + "\r\n";
    case Batch8:
        return Gbk::encode(QStringLiteral("[F1]\r\n个数=1\r\n号码=")) + QByteArray(8 << 20, '1') + "\r\n";
    case Column7:
        return head + patternList(1000000, 10, "\r\n") + "\r\n";
    case Column64:
        return head + patternList(9586981, 10, "\r\n") + "\r\n";
    case Gaps64:
        return head + "000000\r\n" + QByteArray(" \t\r\n").repeated(16 << 20) + "000101\r\n";
    case Zeros1G:
    case Zeros2G:
    case Line1G:
        return head;
    case Lists27: {
        // The 27 lists of numbers, each of its own section's keys on.
        const QByteArray list = QByteArray("01 02 03 04 05 06 ").repeated(7999990 / 18);
        QByteArray bytes;
        for (const SectionSpec& section : conditionTable().sections) {
            bytes += Gbk::encode(QLatin1Char('[') + section.name + QStringLiteral("]\r\n启用=Yes\r\n"));
            for (const KeySpec& key : section.keys) {
                const bool isList = conditionFileLists()(ProfileLookup::folded(section.name),
                                                         ProfileLookup::folded(key.key));
                bytes += Gbk::encode(key.key + u'=') + (isList ? list : Gbk::encode(key.defaultValue)) + "\r\n";
            }
        }
        return bytes;
    }
    }
    return {};
}

// Past the head: zeros up to the file's size (sparse), or a line of digits.
bool writeTail(File file, QFile& out)
{
    switch (file) {
    case Zeros1G:
        return out.write("000101\r\n") > 0 && out.resize(qint64(1) << 30);
    case Zeros2G:
        return out.write("000101\r\n") > 0 && out.resize(qint64(2) << 30);
    case Line1G: {
        const QByteArray digits = QByteArray("0123456789").repeated(100 << 10);
        for (qint64 written = 0; written < (qint64(1) << 30); written += digits.size()) {
            if (out.write(digits) != digits.size())
                return false;
        }
        return out.write("\r\n") == 2;
    }
    default:
        return true;
    }
}

bool isHuge(File file)
{
    return file == Zeros1G || file == Zeros2G || file == Line1G;
}

// The files, written once.
const QString& pathOf(File file)
{
    static QTemporaryDir dir;
    static std::map<File, QString> paths;
    auto found = paths.find(file);
    if (found == paths.end()) {
        const QString path = dir.filePath(QString::fromLatin1(Names[file]));
        QFile out(path);
        const QByteArray bytes = fileBytes(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !writeTail(file, out))
            qFatal("cannot write %s", qPrintable(path));
        found = paths.emplace(file, path).first;
    }
    return found->second;
}

const UserSchemes& noSchemes()
{
    static const UserSchemes schemes;
    return schemes;
}

const DrawHistoryData& history()
{
    static const DrawHistoryData data = [] {
        std::vector<DrawRecord> draws;
        for (int d = 0; d < 10; ++d)
            draws.push_back(DrawRecord{2020001 + d, 1 + d, 5 + d, 9 + d, 13 + d, 17 + d, 21 + d, 1 + d});
        return DrawHistoryData::build(draws);
    }();
    return data;
}

template <typename Read> void measure(benchmark::State& state, Read read)
{
    double seconds = 0;
    double peak = 0;
    bool refused = false;
    for (auto _ : state) {
        const PeakRise rise;
        const Clock::time_point start = Clock::now();
        refused = read();
        seconds = secondsSince(start);
        peak = rise.mb();
    }
    state.counters["seconds"] = seconds;
    state.counters["peak_rss_mb"] = peak;
    state.counters["refused"] = refused ? 1 : 0;
}

void BM_Reference(benchmark::State& state)
{
    const File file = File(state.range(0));
    state.SetLabel(Names[file]);
    const QString& path = pathOf(file);
    measure(state, [&] {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        if (isHuge(file)) {
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            qint64 lines = 0;
            for (qint64 got; (got = in.read(chunk.data(), chunk.size())) > 0;)
                lines += QByteArrayView(chunk.constData(), got).count('\n');
            benchmark::DoNotOptimize(lines);
            return false;
        }
        const QByteArray bytes = in.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        // The list is decoded: a reader that keeps it can do no less.
        if (file == List7)
            benchmark::DoNotOptimize(Gbk::decode(lines.at(4)).size());
        if (file == Column7)
            benchmark::DoNotOptimize(Gbk::decode(bytes).size());
        benchmark::DoNotOptimize(lines.size());
        return false;
    });
}

void BM_LoadFilterConditions(benchmark::State& state)
{
    const File file = File(state.range(0));
    state.SetLabel(Names[file]);
    const QString& path = pathOf(file);
    measure(state, [&] {
        ConditionState conditions = startUpConditionState();
        ConditionPanel panel(conditions, noSchemes());
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const ConditionLoadResult result = LoadFilterConditions(in, panel);
        const bool refused = result.longValue || result.damage;
        if (!refused && conditions.text(QStringLiteral("ED_Filter_Rmode2")).isEmpty())
            state.SkipWithError("the list did not load");
        return refused;
    });
}

void BM_VerifyFilterConditions(benchmark::State& state)
{
    const File file = File(state.range(0));
    state.SetLabel(Names[file]);
    const QString& path = pathOf(file);
    measure(state, [&] {
        const VerificationResult result = verifyFilterConditions(path, history(), 5, noSchemes());
        return result.longValue || result.damage;
    });
}

void BM_ReadBatchFilterFile(benchmark::State& state)
{
    const File file = File(state.range(0));
    state.SetLabel(Names[file]);
    const QString& path = pathOf(file);
    measure(state, [&] {
        std::optional<ProfileLookup::LongValue> longValue;
        std::optional<TextDamage> damage;
        benchmark::DoNotOptimize(readBatchFilterFile(path, &longValue, nullptr, nullptr, &damage));
        return longValue || damage;
    });
}

// 校验 in 过滤条件验证, shown, with the file's name in Edit1: the verification and its rows shown.
void BM_VerifyInTheWindow(benchmark::State& state)
{
    const File file = File(state.range(0));
    state.SetLabel(Names[file]);
    FileDialogs dialogs;
    TFilterchkFrm frm(std::make_shared<const DrawHistoryData>(history()), noSchemes(), dialogs);
    frm.show();
    settle();
    frm.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(pathOf(file));
    auto* run = frm.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    measure(state, [&] {
        dialogs.messages = 0;
        run->click();
        settle();
        return dialogs.messages > 0;
    });
}

// Btn_LoadFilterClick over the shown filter tabs, 余数模式's tab in front, and the repaint that follows; counter
// longest_stall_ms: the longest the window's thread went without handling its events (sampled by a 10 ms timer).
void BM_LoadIntoTheFilterTabs(benchmark::State& state)
{
    const File file = File(state.range(0));
    state.SetLabel(Names[file]);
    FileDialogs dialogs;
    BenchPageHost host(&dialogs);
    auto* page = new BetFilterPage(host);
    page->setParent(&host.owner);
    host.owner.resize(1280, 900);
    page->resize(host.owner.size());
    host.owner.show();
    settle();
    // The tab of 余数模式 in front, made.
    auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageCtrl_Filter"));
    for (int t = 0; t < tabs->count() && !page->findChild<LongLineEdit*>(QStringLiteral("ED_Filter_Rmode2")); ++t) {
        tabs->setCurrentIndex(t);
        settle();
    }
    if (!page->findChild<LongLineEdit*>(QStringLiteral("ED_Filter_Rmode2"))) {
        state.SkipWithError("no editor of 余数模式");
        return;
    }
    dialogs.fileName = pathOf(file);
    StallWatch stalls;
    Clock::duration longest{};
    measure(state, [&] {
        dialogs.messages = 0;
        stalls.restart();
        page->Btn_LoadFilterClick();
        settle();
        longest = stalls.longest();
        return dialogs.messages > 0;
    });
    state.counters["longest_stall_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}

// Three runs of one read each, reported as min, median and max.
void threeRuns(benchmark::internal::Benchmark* bench)
{
    withSpread(bench->Iterations(1), 3);
}

} // namespace

BENCHMARK(BM_Reference)->DenseRange(List64, Lists27)->Unit(benchmark::kMillisecond)->Apply(threeRuns);
BENCHMARK(BM_LoadFilterConditions)
    ->DenseRange(List64, List7)
    ->DenseRange(Column7, Lists27)
    ->Unit(benchmark::kMillisecond)
    ->Apply(threeRuns);
BENCHMARK(BM_VerifyFilterConditions)
    ->DenseRange(List64, List7)
    ->DenseRange(Column7, Lists27)
    ->Unit(benchmark::kMillisecond)
    ->Apply(threeRuns);
BENCHMARK(BM_ReadBatchFilterFile)
    ->Arg(Batch8)
    ->DenseRange(Zeros1G, Line1G)
    ->Unit(benchmark::kMillisecond)
    ->Apply(threeRuns);
BENCHMARK(BM_VerifyInTheWindow)
    ->DenseRange(List64, List7)
    ->DenseRange(Zeros1G, Lists27)
    ->Unit(benchmark::kMillisecond)
    ->Apply(threeRuns);
BENCHMARK(BM_LoadIntoTheFilterTabs)
    ->DenseRange(List64, List7)
    ->DenseRange(Zeros1G, Lists27)
    ->Unit(benchmark::kMillisecond)
    ->Apply(threeRuns);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
