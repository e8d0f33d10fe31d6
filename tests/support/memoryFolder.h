#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// A QTemporaryDir template in memory where the system has such a folder: an install syncs every change to disk,
// and tests that stop installs at every step make thousands of them.
inline QString memoryFolderTemplate(const QString& name)
{
    const QString shared = QStringLiteral("/dev/shm");
    return (QFileInfo(shared).isWritable() ? shared : QDir::tempPath()) + u'/' + name + QStringLiteral("-XXXXXX");
}
