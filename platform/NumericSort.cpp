#include "platform/NumericSort.h"

#include <cmath>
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
    const double value = double(whole * scale + fraction) / double(scale);
    key = negative ? -value : value;
    return true;
}

// A row under sort: its key and where it stood.
using SortRow = std::pair<double, int>;

// Exchanges two rows (their cells move only once the sort is done, by the order it leaves).
void SwapGridRows(std::vector<SortRow>& rows, int rowA, int rowB)
{
    std::swap(rows[std::size_t(rowA)], rows[std::size_t(rowB)]);
}

template <bool Ascending> void sortRange(std::vector<SortRow>& rows, int first, int last)
{
    // The smaller part is sorted by a call and the larger by the loop: the parts are disjoint, so the rows
    // end as with two calls, and the depth stays logarithmic.
    while (first < last) {
        const double pivot = rows[std::size_t((first + last) / 2)].first;
        int i = first;
        int j = last;
        const auto key = [&rows](int at) { return rows[std::size_t(at)].first; };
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
    std::vector<SortRow> rows(keys.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {keys[i], int(i)};
    if (rows.size() > 1) {
        if (ascending)
            sortRange<true>(rows, 0, int(rows.size()) - 1);
        else
            sortRange<false>(rows, 0, int(rows.size()) - 1);
    }
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order[i] = rows[i].second;
    return order;
}
