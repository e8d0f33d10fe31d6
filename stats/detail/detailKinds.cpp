/*
 * Holds the table of chart kinds that a menu item opens and the steps around running one. Each row
 * ties a kind number, a menu object name, a window caption, a chart title, a series class, a
 * number, hide flags, a compute function and, for the remainder rows, a divisor. The lookups find
 * a row by number or by menu name. ResolveDetailRange turns two combo indexes into an ordered draw
 * range, DetailChartTitle names it by its periods, and ComputeDetail runs the row's function on
 * that range and rebuilds series 0 from the row's class.
 */
#include "stats/detail/detailKinds.h"

#include "stats/detail/numberTheoryKinds.h"
#include "stats/detail/omissionSpacingKinds.h"
#include "stats/detail/patternKinds.h"
#include "stats/detail/sumShareKinds.h"

#include <algorithm>
#include <array>

namespace {

using Chart::SeriesKind;
// Short aliases keep each table row on one line.
constexpr SeriesKind Line = SeriesKind::Line;
constexpr SeriesKind Bar = SeriesKind::Bar;
constexpr SeriesKind Pie = SeriesKind::Pie;
constexpr SeriesKind Points = SeriesKind::Point;

// The two flag sets the rows use: HintOnly hides the hint alone, TabAndHint hides the data tab as
// well, and 0 hides neither.
constexpr unsigned HintOnly = DetailHidesHint;
constexpr unsigned TabAndHint = DetailHidesDataTab | DetailHidesHint;

// Each wrapper fixes the kind number at compile time, so one shared compute function can fill the
// table's compute slot for several rows; sumKind<11>, for example, calls ComputeSumKind(input,
// 11). The remainder rows need no wrapper because their divisor travels in the row's last field.
template <int Kind> DetailResult sumKind(const DetailInput& input)
{
    return ComputeSumKind(input, Kind);
}

template <int Kind> DetailResult oddEvenKind(const DetailInput& input)
{
    return ComputeOddEvenKind(input, Kind);
}

template <int Kind> DetailResult pairPatternKind(const DetailInput& input)
{
    return ComputePairPatternKind(input, Kind);
}

template <int Kind> DetailResult primeKind(const DetailInput& input)
{
    return ComputePrimeKind(input, Kind);
}

template <int Kind> DetailResult acKind(const DetailInput& input)
{
    return ComputeACKind(input, Kind);
}

template <int Kind> DetailResult omissionKind(const DetailInput& input)
{
    return ComputeOmissionKind(input, Kind);
}

template <int Kind> DetailResult dispersionKind(const DetailInput& input)
{
    return ComputeDispersionKind(input, Kind);
}

// clang-format off
constexpr std::array<DetailKind, DetailKindCount> Kinds{{
    {1, u"Menu_AnalysisSumLine", u"Tavrin—和值K线图", u"和值K线图", Line, 50, 0, sumKind<1>},
    {2, u"Menu_AnalysisLikeEnd", u"Tavrin—同尾号情况图", u"同尾号情况图", Bar, 15, TabAndHint, pairPatternKind<2>},
    {3, u"Menu_AnalysisOdd", u"Tavrin—奇数趋势图", u"奇数趋势图", Line, 15, 0, oddEvenKind<3>},
    {4, u"Menu_AnalysisEven", u"Tavrin—偶数趋势图", u"偶数趋势图", Line, 15, 0, oddEvenKind<4>},
    {5, u"Menu_AnalysisOddEvenPie", u"Tavrin—奇偶数比例图", u"奇偶数比例图", Pie, 15, 0, oddEvenKind<5>},
    {6, u"Menu_AnalysisBigSmall", u"Tavrin—大小区分布比例图", u"大小区分布比例图", Pie, 15, 0, ComputeSmallBigKind},
    {7, u"Menu_AnalysisArea", u"Tavrin—大中小区分布比例图", u"大中小区分布比例图", Pie, 15, 0, ComputeThreeZoneKind},
    {8, u"Menu_analysisNLink", u"Tavrin—自然连号情况图", u"自然连号号码数柱形图", Bar, 15, TabAndHint, pairPatternKind<8>},
    {9, u"Menu_analysisOLink", u"Tavrin—奇数连号情况图", u"奇数连号号码数柱形图", Bar, 15, TabAndHint, pairPatternKind<9>},
    {10, u"Menu_AnalysisELink", u"Tavrin—偶数连号情况图", u"偶数连号号码数柱形图", Bar, 15, TabAndHint, pairPatternKind<10>},
    {11, u"Menu_AnalysisSumBar", u"Tavrin—和值柱形图", u"和值柱形图", Bar, 50, 0, sumKind<11>},
    {12, u"Menu_AnalysisOddSumLine", u"Tavrin—奇数和值K线图", u"奇数和值K线图", Line, 50, 0, sumKind<12>},
    {13, u"Menu_AnalysisOddSumBar", u"Tavrin—奇数和值柱形图", u"奇数和值柱形图", Bar, 50, 0, sumKind<13>},
    {14, u"Menu_analysisEvenSumLine", u"Tavrin—偶数和值K线图", u"偶数和值K线图", Line, 50, 0, sumKind<14>},
    {15, u"Menu_AnalysisEvenSumBar", u"Tavrin—偶数和值柱形图", u"偶数和值柱形图", Bar, 50, 0, sumKind<15>},
    {16, u"Menu_AnalysisDistancePoint", u"Tavrin—最大落差分布图", u"最大落差分布图", Points, 15, TabAndHint, ComputeSpreadKind},
    {17, u"Menu_AnalysisDistanceLine", u"Tavrin—最大落差趋势图", u"最大落差趋势图", Line, 15, TabAndHint, ComputeSpreadKind},
    {18, u"Menu_AnalysisLikePerTerm", u"Tavrin—重号情况图", u"重号情况图", Bar, 15, 0, ComputeRepeatKind},
    {19, u"Menu_AnalysisEnds", u"Tavrin—尾数分析", u"尾数分析图", Bar, 15, 0, ComputeLastDigitKind},
    {20, u"Menu_AnalysisYS6", u"Tavrin—除6余数分析", u"除6余数分析图", Bar, 15, 0, ComputeRemainderKind, 6},
    {21, u"Menu_AnalysisPrimeAll", u"Tavrin—质数总数分析", u"质数总数分析图", Bar, 15, 0, primeKind<21>},
    {22, u"Menu_AnalysisPrimeOne", u"Tavrin—单个质数分析", u"单个质数分析图", Bar, 15, 0, primeKind<22>},
    {23, u"Menu_AnalysisCoolHotAll", u"Tavrin—冷热分析之总间隔期数趋势图", u"总间隔期数趋势图", Line, 15, 0, omissionKind<23>},
    {24, u"Menu_AnalysisCoolHotS4", u"Tavrin—冷热分析之每期中0-4间隔数趋势图", u"每期中0-4间隔数趋势图", Line, 15, 0, omissionKind<24>},
    {25, u"Menu_AnalysisACBar", u"Tavrin—AC值比例分析", u"AC值比例分析图", Bar, 15, 0, acKind<25>},
    {26, u"Menu_AnalysisACLine", u"Tavrin—AC值趋势图", u"AC值趋势图", Line, 15, 0, acKind<26>},
    {27, u"Menu_AnalysisYS3", u"Tavrin—除3余数分析", u"除3余数分析图", Bar, 15, 0, ComputeRemainderKind, 3},
    {28, u"Menu_AnalysisSpace", u"Tavrin—号码间距趋势图", u"号码间距趋势图", Line, 15, 0, ComputeGapKind},
    {29, u"Menu_AnalysisDispersive", u"Tavrin—号码散度(一)趋势图", u"号码散度(一)趋势图", Line, 15, 0, dispersionKind<29>},
    {30, u"Menu_AnalysisSetover", u"Tavrin—号码偏度趋势图", u"号码偏度趋势图", Line, 15, 0, dispersionKind<30>},
    {31, u"Menu_AnalysisDHR", u"Tavrin—号码连续出现比率(DHR)分析", u"号码连续出现比率(DHR)分析图", Bar, 15, 0, ComputeDHRKind},
    {32, u"Menu_AnalysisLinkPerTerm", u"Tavrin—斜边号情况图", u"斜边号情况图", Bar, 15, 0, ComputeAdjacentKind},
    {33, u"Menu_AnalysisEndSum", u"Tavrin—尾数和值K线图", u"尾数和值K线图", Line, 50, HintOnly, ComputeLastDigitSumKind},
    {34, u"Menu_AnalysisYS2", u"Tavrin—除2余数分析", u"除2余数分析图", Bar, 15, 0, ComputeRemainderKind, 2},
    {35, u"Menu_AnalysisYS4", u"Tavrin—除4余数分析", u"除4余数分析图", Bar, 15, 0, ComputeRemainderKind, 4},
    {36, u"Menu_AnalysisYS5", u"Tavrin—除5余数分析", u"除5余数分析图", Bar, 15, 0, ComputeRemainderKind, 5},
    {37, u"Menu_AnalysisYS7", u"Tavrin—除7余数分析", u"除7余数分析图", Bar, 15, 0, ComputeRemainderKind, 7},
    {38, u"Menu_AnalysisYS8", u"Tavrin—除8余数分析", u"除8余数分析图", Bar, 15, 0, ComputeRemainderKind, 8},
    {39, u"Menu_AnalysisYS9", u"Tavrin—除9余数分析", u"除9余数分析图", Bar, 15, 0, ComputeRemainderKind, 9},
    {40, u"Menu_AnalysisYS10", u"Tavrin—除10余数分析", u"除10余数分析图", Bar, 15, 0, ComputeRemainderKind, 10},
    {41, u"Menu_AnalysisYS11", u"Tavrin—除11余数分析", u"除11余数分析图", Bar, 15, 0, ComputeRemainderKind, 11},
    {42, u"Menu_Analysis_Constant", u"Tavrin—恒值号分析图", u"恒值号分析图", Bar, 15, 0, ComputeComplementaryPairKind},
    {43, u"Menu_AnalysisDispersive2", u"Tavrin—号码散度(二)趋势图", u"号码散度(二)趋势图", Line, 15, 0, dispersionKind<43>},
}};
// clang-format on

} // namespace

// Gives the whole table in kind-number order, 1 to 43.
std::span<const DetailKind> DetailKinds()
{
    return Kinds;
}

// Indexing works only because each row's number is its position plus one, which holds for every
// row of the table. Kind 20 gives Kinds[19], the 除6 row, and a number outside 1 … DetailKindCount
// gives null.
const DetailKind* FindDetailKind(int kind)
{
    if (kind < 1 || kind > DetailKindCount)
        return nullptr;
    return &Kinds[std::size_t(kind - 1)];
}

// Linear search for an exact, case-sensitive match of the menu object name. It returns the first
// matching row, or null when no row matches.
const DetailKind* FindDetailKindByMenuItem(QStringView objectName)
{
    const auto it = std::find_if(Kinds.begin(), Kinds.end(),
                                 [objectName](const DetailKind& k) { return k.menuItem == objectName; });
    return it == Kinds.end() ? nullptr : &*it;
}

// With 100 draws and a default range of 15 this gives 85, the start of the last 15 draws. With 10
// draws it gives 0, and with no draws it gives −1.
int DetailDefaultStartIndex(int drawCount, int defaultRange)
{
    if (drawCount <= 0)
        return -1;
    return std::max(0, drawCount - defaultRange);
}

// Only an empty history gives no range. An index that is negative or past the end is replaced: the
// start by the default start over DetailFallbackRange, and the end by the last draw.
std::optional<DetailRange> ResolveDetailRange(const DrawHistoryData& history, int startIndex, int endIndex)
{
    const int count = history.count();
    if (count == 0)
        return std::nullopt;
    if (startIndex < 0 || startIndex >= count)
        startIndex = DetailDefaultStartIndex(count, DetailFallbackRange);
    if (endIndex < 0 || endIndex >= count)
        endIndex = count - 1;
    // The combos are ordered by period, so comparing the periods is comparing the indexes.
    const int startPeriod = history.DrawHistory[std::size_t(startIndex)][0];
    const int endPeriod = history.DrawHistory[std::size_t(endIndex)][0];
    // A range picked backwards is swapped rather than refused. Start 90 and end 80 come back as
    // first 80, last 90.
    if (endPeriod < startPeriod)
        return DetailRange{endIndex, startIndex};
    return DetailRange{startIndex, endIndex};
}

// Column 0 of a draw row is read as its period, so the range's two ends must be valid indexes.
// Periods 100 and 120 with title T give "第100—120期的T".
QString DetailChartTitle(const DrawHistoryData& history, const DetailRange& range, QStringView chartTitle)
{
    return QStringLiteral("第") + QString::number(history.DrawHistory[std::size_t(range.first)][0]) +
           QStringLiteral("—") + QString::number(history.DrawHistory[std::size_t(range.last)][0]) +
           QStringLiteral("期的") + chartTitle.toString();
}

// The range must already be ordered and inside the history, which ResolveDetailRange ensures. Only
// the assert checks this, and only in debug builds.
DetailResult ComputeDetail(const DetailKind& kind, const DrawHistoryData& history, const DetailRange& range,
                           int windowWidth, int gridWidth)
{
    Q_ASSERT(range.first >= 0 && range.first <= range.last && range.last < history.count());
    DetailResult result;
    // A row without a compute function yields a default result whose hint is set to an empty
    // string.
    if (kind.compute)
        result = kind.compute(DetailInput{history, range.first, range.last, windowWidth, gridWidth, kind.modulus});
    else
        result.hint = QString();
    // Series 0 is the opener's: its class comes from the table, its points from the kind.
    Chart::Series series = DetailSeries(kind.series);
    // Only the points of the kind's series 0 are kept. Its other settings are replaced by those
    // DetailSeries builds from the row's class.
    series.points = std::move(result.series0.points);
    // A pie names its slices: their labels stand beside them whatever the kind says of marks.
    series.marksVisible = result.series0.marksVisible || kind.series == Chart::SeriesKind::Pie;
    // The rebuilt series replaces the kind's own series 0. Any other parts of the result are
    // returned as the kind produced them.
    result.series0 = std::move(series);
    return result;
}
