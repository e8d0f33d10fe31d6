#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/TextBounds.h"

// The whole file, empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes as the whole file; a test cannot go on without it.
inline QString writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The text as an editor saves it in UTF-16 (its "Unicode"): the byte order mark, then each unit in that order.
inline QByteArray utf16FileBytes(const QString& text, bool bigEndian = false)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += char(bigEndian ? u >> 8 : u & 0xFF);
        bytes += char(bigEndian ? u & 0xFF : u >> 8);
    }
    return bytes;
}

// Puts a file at every name a damaged file at path would be set aside under (<path>.damaged, .damaged.1 … .999):
// setDamagedFileAside then leaves it where it is.
inline void takeDamagedNames(const QString& path)
{
    for (int n = 0; n <= 999; ++n)
        writeFileBytes(path + QStringLiteral(".damaged") + (n ? u'.' + QString::number(n) : QString()), "taken");
}

// Eight lines of comments ("; xx…"), two bytes short of the most bytes a read of a text file takes: any line a
// writer adds to the file passes them, as its ninth line.
inline QByteArray fileNearTheMostBytes()
{
    QByteArray bytes;
    bytes.reserve(TextBounds::MaxFileBytes);
    for (int n = 0; n < 8; ++n)
        bytes += ';' + QByteArray(TextBounds::MaxLineBytes - (n < 7 ? 3 : 5), 'x') + "\r\n";
    return bytes;
}

// The bytes this process has read through the system so far (rchar of /proc/self/io), -1 when it cannot tell: a
// reader that is to stop early shows it read no more than it should.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}
