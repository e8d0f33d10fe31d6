/*
 * Builds the bet list for each of the six cast types from the picked reds and blues. Each type
 * except the full cast first builds red parts, which are six-red bets with blue 0, by walking
 * 6-combinations: all of them, those holding the bankers, those a shrink keeps, those a matrix
 * formula's positions name, or picked numbers joined with ticked unpicked ones. It then crosses
 * the red parts with the blues, either blue by blue (addBluesOuter) or part by part
 * (addBluesInner). castFull writes its bets directly into one array. Every cast returns a
 * CastOutcome whose status text counts the bets and prices each at 2 yuan.
 */
#include "betting/cast/casting.h"

#include "betting/betTexts.h"
#include "betting/cast/castTexts.h"
#include "betting/shrink/wheelShrink.h"

#include <algorithm>

namespace {

// numbers must hold at least six values. Only the reds are set, so the blue keeps Bet's default
// until a caller fills it in.
Bet redPart(const int* numbers)
{
    Bet bet;
    for (int i = 0; i < 6; ++i)
        bet.reds[std::size_t(i)] = std::uint8_t(numbers[i]);
    return bet;
}

// Every k-combination of the numbers in lexicographic order of their indexes, handed to visit as k numbers.
template <typename Visit> void forEachCombination(const std::vector<int>& numbers, int k, Visit&& visit)
{
    const int n = int(numbers.size());
    if (k < 0 || n < k)
        return;
    // Both arrays hold six slots, so k must not exceed 6. The callers pass values from 0 to 6.
    std::array<int, 6> index{};
    std::array<int, 6> chosen{};
    for (int i = 0; i < k; ++i)
        index[std::size_t(i)] = i;
    for (;;) {
        for (int i = 0; i < k; ++i)
            chosen[std::size_t(i)] = numbers[std::size_t(index[std::size_t(i)])];
        visit(chosen.data());
        // The rightmost index that has not reached its last position n-k+i is moved up, and the
        // indexes after it restart just above it. For n=7 and k=6, {0,1,2,3,4,5} becomes
        // {0,1,2,3,4,6}, then {0,1,2,3,5,6}. With k=0, i starts at -1, so visit runs once with no
        // numbers.
        int i = k - 1;
        while (i >= 0 && index[std::size_t(i)] == n - k + i)
            --i;
        if (i < 0)
            return;
        ++index[std::size_t(i)];
        for (int j = i + 1; j < k; ++j)
            index[std::size_t(j)] = index[std::size_t(j - 1)] + 1;
    }
}

// Each step leaves c equal to C(n-k+i, i), so every division is exact. For n=7 and k=6, c runs 2,
// 3, 4, 5, 6, 7. k<0 and n<k give 0.
qint64 binomial(int n, int k)
{
    if (k < 0 || n < k)
        return 0;
    qint64 c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// The price is 2 per bet. For example, 28 bets yield lead + "28注，需56元。".
QString yuanSummary(const QString& lead, qint64 bets)
{
    return lead + QString::number(bets) + QStringLiteral("注，需") + QString::number(2 * bets) + QStringLiteral("元。");
}

} // namespace

// The captions are listed in CastType order, so an item index equals the enum value.
QStringList castTypeCaptions()
{
    return {QStringLiteral("完全组号"),   QStringLiteral("胆拖"),     QStringLiteral("缩水(6保4)"),
            QStringLiteral("缩水(6保5)"), QStringLiteral("矩阵缩水"), QStringLiteral("冷号注水")};
}

// numbersOf returns the numbers in ascending order, which gives CastPicks its ascending order.
CastPicks castPicks(const Picks& picks)
{
    CastPicks cast;
    for (int n : numbersOf(picks.reds))
        cast.reds.push_back(n);
    for (int n : numbersOf(picks.blues))
        cast.blues.push_back(n);
    return cast;
}

bool castNeedsWarning(CastType type, int reds)
{
    return (type == CastType::ShrinkFour && reds >= ShrinkFourWarningReds) ||
           (type == CastType::ShrinkFive && reds >= ShrinkFiveWarningReds);
}

BetNotice castWarningQuestion()
{
    return {CastTexts::CaptionWarning,
            CastTexts::TooManyRedsToShrink,
            DialogService::Icon::Warning,
            DialogService::Yes | DialogService::No,
            {}};
}

RedParts combineReds(const std::vector<int>& reds)
{
    RedParts parts;
    // The reservation is exact. Fewer than six reds give 0 here, and forEachCombination emits no
    // combination.
    parts.reserve(std::size_t(binomial(int(reds.size()), 6)));
    forEachCombination(reds, 6, [&](const int* six) { parts.push_back(redPart(six)); });
    return parts;
}

BankerNumbers bankerNumbers(const std::vector<int>& tickedInListOrder)
{
    BankerNumbers bankers{};
    // At most three ticks are taken. Slots without a tick keep 0, which means no banker.
    for (std::size_t i = 0; i < bankers.size() && i < tickedInListOrder.size(); ++i)
        bankers[i] = tickedInListOrder[i];
    return bankers;
}

std::array<QString, 3> bankerNumberTexts(const BankerNumbers& bankers)
{
    std::array<QString, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = bankers[i] ? QStringLiteral("%1").arg(bankers[i], 2, 10, QLatin1Char('0')) : QStringLiteral("-");
    return texts;
}

RedParts combineRedsWithBankers(const std::vector<int>& reds, const BankerNumbers& bankers)
{
    RedParts parts;
    forEachCombination(reds, 6, [&](const int* six) {
        for (int banker : bankers) {
            // A zero banker adds no condition, so with no bankers every combination passes. A
            // banker that is not among the reds removes every combination.
            if (banker && std::find(six, six + 6, banker) == six + 6)
                return;
        }
        parts.push_back(redPart(six));
    });
    return parts;
}

std::vector<Bet> addBluesOuter(const RedParts& parts, const std::vector<int>& blues, const CastProgress& progress)
{
    std::vector<Bet> bets;
    // The order is blue by blue. Parts P1 and P2 with blues 3 and 9 give P1/3, P2/3, P1/9, P2/9.
    // Progress is reported once for each blue.
    bets.reserve(parts.size() * blues.size());
    for (int blue : blues) {
        if (progress)
            progress(CastTexts::MakingBets);
        for (Bet bet : parts) {
            bet.blue = std::uint8_t(blue);
            bets.push_back(bet);
        }
    }
    return bets;
}

std::vector<Bet> addBluesInner(const RedParts& parts, const std::vector<int>& blues)
{
    std::vector<Bet> bets;
    bets.reserve(parts.size() * blues.size());
    // Each iteration takes a fresh copy of the part, so overwriting its blue leaves parts
    // untouched. P1 and P2 with blues 3 and 9 give P1/3, P1/9, P2/3, P2/9.
    for (Bet bet : parts) {
        for (int blue : blues) {
            bet.blue = std::uint8_t(blue);
            bets.push_back(bet);
        }
    }
    return bets;
}

ListControlStates castControlStates()
{
    // Only these four flags are set. Every other flag keeps the default of ListControlStates.
    ListControlStates states;
    states.Btn_Filter = true;
    states.Btn_Shrin = true;
    states.Menu_CastListCopy = true;
    states.PopM_ListCopy = true;
    return states;
}

QString fullCastStatus(qint64 bets)
{
    return yuanSummary(QStringLiteral("完全组号投注共"), bets);
}

CastOutcome castFull(const CastPicks& picks, const CastProgress& progress)
{
    // The red parts are written straight into the first blue's block, which the other blues copy, so that
    // the largest cast needs no room beyond its bets.
    const qint64 n = binomial(int(picks.reds.size()), 6);
    std::vector<Bet> bets;
    // With no blues, nothing is built, and the outcome is an empty list reporting 0 bets.
    bets.reserve(std::size_t(n) * picks.blues.size());
    if (!picks.blues.empty()) {
        const auto first = std::uint8_t(picks.blues.front());
        if (progress)
            progress(CastTexts::MakingBets);
        forEachCombination(picks.reds, 6, [&](const int* six) {
            Bet bet = redPart(six);
            bet.blue = first;
            bets.push_back(bet);
        });
        // forEachCombination has emitted exactly n bets, so block 0 is complete. Resizing adds the
        // room for blocks 1 to b, which the loop below overwrites.
        bets.resize(std::size_t(n) * picks.blues.size());
        for (std::size_t b = 1; b < picks.blues.size(); ++b) {
            if (progress)
                progress(CastTexts::MakingBets);
            const auto blue = std::uint8_t(picks.blues[b]);
            const Bet* from = bets.data();
            // Block b starts at b*n. With n=7, the third blue fills entries 14 to 20 from block 0.
            Bet* to = bets.data() + b * std::size_t(n);
            for (std::size_t i = 0; i < std::size_t(n); ++i) {
                to[i] = from[i];
                to[i].blue = blue;
            }
        }
    }
    CastOutcome outcome;
    outcome.betList = BetList(std::move(bets));
    outcome.statusText = fullCastStatus(outcome.betList.count());
    return outcome;
}

QString shrunkCastStatus(qint64 fullBets, qint64 keptBets)
{
    return fullCastStatus(fullBets) + QStringLiteral("　缩水后剩余") + QString::number(keptBets) +
           QStringLiteral("注，需") + QString::number(2 * keptBets) + QStringLiteral("元，缩水比：") +
           QString::number(keptBets) + QLatin1Char('/') + QString::number(fullBets);
}

QString castShrinkingText(int M)
{
    return M == ShrinkKeepsFour ? CastTexts::ShrinkingFour : CastTexts::ShrinkingFive;
}

CastOutcome castShrunk(const CastPicks& picks, int M, int threads, const CastProgress& progress)
{
    const RedParts parts = combineReds(picks.reds);
    const qint64 n = qint64(parts.size());
    // One flag per part decides whether it stays. The flags are computed with M and the given
    // thread count before any blue is added.
    const std::vector<std::uint8_t> keep = shrinkKeepFlags(parts.data(), n, M, threads);
    const RedParts kept = keptBets(parts.data(), n, keep);
    const qint64 b = qint64(picks.blues.size());
    CastOutcome outcome;
    outcome.betList = BetList(addBluesOuter(kept, picks.blues, progress));
    // The full count is compared with the kept count, each times the blues. For example, 7 parts,
    // 3 kept and 2 blues give 14 and 6.
    outcome.statusText = shrunkCastStatus(n * b, qint64(kept.size()) * b);
    return outcome;
}

QString bankerCastStatus(qint64 bets)
{
    return yuanSummary(QStringLiteral("胆拖投注列表已经生成，共"), bets);
}

CastOutcome castBankers(const CastPicks& picks, const BankerNumbers& bankers, const CastProgress& progress)
{
    CastOutcome outcome;
    outcome.betList = BetList(addBluesOuter(combineRedsWithBankers(picks.reds, bankers), picks.blues, progress));
    outcome.statusText = bankerCastStatus(outcome.betList.count());
    return outcome;
}

QString matrixFormulaKey(int choose, int hit, int guarantee)
{
    return QStringLiteral("(选择=%1) (选中=%2) (保中=%3)").arg(choose).arg(hit).arg(guarantee);
}

MatrixFormulaRead readMatrixFormula(const QString& formulaText, int reds)
{
    MatrixFormulaRead read;
    const QStringList lines = formulaText.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // simplified collapses runs of blanks, so "1  2 3 4 5 6" still splits into six words.
        // Repeated positions are not rejected here.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        std::array<std::uint8_t, 6> positions{};
        bool good = words.size() == 6;
        for (int i = 0; good && i < 6; ++i) {
            bool number = false;
            const int p = words.at(i).toInt(&number);
            good = number && p >= 1 && p <= reds;
            positions[std::size_t(i)] = std::uint8_t(good ? p : 0);
        }
        // A failed read keeps no lines. Callers can therefore rely on either a complete formula or
        // none. An empty text reads as ok with no lines.
        if (!good) {
            read.lines.clear();
            read.ok = false;
            read.badLine = line;
            return read;
        }
        read.lines.push_back(positions);
    }
    return read;
}

QString matrixBadLineMessage(const QString& line, int reds)
{
    return QStringLiteral("矩阵公式中的“%1”不是六个1～%2之间的位置，未能生成投注列表！").arg(line).arg(reds);
}

QString matrixCastStatus(const QString& chosenKey, qint64 bets)
{
    return QStringLiteral("使用公式：") + chosenKey + QStringLiteral(" 成功生成投注列表，注数：") +
           QString::number(bets);
}

CastOutcome castMatrix(const CastPicks& picks, const QString& chosenKey, const QString& formulaText)
{
    CastOutcome outcome;
    // If no formula is chosen, only the status is set, and the bet list stays empty.
    if (chosenKey.isEmpty()) {
        outcome.statusText = CastTexts::NoMatrixFormulaChosen;
        return outcome;
    }
    const int r = int(picks.reds.size());
    const MatrixFormulaRead read = readMatrixFormula(formulaText, r);
    if (!read.ok) {
        outcome.message = matrixBadLineMessage(read.badLine, r);
        outcome.statusText = outcome.message;
        return outcome;
    }
    RedParts parts;
    parts.reserve(read.lines.size());
    for (const auto& positions : read.lines) {
        Bet part;
        for (std::size_t i = 0; i < 6; ++i)
            part.reds[i] = std::uint8_t(picks.reds[positions[i] - 1u]);
        parts.push_back(part);
    }
    outcome.betList = BetList(addBluesInner(parts, picks.blues));
    outcome.statusText = matrixCastStatus(chosenKey, outcome.betList.count());
    return outcome;
}

BetNotice matrixFileMissingQuestion(const QString& folderPath)
{
    return {BetTexts::CaptionAsk,
            QStringLiteral("本地未检测到矩阵公式文件！\r\n\r\n请确认矩阵公式文件是否存在于：") + folderPath +
                QStringLiteral("DB\\master.mdb\r\n\r\n是否立即下载？"),
            DialogService::Icon::Question,
            DialogService::Yes | DialogService::No,
            {}};
}

BetNotice noMatrixFormulaQuestion(int reds)
{
    return {BetTexts::CaptionAsk,
            QStringLiteral("当前选择了！%1个红球，找不到适合它的矩阵公式！\r\n\r\n是否立即下载？").arg(reds),
            DialogService::Icon::Question,
            DialogService::Yes | DialogService::No,
            {}};
}

const QStringList InjectMinItems = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
const QStringList InjectMaxItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                    QStringLiteral("5")};

std::vector<int> injectableNumbers(const std::vector<int>& pickedReds)
{
    std::vector<int> numbers;
    // The range is fixed at 1..33. For example, picking 1 to 30 leaves 31, 32 and 33.
    for (int n = 1; n <= 33; ++n) {
        if (std::find(pickedReds.begin(), pickedReds.end(), n) == pickedReds.end())
            numbers.push_back(n);
    }
    return numbers;
}

InjectionParts injectionRedParts(const std::vector<int>& pickedReds, const InjectionChoice& choice,
                                 const CastProgress& progress)
{
    InjectionParts result;
    // The smaller of Min and Max is used as the lower bound, so Min 3 with Max 1 behaves like Min
    // 1 with Max 3.
    const int lo = std::min(choice.min, choice.max);
    const int hi = std::max(choice.min, choice.max);
    const int m = int(choice.ticked.size());
    if (m < lo) {
        result.tooFew = true;
        return result;
    }
    // When Min is 0, the plain 6-combinations of the picked reds come first, with nothing
    // injected.
    if (lo == 0) {
        if (progress)
            progress(CastTexts::MakingBetList);
        result.parts = combineReds(pickedReds);
    }
    // k never exceeds 6, because six reds leave no room for more injected numbers.
    for (int k = std::max(lo, 1); k <= hi && k <= 6; ++k) {
        if (progress)
            progress(injectingText(k));
        // The progress text for this k has already been sent when ticks run out, so it is shown
        // once before the loop stops.
        if (k > m)
            break;
        // The ticked k-combinations are collected once. They are then replayed for each picked
        // combination, which makes picked the outer order and ticked the inner order.
        std::vector<std::array<int, 6>> injected;
        forEachCombination(choice.ticked, k, [&](const int* c) {
            std::array<int, 6> a{};
            std::copy(c, c + k, a.begin());
            injected.push_back(a);
        });
        // For k=6, 6-k is 0, so a single empty picked combination is visited and each
        // 6-combination of the ticks appears once.
        forEachCombination(pickedReds, 6 - k, [&](const int* picked) {
            for (const auto& inj : injected) {
                std::array<int, 6> six{};
                std::copy(picked, picked + (6 - k), six.begin());
                std::copy(inj.begin(), inj.begin() + k, six.begin() + (6 - k));
                // Injected numbers can fall between picked ones. For example, {2,4,6,8,10} plus 7
                // is stored as 2,4,6,7,8,10.
                std::sort(six.begin(), six.end());
                result.parts.push_back(redPart(six.data()));
            }
        });
    }
    return result;
}

QString injectingText(int k)
{
    return QStringLiteral("往投注列表注入") + QString::number(k) + QStringLiteral("个冷号...");
}

QString injectionCastStatus(qint64 bets)
{
    return yuanSummary(QStringLiteral("冷号注水投注列表已经生成，共"), bets);
}

CastOutcome castInjection(const CastPicks& picks, const InjectionChoice& choice, const CastProgress& progress)
{
    CastOutcome outcome;
    const InjectionParts parts = injectionRedParts(picks.reds, choice, progress);
    // When there are too few ticks, the parts are empty, so no blue step is announced. The outcome
    // is an empty list whose status reports 0 bets.
    if (progress && !parts.tooFew)
        progress(CastTexts::AddingBlues);
    // Only the window's loop shows texts; the blues are added without one.
    outcome.betList = BetList(addBluesOuter(parts.parts, picks.blues));
    outcome.statusText = injectionCastStatus(outcome.betList.count());
    return outcome;
}
