// The main window over a copy of the built program folder with the real history, shown on its first page:
// reloading the draw history (the draw table read, the omission tables built, the shown page refreshed).
#include "app/mainPages.h"
#include "core/ui/main.h"
#include "platform/DialogService.h"
#include "platform/Launcher.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class SilentDialogs : public DialogService
{
public:
    Button message(QWidget*, const QString&, const QString&, Icon, Buttons) override { return Ok; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, int*) override { return {}; }
    bool chooseColor(QWidget*, int&) override { return false; }
};

class NoLauncher : public Launcher
{
public:
    bool openUrl(const QString&) override { return false; }
    bool startProgram(const QString&, const QString&) override { return false; }
};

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
