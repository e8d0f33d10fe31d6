#include "core/DrawHistory.h"

#include <algorithm>

DrawHistoryData DrawHistoryData::build(const std::vector<DrawRecord>& draws)
{
    DrawHistoryData data;
    if (draws.empty())
        return data;

    const std::size_t n = draws.size();
    data.DrawHistory = draws;
    data.OmissionTable.assign(n + 1, std::array<int, 99>{});
    data.TailOmissionTable.assign(n + 1, std::array<int, 11>{});
    data.OmissionTable[0][0] = draws[0][0];
    data.TailOmissionTable[0][0] = draws[0][0];

    for (std::size_t i = 0; i < n; ++i) {
        const DrawRecord& draw = draws[i];
        const auto& previous = data.OmissionTable[i];
        auto& row = data.OmissionTable[i + 1];
        const auto& previousTail = data.TailOmissionTable[i];
        auto& tail = data.TailOmissionTable[i + 1];

        row = previous;
        row[0] = draw[0];
        for (int number = 1; number <= 33; ++number)
            ++row[redOmissionColumn(number)];
        for (int number = 1; number <= 16; ++number)
            ++row[blueOmissionColumn(number)];
        tail = previousTail;
        tail[0] = draw[0];
        for (int digit = 0; digit <= 9; ++digit)
            ++tail[1 + digit];

        // A number outside its range (a table written by other means) is left out of the tables rather
        // than written past them.
        for (int p = 1; p <= 6; ++p) {
            const int red = draw[p];
            if (red < 1 || red > 33)
                continue;
            row[redOmissionColumn(red)] = 0;
            tail[1 + red % 10] = 0;
            row[redCountColumn(red)] = previous[redCountColumn(red)] + 1;
        }
        const int blue = draw[7];
        if (blue >= 1 && blue <= 16) {
            row[blueOmissionColumn(blue)] = 0;
            row[blueCountColumn(blue)] = previous[blueCountColumn(blue)] + 1;
        }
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
