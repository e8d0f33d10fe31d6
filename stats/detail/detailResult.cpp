/*
 * Builds the grid and chart pieces that every detail kind fills in. The grid keeps each cell as a
 * 4-byte code into one table of texts, and code 0 always names the empty text that reset puts
 * first. setCell and addText append texts and hand out their codes. setNumber gives each figure
 * from −999 to 999 one shared text, remembered in numberCodes. reset has to run before any cell is
 * set, because it sizes codes, texts and numberCodes.
 */
#include "stats/detail/detailResult.h"

#include "analysis/groups/numberAnalysis.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"
#include "platform/largeBlocks.h"
#include "platform/lastingTexts.h"

#include <algorithm>

void DetailGrid::reset(int rows, int cols, int windowWidth, int widthMargin, int widthDivisor)
{
    // The plain reset comes first because it sets the default width; this overload then replaces
    // it, e.g. W 800, m 40, d 8 gives Round(760 / 8) = 95.
    reset(rows, cols);
    defaultColWidth = Round(double(windowWidth - widthMargin) / widthDivisor);
}

void DetailGrid::reset(int rows, int cols)
{
    rowCount = rows;
    colCount = cols;
    defaultColWidth = GridDefaultWidth;
    colWidths.assign(std::size_t(cols), DefaultWidth);
    colColors.resize(std::size_t(cols));
    for (int c = 0; c < cols; ++c)
        colColors[std::size_t(c)] = c % 2 == 1 ? DetailOddColumnColor : DetailEvenColumnColor;
    centredTitles.assign(std::size_t(cols), false);
    // Most kinds write a period of its own in every row, and the figures after it repeat: room for the periods,
    // every shared figure and the titles keeps the table from moving to a block twice its size near the end.
    const std::size_t textRoom = std::size_t(rows) + 2 * SharedNumberLimit + 2 + std::size_t(cols);
    texts.clear();
    texts.reserve(textRoom);
    populatePages(texts.data(), textRoom * sizeof(QString));
    // Entry 0 of texts is the empty text, so a cell whose code is still 0 shows nothing.
    texts.emplace_back();
    const std::size_t cells = std::size_t(rows) * std::size_t(cols);
    codes.clear();
    codes.reserve(cells);
    populatePages(codes.data(), cells * sizeof(quint32));
    // Filling after the reserve stays inside the pages that are already mapped, so nothing is
    // reallocated.
    codes.assign(cells, 0);
    // Slot v + 999 holds the code of figure v, and 0 means not yet written, e.g. −3 uses slot 996.
    // No figure's text can get code 0, because entry 0 is taken.
    numberCodes.assign(2 * SharedNumberLimit + 1, 0);
}

void DetailGrid::setCell(int col, int row, QString text)
{
    // An empty text takes code 0 and adds nothing to texts.
    if (text.isEmpty()) {
        codes[at(col, row)] = 0;
        return;
    }
    // The code is the index that the pushed text is about to take.
    codes[at(col, row)] = quint32(texts.size());
    texts.push_back(std::move(text));
}

quint32 DetailGrid::addText(QString text)
{
    if (text.isEmpty())
        return 0;
    texts.push_back(std::move(text));
    return quint32(texts.size() - 1);
}

void DetailGrid::setNumber(int col, int row, long long value)
{
    // A figure outside ±999 gets a text of its own, e.g. 1000 goes through setCell.
    if (value < -SharedNumberLimit || value > SharedNumberLimit) {
        setCell(col, row, QString::number(value));
        return;
    }
    quint32& code = numberCodes[std::size_t(value + SharedNumberLimit)];
    // The first cell to show a figure creates its text, and later cells reuse that code.
    if (code == 0) {
        code = quint32(texts.size());
        texts.push_back(AnalysisNumberText(int(value)));
    }
    codes[at(col, row)] = code;
}

void DetailGrid::setStandardTitles()
{
    setTitle(0, QStringLiteral("期号"));
    colWidths[0] = DetailStandardPeriodWidth;
    for (int p = 1; p <= 6; ++p)
        setTitle(p, QStringLiteral("红球") + QString::number(p));
}

void DetailGrid::setStandardCells(int row, const DrawRecord& draw)
{
    // The texts are shared, not made per cell: a long range fills hundreds of thousands of cells, and the chart
    // copies the periods as its labels.
    setCell(0, row, LastingNumberText(draw[0]));
    for (int c = 1; c <= 6; ++c)
        setNumber(c, row, draw[std::size_t(c)]);
}

Chart::Series DetailSeries(Chart::SeriesKind kind)
{
    Chart::Series series;
    series.kind = kind;
    if (kind == Chart::SeriesKind::Line) {
        series.pointersVisible = true;
        series.pointerSize = 2;
    }
    return series;
}

Chart::Series DetailAuxiliaryLine()
{
    return DetailSeries(Chart::SeriesKind::Line);
}

void DetailReservePoints(Chart::Series& series, int count)
{
    // A negative count reserves no room at all.
    const std::size_t room = std::size_t(std::max(count, 0));
    series.points.reserve(room);
    populatePages(series.points.data(), room * sizeof(Chart::Point));
}

Chart::Point DetailDrawPoint(int row, double value, int period)
{
    return DetailDrawPoint(row, value, LastingNumberText(period));
}

Chart::Point DetailDrawPoint(int row, double value, const QString& periodText)
{
    return Chart::Point{double(row), value, periodText, VclColor::clRed};
}

Chart::Point DetailCategoryBar(int category, double value)
{
    return Chart::Point{double(category), value, QString(), VclColor::clRed};
}

QString DetailRatio(double count, double total, int decimals)
{
    // A total of 0 gives 0 instead of dividing, e.g. 3 of 4 gives 0.75 before formatting.
    return formatFixed(total == 0 ? 0.0 : count / total, decimals);
}
