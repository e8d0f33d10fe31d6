// The streak analysis over the shipped history with a file of 100,000 number groups, 连续有出号 over 历史出号,
// timed as the window takes it: the file read, the draws taken and the workers. The reference does the same work
// plainly in the same iteration: the file read whole, decoded from GBK and split into lines, each line's digit
// runs read by hand into a group, and per group one loop over the draws that counts the group's reds, keeps the
// streaks and sums the counts for the averages.
// Goals: the group-file reader at most 3 x the hand split (plain digits and blanks, and GBK text with full-width
// commas); the run on one worker at most 1.5 x the plain reference, on two workers at most 0.8 x it.
#include "bench/coreMain.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "platform/Gbk.h"
#include "schemes/streak/TautoAnalysisThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int GroupCount = 100000;

double secondsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A file of the 100,000 groups, one a line: "01 05 12" (kind 0) or "组合：01，05，12" (kind 1).
const QString& groupFile(int kind)
{
    static QTemporaryDir dir;
    static const std::array<QString, 2> paths = [] {
        QRandomGenerator random(105);
        QString plain;
        QString gbk;
        for (int g = 0; g < GroupCount; ++g) {
            QStringList numbers;
            const int size = 3 + int(random.bounded(10));
            for (int i = 0; i < size; ++i)
                numbers << QStringLiteral("%1").arg(1 + random.bounded(33), 2, 10, QLatin1Char('0'));
            plain += numbers.join(u' ') + QStringLiteral("\r\n");
            gbk += QStringLiteral("组合：") + numbers.join(QStringLiteral("，")) + QStringLiteral("\r\n");
        }
        const QString a = dir.filePath(QStringLiteral("plain.txt"));
        const QString b = dir.filePath(QStringLiteral("gbk.txt"));
        if (!Gbk::writeBytes(a, Gbk::encode(plain)) || !Gbk::writeBytes(b, Gbk::encode(gbk)))
            std::fprintf(stderr, "the group files could not be written\n");
        return std::array<QString, 2>{a, b};
    }();
    return paths[kind];
}

// The hand split: the file read whole, decoded, split into lines, every run of digits of a line read as a number.
std::vector<myNoStru> handSplit(const QString& path)
{
    QByteArray bytes;
    if (!Gbk::readBytes(path, bytes))
        return {};
    const QStringList lines = Gbk::splitLines(Gbk::decode(bytes));
    std::vector<myNoStru> groups;
    groups.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        myNoStru group;
        bool any = false;
        int value = -1;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            const char16_t c = i < line.size() ? line.at(i).unicode() : u' ';
            if (c >= u'0' && c <= u'9') {
                value = std::min((value < 0 ? 0 : value * 10) + (c - u'0'), 100);
                continue;
            }
            if (value >= 1 && value <= 33) {
                group.InGroup[std::size_t(value - 1)] = 1;
                any = true;
            }
            value = -1;
        }
        if (any)
            groups.push_back(group);
    }
    return groups;
}

std::vector<myNoStru> readGroups(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readNumberGroups(file).value_or(std::vector<myNoStru>());
}

// The plain analysis of 连续有出号 over every draw: per group and draw the reds looked up in the group, the
// streak kept, the counts kept for the averages of the last 11 and 22.
void plainAnalysis(const std::vector<DrawRecord>& draws, std::vector<myNoStru>& groups)
{
    std::vector<int> counts(draws.size());
    for (myNoStru& g : groups) {
        int maxRun = 0;
        int run = 0;
        long long total = 0;
        for (std::size_t d = 0; d < draws.size(); ++d) {
            int r = 0;
            for (int i = 1; i <= 6; ++i)
                r += g.InGroup[std::size_t(draws[d][std::size_t(i)] - 1)];
            counts[d] = r;
            total += r;
            if (r > 0) {
                ++run;
            } else {
                maxRun = std::max(maxRun, run);
                run = 0;
            }
        }
        long long last11 = 0;
        long long last22 = 0;
        for (std::size_t k = 0; k < counts.size() && k < 22; ++k) {
            last22 += counts[counts.size() - 1 - k];
            if (k < 11)
                last11 += counts[counts.size() - 1 - k];
        }
        const int n = int(counts.size());
        g.MaxRun = maxRun;
        g.CurrentRun = run;
        g.Average = n > 0 ? double(total) / n : 0;
        g.AverageLast11 = n > 0 ? double(last11) / std::min(n, 11) : 0;
        g.AverageLast22 = n > 0 ? double(last22) / std::min(n, 22) : 0;
        g.Content = QStringLiteral("---");
    }
}

bool sameResults(const std::vector<myNoStru>& a, const std::vector<myNoStru>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].InGroup != b[k].InGroup || a[k].MaxRun != b[k].MaxRun || a[k].CurrentRun != b[k].CurrentRun ||
            std::abs(a[k].Average - b[k].Average) > 1e-12 || a[k].AverageLast11 != b[k].AverageLast11 ||
            a[k].AverageLast22 != b[k].AverageLast22)
            return false;
    }
    return true;
}

void BM_ReadGroupFile(benchmark::State& state)
{
    const QString& path = groupFile(int(state.range(0)));
    state.SetLabel(state.range(0) == 0 ? "digits and blanks" : "GBK, full-width commas");
    double readSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::vector<myNoStru> reference = handSplit(path);
        const auto t1 = Clock::now();
        const std::vector<myNoStru> groups = readGroups(path);
        const auto t2 = Clock::now();
        if (groups.size() != std::size_t(GroupCount) || !sameResults(groups, reference))
            state.SkipWithError("the reader and the hand split differ");
        referenceSeconds += secondsBetween(t0, t1);
        readSeconds += secondsBetween(t1, t2);
        state.SetIterationTime(secondsBetween(t1, t2));
    }
    state.counters["reference_ms"] = referenceSeconds * 1e3 / double(state.iterations());
    state.counters["vs_hand_split"] = readSeconds / referenceSeconds;
}
BENCHMARK(BM_ReadGroupFile)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond), 7);
});

// The window's run (file, draws, workers) against the plain reference, on one worker and on two.
void BM_StreakRun(benchmark::State& state)
{
    const QString& path = groupFile(0);
    const DrawHistoryData& history = realHistory();
    const int workers = int(state.range(0));
    double runSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<myNoStru> reference = handSplit(path);
        plainAnalysis(history.DrawHistory, reference);
        const auto t1 = Clock::now();
        StreakAnalysisRun run(StreakDraws::fromHistory(history), readGroups(path), HistoryMode, 0, 0);
        runStreakAnalysis(run, workers);
        const auto t2 = Clock::now();
        if (!sameResults(run.Groups, reference))
            state.SkipWithError("the run and the reference differ");
        referenceSeconds += secondsBetween(t0, t1);
        runSeconds += secondsBetween(t1, t2);
        state.SetIterationTime(secondsBetween(t1, t2));
    }
    state.counters["reference_ms"] = referenceSeconds * 1e3 / double(state.iterations());
    state.counters["vs_plain"] = runSeconds / referenceSeconds;
}
BENCHMARK(BM_StreakRun)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Arg(1)->Arg(2)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond), 7);
});

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
