/*
 * Reads integers from free text in one pass: each digit run is built into a 64-bit value, kept
 * when it lies between the bounds, and appended in text order; Count is then set from the list.
 */
#include "core/numberList.h"

#include <algorithm>
#include <limits>

MyStrToInt ParseNumberList(const QString& text, int boundA, int boundB)
{
    const qint64 low = std::min(boundA, boundB);
    const qint64 high = std::max(boundA, boundB);
    // One past the int maximum: "99999999999" stops at 2147483648 and fails the bounds test, never
    // wrapping.
    constexpr qint64 tooLarge = qint64(std::numeric_limits<int>::max()) + 1;

    MyStrToInt result;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p != end) {
        if (p->unicode() < '0' || p->unicode() > '9') {
            ++p;
            continue;
        }
        // Saturates above the int range, so any run, however long, stays out of bounds.
        qint64 value = 0;
        for (; p != end && p->unicode() >= '0' && p->unicode() <= '9'; ++p)
            value = std::min(value * 10 + (p->unicode() - '0'), tooLarge);
        if (value >= low && value <= high && value < tooLarge)
            result.Items.append(static_cast<int>(value));
    }
    // Set only after the scan, so Count always equals the number of Items.
    result.Count = static_cast<int>(result.Items.size());
    return result;
}
