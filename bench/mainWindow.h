#pragma once

// The main window with every page, over a copy of the built program folder (TAVRIN_PROGRAM_DIR) with the real
// history, shown; for the benchmarks that time a step in the whole window.
#include "app/mainPages.h"
#include "bench/widgetBench.h"
#include "core/ui/main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

inline bool copyFolder(const QString& from, const QString& to)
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

struct BenchMainWindow
{
    // Empty error: the window is shown.
    BenchMainWindow()
    {
        const QString folder = dir.filePath(QStringLiteral("Tavrin"));
        if (!copyFolder(QStringLiteral(TAVRIN_PROGRAM_DIR), folder)) {
            error = "the program folder could not be copied";
            return;
        }
        env.appDir = folder;
        env.dialogs = &dialogs;
        env.launcher = &launcher;
        env.addPages = addMainPages;
        frm = TMainFrm::create(env);
        if (!frm) {
            error = "the main window could not be made";
            return;
        }
        frm->show();
        // Showing arms the online draw update: the benchmark fetches nothing.
        if (auto* timer = frm->findChild<QTimer*>(QStringLiteral("Timer2")))
            timer->stop();
        QApplication::processEvents();
    }
    ~BenchMainWindow()
    {
        if (frm)
            frm->hide();
    }

    QTemporaryDir dir;
    SilentDialogs dialogs;
    NoLauncher launcher;
    MainFrmEnv env;
    std::unique_ptr<TMainFrm> frm;
    const char* error = nullptr;
};
