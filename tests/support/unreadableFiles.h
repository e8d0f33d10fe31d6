#pragma once

#include "platform/FileReading.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The kinds of file a user may choose that cannot be read, made in a folder of the test's.
enum class UnreadableKind {
    Missing,
    Folder,
    DanglingLink,
    NoPermission,       // binds only a user who is not root
    RemovedAfterDialog, // there when the dialog answers, gone when it is read
    ReadFails,          // opens, and its first read fails
    Fifo,               // a named pipe: opening it waits for a writer
    Device,             // /dev/zero: reads without end
    DeviceLink,         // a link to /dev/urandom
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
    case UnreadableKind::Fifo:
        return "fifo";
    case UnreadableKind::Device:
        return "character device";
    case UnreadableKind::DeviceLink:
        return "link to a device";
    }
    return "";
}

inline constexpr UnreadableKind UnreadableKinds[] = {UnreadableKind::Missing,
                                                     UnreadableKind::Folder,
                                                     UnreadableKind::DanglingLink,
                                                     UnreadableKind::NoPermission,
                                                     UnreadableKind::RemovedAfterDialog,
                                                     UnreadableKind::ReadFails,
                                                     UnreadableKind::Fifo,
                                                     UnreadableKind::Device,
                                                     UnreadableKind::DeviceLink};

// The kinds that are there but no regular file.
inline bool unreadableKindNotRegular(UnreadableKind kind)
{
    return kind == UnreadableKind::Folder || kind == UnreadableKind::Fifo || kind == UnreadableKind::Device ||
           kind == UnreadableKind::DeviceLink;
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
    case UnreadableKind::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    case UnreadableKind::Device:
        return QStringLiteral("/dev/zero");
    case UnreadableKind::DeviceLink:
        return QFile::link(QStringLiteral("/dev/urandom"), path) ? path : QString();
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
    case UnreadableKind::Fifo:
    case UnreadableKind::Device:
    case UnreadableKind::DeviceLink:
        return FileReading::NotRegular;
    }
    return QString();
}

// Keeps a reader that waits on a pipe or reads a device without end from hanging the test. Every few seconds it
// opens the other end of a pipe at the path and closes it again, which only a reader waiting in the pipe's open
// lets it do: that reader goes on and reads an empty file, and fired() tells the test. A read still going after two
// minutes ends the program, naming the file.
class ReadWatchdog
{
public:
    explicit ReadWatchdog(const QString& path, std::chrono::seconds patience = std::chrono::seconds(5))
        : m_path(QFile::encodeName(path))
    {
        m_thread = std::thread([this, patience] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_ended.wait_for(lock, patience, [this] { return m_done; })) {
                struct stat info;
                if (::stat(m_path.constData(), &info) == 0 && S_ISFIFO(info.st_mode)) {
                    if (const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                        m_fired = true;
                        ::close(fd);
                    }
                }
                if (std::chrono::steady_clock::now() >= deadline)
                    qFatal("The read of %s did not end", m_path.constData());
            }
        });
    }
    ~ReadWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    ReadWatchdog(const ReadWatchdog&) = delete;
    ReadWatchdog& operator=(const ReadWatchdog&) = delete;

    // Whether a reader had to be woken from the pipe's open.
    bool fired() const { return m_fired; }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
