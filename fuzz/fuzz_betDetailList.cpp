// The number list the bet-list detail window reads from its edit, and every column group of the window computed
// with it over bets of any reds the grid may hold (not ascending, repeated, outside 1 … 33) and a history of
// draws, with the window's options. Input: the list's text, then the bets' bytes, then the options' and the draws'
// bytes, separated by
// "\n====\n".
#include "core/metrics.h"
#include "fuzz/FuzzSupport.h"
#include "stats/detail/betDetailGroups.h"

#include <algorithm>
#include <set>

FUZZ_SET_UP()

namespace {

// A red as a cell of the grid gives it: two characters of a bet's line, so -9 … 99.
int redOf(uint8_t b)
{
    return b % 109 - 9;
}

std::shared_ptr<const DrawHistoryData> historyOf(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    std::vector<DrawRecord> draws;
    int period = 2020001;
    for (qsizetype at = 0; at + 7 <= bytes.size() && draws.size() < 60; at += 7) {
        std::set<int> reds;
        for (qsizetype k = 0; k < 6; ++k)
            reds.insert(uint8_t(bytes[at + k]) % 33 + 1);
        for (int n = 1; reds.size() < 6; ++n)
            reds.insert(n);
        DrawRecord draw{period++};
        std::copy(reds.begin(), reds.end(), draw.begin() + 1);
        draw[7] = uint8_t(bytes[at + 6]) % 16 + 1;
        draws.push_back(draw);
    }
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::parts(fuzz::bytesOf(data, size), 3);
    const QString text = QString::fromUtf8(parts[0]);
    BetDetailOptions options;
    const bool any = ReadBetDetailList(text, options.listed);
    FUZZ_CHECK("detail-list", !options.listed[0], text);
    FUZZ_CHECK("detail-list",
               any == (std::find(options.listed.begin() + 1, options.listed.end(), true) != options.listed.end()),
               text);

    // The window's options: its two combos (2 … 11) and its hot, warm and cold edits.
    const QByteArray& setup = parts[2];
    const auto setting = [&](int k) { return k < setup.size() ? uint8_t(setup[k]) : 0; };
    options.zoneCount = 2 + setting(0) % 10;
    options.divisor = 2 + setting(1) % 10;
    const BetDetailContext context = BetDetailContext::make(historyOf(setup.mid(5)));
    if (context.hasDraws())
        ClassifyHotWarmCold(*context.history, context.latestPeriod + 1, setting(2) % 12, setting(3) % 12,
                            setting(4) % 12, options.hotWarmColdClass);

    // Each group writes exactly its columns (the cells are made to that size), for every bet.
    const QByteArray& bets = parts[1];
    for (qsizetype at = 0; at + 6 <= bets.size() && at < 6 * 64; at += 6) {
        BetReds reds{};
        for (int k = 0; k < 6; ++k)
            reds[std::size_t(k)] = redOf(uint8_t(bets[at + k]));
        for (const BetDetailGroup& group : BetDetailGroups()) {
            std::vector<QString> cells(std::size_t(group.columnCount()));
            group.compute(reds, context, options, cells.data());
            const int classCount = BetDetailClassCount(group, options);
            for (int k = 0; k < group.columnCount(); ++k)
                group.columnShown(k, classCount);
            if (group.option != BetDetailOption::NumberList)
                continue;
            // The list's numbers among the bet's reds, in the bet's order: their texts, count and sum.
            QStringList found;
            int count = 0;
            int sum = 0;
            for (int red : reds) {
                if (red < 1 || red > 33 || !options.listed[std::size_t(red)])
                    continue;
                found << QStringLiteral("%1").arg(red, 2, 10, QLatin1Char('0'));
                ++count;
                sum += red;
            }
            const QString expected = found.join(u' ') + u'|' + QString::number(count) + u'|' + QString::number(sum);
            const QString seen = cells[0] + u'|' + cells[1] + u'|' + cells[2];
            FUZZ_CHECK("detail-list-group", seen == expected, seen + QStringLiteral(" / ") + expected);
        }
    }
    return 0;
}
