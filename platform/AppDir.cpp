/*
 * Gives folder paths with a trailing slash, including the running executable's own folder.
 */
#include "platform/AppDir.h"

#include <QCoreApplication>

namespace AppDir {

QString withTrailingSlash(const QString& folder)
{
    // An empty folder yields "/", since it does not end with a slash.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ofExecutable()
{
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

} // namespace AppDir
