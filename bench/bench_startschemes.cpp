// The start of the main window over a copy of the built program folder with the real history: creation (the
// settings, the schemes, every page, the draw history) and the first showing, with no interval scheme and
// with 100,000 of them in UserSet/Areas.txt. Goal: the start with 100,000 schemes takes at most 1.2 times the
// start with none (both measured in the same run).
#include "app/mainPages.h"
#include "bench/widgetBench.h"
#include "core/ui/main.h"
#include "platform/Gbk.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// Schemes of two zones each, as the interval manager writes them.
bool writeAreaSchemes(const QString& path, int count)
{
    QByteArray bytes;
    bytes.reserve(count * 80);
    for (int n = 1; n <= count; ++n) {
        const QByteArray number = QByteArray::number(n);
        bytes += "[Area" + number + "]\r\nName=" + Gbk::encode(QStringLiteral("方案")) + number +
                 "\r\naCount=2\r\naName1=A\r\naNo1=1 2 3 4 5\r\naName2=B\r\naNo2=20 21 22 23\r\n";
    }
    if (count > 0)
        bytes += "[Used]\r\nidx=1\r\n";
    return Gbk::writeBytes(path, bytes);
}

void BM_StartWithAreaSchemes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tavrin"));
    if (!copyFolder(QStringLiteral(TAVRIN_PROGRAM_DIR), folder) ||
        !writeAreaSchemes(folder + QStringLiteral("/UserSet/Areas.txt"), int(state.range(0)))) {
        state.SkipWithError("the program folder could not be made");
        return;
    }
    SilentDialogs dialogs;
    NoLauncher launcher;
    for (auto _ : state) {
        MainFrmEnv env;
        env.appDir = folder;
        env.dialogs = &dialogs;
        env.launcher = &launcher;
        env.addPages = addMainPages;
        std::unique_ptr<TMainFrm> frm = TMainFrm::create(env);
        if (!frm) {
            state.SkipWithError("the main window could not be made");
            return;
        }
        frm->show();
        // Showing arms the online draw update: the benchmark fetches nothing.
        if (auto* timer = frm->findChild<QTimer*>(QStringLiteral("Timer2")))
            timer->stop();
        QApplication::processEvents();
        state.PauseTiming();
        frm.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["schemes"] = double(state.range(0));
}
BENCHMARK(BM_StartWithAreaSchemes)
    ->ArgName("schemes")
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(3)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
