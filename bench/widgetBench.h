#pragma once

// What the benchmarks that make widgets share: dialogs that answer nothing or name one file to open, a launcher
// that starts nothing, a file writer, and a main that runs them on the offscreen platform unless a display
// platform is asked for.
#include "platform/DialogService.h"
#include "platform/Launcher.h"

#include <QApplication>
#include <QFile>

#include <functional>

#include <benchmark/benchmark.h>

class SilentDialogs : public DialogService
{
public:
    Button message(QWidget*, const QString&, const QString&, Icon, Buttons, Button) override { return Ok; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, int*) override { return {}; }
    bool chooseColor(QWidget*, int&) override { return false; }
};

// The file dialog answers with the file to load; the messages are counted, not shown.
class FileDialogs : public SilentDialogs
{
public:
    QString fileName;
    int messages = 0;
    Button message(QWidget*, const QString&, const QString&, Icon, Buttons, Button) override
    {
        ++messages;
        return Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return fileName; }
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class NoLauncher : public Launcher
{
public:
    bool openUrl(const QString&) override { return false; }
    bool startProgram(const QString&, const QString&) override { return false; }
};

// beforeQuit frees what the benchmarks made while the application still stands.
inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}
