#pragma once

#include "analysis/distribution.h"

#include <QColor>

#include <span>

class ExtStringGrid;
class QWidget;

// What the red and blue distribution grids share: one row per draw, the selection row 下一期 and four
// summary rows, and the look of a picked number in the selection row.
namespace DistributionGrid {

QColor colorOf(int vclColor);
bool hasColor(const ExtStringGrid* grid, int col, int row, int vclColor);
// The colour panel shows the colour.
void paintPanel(QWidget* panel, int vclColor);

// The columns, titles, labels and summary looks that both grids share. numbers[j] is the number of column
// j, bandColors[j] its band (index 0: the period column).
void prepareGrid(ExtStringGrid* grid, const DrawHistoryData& history, std::span<const int> numbers,
                 std::span<const QColor> bandColors, int numberWidth);

// cellOf and summaryOf: the red or the blue functions of the distribution.
void fillNumberColumns(ExtStringGrid* grid, const DrawHistoryData& history, std::span<const int> numbers,
                       int drawnColor, int drawnFontColor, bool showOmission,
                       DistributionCell (*cellOf)(const DrawHistoryData&, int row, int number, bool showOmission),
                       NumberSummary (*summaryOf)(const DrawHistoryData&, int number));

// The background a cleared selection cell takes: that of the nearest cell above it that is not a drawn mark
// (row 1's when every cell above is one).
QColor backgroundAbove(const ExtStringGrid* grid, int col, int row);
void showPicked(ExtStringGrid* grid, int col, int row, int number, int fontColor);
void showUnpicked(ExtStringGrid* grid, int col, int row, const QColor& background);

} // namespace DistributionGrid
