#pragma once

// The shell around one page for the benchmarks that open it: the shared state, a draw store without a file,
// dialogs that answer through a service of the benchmark's choice.
#include "bench/widgetBench.h"
#include "core/DrawStore.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"

#include <QWidget>

class BenchPageHost : public PageHost
{
public:
    explicit BenchPageHost(DialogService* dialogService = nullptr) : m_dialogs(dialogService ? dialogService : &silent)
    {
    }
    QWidget* ownerWindow() override { return &owner; }
    MainState& state() override { return shared; }
    DialogService& dialogs() override { return *m_dialogs; }
    Launcher& launcher() override { return noLauncher; }
    DrawStore& drawStore() override { return store; }
    QString statusText() const override { return status; }
    void setStatusText(const QString& text) override { status = text; }
    void repaintStatus() override {}
    void reloadDrawHistory() override {}
    void endProgram(const QString&, const QString&) override {}
    void requestProgramEnd() override {}
    void startOnlineUpdate() override {}

    QWidget owner;
    MainState shared;
    SilentDialogs silent;
    NoLauncher noLauncher;
    DrawStore store;
    QString status;

private:
    DialogService* m_dialogs;
};
