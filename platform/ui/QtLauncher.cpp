#include "platform/ui/QtLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool QtLauncher::openUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (web ? parsed.host().isEmpty() : (scheme != QLatin1String("mailto") || parsed.path().isEmpty()))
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
