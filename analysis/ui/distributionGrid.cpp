/*
 * Sets up and fills the distribution grids that the red and blue pages share. Row 0 holds the
 * titles, rows 1 to draws one draw each, row draws + 1 the selection row, and the four rows after
 * it the summaries. prepareGrid lays out columns, widths, titles, period texts and labels.
 * fillNumberColumns then writes all number columns at once as codes into a shared text table and
 * gives drawn cells their look afterwards. backgroundAbove, showPicked and showUnpicked change
 * single cells of the selection row; colours arrive as VCL colour numbers and are converted
 * through colorOf.
 */
#include "analysis/ui/distributionGrid.h"

#include "core/numberText.h"
#include "platform/VclColor.h"
#include "platform/lastingTexts.h"
#include "platform/ui/ExtStringGrid.h"

#include <QWidget>

namespace DistributionGrid {

namespace {

// The width given to the period column, column 0.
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
    // Column 0 is the period column, so numbers[0] and bandColors[0] are never read here.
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
        grid->setCells(0, r, LastingNumberText(history.DrawHistory[std::size_t(r - 1)][0]));
    // With 100 draws, row 101 is the selection row, rows 102 to 105 are the summaries, and the
    // labels fill rows 101 to 105 of column 0.
    const int summary = draws + 2;
    const QString labels[5] = {DistributionNextDrawLabel, DistributionCountLabel, DistributionMaxOmissionLabel,
                               DistributionAverageOmissionLabel, DistributionCurrentOmissionLabel};
    for (int k = 0; k < 5; ++k)
        grid->setCells(0, draws + 1 + k, labels[k]);
    // Only the four summary rows get the button-face background; the selection row keeps the
    // column band.
    for (int r = summary; r < summary + 4; ++r) {
        for (int j = 1; j < columns; ++j) {
            grid->setCellColor(j, r, colorOf(VclColor::clBtnFace));
            grid->setCellFont(j, r, colorOf(VclColor::clBlack), false);
        }
    }
}

namespace {

// Codes for the cells of the number columns: one text per shared number text, every other text of its own.
class NumberColumnTexts
{
public:
    // Code 0 is reserved for the empty text through this first entry. A zero in m_shared can
    // therefore mean "not yet added", because add never returns 0.
    NumberColumnTexts()
    {
        m_texts.emplace_back();
        m_shared.fill(0);
    }
    // A shared number text is stored once and its code reused; any other text gets a new entry
    // each time it is seen.
    quint32 code(const QString& text)
    {
        if (text.isEmpty())
            return 0;
        const int shared = SharedNumberTextIndex(text);
        if (shared < 0)
            return add(text);
        quint32& slot = m_shared[std::size_t(shared)];
        if (slot == 0)
            slot = add(text);
        return slot;
    }
    std::vector<QString> take() { return std::move(m_texts); }

private:
    quint32 add(const QString& text)
    {
        m_texts.push_back(text);
        return quint32(m_texts.size() - 1);
    }
    std::vector<QString> m_texts;
    std::array<quint32, 1999> m_shared; // −999 … 999
};

} // namespace

void fillNumberColumns(ExtStringGrid* grid, const DrawHistoryData& history, std::span<const int> numbers,
                       int drawnColor, int drawnFontColor, bool showOmission,
                       DistributionCell (*cellOf)(const DrawHistoryData&, int row, int number, bool showOmission),
                       NumberSummary (*summaryOf)(const DrawHistoryData&, int number))
{
    const int draws = history.count();
    // The period column is not counted; a numbers span holding only index 0 leaves the grid
    // untouched.
    const int columns = static_cast<int>(numbers.size()) - 1;
    if (columns <= 0)
        return;
    const QColor drawnBackground = colorOf(drawnColor);
    const QColor drawnFont = colorOf(drawnFontColor);
    // The columns' cells are handed over as codes of shared texts, every row at once: a long history's grid
    // would otherwise hold a text for each of its cells.
    const std::size_t rows = std::size_t(grid->rowCount());
    NumberColumnTexts texts;
    std::vector<quint32> codes(std::size_t(columns) * rows);
    std::vector<std::pair<int, int>> drawn; // (column, row) of the drawn cells, given their look after
    for (int j = 1; j <= columns; ++j) {
        const int number = numbers[std::size_t(j)];
        // Codes are stored column by column: row r of column j sits at (j − 1) × rows + r.
        quint32* column = codes.data() + std::size_t(j - 1) * rows;
        const std::array<QString, 4> summary = NumberSummaryTexts(summaryOf(history, number));
        for (int r = 0; r < int(rows); ++r) {
            if (r >= 1 && r <= draws) {
                const DistributionCell cell = cellOf(history, r, number, showOmission);
                column[r] = texts.code(cell.text);
                if (cell.drawn)
                    drawn.emplace_back(j, r);
            } else if (r >= draws + 2 && r < draws + 6) {
                column[r] = texts.code(summary[std::size_t(r - draws - 2)]);
            } else {
                // The title, the selection row and any other rows keep their current text, coded
                // again, because adoptCodedColumns replaces whole columns.
                column[r] = texts.code(grid->cells(j, r));
            }
        }
    }
    grid->adoptCodedColumns(1, columns, texts.take(), std::move(codes));
    // The drawn cells get their look only after the texts have been adopted.
    for (const auto& [col, row] : drawn) {
        grid->setCellColor(col, row, drawnBackground);
        grid->setCellFont(col, row, drawnFont, true);
    }
}

QColor backgroundAbove(const ExtStringGrid* grid, int col, int row)
{
    const QColor drawnFont = colorOf(VclColor::clYellow);
    // Starts at the row above and skips yellow-font cells, which are the drawn marks: from row 10,
    // with rows 9 and 8 marked, row 7's background is returned.
    for (int r = row - 1; r >= 1; --r) {
        if (grid->cellFontColor(col, r) != drawnFont)
            return grid->cellColor(col, r);
    }
    return grid->cellColor(col, 1);
}

void showPicked(ExtStringGrid* grid, int col, int row, int number, int fontColor)
{
    // A picked cell shows the number in bold, on green, in the given font colour.
    grid->setCells(col, row, QString::number(number));
    grid->setCellColor(col, row, colorOf(VclColor::clGreen));
    grid->setCellFont(col, row, colorOf(fontColor), true);
}

void showUnpicked(ExtStringGrid* grid, int col, int row, const QColor& background)
{
    // The look is reset first, so no drawn-mark font or bold remains, and then the given
    // background is set and the text cleared.
    grid->resetCellLook(col, row);
    grid->setCellColor(col, row, background);
    grid->setCells(col, row, QString());
}

} // namespace DistributionGrid
