// The program's start over a damaged file of its own, in a copy of the built program folder with the real history:
//   settings1g, settings2g  YarvSet.ini, a valid head followed by zeros up to 1 GiB and 2 GiB (a crash can leave
//                           such a tail; made sparse);
//   areas1g, expression1g   UserSet/Areas.txt and UserSet/Expression.txt, a scheme followed by zeros up to 1 GiB;
//   settingslines           YarvSet.ini crafted to the bounds: 2,000,000 keys of 31 bytes, 64 MiB, which is read.
// BM_Start times the main window's making and first showing: the start reads what stands before the damage, sets
// the file aside (renamed, the lines read written back) and names it in one message. BM_ManagerRead times what a
// manager's read of such a file costs (the settings reader of the interval and matrix managers' saves, the
// expression manager's list), which the start spares them. Both against the least any reader does: reading the file
// through and counting its lines. Counters: seconds; peak_rss_mb, how far the peak resident memory rose over the
// run; messages, the messages shown (1: the file was named). Goal: a damaged file costs at most 5 s and 300 MB.
// Before the bounds the 1 GiB YarvSet.ini showed the window after 41 s at 4.1 GB, the 2 GiB one ended every start
// (std::bad_alloc), Areas.txt took the interval manager 30.6 s and 5.2 GB, Expression.txt the expression manager
// 33 s and 4.1 GB. Now (8 cores under a load of 5-10): each damaged file's start takes 0.1-1.9 s and 64-145 MB with
// its one message, a manager's read 0.49-0.94 s and 64 MB, where reading the file through takes 0.52-6 s; the
// crafted settingslines, within the bounds, starts in 5.6-6.8 s at 664 MB (the settings reader holds each of its
// two million lines), where reading it takes 0.03 s.
#include "bench/mainWindow.h"
#include "bench/procStatus.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "core/schemeLoading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "schemes/expression/ExpressionList.h"

#include <QFileInfo>

namespace {

enum File { Settings1G, Settings2G, Areas1G, Expression1G, SettingsLines };

const char* const Names[] = {"settings1g", "settings2g", "areas1g", "expression1g", "settingslines"};

QString relativePath(File file)
{
    switch (file) {
    case Settings1G:
    case Settings2G:
    case SettingsLines:
        return QStringLiteral("YarvSet.ini");
    case Areas1G:
        return SchemeLoading::AreasFile;
    case Expression1G:
        return SchemeLoading::ExpressionFile;
    }
    return {};
}

QByteArray headOf(File file)
{
    switch (file) {
    case Settings1G:
    case Settings2G:
        return QByteArrayLiteral("[FB]\r\nRed=5\r\n[ExitBox]\r\nShow=1\r\n");
    case Areas1G:
        return Gbk::encode(QStringLiteral("[Area1]\r\nName=甲\r\naCount=1\r\naName1=一\r\naNo1=1 2 3\r\n"));
    case Expression1G:
        return Gbk::encode(QStringLiteral("[Expression]\r\nExp1=①+②\r\nName1=前两\r\n"));
    case SettingsLines: {
        QByteArray bytes = headOf(Settings1G) + "[Many]\r\n";
        for (int k = 0; bytes.size() + 33 <= TextBounds::MaxFileBytes && k < TextBounds::MaxFileLines - 6; ++k)
            bytes += QByteArray::number(k).rightJustified(8, 'k') + '=' + QByteArray(22, 'v') + "\r\n";
        return bytes;
    }
    }
    return {};
}

// The copy of the program folder every run starts in.
const QString& programFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString path = dir.filePath(QStringLiteral("Tavrin"));
        if (!copyFolder(QStringLiteral(TAVRIN_PROGRAM_DIR), path))
            qFatal("the program folder could not be copied");
        return path;
    }();
    return folder;
}

// The damaged file in the folder, made again for every run, and no copy set aside by an earlier one.
QString damage(File file)
{
    const QString path = programFolder() + u'/' + relativePath(file);
    QDir folder = QFileInfo(path).dir();
    folder.mkpath(QStringLiteral("."));
    for (const QString& aside : folder.entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged*")}))
        folder.remove(aside);
    QFile out(path);
    const qint64 size = file == SettingsLines ? 0 : qint64(file == Settings2G ? 2 : 1) << 30;
    if (!out.open(QIODevice::WriteOnly) || out.write(headOf(file)) <= 0 || (size > 0 && !out.resize(size)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

template <typename Run> void measure(benchmark::State& state, Run run)
{
    double seconds = 0;
    double peak = 0;
    int messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = damage(File(state.range(0)));
        state.ResumeTiming();
        const PeakRise rise;
        const Clock::time_point start = Clock::now();
        messages = run(path);
        seconds = secondsSince(start);
        peak = rise.mb();
    }
    state.SetLabel(Names[state.range(0)]);
    state.counters["seconds"] = seconds;
    state.counters["peak_rss_mb"] = peak;
    state.counters["messages"] = messages;
}

void BM_Reference(benchmark::State& state)
{
    measure(state, [](const QString& path) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return 0;
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        qint64 lines = 0;
        for (qint64 got; (got = in.read(chunk.data(), chunk.size())) > 0;)
            lines += QByteArrayView(chunk.constData(), got).count('\n');
        benchmark::DoNotOptimize(lines);
        return 0;
    });
}

void BM_Start(benchmark::State& state)
{
    measure(state, [&](const QString&) {
        FileDialogs dialogs;
        NoLauncher launcher;
        MainFrmEnv env;
        env.appDir = programFolder();
        env.dialogs = &dialogs;
        env.launcher = &launcher;
        env.addPages = addMainPages;
        std::unique_ptr<TMainFrm> frm = TMainFrm::create(env);
        if (!frm) {
            state.SkipWithError("the main window could not be made");
            return 0;
        }
        frm->show();
        if (auto* timer = frm->findChild<QTimer*>(QStringLiteral("Timer2")))
            timer->stop();
        QApplication::processEvents();
        frm->hide();
        return dialogs.messages;
    });
}

void BM_ManagerRead(benchmark::State& state)
{
    measure(state, [](const QString& path) {
        if (path.endsWith(SchemeLoading::ExpressionFile)) {
            ExpressionList list(programFolder() + u'/', programFolder() + QStringLiteral("/YarvSet.ini"));
            return list.load() ? 1 : 0;
        }
        return IniFile(path).damage() ? 1 : 0;
    });
}

// Three runs of one start each, reported as min, median and max.
void threeRuns(benchmark::internal::Benchmark* bench)
{
    withSpread(bench->Iterations(1), 3);
}

} // namespace

BENCHMARK(BM_Reference)->DenseRange(Settings1G, SettingsLines)->Unit(benchmark::kMillisecond)->Apply(threeRuns);
BENCHMARK(BM_Start)->DenseRange(Settings1G, SettingsLines)->Unit(benchmark::kMillisecond)->Apply(threeRuns);
BENCHMARK(BM_ManagerRead)->DenseRange(Settings1G, SettingsLines)->Unit(benchmark::kMillisecond)->Apply(threeRuns);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
