#pragma once

#include "platform/TextBounds.h"

#include <QString>
#include <QStringList>

// Writing the program's text files so that their readers take them whole again. Each reader stops at the first line
// past the bounds of a text file (TextBounds); a write whose bytes would pass them is refused with nothing written,
// as the read would lose what stands from there on. IniFile::save checks its bytes the same way.

// The message of a write refused so: the line and the bound, the file last; then, on a line of its own, shorten:
// what the user can shorten.
QString textWriteRefusal(const QString& file, const TextDamage& damage, const QString& shorten = {},
                         const TextBounds& bounds = {});
// The message of a write to a file read only up to its damage that could not be set aside: the lines read, written in
// its place, would lose every line after the damage, so nothing is written while the file stands so.
QString damagedFileWriteRefusal(const QString& file, const TextDamage& damage);

// Writes every line followed by CRLF in GBK, atomically, as Gbk::writeLines does: the same bytes. False when nothing
// was written: refusal, when given, then holds textWriteRefusal with shorten when the bytes would pass the bounds,
// and is empty when the file could not be written.
bool writeTextLines(const QString& path, const QStringList& lines, QString* refusal = nullptr,
                    const QString& shorten = {});
