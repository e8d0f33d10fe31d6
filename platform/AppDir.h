#pragma once

#include <QString>

// The program folder with a trailing "/": every file path of the program is built on it.
namespace AppDir {

QString withTrailingSlash(const QString& folder);
// The folder of the running executable.
QString ofExecutable();

} // namespace AppDir
