/*
 * Builds one static table of every filter condition and hands out views of it: the whole table in
 * listing order, the range rows alone, the rows the filter chain runs (sorted by chain rank), and
 * the range rows of one page sorted by line. A range row is read from a min/max editor pair and
 * measured by a RangeMeasure, usually with a per-red share function. A special row carries its own
 * read and compile functions. The table is filled once, through the chained calls of Rows, on
 * first use. PastDraw and verifiedValue work out a range row's value for a stored draw by
 * rebuilding the chain's inputs as they stood just before that draw.
 */
#include "betting/filter/rangeConditions.h"

#include "betting/filter/conditions/conditionRows.h"
#include "betting/filter/redMeasures.h"

#include "core/DrawHistory.h"
#include "core/metrics.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstdlib>

namespace {

using C = FilterCondition;
using M = RangeMeasure;
using Share = std::int64_t;

// Hint prefixes shared by several rows. Each row joins its own wording to them with
// QStringBuilder's % operator.
const QString ExampleBet = QStringLiteral("如2,4,12,13,15,17中，");
const QString SpaceExample = QStringLiteral("如6,15,16,17,30,33中，");
const QString TailExample = QStringLiteral("05-14-15-17-24-32");

// The chain ranks of the rows; a range row takes RangeRank. Rows of one rank keep their order in the table.
constexpr int RangeRank = 60;

// Builder for the table. add and special append a row, and each call returns *this so the settings
// can be chained. The controls, file and verified calls change only the row added last. Which
// vector's last element they change depends on the overload chosen by the argument types. The
// LayoutCondition and ConditionSection overloads edit all.back(). The page/line and section-number
// overloads edit rows.back(). They must therefore follow the add or special whose row they
// describe.
class Rows
{
public:
    // Range rows only, in the order add was called. They are addressed by the index stored in
    // their entry in all.
    std::vector<RangeConditionRow> rows;
    // Every row, special or range, in call order. A range row's entry keeps its index into rows in
    // its last field, and a special row keeps -1 there.
    std::vector<FilterConditionRow> all;

    // A condition with its own reading and compile functions; no condition: read only.
    Rows& special(std::optional<C> condition, const QString& switchName, int index, ReadCondition read,
                  CompileCondition compile = nullptr, int chainRank = 0)
    {
        // The last field is -1, so filterConditionsInChainOrder sees this as a non-range row. The
        // row joins the chain only if a compile function is given.
        all.push_back(FilterConditionRow{condition, switchName, index, read, compile, chainRank, -1});
        return *this;
    }
    // Sets the layout on all.back(). Right after special, that is the special's own entry.
    Rows& controls(LayoutCondition layout)
    {
        all.back().layout = layout;
        return *this;
    }
    // Also edits all.back(), so it belongs right after the special it files.
    Rows& file(ConditionSection section)
    {
        all.back().section = section;
        return *this;
    }

    // A row read from its two editors into its slot, with the defaults written into blank editors.
    Rows& add(C condition, const QString& switchName, FilterRange FilterParams::*slot, const QString& minEditor,
              const QString& maxEditor, int minDefault, int maxDefault, M measure, RedShare share = nullptr,
              int arg = 0)
    {
        RangeConditionRow r;
        r.condition = condition;
        r.switchName = switchName;
        r.slot = slot;
        r.minEditor = minEditor;
        r.maxEditor = maxEditor;
        r.minDefault = minDefault;
        r.maxDefault = maxDefault;
        r.measure = measure;
        r.share = share;
        r.arg = arg;
        rows.push_back(r);
        // The row is pushed before size() is read, so size() - 1 is its own index. Read and
        // compile are null and the rank is RangeRank (60). The chain finds range rows by that
        // index being zero or more, not by a compile function.
        all.push_back(FilterConditionRow{condition, switchName, 0, nullptr, nullptr, RangeRank, int(rows.size()) - 1});
        return *this;
    }
    // Its switch, the two edits and the label between them, on a line of a page.
    Rows& controls(int page, int line, const QString& caption, const QString& label, const QString& labelCaption,
                   KeyFilter filter, int maxLength, const QString& hint = {})
    {
        // Always edits the last range row, even if special rows were added after it. It must
        // follow its add directly.
        RangeConditionRow& r = rows.back();
        r.page = page;
        r.line = line;
        r.caption = caption;
        r.label = label;
        r.labelCaption = labelCaption;
        r.keyFilter = filter;
        r.maxLength = maxLength;
        r.hint = hint;
        return *this;
    }
    // The section number and name under which the row is filed.
    Rows& file(int section, const QString& name)
    {
        rows.back().section = section;
        rows.back().sectionName = name;
        return *this;
    }
    // Its place among the rows of the verification, its title there when not the section's name, and its value
    // for a past draw when not its measure read in the draw's setting.
    Rows& verified(int rank, const QString& title = {}, PastDrawMeasure measure = nullptr)
    {
        // Without a PastDrawMeasure, verifiedValue rebuilds the chain inputs and applies the row's
        // measure and share.
        rows.back().verifyRank = rank;
        rows.back().verifyTitle = title;
        rows.back().verifiedBy = measure;
        return *this;
    }
};

// Share for EndSum under M::Sum. The position is ignored and each red gives its last digit. For
// 6,15,16,17,30,33 the digits 6+5+6+7+0+3 sum to 27.
Share tailOf(int, int v, const RangeInputs&)
{
    return TailDigit(v);
}

// Measured against the draw before, which the first stored draw does not have: it shares nothing with it.
Share repeatsOfPrevious(const PastDraw& d)
{
    if (d.first())
        return 0;
    // Counts the draw's reds found among the six reds of the draw before. For a previous draw of 3
    // 8 10 11 14 30, a draw holding 10 and 14 gives 2.
    return d.count([&](int red) { return std::find(d.previous, d.previous + 6, red) != d.previous + 6; });
}

// Counts the reds that lie exactly 1 away from any red of the previous draw. Each red counts once,
// even next to two. After 3 8 10 11 14 30, a red 9 neighbours both 8 and 10 but adds 1.
Share neighboursOfPrevious(const PastDraw& d)
{
    if (d.first())
        return 0;
    return d.count([&](int red) {
        return std::any_of(d.previous, d.previous + 6, [red](int p) { return std::abs(red - p) == 1; });
    });
}

Share skewFromPrevious(const PastDraw& d)
{
    // For the first stored draw the result is 0. Otherwise the draw's record's first column and
    // its reds go to SkewFromPreviousDraw.
    if (d.first())
        return 0;
    return SkewFromPreviousDraw(d.history, d.history.DrawHistory[std::size_t(d.index)][0], d.reds);
}

// Every filter condition but the tests of the per-position kinds, in the order the conditions are collected: a
// range condition from its measure (add), any other with its family's reading and compile functions (special).
Rows buildRows()
{
    const auto Count = KeyFilter::Count;
    const auto Count09 = KeyFilter::Count09;
    const auto Digit = KeyFilter::Digit;
    // Page numbers passed to the range rows' controls. rangeConditionsOfPage selects rows by these
    // values.
    const int basic = 0, advanced = 1;
    // Shared by the high-tail and low-tail hints. TailExample has tails 5,4,5,7,4,2, whose
    // distinct digits are 2, 4, 5 and 7.
    const QString highLow =
        QStringLiteral("定义5～9为高位尾数，0～4为低位尾数\r\n\r\n如某开奖号码红球为") % TailExample;
    Rows t;
    // With no condition and no compile function, this row is read only.
    // filterConditionsInChainOrder leaves it out.
    t.special({}, "ck_Filter_Expression", 0, readExpression).controls(layoutExpression).file(expressionSection);
    t.special({}, "ck_Filter_betterComArea", 0, readBetterComboGroup)
        .controls(layoutBetterComboGroup)
        .file(betterComboSection);
    // The last argument is the chain rank. Ranks below RangeRank (60) run before all range rows
    // and higher ones run after. Here 130 puts BetterComArea1 after them.
    t.special(C::BetterComArea1, "ck_Filter_betterComArea1", 0, readBetterComboSums, compileBetterComboSums, 130)
        .controls(layoutBetterComboSums);
    t.special(C::BetterComArea2, "ck_Filter_betterComArea2", 0, readBetterComboTails, compileBetterComboTails, 131)
        .controls(layoutBetterComboTails);
    t.special(C::FilterComEnds, "ck_filter_ComEnds", 0, readListedTails, compileListedTails, 50)
        .controls(layoutListedTails)
        .file(listedTailsSection);
    // Rows that share read and compile functions are told apart by the index argument, here 1 and
    // 2.
    t.special(C::HLTEmptyH, "ck_Filter_HLT_emptyH", 1, readEmptyLines, compileEmptyLines, 70)
        .controls(layoutEmptyLines)
        .file(emptyLinesSection);
    t.special(C::HLTEmptyL, "ck_Filter_HLT_emptyL", 2, readEmptyLines, compileEmptyLines, 71)
        .controls(layoutEmptyLines)
        .file(emptyLinesSection);
    // The ranks 80, 82 and 81 differ from the listing order. In the chain ComArea3 (81) runs
    // before ComArea2 (82).
    t.special(C::ComArea1, "ck_Filter_ComArea1", 1, readZoneNumbers, compileZoneNumbers, 80)
        .controls(layoutZoneNumbers)
        .file(zoneNumbersSection);
    t.special(C::ComArea2, "ck_Filter_ComArea2", 2, readZoneNumbers, compileZoneNumbers, 82)
        .controls(layoutZoneNumbers)
        .file(zoneNumbersSection);
    t.special(C::ComArea3, "ck_Filter_ComArea3", 3, readZoneNumbers, compileZoneNumbers, 81)
        .controls(layoutZoneNumbers)
        .file(zoneNumbersSection);
    t.special(C::HLT1, "ck_Filter_HLT1", 1, readMatrixLine, compileMatrixLine, 72)
        .controls(layoutMatrixLine)
        .file(matrixLineSection);
    t.special(C::HLT2, "ck_Filter_HLT2", 2, readMatrixLine, compileMatrixLine, 73)
        .controls(layoutMatrixLine)
        .file(matrixLineSection);
    t.special(C::HLT3, "ck_Filter_HLT3", 3, readMatrixLine, compileMatrixLine, 74)
        .controls(layoutMatrixLine)
        .file(matrixLineSection);
    // M::PositionSum passes each position 0..5 with the red at that position. This share keeps
    // only positions 0 and 5. For 05-14-15-17-24-32 it gives 5+32 = 37.
    t.add(C::Sum16, "ck_sum16", &FilterParams::FirstLastSumRange, "ed_minSum16", "ed_maxSum16", 22, 48, M::PositionSum,
          [](int position, int v, const RangeInputs&) -> Share { return position == 0 || position == 5 ? v : 0; })
        .controls(advanced, 20, "首尾和", "LB_sum16", "≤首尾和≤", Digit, 2,
                  "如某期开奖红球为" % TailExample % "，则首尾和为5+32＝37。")
        .file(38, "首尾和值")
        .verified(2);
    // MaxShared has no share. verifiedValue measures it with maxSharedReds against the draws
    // before the checked one.
    t.add(C::MaxLike, "ck_maxLike", &FilterParams::MaxSharedRange, "ED_MinMaxLike", "ed_maxMaxLike", 3, 5, M::MaxShared)
        .controls(
            advanced, 12, "最多重号", "LB_maxLike", "≤最多重号数≤", Count, 1,
            "某一注包含的六个号码与历史开出的所有号码分别比较，取最多相同个数。具体请参考号码分析中的“关联分析”。")
        .file(25, "最多重号")
        .verified(65);
    t.add(C::ZfSum, "ck_zfSum", &FilterParams::SwingSumRange, "ed_minzfSum", "ed_maxZfSum", 15, 50, M::PositionSum,
          [](int position, int v, const RangeInputs& in) -> Share {
              // LatestDrawReds is indexed 1..6, hence position + 1. After 3 8 10 11 14 30, the bet
              // 2 4 12 13 15 17 gives 1+4+2+2+1+13 = 23.
              return std::abs(v - in.params.LatestDrawReds[std::size_t(position + 1)]);
          })
        .controls(basic, 20, "振幅和值", "LB_zfSum", "≤振幅和值≤", Digit, 2,
                  "将某一投注的六个号码分别与上期六位号码相减(位置要对应)，所得到的差的绝对值相加即为振幅和值。")
        .file(26, "振幅和值")
        .verified(15);
    t.special(C::DivRSum, "ck_DivRSum", 0, readRemainderSum, compileRemainderSum, 10)
        .controls(layoutRemainderSum)
        .file(remainderSumSection);
    t.special(C::DivRYLSum, "CK_DivRYLSUM", 0, readRemainderOmissionSum, compileRemainderOmissionSum, 20)
        .controls(layoutRemainderOmissionSum)
        .file(remainderOmissionSumSection);
    t.special(C::ComAreaSum, "ck_comAreaSum", 0, readZoneSum, compileZoneSum, 30)
        .controls(layoutZoneSum)
        .file(zoneSumSection);
    t.special(C::ComAreaYLSum, "ck_ComAreaYLSum", 0, readZoneOmissionSum, compileZoneOmissionSum, 40)
        .controls(layoutZoneOmissionSum)
        .file(zoneOmissionSumSection);
    t.special(C::SelfYL, "ck_selfYL", 0, readChosenOmission, compileChosenOmission, 170)
        .controls(layoutChosenOmission)
        .file(chosenOmissionSection);
    t.special(C::CFilter1, "ck_CFilter1", 0, readRecentRepeats, compileRecentRepeats, 171)
        .controls(layoutRecentRepeats)
        .file(recentRepeatsSection);
    t.add(C::Xbh, "ck_xbh", &FilterParams::DiagonalRange, "Ed_MinXbh", "Ed_MaxXbh", 0, 4, M::Sum,
          [](int, int v, const RangeInputs& in) -> Share {
              // Scans LatestDrawReds 1..6 and returns 1 as soon as v is one away from a latest
              // red, so each red adds at most 1.
              for (int k = 1; k <= 6; ++k) {
                  const int latest = in.params.LatestDrawReds[std::size_t(k)];
                  if (v + 1 == latest || v - 1 == latest)
                      return 1;
              }
              return 0;
          })
        .controls(advanced, 9, "斜边号个数", "LB_Xbh", "≤斜边号个数≤", Count, 1,
                  "例如2007043期开出号码3 8 10 11 14 30\r\n\r\n则对于044期2 4 7 9 10 11 12 13 15 29 31为斜边号。")
        .file(28, "斜边号个数")
        .verified(26, {}, neighboursOfPrevious);
    // The comparison converts to a Share of 1 or 0, so M::Sum counts the reds whose current
    // omission is 0 to 4.
    t.add(C::Hot, "ck_Hot", &FilterParams::HotRange, "ED_MinHot", "ED_MaxHot", 2, 6, M::Sum,
          [](int, int v, const RangeInputs& in) -> Share { return in.omission(v) < 5; })
        .controls(advanced, 7, "遗漏0-4个数", "LB_Hot", "≤遗漏0-4个数≤", Count, 1,
                  "软件中将遗漏值介于0～4的号码定义为热号")
        .file(42, "热号个数")
        .verified(39, "热号个数(遗漏值0-4)");
    t.add(C::HCall, "CK_HCall", &FilterParams::OmissionSumRange, "ED_MinHCall", "ED_MaxHCall", 10, 50, M::Sum,
          [](int, int v, const RangeInputs& in) -> Share { return in.omission(v); })
        .controls(advanced, 6, "总遗漏和", "LB_HCall", "≤总遗漏和≤", Digit, 3, "即总间隔期数，双色球的平均总间隔为25")
        .file(41, "总间隔")
        .verified(38, "总间隔(遗漏和)");
    t.add(C::SetOver, "ck_setOver", &FilterParams::SkewRange, "ED_MinSetOver", "ED_MaxSetover", 2, 10, M::Largest,
          [](int, int v, const RangeInputs& in) -> Share {
              // With no stored draws every share is 0, so M::Largest gives 0.
              if (in.history.empty())
                  return 0;
              // Reds lie in 1..33, so a distance is at most 32 and the start value 33 is always
              // replaced. After 3 8 10 11 14 30, red 20 has distances 17,12,10,9,6,10, so its
              // share is 6. M::Largest keeps the biggest share over the bet.
              int nearest = 33;
              for (int k = 1; k <= 6; ++k)
                  nearest = std::min(nearest, std::abs(v - in.history.DrawHistory.back()[std::size_t(k)]));
              return nearest;
          })
        .controls(advanced, 8, "偏度", "LB_Setover", "≤与本期偏度≤", Digit, 2,
                  "本期6个号码与上期6个号码之差的绝对值(6个)的最小值(6个)中最大的一个。")
        .file(46, "号码偏度")
        .verified(42, {}, skewFromPrevious);
    // An omission of 0 marks a red of the latest draw. In verification, repeatsOfPrevious compares
    // with the previous draw instead.
    t.add(C::LikePerTerm, "ck_LikePerTerm", &FilterParams::RepeatRange, "ED_MinLikePerTerm", "ED_MaxLikePerTerm", 0, 3,
          M::Sum, [](int, int v, const RangeInputs& in) -> Share { return in.omission(v) == 0; })
        .controls(advanced, 10, "重号", "LB_LikePerTerm", "≤重号个数≤", Count, 1,
                  "某一投注中所包含的本期已开奖号码的个数。")
        .file(24, "重号个数")
        .verified(25, {}, repeatsOfPrevious);
    t.special(C::HaveEnd, "ck_HaveEnd", 0, readRequiredTails, compileRequiredTails, 160)
        .controls(layoutRequiredTails)
        .file(requiredTailsSection);
    // M::TailCount calls the share with each distinct tail digit rather than with a red. Returning
    // 1 counts the digits: 3 8 10 11 14 30 gives 3,8,0,1,4, which is 5.
    t.add(C::OpenEnds, "ck_OpenEnds", &FilterParams::DistinctTailRange, "ed_MinOpenEnds", "ed_maxOpenEnds", 4, 6,
          M::TailCount, [](int, int, const RangeInputs&) -> Share { return 1; })
        .controls(advanced, 13, "开出尾数个数", "LB_OpenEnds", "≤尾数个数≤", Count, 1,
                  "开出尾数个数指该期号码包含多少个不同尾数\r\n\r\n例如2007043期开奖红球为3 8 10 11 14 "
                  "30，则包含3 8 0 1 4五个不同尾数。\r\n\r\n因此该期的尾数个数为5。")
        .file(17, "尾数个数")
        .verified(3);
    // On the digits 2,4,5,7 of TailExample this gives 5 and 7, which is 2. Lends below takes 2 and
    // 4.
    t.add(C::Hends, "ck_Hends", &FilterParams::HighTailRange, "ed_minHEnds", "ed_maxHends", 1, 4, M::TailCount,
          [](int, int d, const RangeInputs&) -> Share { return d >= 5; })
        .controls(advanced, 14, "高位尾数个数", "LB_Hends", "≤高尾个数≤", Count, 1, highLow % "，则高位尾数有5 7两个。")
        .file(18, "高尾个数")
        .verified(4);
    t.add(C::Lends, "ck_Lends", &FilterParams::LowTailRange, "ed_MinLends", "ed_MaxLends", 1, 4, M::TailCount,
          [](int, int d, const RangeInputs&) -> Share { return d <= 4; })
        .controls(advanced, 15, "低位尾数个数", "LB_Lends", "≤低尾个数≤", Count, 1,
                  highLow % "，则低位尾数有2、4两个。")
        .file(19, "低尾个数")
        .verified(5);
    t.add(C::Oends, "ck_Oends", &FilterParams::OddTailRange, "ed_minOends", "ed_maxOends", 1, 4, M::TailCount,
          [](int, int d, const RangeInputs&) -> Share { return d % 2 == 1; })
        .controls(advanced, 16, "奇尾数个数", "LB_Oends", "≤奇尾个数≤", Count, 1,
                  "如某期开奖红球为" % TailExample % "，则奇尾数有5 7两个。")
        .file(20, "奇尾个数")
        .verified(6);
    t.add(C::Eends, "ck_Eends", &FilterParams::EvenTailRange, "ed_minEends", "ed_maxEends", 1, 4, M::TailCount,
          [](int, int d, const RangeInputs&) -> Share { return d % 2 == 0; })
        .controls(advanced, 17, "偶尾数个数", "LB_Eends", "≤偶尾个数≤", Count, 1,
                  "如某期开奖红球为" % TailExample % "，则偶尾数有2 4两个。")
        .file(21, "偶尾个数")
        .verified(7);
    t.add(C::Pends, "ck_Pends", &FilterParams::PrimeTailRange, "ed_minPends", "ed_maxPends", 1, 4, M::TailCount,
          [](int, int d, const RangeInputs&) -> Share { return d == 2 || d == 3 || d == 5 || d == 7; })
        .controls(advanced, 18, "质尾数个数", "LB_Pends", "≤质尾个数≤", Count, 1,
                  "定义尾数2 3 5 7为质尾数。\r\n\r\n如某开奖号码红球为" % TailExample % "，则质尾数有2 5 7三个。")
        .file(22, "质尾个数")
        .verified(8);
    // The complement of the prime digits, so 0, 1, 4, 6, 8 and 9 count. TailExample yields only 4.
    t.add(C::NPends, "ck_NPends", &FilterParams::CompositeTailRange, "ed_minNPends", "ed_maxNPends", 1, 5, M::TailCount,
          [](int, int d, const RangeInputs&) -> Share { return !(d == 2 || d == 3 || d == 5 || d == 7); })
        .controls(advanced, 19, "合尾数个数", "LB_NPends", "≤合尾个数≤", Count, 1,
                  "定义尾数2 3 5 7为质尾数，其余则为合尾数\r\n\r\n如某开奖号码红球为" % TailExample %
                      "，则合尾数有4一个。")
        .file(23, "合尾个数")
        .verified(9);
    // No share. The value comes from constantPairCount on the six reds.
    t.add(C::Constants, "ck_Constants", &FilterParams::ConstantPairRange, "ed_MinConstants", "ed_maxConstants", 0, 2,
          M::ConstantPairs)
        .controls(basic, 19, "恒值号组数", "LB_Constants", "≤恒值号组数≤", Count09, 1,
                  "如2,4,12,16,15,18中，恒值号组数为1(16+18=34)....")
        .file(16, "恒值号组数")
        .verified(10);
    t.special(C::HaveBall, "ck_HaveBall", 0, readRequiredNumbers, compileRequiredNumbers, 140)
        .controls(layoutRequiredNumbers)
        .file(requiredNumbersSection);
    // M::Shape rows have no share. Their arg (0 to 5 across AC, Dispersive, Dispersive2, Space,
    // MinSpace and MaxSpace) selects what shapeMeasure computes.
    t.add(C::AC, "ck_AC", &FilterParams::ACRange, "ED_MinAC", "ED_MaxAC", 4, 10, M::Shape, nullptr, 0)
        .controls(advanced, 0, "AC值", "LB_AC", "≤AC值≤", Digit, 2,
                  "双色球的的AC值为0-10。\r\n其中小于4的AC出现非常少！")
        .file(34, "AC值")
        .verified(32);
    t.add(C::Dispersive, "ck_dispersive", &FilterParams::DispersionRange, "ED_minDispersive", "ED_MaxDispersive", 4, 14,
          M::Shape, nullptr, 1)
        .controls(advanced, 1, "号码散度一", "LB_Dispersive", "≤号码散度一≤", Digit, 2,
                  "33枚红球号码与6枚中奖号码之差（以结果的绝对值为基准）的最小值中的最大一个。")
        .file(35, "号码散度")
        .verified(33, "号码散度一");
    t.add(C::Dispersive2, "ck_dispersive2", &FilterParams::Dispersion2Range, "ED_minDispersive2", "ED_MaxDispersive2",
          2, 15, M::Shape, nullptr, 2)
        .controls(advanced, 2, "号码散度二", "LB_Dispersive2", "≤号码散度二≤", Digit, 2,
                  "单注所有号码与当前号码之差(以结果的绝对值为准)的最小值中的最大的一个")
        .file(36, "散度二")
        .verified(34, "号码散度二");
    t.add(C::Space, "ck_Space", &FilterParams::SpanRange, "ED_MinSpace", "ED_MaxSpace", 16, 32, M::Shape, nullptr, 3)
        .controls(advanced, 3, "间距和(跨度)", "LB_Space", "≤间距和≤", Digit, 2, SpaceExample % "间距和就是33-6=27。")
        .file(37, "间距和值")
        .verified(35);
    t.add(C::MinSpace, "ck_MinSpace", &FilterParams::MinGapRange, "ED_MinMinSpace", "ED_MaxMinSpace", 1, 3, M::Shape,
          nullptr, 4)
        .controls(advanced, 5, "最小间距", "LB_MinSpace", "≤最小间距≤", Digit, 2, SpaceExample % "最小间距是1")
        .file(40, "最小间距")
        .verified(37);
    t.add(C::MaxSpace, "ck_MaxSpace", &FilterParams::MaxGapRange, "ED_MinMaxSpace", "ED_MaxMaxSpace", 4, 18, M::Shape,
          nullptr, 5)
        .controls(advanced, 4, "最大间距", "LB_MaxSpace", "≤最大间距≤", Digit, 2, SpaceExample % "最大间距是13")
        .file(39, "最大间距")
        .verified(36);
    // Builds Dis1 to Dis5 by adding k - 1 to Dis1's value, which needs those enum values to be
    // consecutive. Switch names run ck_filter_dis1 to ck_filter_dis5, indexes 1 to 5, and ranks
    // 100 to 104.
    for (int k = 1; k <= 5; ++k)
        t.special(C(int(C::Dis1) + k - 1), "ck_filter_dis" % QString::number(k), k, readAllowedGaps, compileAllowedGaps,
                  99 + k)
            .controls(layoutAllowedGaps)
            .file(allowedGapsSection);
    t.special(C::Rmode, "ck_Filter_Rmode", 1, readPattern, compileRemainderPattern, 150)
        .controls(layoutPattern)
        .file(patternSection);
    t.special(C::Rmode2, "ck_Filter_Rmode2", 2, readPattern, compileRemainderSequence, 151)
        .controls(layoutPattern)
        .file(patternSection);
    t.special(C::Amode, "ck_filter_Amode", 3, readPattern, compileZoneSequence, 152)
        .controls(layoutPattern)
        .file(patternSection);
    // M::RedPairs rows have no share. Their arg, from 0 (Link) to 7 (LikeEnd2), picks the value
    // redPairMeasure takes from countRedPairs.
    t.add(C::LikeEnd, "ck_likeEnd", &FilterParams::SameTailNumberRange, "ED_MinLikeEnd", "ED_MaxLikeEnd", 0, 4,
          M::RedPairs, nullptr, 6)
        .controls(basic, 5, "同尾数号个数", "LB_likeEnd", "≤同尾数个数≤", Count, 1,
                  ExampleBet % "同尾数号个数为2(2,12)....")
        .file(11, "同尾个数")
        .verified(69);
    t.add(C::LikeEnd2, "ck_likeEnd2", &FilterParams::SameTailPairRange, "ED_MinLikeEnd2", "ED_MaxLikeEnd2", 0, 3,
          M::RedPairs, nullptr, 7)
        .controls(basic, 21, "同尾数号组数", "LB_likeend2", "≤同尾数组数≤", Count09, 1)
        .file(15, "同尾组数")
        .verified(73);
    t.add(C::Prime, "ck_Prime", &FilterParams::PrimeCountRange, "ED_MinPrime", "ED_MaxPrime", 0, 4, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return IsPrimeNumber(v); })
        .controls(basic, 17, "质数个数", "LB_Prime", "≤质数个数≤", Count, 1,
                  "双色球中的质数:2 3 5 7 11 13 17 19 23 29 31\r\n　平均每期质数:2个")
        .file(44, "质数个数")
        .verified(40);
    t.add(C::PrimeSum, "ck_primeSum", &FilterParams::PrimeSumRange, "ED_MinPrimeSum", "ED_maxPrimeSum", 0, 65, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return PrimePart(v); })
        .controls(basic, 18, "质数和值", "LB_PrimeSum", "≤质数和值≤", Digit, 3,
                  ExampleBet % "质数和值为2+13+17＝32....")
        .file(45, "质数和值")
        .verified(41);
    t.add(C::Link, "ck_link", &FilterParams::ConsecutiveNumberRange, "ED_minLink", "ED_MaxLink", 0, 5, M::RedPairs,
          nullptr, 0)
        .controls(basic, 8, "自然连号个数", "LB_link", "≤自然连号数≤", Count, 1,
                  ExampleBet % "自然连号个数为2(12,13)....")
        .file(8, "自然连号个数")
        .verified(66);
    t.add(C::Link2, "ck_link2", &FilterParams::ConsecutivePairRange, "ED_minLink2", "ED_MaxLink2", 0, 3, M::RedPairs,
          nullptr, 1)
        .controls(basic, 14, "自然连号组数", "LB_link2", "≤自然连号组数≤", Count09, 1,
                  ExampleBet % "自然连号组数为1(12-13)....")
        .file(12, "自然连号组数")
        .verified(70);
    t.add(C::OddLink, "ck_Oddlink", &FilterParams::OddStepNumberRange, "ED_MinOddLink", "ED_MaxOddLink", 0, 4,
          M::RedPairs, nullptr, 2)
        .controls(basic, 6, "奇数连号个数", "LB_OddLink", "≤奇数连号数≤", Count, 1,
                  ExampleBet % "奇数连号个数为3(13,15,17)....")
        .file(10, "奇数连号个数")
        .verified(68);
    t.add(C::OddLink2, "ck_Oddlink2", &FilterParams::OddStepPairRange, "ED_MinOddLink2", "ED_MaxOddLink2", 0, 2,
          M::RedPairs, nullptr, 3)
        .controls(basic, 16, "奇数连号组数", "LB_OddLink2", "≤奇数连号组数≤", Count09, 1,
                  ExampleBet % "奇数连号组数为2(13-15,15-17)....")
        .file(14, "奇数连号组数")
        .verified(72);
    t.add(C::EvenLink, "ck_EvenLink", &FilterParams::EvenStepNumberRange, "ED_minEvenLink", "ED_MaxEvenLink", 0, 4,
          M::RedPairs, nullptr, 4)
        .controls(basic, 7, "偶数连号个数", "LB_EvenLink", "≤偶数连号数≤", Count, 1,
                  ExampleBet % "偶数连号个数为2(2,4)....")
        .file(9, "偶数连号个数")
        .verified(67);
    t.add(C::EvenLink2, "ck_EvenLink2", &FilterParams::EvenStepPairRange, "ED_minEvenLink2", "ED_MaxEvenLink2", 0, 2,
          M::RedPairs, nullptr, 5)
        .controls(basic, 15, "偶数连号组数", "LB_EvenLink2", "≤偶数连号组数≤", Count09, 1,
                  ExampleBet % "偶数连号组数为1(2-4)....")
        .file(13, "偶数连号组数")
        .verified(71);
    t.special(C::ComArea, "ck_ComArea", 0, readChosenZone, compileChosenZone, 110)
        .controls(layoutChosenZone)
        .file(chosenZoneSection);
    // Small and Big split 1..33 at 16/17. Area1 to Area3 split it into 1-11, 12-22 and 23-33. For
    // 2,4,12,13,15,17 these give 5 small, 2 in area one and 4 in area two.
    t.add(C::Small, "ck_small", &FilterParams::SmallRange, "ED_MinSmall", "ED_MaxSmall", 1, 5, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v >= 1 && v <= 16; })
        .controls(basic, 9, "小号(1-16)", "LB_Small", "≤小号个数≤", Count, 1, ExampleBet % "小号个数为5....")
        .file(29, "小区个数")
        .verified(27);
    t.add(C::Big, "ck_big", &FilterParams::BigRange, "ED_MinBig", "ED_MaxBig", 1, 5, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v >= 17 && v <= 33; })
        .controls(basic, 10, "大号(>16)", "LB_Big", "≤大号个数≤", Count, 1)
        .file(30, "大区个数")
        .verified(28);
    t.add(C::Area1, "ck_area1", &FilterParams::Area1Range, "ED_MinArea1", "ED_MaxArea1", 0, 4, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v >= 1 && v <= 11; })
        .controls(basic, 11, "小号(01-11)", "LB_Area1", "≤一区号个数≤", Count, 1, ExampleBet % "一区号个数为2....")
        .file(31, "区间一")
        .verified(29);
    t.add(C::Area2, "ck_area2", &FilterParams::Area2Range, "ED_MinArea2", "ED_MaxArea2", 0, 4, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v >= 12 && v <= 22; })
        .controls(basic, 12, "中号(12-22)", "LB_Area2", "≤二区号个数≤", Count, 1, ExampleBet % "二区号个数为4....")
        .file(32, "区间二")
        .verified(30);
    t.add(C::Area3, "ck_area3", &FilterParams::Area3Range, "ED_MinArea3", "ED_MaxArea3", 0, 4, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v >= 23 && v <= 33; })
        .controls(basic, 13, "大号(23-33)", "LB_Area3", "≤三区号个数≤", Count, 1, ExampleBet % "三区号个数为0....")
        .file(33, "区间三")
        .verified(31);
    // Its switch stands with a digit list, and its section keeps the digit: both are laid out by hand.
    t.add(C::Comends, "ck_Comends", &FilterParams::TailDigitRange, "ED_MinComends", "ED_maxComends", 0, 2, M::Sum,
          [](int, int v, const RangeInputs& in) -> Share { return v % 10 == in.controls.tailDigitIndex; });
    // Ranks 90, 92 and 91 make Cdiv2 run before CDiv3 in the chain, although CDiv3 is listed
    // first.
    t.special(C::Cdiv1, "ck_Cdiv1", 1, readRemainderCount, compileRemainderCount, 90)
        .controls(layoutRemainderCount)
        .file(remainderCountSection);
    t.special(C::CDiv3, "ck_CDiv3", 3, readRemainderCount, compileRemainderCount, 92)
        .controls(layoutRemainderCount)
        .file(remainderCountSection);
    t.special(C::Cdiv2, "ck_Cdiv2", 2, readRemainderCount, compileRemainderCount, 91)
        .controls(layoutRemainderCount)
        .file(remainderCountSection);
    // The share is the red itself. For 2,4,12,13,15,17 the sum is 63.
    t.add(C::Sum, "ck_Sum", &FilterParams::SumRange, "ED_minSum", "ED_MaxSum", 60, 140, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v; })
        .controls(basic, 0, "红球和值", "LB_sum", "≤红球和值≤", Digit, 3, ExampleBet % "红球和值为63....")
        .file(2, "红球和值")
        .verified(16);
    t.add(C::EndSum, "ck_endSum", &FilterParams::TailSumRange, "ED_MinEndSum", "ED_MaxEndSum", 10, 40, M::Sum, tailOf)
        .controls(advanced, 11, "尾数和值", "LB_EndSum", "≤尾数和值≤", Digit, 2,
                  SpaceExample % "尾数和是6+5+6+7+0+3＝27")
        .file(3, "尾数和值")
        .verified(17);
    // For 2,4,12,13,15,17 the odd reds are 13, 15 and 17, which is 3.
    t.add(C::Odd, "ck_Odd", &FilterParams::OddCountRange, "ED_MinOdd", "ED_MaxOdd", 1, 5, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v % 2 == 1; })
        .controls(basic, 1, "奇数个数", "LB_Odd", "≤奇数个数≤", Count, 1, ExampleBet % "奇数个数为3....")
        .file(4, "奇数个数")
        .verified(18);
    t.add(C::Even, "ck_Even", &FilterParams::EvenCountRange, "ED_MinEven", "ED_MaxEven", 1, 5, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return v % 2 == 0; })
        .controls(basic, 3, "偶数个数", "LB_Even", "≤偶数个数≤", Count, 1, ExampleBet % "偶数个数为3....")
        .file(6, "偶数个数")
        .verified(20);
    t.add(C::OddSum, "ck_OddSum", &FilterParams::OddSumRange, "ED_MinOddSum", "ED_MaxOddSum", 10, 100, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return OddPart(v); })
        .controls(basic, 2, "奇数和值", "LB_OddSum", "≤奇数和值≤", Digit, 3, ExampleBet % "奇数和值为45....")
        .file(5, "奇数和值")
        .verified(19);
    t.add(C::EvenSum, "ck_EvenSum", &FilterParams::EvenSumRange, "ED_MinEvenSum", "ED_MaxEvenSum", 10, 100, M::Sum,
          [](int, int v, const RangeInputs&) -> Share { return EvenPart(v); })
        .controls(basic, 4, "偶数和值", "LB_EvenSum", "≤偶数和值≤", Digit, 3, ExampleBet % "偶数和值为18....")
        .file(7, "偶数和值")
        .verified(21);
    // A group row with neither a read function nor a compile function. It only places and files
    // the three mutex pairs that follow.
    t.special({}, "ck_ComMutex", 0, nullptr).controls(layoutMutexGroup).file(mutexGroupSection);
    t.special(C::ComMutex1, "ck_ComMutex1", 1, readMutexPair, compileMutexPair, 190).controls(layoutMutexPair);
    t.special(C::ComMutex2, "ck_ComMutex2", 2, readMutexPair, compileMutexPair, 191).controls(layoutMutexPair);
    t.special(C::ComMutex3, "ck_ComMutex3", 3, readMutexPair, compileMutexPair, 192).controls(layoutMutexPair);
    // A row with no condition, no switch name and no compile function. Only its read function is
    // used, and it stays out of the chain.
    t.special({}, {}, 0, readPositions);
    // The ranks 120 to 122 put all three combo groups together in the chain, before ListMutex
    // (180), although ListMutex is listed between them.
    t.special(C::Cfilter2, "ck_Cfilter2", 1, readComboGroup, compileComboGroup, 120)
        .controls(layoutComboGroup)
        .file(comboGroupSection);
    t.special(C::Cfilter3, "ck_Cfilter3", 2, readComboGroup, compileComboGroup, 121)
        .controls(layoutComboGroup)
        .file(comboGroupSection);
    t.special(C::ListMutex, "ck_ListMutex", 0, readListMutex, compileListMutex, 180)
        .controls(layoutListMutex)
        .file(listMutexSection);
    t.special(C::Cfilter4, "ck_Cfilter4", 3, readComboGroup, compileComboGroup, 122)
        .controls(layoutComboGroup)
        .file(comboGroupSection);
    return t;
}

const Rows& conditionRows()
{
    // A function-local static, so buildRows runs once, on first call, with initialisation guarded
    // by the language. The vectors are never changed afterwards, so pointers into them stay valid.
    static const Rows rows = buildRows();
    return rows;
}

} // namespace

const std::vector<RangeConditionRow>& rangeConditions()
{
    // Indexed by the range field of the entries in filterConditions.
    return conditionRows().rows;
}

const std::vector<FilterConditionRow>& filterConditions()
{
    return conditionRows().all;
}

const std::vector<const FilterConditionRow*>& filterConditionsInChainOrder()
{
    // Computed once. It takes the rows with a compile function, and the range rows, which have
    // none.
    static const std::vector<const FilterConditionRow*> order = [] {
        std::vector<const FilterConditionRow*> rows;
        for (const FilterConditionRow& r : filterConditions()) {
            if (r.compile || r.range >= 0)
                rows.push_back(&r);
        }
        // The stable sort keeps rows of equal rank in table order. This matters for the range
        // rows, which all share rank 60.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto* a, const auto* b) { return a->chainRank < b->chainRank; });
        return rows;
    }();
    return order;
}

std::vector<const RangeConditionRow*> rangeConditionsOfPage(int page)
{
    std::vector<const RangeConditionRow*> out;
    for (const RangeConditionRow& r : rangeConditions()) {
        if (r.page == page)
            out.push_back(&r);
    }
    // std::sort is not stable, so rows of one page with the same line have no fixed order between
    // them.
    std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->line < b->line; });
    return out;
}

PastDraw::PastDraw(const DrawHistoryData& h, int k) : history(h), index(k)
{
    // k must be a valid index into DrawHistory. Reds are read from record columns 1..6.
    const DrawRecord& draw = h.DrawHistory[std::size_t(k)];
    for (std::size_t i = 0; i < 6; ++i) {
        reds[i] = draw[i + 1];
        // The first stored draw has no predecessor, so its previous reds are zeros.
        previous[i] = k > 0 ? h.DrawHistory[std::size_t(k - 1)][i + 1] : 0;
    }
}

std::span<const DrawRecord> PastDraw::earlier() const
{
    // The draws stored before this one. For index 0 this is an empty span.
    return {history.DrawHistory.data(), std::size_t(index)};
}

int PastDraw::omission(int red) const
{
    // Returns 0 for a red outside 1..33 or for a draw index past the omission table's rows.
    if (red < 1 || red > 33 || std::size_t(index) >= history.OmissionTable.size())
        return 0;
    return history.OmissionTable[std::size_t(index)][std::size_t(DrawHistoryData::redOmissionColumn(red))];
}

std::int64_t verifiedValue(const RangeConditionRow& row, const PastDraw& d)
{
    // A row with its own past-draw measure skips the rebuilt inputs entirely.
    if (row.verifiedBy)
        return row.verifiedBy(d);
    // The chain's inputs as they stood just before the draw. The history stays the stored one: a share that
    // reads more of it than the latest draw and the omissions names its own measure.
    FilterParams params;
    // CurrentRedOmission is indexed by the red, 1..33, as the omission lookups in the shares
    // expect.
    for (int red = 1; red <= 33; ++red)
        params.CurrentRedOmission[std::size_t(red)] = d.omission(red);
    // The previous draw's reds stand in LatestDrawReds 1..6. For the first draw they are zeros.
    for (std::size_t k = 1; k <= 6; ++k)
        params.LatestDrawReds[k] = d.previous[k - 1];
    // Default-constructed controls. Any share that reads them sees only their default values.
    const FilterControls controls;
    const RangeInputs in{params, controls, d.history};
    // Only the measures that call share need one. The table gives rows of RedPairs, Shape,
    // ConstantPairs and MaxShared a null share, and those cases never call it.
    const auto share = [&](int position, int v) { return row.share(position, v, in); };
    switch (row.measure) {
    case RangeMeasure::Sum:
        // Sum shares ignore the position, so 0 is passed with each red.
        return d.sum([&](int red) { return share(0, red); });
    case RangeMeasure::PositionSum: {
        Share s = 0;
        for (int i = 0; i < 6; ++i)
            s += share(i, d.reds[i]);
        return s;
    }
    case RangeMeasure::TailCount: {
        // A bit mask of the tail digits present, so two reds with one digit count once.
        // 05-14-15-17-24-32 sets bits 2, 4, 5 and 7.
        unsigned digits = 0;
        for (int red : d.reds)
            digits |= 1u << TailDigit(red);
        Share n = 0;
        // Calls the share with the digit, not a red. With the mask above, Hends (d >= 5) counts 5
        // and 7, which is 2.
        for (int digit = 0; digit < 10; ++digit)
            n += ((digits >> digit) & 1) && share(0, digit) != 0;
        return n;
    }
    case RangeMeasure::Largest: {
        // Starts from the first red's share rather than 0. The loop revisits that red, which does
        // not change the maximum.
        Share most = share(0, d.reds[0]);
        for (int red : d.reds)
            most = std::max(most, share(0, red));
        return most;
    }
    case RangeMeasure::RedPairs:
        // arg picks which value redPairMeasure takes from the pair counts.
        return redPairMeasure(countRedPairs(d.reds), row.arg);
    case RangeMeasure::Shape:
        // arg selects the shape value for the six reds.
        return shapeMeasure(row.arg, d.reds);
    case RangeMeasure::ConstantPairs:
        return constantPairCount(d.reds);
    case RangeMeasure::MaxShared:
        // Compares with the draws before this one only, through earlier().
        return maxSharedReds(d.earlier(), d.reds);
    }
    // Reached only if measure holds a value none of the cases name.
    return 0;
}
