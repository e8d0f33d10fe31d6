#pragma once

// The process's own figures as the kernel gives them (/proc/self/status), for the benchmarks that report memory.
#include <QByteArray>
#include <QFile>

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when missing.
inline long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}
