/*
 * Measures how far the process's peak resident memory rises from the moment a PeakMemory is made,
 * reading both values from /proc/self/status.
 */
#include "tests/support/PeakMemory.h"
#include "tests/support/Sanitized.h"

#include <QByteArray>
#include <QFile>

namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes; -1 when missing.
qint64 statusBytes(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon makes "VmRSS" match only its own line. "VmHWM:  2048 kB" gives 2048 * 1024 =
        // 2097152 bytes.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

PeakMemory::PeakMemory()
{
#if !TAVRIN_SANITIZED
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 to clear_refs resets the kernel's peak to the current resident size. If that
    // fails, m_start stays -1 and growth() reports -1.
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return;
    clear.close();
    m_start = statusBytes("VmRSS");
#endif
}

qint64 PeakMemory::growth() const
{
    if (m_start < 0)
        return -1;
    const qint64 peak = statusBytes("VmHWM");
    return peak < 0 ? -1 : peak - m_start;
}
