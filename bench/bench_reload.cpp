// The main window over a copy of the built program folder with the real history, shown on its first page:
// reloading the draw history (the draw table read, the omission tables built, the shown page refreshed).
#include "app/mainPages.h"
#include "bench/widgetBench.h"
#include "core/ui/main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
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

void BM_ReloadDrawHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tavrin"));
    if (!copyFolder(QStringLiteral(TAVRIN_PROGRAM_DIR), folder)) {
        state.SkipWithError("the program folder could not be copied");
        return;
    }
    SilentDialogs dialogs;
    NoLauncher launcher;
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
    for (auto _ : state) {
        frm->reloadDrawHistory();
        QApplication::processEvents();
    }
    frm->hide();
}
BENCHMARK(BM_ReloadDrawHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
