// The engine's reading of date and time texts (StrToDate and its kin in expressions, dates in stored texts).
#include "expr/value/DateTime.h"
#include "fuzz/EngineClocks.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <string_view>

FUZZ_SET_UP_FIXED_DATE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QString shown = QString::fromLatin1(text.data(), qsizetype(text.size()));
    double serial = 0;
    if (expr::TryTextToDate(text, serial)) {
        // A date read is a whole day that decodes again.
        FUZZ_CHECK("date-text", std::isfinite(serial) && serial == std::floor(serial), shown);
        expr::DecodeDate(serial);
    }
    if (expr::TryTextToTime(text, serial))
        FUZZ_CHECK("time-text", serial >= 0 && serial < 1, shown);
    if (expr::TryTextToDateTime(text, serial))
        FUZZ_CHECK("date-time-text", std::isfinite(serial), shown);
    return 0;
}
