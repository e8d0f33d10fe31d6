// A file's lines read one at a time: whatever pieces the device hands over, the lines are those of the whole
// text split at once.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// Hands over at most step bytes per read, so that line ends fall on the edges of the reader's pieces.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray& bytes, qint64 step) : m_bytes(bytes), m_step(step) {}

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
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return qint64(m_bytes.size()) - m_at + QIODevice::bytesAvailable(); }

private:
    QByteArray m_bytes;
    qint64 m_step;
    qint64 m_at = 0;
};

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte sets the size of the device's pieces (1 to 256 bytes); the rest is the file.
    if (size == 0)
        return 0;
    const qint64 step = qint64(data[0]) + 1;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    const QList<QByteArray> expected = Gbk::splitLines(bytes);

    TrickleDevice device(bytes, step);
    if (!device.open(QIODevice::ReadOnly))
        fuzz::fail("line-reader", QStringLiteral("the device did not open"));
    Gbk::LineReader reader(device);
    QList<QByteArray> lines;
    QByteArray line;
    while (reader.next(line)) {
        lines.append(line);
        FUZZ_CHECK("line-reader-lines", lines.size() <= expected.size(),
                   QStringLiteral("more lines than %1").arg(expected.size()));
    }
    FUZZ_CHECK("line-reader-lines", lines == expected,
               QStringLiteral("%1 lines read, %2 expected, pieces of %3 bytes")
                   .arg(lines.size())
                   .arg(expected.size())
                   .arg(step));
    FUZZ_CHECK("line-reader-end", !reader.failed() && !reader.next(line), QStringLiteral("read past the end"));
    return 0;
}
