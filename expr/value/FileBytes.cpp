/*
 * Reads whole files into engine values, checking the size against the string or block limit before
 * reading (from the reported size) and again after (from the bytes read), and decodes engine file
 * names from GBK.
 */
#include "expr/value/FileBytes.h"

#include "expr/value/RunMemory.h"
#include "platform/Gbk.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace expr {

QString FileNameOf(const std::string& name)
{
    return Gbk::decode(QByteArray::fromStdString(name));
}

bool ReadWholeFile(QFile& file, FileValue kind, QByteArray& bytes)
{
    const auto check = [kind](uint64_t size) {
        if (kind == FileValue::String)
            CheckStringSize(size);
        else
            CheckBlockSize(size);
    };
    // A size below zero, as a sequential device may report, is checked as 0, so only the bytes
    // actually read can fail this file.
    check(uint64_t(std::max<qint64>(file.size(), 0)));
    // One byte past the limit tells a longer file; no more is read.
    const uint64_t limit = std::min<uint64_t>(AllocationLimit(), uint64_t(std::numeric_limits<qint64>::max() - 1));
    if (!Gbk::readAtMost(file, qint64(limit) + 1, bytes))
        return false;
    check(uint64_t(bytes.size()));
    return true;
}

} // namespace expr
