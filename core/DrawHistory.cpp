#include "core/DrawHistory.h"

#include "platform/largeBlocks.h"

#include <algorithm>

DrawHistoryData DrawHistoryData::build(const std::vector<DrawRecord>& draws)
{
    DrawHistoryData data;
    if (draws.empty())
        return data;

    const std::size_t n = draws.size();
    data.DrawHistory = draws;
    // Each row is made in place of the one before and appended: the tables are written once, in order, and a
    // long history's megabytes are mapped in one go rather than a page at a time by the first writes.
    reserveLarge(data.OmissionTable, n + 1);
    populatePages(data.OmissionTable.data(), (n + 1) * sizeof(data.OmissionTable[0]));
    reserveLarge(data.TailOmissionTable, n + 1);
    populatePages(data.TailOmissionTable.data(), (n + 1) * sizeof(data.TailOmissionTable[0]));
    std::array<int, 99> row{};
    std::array<int, 11> tail{};
    row[0] = draws[0][0];
    tail[0] = draws[0][0];
    data.OmissionTable.push_back(row);
    data.TailOmissionTable.push_back(tail);

    for (const DrawRecord& draw : draws) {
        row[0] = draw[0];
        for (int number = 1; number <= 33; ++number)
            ++row[redOmissionColumn(number)];
        for (int number = 1; number <= 16; ++number)
            ++row[blueOmissionColumn(number)];
        tail[0] = draw[0];
        for (int digit = 0; digit <= 9; ++digit)
            ++tail[1 + digit];

        // A number outside its range (a table written by other means) is left out of the tables rather
        // than written past them.
        for (int p = 1; p <= 6; ++p) {
            const int red = draw[p];
            if (red < 1 || red > 33)
                continue;
            // A red twice in one draw (a table written by other means) counts once.
            if (row[redOmissionColumn(red)] != 0) {
                row[redOmissionColumn(red)] = 0;
                ++row[redCountColumn(red)];
            }
            tail[1 + red % 10] = 0;
        }
        const int blue = draw[7];
        if (blue >= 1 && blue <= 16) {
            row[blueOmissionColumn(blue)] = 0;
            ++row[blueCountColumn(blue)];
        }
        data.OmissionTable.push_back(row);
        data.TailOmissionTable.push_back(tail);
    }
    return data;
}

int DrawHistoryData::indexOfPeriod(int period) const
{
    const auto it = std::lower_bound(DrawHistory.begin(), DrawHistory.end(), period,
                                     [](const DrawRecord& draw, int value) { return draw[0] < value; });
    if (it == DrawHistory.end() || (*it)[0] != period)
        return -1;
    return static_cast<int>(it - DrawHistory.begin());
}
