#pragma once

#include "platform/Launcher.h"

#include <QList>
#include <QStringList>

// Records what the program asks to open or start and starts nothing.
class FakeLauncher : public Launcher
{
public:
    struct Program
    {
        QString program;
        QString workDir;
    };

    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QString& workDir) override;

    const QStringList& urls() const { return m_urls; }
    const QList<Program>& programs() const { return m_programs; }
    // What openUrl and startProgram answer; true unless set.
    void setResult(bool result) { m_result = result; }
    void clear();

private:
    QStringList m_urls;
    QList<Program> m_programs;
    bool m_result = true;
};
