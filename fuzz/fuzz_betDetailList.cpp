// The number list the bet-list detail window reads from its edits.
#include "fuzz/FuzzSupport.h"
#include "stats/detail/betDetailGroups.h"

#include <algorithm>

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::array<bool, 34> listed{};
    const bool any = ReadBetDetailList(text, listed);
    FUZZ_CHECK("detail-list", !listed[0], text);
    FUZZ_CHECK("detail-list", any == (std::find(listed.begin() + 1, listed.end(), true) != listed.end()), text);
    return 0;
}
