#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A device over bytes that hands over at most step bytes per read, so that line ends and characters fall on the
// edges of the pieces a reader takes. Shared by tests and fuzz targets.
class TrickleDevice : public QIODevice
{
public:
    // A seekable one is read as a file is: a reader may look through it first and go back.
    TrickleDevice(const QByteArray& bytes, qint64 step, bool seekable = false)
        : m_bytes(bytes), m_step(step), m_seekable(seekable)
    {
    }
    // The bytes a reader took so far.
    qint64 handedOut() const { return m_at; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min({maxSize, m_step, qint64(m_bytes.size()) - m_at});
        if (n <= 0)
            return 0;
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return !m_seekable; }
    qint64 size() const override { return m_seekable ? qint64(m_bytes.size()) : QIODevice::size(); }
    bool seek(qint64 pos) override
    {
        if (!m_seekable || pos < 0 || pos > qint64(m_bytes.size()) || !QIODevice::seek(pos))
            return false;
        m_at = pos;
        return true;
    }
    qint64 bytesAvailable() const override { return qint64(m_bytes.size()) - m_at + QIODevice::bytesAvailable(); }

private:
    QByteArray m_bytes;
    qint64 m_step;
    bool m_seekable;
    qint64 m_at = 0;
};
