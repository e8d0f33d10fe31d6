/*
 * Builds the choices and label texts of the blue-ball replacement window and carries out its two
 * actions on a bet list. blueReplacePresets turns the first bet's blue into combo indexes into
 * blueEntries(), where index i stands for blue i+1. replaceBlue and addBlues each return a new
 * BetList, or hand back the input itself when there is nothing to do.
 */
#include "betting/check/blueReplace.h"

#include "betting/betTexts.h"
#include "betting/check/listToolTexts.h"

#include <algorithm>
#include <array>
#include <cstdint>

QStringList blueEntries()
{
    QStringList entries;
    for (int n = 1; n <= 16; ++n)
        entries << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return entries;
}

BlueReplacePresets blueReplacePresets(const BetList& bets)
{
    BlueReplacePresets presets;
    if (bets.isEmpty())
        return presets;
    const int blue = bets.at(0).blue;
    if (blue < 1 || blue > 16)
        return presets;
    // Example: a first blue of 5 gives replaceFrom and addFrom 4 ("05") and replaceTo 3 ("04"); a
    // first blue of 1 gives replaceTo 1 ("02"). An empty list or a blue outside 1 … 16 leaves
    // every preset at its default.
    presets.replaceFrom = blue - 1;
    presets.addFrom = blue - 1;
    presets.replaceTo = blue == 1 ? 1 : blue - 2;
    return presets;
}

QString blueReplaceLabel(const QString& fromText, const QString& toText)
{
    return QStringLiteral("将所有蓝球「") + fromText + QStringLiteral("」替换为「") + toText +
           QStringLiteral("」(不留原号)");
}

QString blueAddLabel(const QString& fromText)
{
    return QStringLiteral("将蓝球「") + fromText + QStringLiteral("」替换为列表中的号码（保留原号）");
}

QString blueReplaceStatus(const QString& fromText, const QString& toText)
{
    return QStringLiteral("正在将投注列表中所有蓝球「") + fromText + QStringLiteral("」替换为「") + toText +
           QStringLiteral("」...请等待");
}

BetList replaceBlue(const BetList& bets, int from, int to)
{
    const auto matches = [from](const Bet& bet) { return bet.blue == from; };
    const Bet* first = std::find_if(bets.begin(), bets.end(), matches);
    // When no bet has the blue from, or from equals to, the same list is returned unchanged.
    // Otherwise the copy is scanned only from the first match on, since the bets before it cannot
    // match.
    if (first == bets.end() || from == to)
        return bets;
    std::vector<Bet> replaced(bets.begin(), bets.end());
    for (auto it = replaced.begin() + (first - bets.begin()); it != replaced.end(); ++it)
        if (matches(*it))
            it->blue = std::uint8_t(to);
    return BetList(std::move(replaced));
}

BetList addBlues(const BetList& bets, int from, const QList<int>& ticked)
{
    // Indexed by the blue itself, so duplicate ticks collapse and from is dropped, and the loop
    // below yields ascending order. Example: bets A(3), B(7), C(3), from 3, ticked 9, 1, 9 give A,
    // B, C, A1, A9, C1, C9.
    std::array<bool, 17> add{};
    for (int n : ticked)
        if (n >= 1 && n <= 16 && n != from)
            add[n] = true;
    std::vector<std::uint8_t> blues;
    for (int n = 1; n <= 16; ++n)
        if (add[n])
            blues.push_back(std::uint8_t(n));

    const qint64 matching =
        std::count_if(bets.begin(), bets.end(), [from](const Bet& bet) { return bet.blue == from; });
    if (matching == 0 || blues.empty())
        return bets;
    std::vector<Bet> result;
    result.reserve(std::size_t(bets.count() + matching * qint64(blues.size())));
    result.assign(bets.begin(), bets.end());
    for (const Bet& bet : bets) {
        if (bet.blue != from)
            continue;
        for (std::uint8_t blue : blues) {
            Bet copy = bet;
            copy.blue = blue;
            result.push_back(copy);
        }
    }
    return BetList(std::move(result));
}

BetNotice noBlueTickedNotice()
{
    return {BetTexts::CaptionHint, ListToolTexts::BlueNoneTicked, DialogService::Icon::Warning, DialogService::Ok, {}};
}
