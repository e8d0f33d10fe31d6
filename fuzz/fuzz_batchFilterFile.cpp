// The batch filter's condition file ([F1], [F2], … and [容错]): read, written as 保存 writes it, read again.
#include "betting/filter/batchFilterFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Whether every text the read gave can stand in the file as it is: one with characters GBK lacks (a broken byte
// read as U+FFFD) would get "?" for them. Values are read whole, so none is cut and none ends in a blank.
bool writable(const BatchFilterFileData& data)
{
    for (const BatchCondition& c : data.conditions)
        if (!fuzz::writableText(c.numbers) || !fuzz::writableText(c.counts))
            return false;
    return fuzz::writableText(data.toleranceMin) && fuzz::writableText(data.toleranceMax);
}

QString described(const BatchFilterFileData& data)
{
    QString text =
        QStringLiteral("%1 conditions, tolerance %2 <%3> <%4>")
            .arg(data.conditions.size())
            .arg(data.toleranceOn ? QStringLiteral("on") : QStringLiteral("off"), data.toleranceMin, data.toleranceMax);
    for (const BatchCondition& c : data.conditions)
        text += QStringLiteral("; <%1> <%2>").arg(c.numbers, c.counts);
    return text;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("batch.txt"), fuzz::bytesOf(data, size));
    const std::optional<BatchFilterFileData> read = readBatchFilterFile(path);
    FUZZ_CHECK("batch-read", read.has_value(), QStringLiteral("a readable file was refused"));
    for (const BatchCondition& c : read->conditions)
        FUZZ_CHECK("batch-read", !c.numbers.isEmpty() && !c.counts.isEmpty(), described(*read));
    FUZZ_CHECK("batch-read", read->toleranceOn || (read->toleranceMin.isEmpty() && read->toleranceMax.isEmpty()),
               described(*read));

    // What a load puts in the window, saved, loads again as it was.
    if (!writable(*read))
        return 0;
    const QString savedPath = fuzz::scratchPath(QStringLiteral("batch-saved.txt"));
    FUZZ_CHECK("batch-round-trip", writeBatchFilterFile(savedPath, *read), QStringLiteral("the save failed"));
    const std::optional<BatchFilterFileData> back = readBatchFilterFile(savedPath);
    FUZZ_CHECK("batch-round-trip", back.has_value(), QStringLiteral("the saved file was refused"));
    FUZZ_CHECK("batch-round-trip",
               back->conditions == read->conditions && back->toleranceOn == read->toleranceOn &&
                   back->toleranceMin == read->toleranceMin && back->toleranceMax == read->toleranceMax,
               described(*read) + QStringLiteral(" / ") + described(*back));
    return 0;
}
