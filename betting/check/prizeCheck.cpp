/*
 * Checks a bet list against one drawn line and gathers what the prize check window shows.
 * prizeDrawAt reads a draw from the history. checkPrizes turns each bet into a cell of red hits ×
 * 2 + blue hit, counts cells per level through the CellLevel table, and keeps the first winners of
 * each level. prizeSummaryText and prizeWinnersNotice then turn that result into texts.
 */
#include "betting/check/prizeCheck.h"

#include "betting/betTexts.h"
#include "betting/check/listToolTexts.h"
#include "core/numberText.h"

#include <bit>
#include <cstdint>

namespace {

// The reds of a bet as bits 0 … 63 (a red above 63 cannot be drawn and is left out).
inline std::uint64_t redMask(const Bet& bet)
{
    std::uint64_t mask = 0;
    for (std::uint8_t red : bet.reds)
        mask |= (std::uint64_t(1) << (red & 63)) & (red < 64 ? ~std::uint64_t(0) : 0);
    return mask;
}

constexpr int prizeLevelOf(int redHits, bool blueHit)
{
    if (redHits == 6)
        return blueHit ? 1 : 2;
    if (redHits == 5)
        return blueHit ? 3 : 4;
    if (redHits == 4)
        return blueHit ? 4 : 5;
    if (redHits == 3)
        return blueHit ? 5 : 0;
    // Fewer than three red hits win only with the blue, so 0, 1 or 2 reds plus the blue give level
    // 6. Level 0 means no prize.
    return blueHit ? 6 : 0;
}

// Cells are redHits × 2 + blueHit.
constexpr int CellCount = 14;
// Example: 5 red hits with the blue is cell 11, level 3; 4 red hits without it is cell 8, level 5.
constexpr std::array<std::uint8_t, CellCount> CellLevel = [] {
    std::array<std::uint8_t, CellCount> levels{};
    for (int hits = 0; hits <= 6; ++hits)
        for (int blue = 0; blue < 2; ++blue)
            levels[hits * 2 + blue] = std::uint8_t(prizeLevelOf(hits, blue != 0));
    return levels;
}();

} // namespace

bool PrizeDraw::isChosen() const
{
    for (int red : reds)
        if (red == 0)
            return false;
    return blue != 0;
}

PrizeDraw prizeDrawAt(const DrawHistoryData& history, int index)
{
    PrizeDraw draw;
    // An index outside the history returns the draw as it was constructed.
    if (index < 0 || index >= history.count())
        return draw;
    const DrawRecord& record = history.DrawHistory[std::size_t(index)];
    for (int i = 0; i < 6; ++i)
        draw.reds[i] = record[1 + i];
    draw.blue = record[7];
    return draw;
}

QString prizeDrawRedsText(const PrizeDraw& draw)
{
    QStringList reds;
    for (int red : draw.reds)
        reds << TwoDigitText(red);
    return reds.join(u' ');
}

QString prizeDrawBlueText(const PrizeDraw& draw)
{
    return TwoDigitText(draw.blue);
}

int prizeLevel(int redHits, bool blueHit)
{
    return prizeLevelOf(redHits, blueHit);
}

int fixedPrize(int level)
{
    // Levels 1 and 2 carry no fixed amount, and any level outside 0 … PrizeLevelCount gives 0.
    static constexpr int prizes[PrizeLevelCount + 1] = {0, 0, 0, 3000, 200, 10, 5};
    return level >= 0 && level <= PrizeLevelCount ? prizes[level] : 0;
}

qint64 PrizeCheckResult::fixedPrizeTotal() const
{
    qint64 total = 0;
    // Starts at level 3, since the levels below give 0. Example: two level-5 winners and one
    // level-6 winner give 2 × 10 + 5 = 25 yuan.
    for (int level = 3; level <= PrizeLevelCount; ++level)
        total += fixedPrize(level) * counts[level];
    return total;
}

PrizeCheckResult checkPrizes(const BetList& bets, const PrizeDraw& draw)
{
    PrizeCheckResult result;
    std::uint64_t drawMask = 0;
    for (int red : draw.reds)
        if (red > 0 && red < 64)
            drawMask |= std::uint64_t(1) << red;
    const int drawBlue = draw.blue;

    // Four tallies, one for each bet of a group of four, so that bets in a row that land in the same cell do
    // not wait for each other's count.
    std::array<std::array<qint64, 16>, 4> tallies{};
    // wanted[cell]: the level of the cell still takes winners into its list.
    std::array<bool, CellCount> wanted{};
    for (int cell = 0; cell < CellCount; ++cell)
        wanted[cell] = CellLevel[cell] != 0;
    // Once a level holds PrizeWinnersShown bets, every cell of that level stops being wanted, so
    // the list never grows past that size. Level 4, for one, has both cells 9 and 10.
    const auto keep = [&](const Bet& bet, int cell) {
        std::vector<Bet>& winners = result.firstWinners[CellLevel[cell]];
        winners.push_back(bet);
        if (int(winners.size()) == PrizeWinnersShown)
            for (int other = 0; other < CellCount; ++other)
                if (CellLevel[other] == CellLevel[cell])
                    wanted[other] = false;
    };
    const auto cellOf = [&](const Bet& bet) {
        return std::popcount(redMask(bet) & drawMask) * 2 + int(bet.blue == drawBlue);
    };

    const Bet* p = bets.begin();
    const Bet* const end = bets.end();
    for (; end - p >= 4; p += 4) {
        const int c0 = cellOf(p[0]);
        const int c1 = cellOf(p[1]);
        const int c2 = cellOf(p[2]);
        const int c3 = cellOf(p[3]);
        ++tallies[0][c0];
        ++tallies[1][c1];
        ++tallies[2][c2];
        ++tallies[3][c3];
        if ((int(wanted[c0]) | int(wanted[c1]) | int(wanted[c2]) | int(wanted[c3])) != 0) [[unlikely]] {
            const int cells[4] = {c0, c1, c2, c3};
            // Checked bet by bet, so if the first of the four fills a level's list, a later bet of
            // that level in the same group is no longer kept. The kept winners also stay in list
            // order.
            for (int k = 0; k < 4; ++k)
                if (wanted[cells[k]])
                    keep(p[k], cells[k]);
        }
    }
    // The last zero to three bets go into the first tally alone.
    for (; p != end; ++p) {
        const int cell = cellOf(*p);
        ++tallies[0][cell];
        if (wanted[cell])
            keep(*p, cell);
    }

    for (int cell = 0; cell < CellCount; ++cell)
        for (const auto& tally : tallies)
            result.counts[CellLevel[cell]] += tally[cell];
    return result;
}

QString prizeSummaryText(const PrizeCheckResult& result)
{
    const qint64 total = result.fixedPrizeTotal();
    QString text = total == 0 ? ListToolTexts::PrizeGoodLuck
                              : ListToolTexts::PrizeFixedTotalPrefix + QString::number(total) +
                                    ListToolTexts::PrizeFixedTotalSuffix;
    // The label breaks its line at "\n".
    if (result.count(1) + result.count(2) > 0)
        text += u'\n' + ListToolTexts::PrizeHighLevels;
    return text;
}

std::optional<BetNotice> prizeWinnersNotice(const PrizeCheckResult& result, int level)
{
    if (level < 1 || level > PrizeLevelCount || result.count(level) == 0)
        return std::nullopt;
    // firstWinners holds at most PrizeWinnersShown bets, so a larger count switches the heading to
    // the partial one and adds the closing line.
    const bool all = result.count(level) <= PrizeWinnersShown;
    QString text =
        (all ? ListToolTexts::PrizeWinnersAll : ListToolTexts::PrizeWinnersSome) + QStringLiteral("\r\n\r\n");
    for (const Bet& bet : result.firstWinners[level])
        text += formatBetLine(bet) + QStringLiteral("\r\n");
    if (!all)
        text += ListToolTexts::PrizeWinnersMore + QStringLiteral("\r\n");
    return BetNotice{BetTexts::CaptionCongratulations, text, DialogService::Icon::Information, DialogService::Ok, {}};
}

BetNotice prizeDrawNotChosenNotice()
{
    return {BetTexts::CaptionHint, ListToolTexts::PrizeChooseDraw, DialogService::Icon::Warning, DialogService::Ok, {}};
}
