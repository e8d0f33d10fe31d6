#pragma once

#include <QString>

// The program folder with a trailing "/": every file path of the program is built on it.
namespace AppDir {

// The folder with "/" appended unless it already ends with one.
QString withTrailingSlash(const QString& folder);
// The folder of the running executable, with a trailing "/".
QString ofExecutable();

} // namespace AppDir
