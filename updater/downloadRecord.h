#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a check makes in temp (the folder itself when the check made it, and each download), recorded in the
// program folder before it is made. A check that ends takes all of it away; so does the updater's next start
// after a check that was killed. Nothing else in temp is touched, whatever the record says: the main program
// keeps files of its own there.
namespace DownloadRecord {

// The record's name in the program folder.
inline const QString FileName = QStringLiteral("update.downloads");

// The paths a record names, relative to the program folder, in the order they were made: "temp/" for the folder,
// "temp/" + a plain name for a download. Lines that are neither are dropped.
QStringList pathsIn(const QByteArray& bytes);
// Records a path (as pathsIn gives them) before it is made; false when the record cannot be written, with the
// system's error in error (when given).
bool add(const QString& programDir, const QString& relative, int* error = nullptr);
// Removes what the record names, the last made first (the folder only when it is empty), then the record.
void discard(const QString& programDir);
// Removes the record alone: an install has put what it names in place.
void forget(const QString& programDir);

} // namespace DownloadRecord
