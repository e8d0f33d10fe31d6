// The verification of a condition file against a past draw: its own reading of every condition the file
// enables. A value past the limit of its box ends the run, quoted by its beginning.
#include "betting/filter/filterVerification.h"
#include "core/DrawHistory.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleSchemes.h"

#include <algorithm>

namespace {

// A hundred draws of fixed, varied numbers.
const DrawHistoryData& history()
{
    static const DrawHistoryData data = [] {
        std::vector<DrawRecord> draws;
        unsigned state = 12345;
        const auto next = [&state](int n) {
            state = state * 1103515245u + 12345u;
            return int((state >> 16) % unsigned(n));
        };
        for (int d = 0; d < 100; ++d) {
            DrawRecord draw{};
            draw[0] = 2020001 + d;
            std::vector<int> pool(33);
            for (int i = 0; i < 33; ++i)
                pool[size_t(i)] = i + 1;
            for (int p = 1; p <= 6; ++p) {
                const int pick = next(int(pool.size()));
                draw[size_t(p)] = pool[size_t(pick)];
                pool.erase(pool.begin() + pick);
            }
            std::sort(draw.begin() + 1, draw.begin() + 7);
            draw[7] = next(16) + 1;
            draws.push_back(draw);
        }
        return DrawHistoryData::build(draws);
    }();
    return data;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const UserSchemes schemes = fuzz::sampleSchemes();
    // The first byte picks the draw, also the first and the last.
    const int drawIndex = int(data[0]) % (history().count() + 1);
    const QString path = fuzz::writeScratch(QStringLiteral("conditions.txt"), fuzz::bytesOf(data + 1, size - 1));
    const VerificationResult result = verifyFilterConditions(path, history(), drawIndex, schemes);
    int met = 0;
    int failed = 0;
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        const VerificationRow& row = result.rows[i];
        FUZZ_CHECK("verification", row.number == i + 1, QString::number(row.number));
        met += row.verdict == Verdict::Met;
        failed += row.verdict == Verdict::Failed;
    }
    FUZZ_CHECK("verification", result.met == met && result.failed == failed,
               QStringLiteral("%1 met and %2 failed counted, %3 and %4 shown").arg(met).arg(failed)
                   .arg(result.met).arg(result.failed));
    FUZZ_CHECK("verification", !result.ended || !result.errorText.isEmpty(), QStringLiteral("ended without a reason"));
    // A refused file has no rows and no counts, which the window shows in place of the file's before it.
    FUZZ_CHECK("verification-refused", !result.refused() || (result.rows.isEmpty() && result.met == 0 && result.failed == 0),
               result.unreadable);
    // Its reason quotes at most the beginning of a value (quotedValue), with the field and what it takes: a value of
    // megabytes leaves it short.
    FUZZ_CHECK("verification-quoted", result.errorText.size() <= 400, result.errorText.left(400));
    result.summary();
    verificationRedsText(history(), drawIndex);
    verificationBlueText(history(), drawIndex);
    return 0;
}
