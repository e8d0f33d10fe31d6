#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// The distribution grid of an integer series: one row per point, one column per value from the smallest
// non-negative to the largest, with the running omission of every value; and the layout of the table that
// shows how the texts of a text series were coded.

enum DistributionOrder {
    DistributionAscending = 0,
    DistributionDescending,
    DistributionOddEven,        // odd values ascending, then even
    DistributionPrimeComposite, // primes ascending, then the others
    DistributionRemainder3,     // remainder 0 by 3, then 1, then 2, each ascending
};

// Columns before the value columns: 期号, 值, 遗.
inline constexpr int DistributionLeadColumns = 3;
// Above this many columns the omission values cannot be shown.
inline constexpr int DistributionOmissionColumnLimit = 110;

// The values from min to max in the chosen order.
std::vector<int> DistributionColumnValues(int min, int max, int order);

class SeriesDistribution
{
public:
    SeriesDistribution() = default;
    SeriesDistribution(std::span<const int> values, int order);

    int min() const { return m_min; }
    int max() const { return m_max; }
    int pointCount() const { return int(m_values.size()); }
    // Max − Min + 4, or the three lead columns when no value is 0 or more.
    int columnCount() const { return DistributionLeadColumns + int(m_columnValues.size()); }
    bool omissionShown() const { return columnCount() <= DistributionOmissionColumnLimit; }
    // The value a value column stands for (col ≥ 3), and the column of a value (-1: none).
    int columnValue(int col) const { return m_columnValues[std::size_t(col - DistributionLeadColumns)]; }
    int columnOf(int value) const;
    // 遗 of point j: the points since its value last occurred before it (j when never before); -1 when the
    // value has no column.
    int omissionBefore(int point) const;
    // The counter of the value column col after point j: 0 at a hit, else the points since the value last
    // occurred (j + 1 when it never did up to j).
    int counter(int point, int col) const;

private:
    int m_min = 0;
    int m_max = -1;
    std::vector<int> m_values;
    std::vector<int> m_columnValues;
    std::vector<int> m_columnOfValue; // by value − min
    // Per value − min: the points where it occurs, ascending.
    std::vector<std::vector<int>> m_hits;
    std::vector<int> m_previous; // per point: the last earlier point with its value, −1 when none
};

// The coded-text table: three groups of text, code and count in a row, with a separator column between.
inline constexpr int TextTableColumns = 11;
inline constexpr int TextTableGroupWidth = 4; // text, code, count and the separator
int TextTableRowCount(int textCount);
int TextTableRow(int index);
int TextTableColumn(int index); // the text's column: 0, 4 or 8

// The code of a typed text: trimmed, letters compared without regard to case; -1 when not found.
int FindValueText(const QStringList& texts, const QString& typed);
