#pragma once

#include "core/DrawHistory.h"
#include "platform/ChartData.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// What one recomputation of a statistics detail window shows: the kind computes all of it from the history
// and the range, the window only puts it on screen, replacing everything the previous recomputation showed.

struct DetailInput
{
    const DrawHistoryData& history;
    int first = 0; // draw indexes of the range, first <= last
    int last = -1;
    int windowWidth = 0; // W: default column widths are (W − m) / d
    int gridWidth = 0;   // G: the remainder kinds size their columns from it
    int modulus = 0;     // q of a remainder kind, from the kind table

    int drawCount() const { return last - first + 1; }
    // The draw of row r (1 … N) of the range.
    const DrawRecord& draw(int row) const { return history.DrawHistory[std::size_t(first + row - 1)]; }
};

// The six reds of a draw as stored.
inline std::span<const int> DetailReds(const DrawRecord& draw)
{
    return std::span<const int>(draw.data() + 1, 6);
}

// Colours of the banded grid columns: odd column indexes take the first, even ones (column 0 too) the second.
inline constexpr int DetailOddColumnColor = 14941691;  // $00E3FDFB
inline constexpr int DetailEvenColumnColor = 13171703; // $00C8FBF7
inline constexpr int DetailStandardPeriodWidth = 55;

struct DetailGrid
{
    static constexpr int DefaultWidth = -1; // a column of the default width
    static constexpr int OwnColor = -1;     // a column in the grid's own colour
    static constexpr int GridDefaultWidth = 45;

    int rowCount = 0; // row 0 holds the column titles
    int colCount = 0;
    int defaultColWidth = GridDefaultWidth;
    std::vector<int> colWidths;
    std::vector<int> colColors;      // window-library colour integers
    std::vector<bool> centredTitles; // titles drawn centred rather than in the grid's own alignment
    // Every cell as an index into texts, column by column (cell (c, r) at codes[c × rowCount + r]), handed to the
    // grid's model as its storage: a long range repeats a few hundred figures, so a cell costs 4 bytes rather
    // than a text of its own. Code 0 is the empty text.
    std::vector<QString> texts;
    std::vector<quint32> codes;
    static constexpr int SharedNumberLimit = 999;
    std::vector<quint32> numberCodes; // the code of each figure −999 … 999 once written, 0 before

    // Clears the grid to rows × cols empty cells of the default width (W − m) / d, in banded colours.
    void reset(int rows, int cols, int windowWidth, int widthMargin, int widthDivisor);
    // The same for a kind that sets every column width itself: the default width stays the grid's own.
    void reset(int rows, int cols);
    const QString& cell(int col, int row) const { return texts[codes[at(col, row)]]; }
    void setCell(int col, int row, QString text);
    // The decimal text of value, one text shared by every cell of that figure.
    void setNumber(int col, int row, long long value);
    // A text that many cells show: its code for setCode, one entry of texts however many cells take it.
    quint32 addText(QString text);
    void setCode(int col, int row, quint32 code) { codes[at(col, row)] = code; }
    const QString& title(int col) const { return cell(col, 0); }
    void setTitle(int col, const QString& text) { setCell(col, 0, text); }
    // Column 0 期号 (width 55) and the columns 红球1 … 红球6.
    void setStandardTitles();
    // The period in column 0 and the six reds in columns 1 … 6 of a row.
    void setStandardCells(int row, const DrawRecord& draw);

private:
    std::size_t at(int col, int row) const
    {
        Q_ASSERT(col >= 0 && col < colCount && row >= 0 && row < rowCount);
        return std::size_t(col) * std::size_t(rowCount) + std::size_t(row);
    }
};

// Codes of the texts that a grid's cells share, each made once, found by a key that stands for its text.
class DetailSharedTexts
{
public:
    explicit DetailSharedTexts(DetailGrid& grid) : m_grid(grid) {}
    template <typename MakeText> quint32 code(qint64 key, MakeText&& makeText)
    {
        const auto found = m_codes.constFind(key);
        if (found != m_codes.constEnd())
            return *found;
        const quint32 code = m_grid.addText(makeText());
        m_codes.insert(key, code);
        return code;
    }

private:
    DetailGrid& m_grid;
    QHash<qint64, quint32> m_codes;
};

struct DetailResult
{
    Chart::Series series0;
    // Line series after series 0 (pointers 2 × 2), created by the first recomputation of the window.
    std::vector<Chart::Series> auxiliary;
    std::optional<DetailGrid> grid;   // none: the kind leaves the grid alone
    std::optional<QString> hint;      // none: LB_Hint is hidden
    std::optional<QStringList> memo;  // none: the kind leaves ME_Hint alone
    std::optional<QString> chartHint; // the chart's pop-up hint, shown over the chart; none: no hints
};

// Series 0 as the opening command creates it for a series kind: a line series has visible 2 × 2 pointers.
Chart::Series DetailSeries(Chart::SeriesKind kind);
// An auxiliary line series.
Chart::Series DetailAuxiliaryLine();
// Room for count points of a series, its pages mapped at once: a long range's points fill megabytes of fresh
// memory, which costs far more mapped a page at a time by the first writes.
void DetailReservePoints(Chart::Series& series, int count);

// Value point of row r (1 … N) of the range: X = r, the period as label, red unless told.
Chart::Point DetailDrawPoint(int row, double value, int period);
// The same with the period's text already made (e.g. the grid's cell, shared rather than made again).
Chart::Point DetailDrawPoint(int row, double value, const QString& periodText);
// Bar of a category: X = category, empty label, red.
Chart::Point DetailCategoryBar(int category, double value);

// count / total in a fixed format with the given decimals ("0.00": 2); 0 when total is 0.
QString DetailRatio(double count, double total, int decimals);
