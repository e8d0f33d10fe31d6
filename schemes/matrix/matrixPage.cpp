/*
 * Lays out a matrix scheme's distribution page. CteateSeedTable turns the scheme's column and row
 * per red into a grid of shown numbers, and the two factories fill the page with items, either
 * draws from a history slice or bets, each with a label and six reds, plus a heading. The page's
 * readers then ask for the row count, each item's title and whether a cell shows one of the item's
 * reds.
 */
#include "schemes/matrix/matrixPage.h"

#include <algorithm>

MatrixSeed CteateSeedTable(const HLTFilter& scheme)
{
    MatrixSeed seed;
    // Negative counts become 0, giving an empty grid in which every number is skipped.
    seed.cols = std::max(scheme.ColCount, 0);
    seed.rows = std::max(scheme.RowCount, 0);
    seed.cells.assign(size_t(seed.cols * seed.rows), 0);
    // Ascending, so the lower of two numbers sharing a cell keeps it.
    for (int n = 1; n <= 33; ++n) {
        const int c = scheme.Col[size_t(n)];
        const int r = scheme.Row[size_t(n)];
        if (c < 1 || c > seed.cols || r < 1 || r > seed.rows)
            continue;
        // Row-major index: column 3, row 2 of a 6-wide grid is cell (2 - 1) * 6 + 3 - 1 = 8.
        int& cell = seed.cells[size_t((r - 1) * seed.cols + c - 1)];
        if (cell == 0)
            cell = n;
    }
    return seed;
}

MatrixDistributionPage MatrixDistributionPage::forDraws(const HLTFilter& scheme, const QString& caption,
                                                        const std::vector<DrawRecord>& draws, int first, int last,
                                                        int perRow)
{
    MatrixDistributionPage page;
    page.m_mode = Mode::Draws;
    page.m_seed = CteateSeedTable(scheme);
    page.m_perRow = std::max(perRow, 1);
    if (last < first)
        std::swap(first, last);
    first = std::max(first, 0);
    // Clamped to the history. With 10 draws, first 8 and last 20 give items 8 and 9; an empty
    // history leaves last at -1 and no items.
    last = std::min(last, int(draws.size()) - 1);
    page.m_items.reserve(size_t(std::max(last - first + 1, 0)));
    for (int i = first; i <= last; ++i) {
        const DrawRecord& d = draws[size_t(i)];
        // Element 0 of a draw record is taken as its period (the label), and elements 1..6 as its
        // reds.
        page.m_items.push_back({d[0], {d[1], d[2], d[3], d[4], d[5], d[6]}});
    }
    const QString from = page.m_items.empty() ? QString() : QString::number(page.m_items.front().label);
    const QString to = page.m_items.empty() ? QString() : QString::number(page.m_items.back().label);
    page.m_heading = from + QStringLiteral("～") + to + QStringLiteral("期的『") + caption + QStringLiteral("』分布图");
    return page;
}

MatrixDistributionPage MatrixDistributionPage::forBets(const HLTFilter& scheme, const QString& caption,
                                                       const std::vector<std::array<int, 6>>& bets, int perRow)
{
    MatrixDistributionPage page;
    page.m_mode = Mode::Bets;
    page.m_seed = CteateSeedTable(scheme);
    page.m_perRow = std::max(perRow, 1);
    page.m_items.reserve(bets.size());
    for (size_t i = 0; i < bets.size(); ++i)
        page.m_items.push_back({int(i) + 1, bets[i]});
    page.m_heading = QStringLiteral("『") + caption + QStringLiteral("』的投注列表分布图");
    return page;
}

int MatrixDistributionPage::pageRows() const
{
    // Ceiling division: 7 items at 3 per row take 3 rows.
    return (int(m_items.size()) + m_perRow - 1) / m_perRow;
}

QString MatrixDistributionPage::title(int item) const
{
    const int label = m_items[size_t(item)].label;
    return m_mode == Mode::Draws ? QString::number(label)
                                 : QStringLiteral("第") + QString::number(label) + QStringLiteral("注");
}

bool MatrixDistributionPage::isHit(int item, int col, int row) const
{
    const int shown = m_seed.cell(col, row);
    // A blank cell is never a hit, whatever reds the item holds.
    if (shown == 0)
        return false;
    const std::array<int, 6>& reds = m_items[size_t(item)].reds;
    return std::find(reds.begin(), reds.end(), shown) != reds.end();
}

QString matrixPageFooter()
{
    return QStringLiteral("本图表仅供参考，请理性投注。");
}
