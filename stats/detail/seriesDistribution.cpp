/*
 * Builds the column layout and the omission counters of an integer series' distribution grid.
 * DistributionColumnValues orders the values min … max. The constructor maps each value to a
 * column and records, per value, the ascending points where it occurs and, per point, its previous
 * occurrence. omissionBefore and counter answer from those records without rescanning. The
 * TextTable functions place texts three to a row below a heading row.
 */
#include "stats/detail/seriesDistribution.h"

#include "analysis/groups/numberAnalysis.h"
#include "core/metrics.h"

#include <algorithm>
#include <climits>

std::vector<int> DistributionColumnValues(int min, int max, int order)
{
    std::vector<int> ascending;
    if (max < min)
        return ascending;
    ascending.reserve(std::size_t(max - min + 1));
    for (int v = min; v <= max; ++v)
        ascending.push_back(v);
    std::vector<int> result;
    result.reserve(ascending.size());
    const auto take = [&](auto keep) {
        for (int v : ascending) {
            if (keep(v))
                result.push_back(v);
        }
    };
    // Example for 0 … 5: odd/even gives 1 3 5 0 2 4 and remainder 3 gives 0 3 1 4 2 5. An unlisted
    // order stays ascending.
    switch (order) {
    case DistributionDescending:
        result.assign(ascending.rbegin(), ascending.rend());
        break;
    case DistributionOddEven:
        take([](int v) { return v % 2 != 0; });
        take([](int v) { return v % 2 == 0; });
        break;
    case DistributionPrimeComposite:
        take([](int v) { return IsPrimeNumber(v); });
        take([](int v) { return !IsPrimeNumber(v); });
        break;
    case DistributionRemainder3:
        for (int r = 0; r < 3; ++r)
            take([r](int v) { return v % 3 == r; });
        break;
    default:
        result = std::move(ascending);
        break;
    }
    return result;
}

SeriesDistribution::SeriesDistribution(std::span<const int> values, int order) : m_values(values.begin(), values.end())
{
    const int min = MinOfNonNegInts(values);
    // On INT_MAX, m_max stays −1 below m_min 0. columnCount() is then the three lead columns, and
    // columnOf returns −1 for every value.
    if (min == INT_MAX)
        return;
    m_min = min;
    m_max = MaxOfInts(values);
    m_columnValues = DistributionColumnValues(m_min, m_max, order);
    const std::size_t span = std::size_t(m_max - m_min + 1);
    m_columnOfValue.assign(span, -1);
    for (std::size_t k = 0; k < m_columnValues.size(); ++k)
        m_columnOfValue[std::size_t(m_columnValues[k] - m_min)] = DistributionLeadColumns + int(k);
    m_hits.resize(span);
    m_previous.assign(m_values.size(), -1);
    for (std::size_t j = 0; j < m_values.size(); ++j) {
        const int v = m_values[j];
        // Values below min have no column and no hits, and their m_previous stays −1.
        if (v < m_min || v > m_max)
            continue;
        std::vector<int>& hits = m_hits[std::size_t(v - m_min)];
        if (!hits.empty())
            m_previous[j] = hits.back();
        hits.push_back(int(j));
    }
}

int SeriesDistribution::columnOf(int value) const
{
    if (value < m_min || value > m_max)
        return -1;
    return m_columnOfValue[std::size_t(value - m_min)];
}

int SeriesDistribution::omissionBefore(int point) const
{
    if (columnOf(m_values[std::size_t(point)]) < 0)
        return -1;
    const int previous = m_previous[std::size_t(point)];
    // Example: a value at points 2 and 7 gives 7 − 2 − 1 = 4 at point 7, and a first occurrence at
    // point 3 gives 3.
    return previous < 0 ? point : point - previous - 1;
}

int SeriesDistribution::counter(int point, int col) const
{
    const std::vector<int>& hits = m_hits[std::size_t(columnValue(col) - m_min)];
    // The last hit at or before the point.
    const auto after = std::upper_bound(hits.begin(), hits.end(), point);
    if (after == hits.begin())
        return point + 1;
    // With hits at 2 and 7, point 5 gives 3, point 7 gives 0 and point 1 gives 2.
    return point - *(after - 1);
}

int TextTableRowCount(int textCount)
{
    // One heading row plus one row per started group of three: 6 texts give 3 rows and 7 give 4.
    return textCount % 3 == 0 ? textCount / 3 + 1 : textCount / 3 + 2;
}

int TextTableRow(int index)
{
    return index / 3 + 1;
}

int TextTableColumn(int index)
{
    return (index % 3) * TextTableGroupWidth;
}

int FindValueText(const QStringList& texts, const QString& typed)
{
    const QString wanted = typed.trimmed();
    for (int i = 0; i < texts.size(); ++i) {
        // When texts repeat, the first match is returned.
        if (texts[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
