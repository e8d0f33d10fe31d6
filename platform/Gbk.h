#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every text file of the program is GBK (code page 936). Readers accept LF and CRLF, writers write CRLF.
namespace Gbk {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

// Splits on CRLF, LF or a lone CR; a final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

// False when the file cannot be read; lines are decoded from GBK.
bool readLines(const QString& path, QStringList& lines);
bool readText(const QString& path, QString& text);

// Writes every line followed by CRLF, atomically (a failed write leaves the old file). False on failure.
bool writeLines(const QString& path, const QStringList& lines);
bool writeText(const QString& path, const QString& text);

} // namespace Gbk
