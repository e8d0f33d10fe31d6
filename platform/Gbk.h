#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every text file of the program is GBK (code page 936). Readers accept CRLF, LF and a lone CR; writers
// write CRLF. Bytes that are not valid GBK decode to U+FFFD; characters GBK lacks encode to a substitute.
namespace Gbk {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

// Splits on CRLF, LF or a lone CR; a final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

// False when the file cannot be read; lines are decoded from GBK.
bool readLines(const QString& path, QStringList& lines);
// The whole file decoded, every line end turned into "\n".
bool readText(const QString& path, QString& text);

// Writes every line followed by CRLF, atomically (a failed write leaves the old file). False on failure.
bool writeLines(const QString& path, const QStringList& lines);
// Writes the text with each of its line ends (CRLF, LF or CR) written as CRLF, atomically. False on failure.
bool writeText(const QString& path, const QString& text);

} // namespace Gbk
