#pragma once

#include <QString>

// Opens web addresses with the system's handler and starts programs.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Only http and https addresses (and mailto:) are opened; false for anything else or a failure.
    virtual bool openUrl(const QString& url) = 0;
    // Starts the program at an absolute path without arguments, detached, in workDir.
    virtual bool startProgram(const QString& program, const QString& workDir) = 0;
};
