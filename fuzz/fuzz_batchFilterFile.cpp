// The batch filter's condition file: any bytes read as a file, the conditions compiled as a run compiles them,
// and what was read saved and read again.
#include "betting/batchFilterFile.h"
#include "fuzz/FuzzSupport.h"
#include "schemes/batchFilter.h"

namespace {

bool writable(const BatchFilterFileData& data)
{
    for (const BatchCondition& c : data.conditions)
        if (!fuzz::writableText(c.numbers) || !fuzz::writableText(c.counts))
            return false;
    return fuzz::writableText(data.toleranceMin) && fuzz::writableText(data.toleranceMax);
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("batch.txt"), fuzz::bytesOf(data, size));
    const std::optional<BatchFilterFileData> read = readBatchFilterFile(path);
    FUZZ_CHECK("batch-read", read.has_value(), QStringLiteral("a readable file was refused"));

    // A run's tables hold only reds 1..33 and counts 0..6, whatever the texts say.
    for (const BatchCondition& c : read->conditions) {
        const BatchCheck check = compileBatchCondition(c);
        FUZZ_CHECK("batch-compile", (check.group & ~(((std::uint64_t(1) << 34) - 1) & ~std::uint64_t(1))) == 0,
                   c.numbers);
        FUZZ_CHECK("batch-compile", (check.counts & 0x80) == 0, c.counts);
    }

    // What was read saves to a file that reads back the same.
    if (writable(*read)) {
        const QString again = fuzz::scratchPath(QStringLiteral("batch-saved.txt"));
        FUZZ_CHECK("batch-round-trip", writeBatchFilterFile(again, *read), again);
        const std::optional<BatchFilterFileData> reread = readBatchFilterFile(again);
        FUZZ_CHECK("batch-round-trip", reread && reread->conditions == read->conditions &&
                                           reread->toleranceOn == read->toleranceOn &&
                                           reread->toleranceMin == read->toleranceMin &&
                                           reread->toleranceMax == read->toleranceMax,
                   QStringLiteral("the saved conditions read back differently"));
    }
    return 0;
}
