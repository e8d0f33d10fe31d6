/*
 * Keeps the editor's grid as a vector of four-cell rows: row 0 holds the titles, the rows after it
 * carry the values, and a table starts with an empty row at the end to append to. The parsing
 * constructor first builds the default table and then resizes it. insertBefore, remove and pick
 * edit the value column in place and call numberRow to rewrite a row's number and button texts,
 * while preview and joined read the value column back into one text.
 */
#include "stats/detail/trendSequence.h"

#include "core/numberList.h"

#include <climits>

namespace {

const QString InsertText = QStringLiteral("插入");
const QString DeleteText = QStringLiteral("删除");

} // namespace

TrendSequenceTable::TrendSequenceTable()
{
    m_rows.push_back({QStringLiteral("序号"), QStringLiteral("走势"), InsertText, DeleteText});
    m_rows.push_back({});
}

TrendSequenceTable::TrendSequenceTable(const QString& sequence) : TrendSequenceTable()
{
    const MyStrToInt values = ParseNumberList(sequence.trimmed(), 0, INT_MAX);
    // A text with no values leaves the default table: the titles and one empty row.
    if (values.Count <= 0)
        return;
    // Titles, one row per value, and the empty row: three values give five rows, rows 1 to 3
    // filled and row 4 left empty.
    m_rows.resize(std::size_t(values.Count) + 2);
    for (int r = 1; r <= values.Count; ++r) {
        numberRow(r);
        m_rows[std::size_t(r)][ValueColumn] = QString::number(values.Items[r - 1]);
    }
}

void TrendSequenceTable::numberRow(int r)
{
    Row& row = m_rows[std::size_t(r)];
    row[NumberColumn] = QString::number(r);
    row[InsertColumn] = InsertText;
    row[DeleteColumn] = DeleteText;
}

bool TrendSequenceTable::insertBefore(int r)
{
    if (r < 1 || r > lastRow())
        return false;
    m_rows.emplace_back();
    // Walks from the bottom up so each value is copied before it is overwritten: with rows 0 to 4
    // and r = 2, the new row 5 takes row 4's value, then row 4 takes row 3's and row 3 takes row
    // 2's.
    for (int from = lastRow() - 1; from >= r; --from) {
        m_rows[std::size_t(from) + 1][ValueColumn] = m_rows[std::size_t(from)][ValueColumn];
        numberRow(from + 1);
    }
    // Row r already has its number and buttons, so only its value is cleared.
    m_rows[std::size_t(r)][ValueColumn].clear();
    return true;
}

bool TrendSequenceTable::remove(int r)
{
    if (r < 1 || r > lastRow())
        return false;
    m_rows.erase(m_rows.begin() + r);
    // Only the titles are left, so there is nothing to renumber.
    if (rowCount() == 1) {
        m_rows.push_back({});
        return true;
    }
    // Only the number column moves; the button texts travel with their rows. Every row after the
    // titles, the last one included, gets its index as its number.
    for (int i = 1; i < rowCount(); ++i)
        m_rows[std::size_t(i)][NumberColumn] = QString::number(i);
    return true;
}

void TrendSequenceTable::pick(int r, const QString& value)
{
    if (r < 1 || r > lastRow())
        return;
    if (!value.isEmpty()) {
        m_rows[std::size_t(r)][ValueColumn] = value;
        numberRow(r);
    }
    // An empty pick in the last row appends too, so the row just picked in never stays the last.
    if (r == lastRow())
        m_rows.emplace_back();
}

QString TrendSequenceTable::preview() const
{
    QString text = TrendPreviewPrefix;
    for (int r = 1; r < rowCount(); ++r) {
        const QString value = m_rows[std::size_t(r)][ValueColumn].trimmed();
        if (!value.isEmpty())
            text += value + QLatin1Char(' ');
    }
    return text;
}

QString TrendSequenceTable::joined() const
{
    QString text;
    for (int r = 1; r < rowCount(); ++r)
        text += m_rows[std::size_t(r)][ValueColumn] + QLatin1Char(' ');
    return text;
}
