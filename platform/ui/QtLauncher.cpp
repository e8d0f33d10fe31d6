/*
 * Hands the system's URL handler only mailto links or web addresses, and starts only absolute
 * executable files as detached processes with no arguments.
 */
#include "platform/ui/QtLauncher.h"
#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool QtLauncher::openUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // A mailto link counts only with a path, its recipient; a bare "mailto:" is refused.
    const bool mail = parsed.isValid() && parsed.scheme().toLower() == QLatin1String("mailto") && !parsed.path().isEmpty();
    if (!mail && !isWebAddress(parsed))
        return false;
    return QDesktopServices::openUrl(parsed);
}

bool QtLauncher::startProgram(const QString& program, const QString& workDir)
{
    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(program, {}, workDir);
}
