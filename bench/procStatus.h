#pragma once

// The process's own figures as the kernel gives them (/proc/self/status), for the benchmarks that report memory.
#include <QByteArray>
#include <QFile>

#include <malloc.h>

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

// How far the peak resident memory rises over a run, in MB.
class PeakRise
{
public:
    PeakRise()
    {
        // What earlier runs freed is given back first, so that the peak counts what this run takes.
        malloc_trim(0);
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        m_before = statusKb("VmRSS");
    }
    double mb() const { return double(statusKb("VmHWM") - m_before) / 1024.0; }

private:
    long m_before = 0;
};
