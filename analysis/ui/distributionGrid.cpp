#include "analysis/ui/distributionGrid.h"

#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

#include <QWidget>

namespace DistributionGrid {

namespace {

constexpr int PeriodColumnWidth = 55;

} // namespace

QColor colorOf(int vclColor)
{
    return VclColor::toQColor(vclColor);
}

bool hasColor(const ExtStringGrid* grid, int col, int row, int vclColor)
{
    return grid->cellColor(col, row) == colorOf(vclColor);
}

void paintPanel(QWidget* panel, int vclColor)
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colorOf(vclColor));
    panel->setPalette(palette);
}

void prepareGrid(ExtStringGrid* grid, const DrawHistoryData& history, std::span<const int> numbers,
                 std::span<const QColor> bandColors, int numberWidth)
{
    const int columns = static_cast<int>(numbers.size());
    const int draws = history.count();
    grid->clear();
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    grid->setColCount(columns);
    grid->setRowCount(DistributionRowCount(history));
    grid->setColumnWidth(0, PeriodColumnWidth);
    grid->setTitle(0, DistributionPeriodTitle);
    grid->setCellFont(0, 0, colorOf(VclColor::clBlack), true);
    for (int j = 1; j < columns; ++j) {
        grid->setColumnWidth(j, numberWidth);
        grid->setColumnAlignment(j, Qt::AlignCenter);
        grid->setTitle(j, QString::number(numbers[std::size_t(j)]));
        grid->setCellFont(j, 0, colorOf(VclColor::clBlack), true);
        // The band is the column's colour: every draw row and the selection row show it unless a cell has
        // its own look.
        grid->setColumnColor(j, bandColors[std::size_t(j)]);
    }
    for (int r = 1; r <= draws; ++r)
        grid->setCells(0, r, QString::number(history.DrawHistory[std::size_t(r - 1)][0]));
    const int summary = draws + 2;
    const QString labels[5] = {DistributionNextDrawLabel, DistributionCountLabel, DistributionMaxOmissionLabel,
                               DistributionAverageOmissionLabel, DistributionCurrentOmissionLabel};
    for (int k = 0; k < 5; ++k)
        grid->setCells(0, draws + 1 + k, labels[k]);
    for (int r = summary; r < summary + 4; ++r) {
        for (int j = 1; j < columns; ++j) {
            grid->setCellColor(j, r, colorOf(VclColor::clBtnFace));
            grid->setCellFont(j, r, colorOf(VclColor::clBlack), false);
        }
    }
}

void fillNumberColumns(ExtStringGrid* grid, const DrawHistoryData& history, std::span<const int> numbers,
                       int drawnColor, int drawnFontColor, bool showOmission,
                       DistributionCell (*cellOf)(const DrawHistoryData&, int row, int number, bool showOmission),
                       NumberSummary (*summaryOf)(const DrawHistoryData&, int number))
{
    const int draws = history.count();
    const QColor drawnBackground = colorOf(drawnColor);
    const QColor drawnFont = colorOf(drawnFontColor);
    for (int j = 1; j < static_cast<int>(numbers.size()); ++j) {
        const int number = numbers[std::size_t(j)];
        for (int r = 1; r <= draws; ++r) {
            const DistributionCell cell = cellOf(history, r, number, showOmission);
            grid->setCells(j, r, cell.text);
            if (cell.drawn) {
                grid->setCellColor(j, r, drawnBackground);
                grid->setCellFont(j, r, drawnFont, true);
            }
        }
        const std::array<QString, 4> texts = NumberSummaryTexts(summaryOf(history, number));
        for (int k = 0; k < 4; ++k)
            grid->setCells(j, draws + 2 + k, texts[std::size_t(k)]);
    }
}

QColor backgroundAbove(const ExtStringGrid* grid, int col, int row)
{
    const QColor drawnFont = colorOf(VclColor::clYellow);
    for (int r = row - 1; r >= 1; --r) {
        if (grid->cellFontColor(col, r) != drawnFont)
            return grid->cellColor(col, r);
    }
    return grid->cellColor(col, 1);
}

void showPicked(ExtStringGrid* grid, int col, int row, int number, int fontColor)
{
    grid->setCells(col, row, QString::number(number));
    grid->setCellColor(col, row, colorOf(VclColor::clGreen));
    grid->setCellFont(col, row, colorOf(fontColor), true);
}

void showUnpicked(ExtStringGrid* grid, int col, int row, const QColor& background)
{
    grid->resetCellLook(col, row);
    grid->setCellColor(col, row, background);
    grid->setCells(col, row, QString());
}

} // namespace DistributionGrid
