#include "expr/value/FileBytes.h"

#include "expr/value/RunMemory.h"

#include <QFile>

#include <algorithm>

namespace expr {

bool ReadWholeFile(QFile& file, FileValue kind, QByteArray& bytes)
{
    const auto check = [kind](uint64_t size) {
        if (kind == FileValue::String)
            CheckStringSize(size);
        else
            CheckBlockSize(size);
    };
    const uint64_t limit = AllocationLimit();
    const qint64 announced = std::max<qint64>(file.size(), 0);
    check(uint64_t(announced));
    bytes.clear();
    bytes.reserve(qsizetype(announced) + 1);
    constexpr qint64 Step = 64 * 1024;
    for (;;) {
        // One byte past the limit tells a longer file; no more is read.
        const qint64 wanted = qint64(std::min<uint64_t>(Step, limit + 1 - uint64_t(bytes.size())));
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(wanted));
        const qint64 got = file.read(bytes.data() + at, wanted);
        bytes.resize(at + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0)
            return false;
        check(uint64_t(bytes.size()));
        if (got == 0)
            return true;
    }
}

} // namespace expr
