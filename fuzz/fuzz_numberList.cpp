// The number-list reader behind the typed selections, the paste menus and the condition edits.
#include "core/numberList.h"
#include "fuzz/FuzzSupport.h"

#include <climits>

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the bounds, the rest is the text.
    const int boundA = int(int8_t(data[0])) * 3;
    const int boundB = int(data[1]) * 9;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const MyStrToInt list = ParseNumberList(text, boundA, boundB);
    FUZZ_CHECK("number-list", list.Count == list.Items.size(), QString::number(list.Count));

    // The reference reading: every maximal run of ASCII digits, kept when it lies between the bounds.
    QVector<int> expected;
    const int low = std::min(boundA, boundB);
    const int high = std::max(boundA, boundB);
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] < u'0' || text[i] > u'9') {
            ++i;
            continue;
        }
        long long value = 0;
        bool tooLarge = false;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            value = value * 10 + (text[i].unicode() - u'0');
            if (value > INT_MAX) {
                tooLarge = true;
                value = INT_MAX;
            }
        }
        if (!tooLarge && value >= low && value <= high)
            expected.append(int(value));
    }
    FUZZ_CHECK("number-list", list.Items == expected, text);
    return 0;
}
