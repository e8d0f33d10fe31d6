#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <sys/stat.h>

// Everything under root, each entry by its relative path: a folder as "folder", a link as "link" and its
// target, a file as its permission bits in octal and its bytes. Two snapshots are equal exactly when the
// folders hold the same entries byte for byte.
inline QMap<QString, QByteArray> folderSnapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info
        {
        };
        QByteArray& entry = entries[QDir(root).relativeFilePath(path)];
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            entry = "gone";
        } else if (S_ISDIR(info.st_mode)) {
            entry = "folder";
        } else if (S_ISLNK(info.st_mode)) {
            entry = "link " + QFile::encodeName(QFile::symLinkTarget(path));
        } else {
            QFile file(path);
            entry = QByteArray::number(info.st_mode & 07777, 8) + ' ' +
                    (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return entries;
}
