#pragma once

#include "platform/FileReading.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The kinds of file a user may choose that cannot be read, made in a folder of the test's.
enum class UnreadableKind {
    Missing,
    Folder,
    DanglingLink,
    NoPermission, // binds only a user who is not root
    RemovedAfterDialog, // there when the dialog answers, gone when it is read
    ReadFails, // opens, and its first read fails
};

inline const char* unreadableKindName(UnreadableKind kind)
{
    switch (kind) {
    case UnreadableKind::Missing:
        return "missing";
    case UnreadableKind::Folder:
        return "folder";
    case UnreadableKind::DanglingLink:
        return "dangling link";
    case UnreadableKind::NoPermission:
        return "no read permission";
    case UnreadableKind::RemovedAfterDialog:
        return "removed after the dialog";
    case UnreadableKind::ReadFails:
        return "fails as it is read";
    }
    return "";
}

inline constexpr UnreadableKind UnreadableKinds[] = {UnreadableKind::Missing, UnreadableKind::Folder,
                                                     UnreadableKind::DanglingLink, UnreadableKind::NoPermission,
                                                     UnreadableKind::RemovedAfterDialog, UnreadableKind::ReadFails};

// Whether the kind can be made here: root reads a file whatever its permissions.
inline bool unreadableKindBinds(UnreadableKind kind)
{
    return kind != UnreadableKind::NoPermission || ::geteuid() != 0;
}

// The file of that kind named name in folder, holding content where it is a file; empty when it could not be made.
// A file to be removed after the dialog is still there.
inline QString makeUnreadable(const QString& folder, const QString& name, UnreadableKind kind,
                              const QByteArray& content = QByteArrayLiteral("01 02 03 04 05 06 07\r\n"))
{
    const QString path = QDir(folder).filePath(name);
    const auto write = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    switch (kind) {
    case UnreadableKind::Missing:
        return path;
    case UnreadableKind::Folder:
        return QDir(folder).mkdir(name) ? path : QString();
    case UnreadableKind::DanglingLink:
        return QFile::link(QDir(folder).filePath(name + QStringLiteral(".gone")), path) ? path : QString();
    case UnreadableKind::NoPermission:
        return write() && ::chmod(QFile::encodeName(path).constData(), 0) == 0 ? path : QString();
    case UnreadableKind::RemovedAfterDialog:
        return write() ? path : QString();
    case UnreadableKind::ReadFails:
        // A process's own memory reads from where nothing is mapped: its first bytes.
        return QStringLiteral("/proc/self/mem");
    }
    return QString();
}

// Why the refusal says the file of that kind cannot be read.
inline QString unreadableWhy(UnreadableKind kind)
{
    switch (kind) {
    case UnreadableKind::Missing:
    case UnreadableKind::RemovedAfterDialog:
        return FileReading::Missing;
    case UnreadableKind::Folder:
        return FileReading::Folder;
    case UnreadableKind::DanglingLink:
        return FileReading::DanglingLink;
    case UnreadableKind::NoPermission:
        return FileReading::NoPermission;
    case UnreadableKind::ReadFails:
        return qt_error_string(EIO);
    }
    return QString();
}
