#pragma once

#include <QString>

#include <array>
#include <vector>

// The cells of the trend-sequence editor's grid: row 0 the titles, then one row per value of the sequence
// with its number and the two button texts, and an empty row to append to.
class TrendSequenceTable
{
public:
    enum Column { NumberColumn = 0, ValueColumn, InsertColumn, DeleteColumn, ColumnCount };
    using Row = std::array<QString, ColumnCount>;

    TrendSequenceTable(); // the titles and one empty data row
    // The values of the text (0 … 2147483647), one row each, and the empty row after them.
    explicit TrendSequenceTable(const QString& sequence);

    int rowCount() const { return int(m_rows.size()); }
    int lastRow() const { return rowCount() - 1; }
    const Row& row(int r) const { return m_rows[std::size_t(r)]; }
    QString cell(int col, int r) const { return m_rows[std::size_t(r)][std::size_t(col)]; }

    // An empty value before data row r: every row from r on moves one down (numbered and with its buttons
    // at its new place), and row r keeps its number and buttons with an empty value. False for row 0 or a
    // row past the end.
    bool insertBefore(int r);
    // Data row r removed; the rows renumbered, or, when no data row is left, one empty data row.
    bool remove(int r);
    // A value picked for data row r (empty: no cell changes); picking in the last row appends an empty row.
    void pick(int r, const QString& value);

    // "走势预览：" and every non-blank value, each followed by a blank.
    QString preview() const;
    // Every data row's value followed by a blank (an empty value gives just the blank).
    QString joined() const;

private:
    void numberRow(int r);

    std::vector<Row> m_rows;
};

inline const QString TrendPreviewPrefix = QStringLiteral("走势预览：");
inline const QString TrendDeleteQuestion = QStringLiteral("确定删除吗？不可恢复的哦！");
