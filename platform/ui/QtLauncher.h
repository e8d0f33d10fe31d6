#pragma once

#include "platform/Launcher.h"

// The launcher of the running program: the system's URL handler and detached processes.
class QtLauncher : public Launcher
{
public:
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QString& workDir) override;
};
