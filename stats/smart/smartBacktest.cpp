/*
 * Splits the draw indexes among back-test workers and checks the finished rankings against the
 * real draws. backtestShares is used before the workers run. evaluateBacktest is used after they
 * have filled SmartResults; it reads only elements flagged as scored. It turns each element into
 * one grid row and counts its hit pattern into outcome.hits.
 */
#include "stats/smart/smartBacktest.h"

#include "stats/smart/smartTexts.h"

#include <algorithm>

std::vector<DrawShare> backtestShares(int D)
{
    D = std::max(D, 0);
    const int T = D / 3;
    // For example, D = 10 gives T = 3 and the shares 0…3, 4…6, 7…9 and 10…10. D = 2 gives T = 0,
    // so the planned share 1…0 is empty and is skipped.
    const DrawShare planned[] = {{0, T}, {T + 1, 2 * T}, {2 * T + 1, D - 1}, {D, D}};
    std::vector<DrawShare> shares;
    int next = 0;
    for (DrawShare share : planned) {
        // Raising first to next keeps a share from repeating an index an earlier share already
        // took.
        share.first = std::max(share.first, next);
        if (share.last < share.first)
            continue;
        shares.push_back(share);
        next = share.last + 1;
    }
    return shares;
}

QString numberRowText(const std::vector<int>& numbers)
{
    QString text;
    for (int n : numbers) {
        if (!text.isEmpty())
            text += u' ';
        // Field width 2, base 10 and fill '0' turn 7 into "07".
        text += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QString hitText(int C, int B)
{
    return QString::number(C) + u'+' + QString::number(B);
}

QString hitCountText(int C, int B, int count)
{
    return hitText(C, B) + u':' + QString::number(count);
}

BacktestOutcome evaluateBacktest(const DrawHistoryData& history, const SmartResults& results, int NR, int NB)
{
    BacktestOutcome outcome;
    const int D = history.count();
    // Bounds every read of the result arrays, so a results object shorter than D + 1 leaves its
    // missing rows empty.
    const int elements = std::min(D + 1, results.size());
    outcome.rows.resize(std::size_t(D + 1));
    for (int e = 0; e <= D; ++e) {
        BacktestRow& row = outcome.rows[std::size_t(e)];
        const bool known = e < D;
        // Column 0 of a draw record is its period.
        row.period = known ? QString::number(history.DrawHistory[std::size_t(e)][0]) : SmartTexts::NextDraw;
        const bool redScored = e < elements && results.RedScored[std::size_t(e)];
        const bool blueScored = e < elements && results.BlueScored[std::size_t(e)];
        std::vector<int> reds;
        std::vector<int> blues;
        if (redScored) {
            reds = recommendedReds(results.RedResults[std::size_t(e)], NR);
            row.reds = numberRowText(reds);
        }
        if (blueScored) {
            blues = recommendedBlues(results.BlueResults[std::size_t(e)], NB);
            row.blues = numberRowText(blues);
        }
        if (!known) {
            row.hit = SmartTexts::UnknownHit;
            continue;
        }
        // A known draw missing either colour gets an empty hit cell and adds nothing to hits.
        if (!redScored || !blueScored)
            continue;
        const DrawRecord& draw = history.DrawHistory[std::size_t(e)];
        int C = 0;
        for (int red : reds)
            C += std::find(draw.begin() + 1, draw.begin() + 7, red) != draw.begin() + 7;
        // binary_search needs blues in ascending order, which recommendedBlues returns; position 7
        // holds the drawn blue.
        const int B = std::binary_search(blues.begin(), blues.end(), draw[7]) ? 1 : 0;
        ++outcome.hits[std::size_t(C)][std::size_t(B)];
        row.hit = hitText(C, B);
        // For example, "4+0" and "0+1" are marked, but "3+0" is not.
        row.hitMarked = B == 1 || C >= 4;
    }
    return outcome;
}
