#pragma once

#include "core/DrawRecord.h"
#include "core/SchemeRecords.h"

#include <QString>
#include <array>
#include <vector>

// The distribution page of a matrix scheme: one small matrix per draw or bet, the item's reds marked in
// the scheme's cells, perRow matrices to a row of the page, a heading above and a footer below.
struct MatrixSeed
{
    int cols = 0;
    int rows = 0;
    // The number each cell shows, row by row ((row - 1) * cols + col - 1); 0 blank. A number whose column
    // or row lies outside the grid is not shown; of two numbers in one cell only the lower is.
    std::vector<int> cells;
    int cell(int col, int row) const { return cells[size_t((row - 1) * cols + col - 1)]; }
};
MatrixSeed CteateSeedTable(const HLTFilter& scheme);

struct MatrixItem
{
    int label = 0; // the period of a draw, the 1-based position of a bet
    std::array<int, 6> reds{};
};

class MatrixDistributionPage
{
public:
    enum class Mode { Draws, Bets };

    // The draws first … last of the history (swapped when last comes first), clamped to the history.
    static MatrixDistributionPage forDraws(const HLTFilter& scheme, const QString& caption,
                                           const std::vector<DrawRecord>& draws, int first, int last, int perRow);
    static MatrixDistributionPage forBets(const HLTFilter& scheme, const QString& caption,
                                          const std::vector<std::array<int, 6>>& bets, int perRow);

    Mode mode() const { return m_mode; }
    const MatrixSeed& seed() const { return m_seed; }
    const std::vector<MatrixItem>& items() const { return m_items; }
    int perRow() const { return m_perRow; }
    // Rows of matrices on the page: the last may hold fewer than perRow.
    int pageRows() const;
    QString heading() const { return m_heading; }
    // The title row of a matrix: the draw's period, or 第n注.
    QString title(int item) const;
    // Whether the cell shows one of the item's reds.
    bool isHit(int item, int col, int row) const;

private:
    Mode m_mode = Mode::Draws;
    MatrixSeed m_seed;
    std::vector<MatrixItem> m_items;
    int m_perRow = 1;
    QString m_heading;
};

// The neutral footer under the page.
QString matrixPageFooter();
