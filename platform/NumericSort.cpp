#include "platform/NumericSort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Plain decimals ("05", "-1", "2.3") are read by hand; the few other texts go to the full reader.
bool readPlainDecimal(const QString& text, double& key)
{
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    const bool negative = p != end && *p == u'-';
    if (negative)
        ++p;
    long long whole = 0;
    int digits = 0;
    for (; p != end && p->unicode() >= u'0' && p->unicode() <= u'9' && digits < 15; ++p, ++digits)
        whole = whole * 10 + (p->unicode() - u'0');
    if (digits == 0 || digits == 15)
        return false;
    long long fraction = 0;
    long long scale = 1;
    if (p != end && *p == u'.') {
        ++p;
        int decimals = 0;
        for (; p != end && p->unicode() >= u'0' && p->unicode() <= u'9' && decimals < 6; ++p, ++decimals) {
            fraction = fraction * 10 + (p->unicode() - u'0');
            scale *= 10;
        }
        if (decimals == 0 || decimals == 6)
            return false;
    }
    if (p != end)
        return false;
    // Both parts are exact in a double, so one division gives the correctly rounded value.
    const double value = scale == 1 ? double(whole) : double(whole * scale + fraction) / double(scale);
    key = negative ? -value : value;
    return true;
}

// A row under sort: its key and where it stood. Whole keys, the usual case, sort as 32-bit integers: the
// rows are half as large and the comparisons and exchanges are the same.
template <typename Key> struct SortRow
{
    Key key;
    int row;
};

// Exchanges two rows (their cells move only once the sort is done, by the order it leaves).
template <typename Key> void SwapGridRows(std::vector<SortRow<Key>>& rows, int rowA, int rowB)
{
    std::swap(rows[std::size_t(rowA)], rows[std::size_t(rowB)]);
}

template <bool Ascending, typename Key> void sortRange(std::vector<SortRow<Key>>& rows, int first, int last)
{
    // The smaller part is sorted by a call and the larger by the loop: the parts are disjoint, so the rows
    // end as with two calls, and the depth stays logarithmic.
    while (first < last) {
        const Key pivot = rows[std::size_t((first + last) / 2)].key;
        int i = first;
        int j = last;
        const auto key = [&rows](int at) { return rows[std::size_t(at)].key; };
        do {
            if constexpr (Ascending) {
                while (key(i) < pivot)
                    ++i;
                while (key(j) > pivot)
                    --j;
            } else {
                while (key(i) > pivot)
                    ++i;
                while (key(j) < pivot)
                    --j;
            }
            if (i <= j) {
                SwapGridRows(rows, i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - first < last - i) {
            if (first < j)
                sortRange<Ascending>(rows, first, j);
            first = i;
        } else {
            if (i < last)
                sortRange<Ascending>(rows, i, last);
            last = j;
        }
    }
}

template <typename Key> std::vector<int> sortedOrder(std::span<const double> keys, bool ascending)
{
    std::vector<SortRow<Key>> rows(keys.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {Key(keys[i]), int(i)};
    if (rows.size() > 1) {
        if (ascending)
            sortRange<true>(rows, 0, int(rows.size()) - 1);
        else
            sortRange<false>(rows, 0, int(rows.size()) - 1);
    }
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order[i] = rows[i].row;
    return order;
}

} // namespace

bool ReadSortKey(const QString& text, double& key)
{
    if (text.isEmpty()) {
        key = 0;
        return true;
    }
    if (readPlainDecimal(text, key))
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    key = value;
    return true;
}

std::vector<int> SortGridRows(std::span<const double> keys, bool ascending)
{
    const bool whole = std::all_of(keys.begin(), keys.end(), [](double key) {
        return key >= std::numeric_limits<int>::min() && key <= std::numeric_limits<int>::max() &&
               key == std::trunc(key);
    });
    return whole ? sortedOrder<int>(keys, ascending) : sortedOrder<double>(keys, ascending);
}
