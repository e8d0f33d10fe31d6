/*
 * Handles conditions that class each red by its remainder on division or by its zone, then sum the
 * classes or their omissions, or count the reds in one remainder class. Read functions take the
 * divisor or zone count from a list, store it with a range in FilterParams, and for the omission
 * sums compute per-class omissions from the draw history. Compile functions give chain helpers a
 * per-red class function, plus a per-class weight for the omission sums. Zone conditions share
 * p.ZoneCount with the chosen-zone condition, and their sections load the zone count first.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "betting/filter/redMeasures.h"
#include "core/DrawHistory.h"

// The conditions that class each red by its remainder or its zone and sum or count the classes.

void readRemainderSum(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    const int d = in.number(owner, QStringLiteral("CB_DivRsum"));
    p.RemainderSumDivisor = d;
    // in.range gets 2·d and 3·d as its last two arguments, so divisor 6 gives 12 and 18.
    p.RemainderSumRange =
        in.range(owner, QStringLiteral("ed_minDivRsum"), QStringLiteral("ed_maxDivRsum"), 2 * d, 3 * d);
}

void compileRemainderSum(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    chain.additiveOrError(*row.condition, p.RemainderSumRange, p.RemainderSumDivisor,
                          [&](int v) { return p.RemainderSumDivisor ? v % p.RemainderSumDivisor : 0; });
}

void readRemainderOmissionSum(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    const QString& owner = row.switchName;
    const QString divisor = QStringLiteral("CB_DivRYLSum");
    FilterParams& p = in.params();
    const int d = in.number(owner, divisor);
    if (d < 1 || d > 11) // the table has a class for the remainders 0 … 10 only
        in.refuse(owner, divisor);
    p.RemainderOmissionDivisor = d;
    // Indexed by divisor: divisor 5 gives 4 as the range's upper argument. Divisor 11 raises the
    // lower argument to 1.
    static const int maxByDivisor[12] = {15, 15, 1, 1, 3, 4, 6, 8, 10, 10, 13, 13};
    p.RemainderOmissionSumRange = in.range(owner, QStringLiteral("ED_minDivRylSum"), QStringLiteral("ED_maxDivRylSUm"),
                                           d == 11 ? 1 : 0, maxByDivisor[d]);
    // Classes are remainders made nonnegative by adding d before the second modulo.
    p.RemainderOmission = classOmissions<11>(in.history().DrawHistory, [d](int red) { return ((red % d) + d) % d; });
}

void compileRemainderOmissionSum(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    chain.classes(
        *row.condition, p.RemainderOmissionSumRange,
        [&](int v) { return p.RemainderOmissionDivisor > 0 ? v % p.RemainderOmissionDivisor : -1; },
        [&](int k) { return k < 11 ? p.RemainderOmission[std::size_t(k)] : 0; });
}

void readZoneSum(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    const int z = in.number(owner, QStringLiteral("CB_ComArea"));
    // The same field is written by the chosen-zone and zone-omission reads, all from CB_ComArea.
    p.ZoneCount = z;
    // The last two arguments are 2·z and 4·z, so 8 zones give 16 and 32.
    p.ZoneSumRange =
        in.range(owner, QStringLiteral("ED_minComAreaSum"), QStringLiteral("ed_maxComAreaSum"), 2 * z, 4 * z);
}

void compileZoneSum(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    chain.additive(*row.condition, p.ZoneSumRange, [&](int v) { return ZoneOfNumber(33, v, p.ZoneCount); });
}

void readZoneOmissionSum(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    const QString& owner = row.switchName;
    const QString zones = QStringLiteral("CB_ComArea");
    FilterParams& p = in.params();
    const int z = in.number(owner, zones);
    if (z < 1 || z > 11)
        in.refuse(owner, zones);
    p.ZoneCount = z;
    // Indexed by zone count: 8 zones give 10 as the range's upper argument.
    static const int maxByZones[12] = {15, 15, 1, 2, 3, 4, 6, 8, 10, 12, 13, 15};
    p.ZoneOmissionSumRange =
        in.range(owner, QStringLiteral("ED_MinComAreaYLSUM"), QStringLiteral("ED_MaxComAreaYLSUM"), 0, maxByZones[z]);
    p.ZoneOmission = classOmissions<12>(in.history().DrawHistory, [z](int red) { return ZoneOfNumber(33, red, z); });
    // Zones are numbered from 1, so class 0 is cleared and compile reads only classes 1 … 11.
    p.ZoneOmission[0] = 0;
}

void compileZoneOmissionSum(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    chain.classes(
        *row.condition, p.ZoneOmissionSumRange, [&](int v) { return ZoneOfNumber(33, v, p.ZoneCount); },
        [&](int k) { return k >= 1 && k < 12 ? p.ZoneOmission[std::size_t(k)] : 0; });
}

namespace {

// The controls of 除d余r号个数 k (1 … 3), whose names do not follow one pattern.
struct RemainderCountControls
{
    // A member pointer, so read and compile reach RemainderCount1 … 3 through one table.
    RemainderCountSlot FilterParams::*slot;
    const char *minEditor, *maxEditor, *divisor, *remainder;
};

const RemainderCountControls& remainderCountControls(int k)
{
    // Names differ in case from row to row and must match the page exactly.
    static const RemainderCountControls controls[3] = {
        {&FilterParams::RemainderCount1, "ED_MinCdiv1", "ED_MaxCdiv1", "CB_Cdiv1", "CB_CDivR1"},
        {&FilterParams::RemainderCount2, "ED_MinCDiv2", "ED_MaxCdiv2", "CB_CDiv2", "CB_CDivR2"},
        {&FilterParams::RemainderCount3, "ED_MinCdiv3", "ED_maxCdiv3", "CB_CDiv3", "CB_CDivR3"},
    };
    return controls[k - 1];
}

} // namespace

void readRemainderCount(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    const RemainderCountControls& r = remainderCountControls(row.index);
    RemainderCountSlot& slot = in.params().*r.slot;
    const QString& owner = row.switchName;
    // The range gets 0 and 4 as its last two arguments.
    slot.Range = in.range(owner, QString::fromLatin1(r.minEditor), QString::fromLatin1(r.maxEditor), 0, 4);
    slot.Divisor = in.number(owner, QString::fromLatin1(r.divisor));
    slot.Remainder = in.number(owner, QString::fromLatin1(r.remainder));
}

void compileRemainderCount(ChainCompiling& chain, const FilterConditionRow& row)
{
    const RemainderCountSlot& s = chain.p.*remainderCountControls(row.index).slot;
    chain.additiveOrError(*row.condition, s.Range, s.Divisor,
                          [&](int v) { return s.Divisor && v % s.Divisor == s.Remainder; });
}

void layoutZoneSum(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.range(row.switchName, "区间和值", "ED_minComAreaSum", "ed_maxComAreaSum", "LB_ComAreaSum", "≤区间和值≤",
            KeyFilter::Digit, 3);
}

namespace {

// The zone count is a list of the page that several sections save: a count not in it must stop the load as
// the zone count's own step would, or the saved file would hold an empty count that no load accepts; the zones
// follow a count that differs from theirs.
KeySpec zoneCountCheck()
{
    KeySpec zoneCount = conditionFileEntries::key("区数", "CB_ComArea", ValueForm::Text, LoadKind::ItemByText, "8");
    // The ZoneCountCheck step loads the count by item text, with a default of "8".
    zoneCount.step = LoadStep::ZoneCountCheck;
    return zoneCount;
}

} // namespace

SectionSpec zoneSumSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    SectionSpec s = section(61, "区间和值", row.switchName,
                            {zoneCountCheck(), text("最大", "ed_maxComAreaSum"), text("最小", "ED_minComAreaSum")});
    // Loads the zone count, then 最小 (index 2), then 最大 (index 1), though the file saves them as
    // count, max, min.
    s.loadOrder = QList<int>{0, 2, 1};
    return s;
}

void layoutZoneOmissionSum(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.range(row.switchName, "区间遗漏和", "ED_MinComAreaYLSUM", "ED_MaxComAreaYLSUM", "LB_ComAreaYLSum", "≤区间遗漏和≤",
            KeyFilter::Digit, 3);
}

SectionSpec zoneOmissionSumSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    SectionSpec s = section(62, "区间遗漏和", row.switchName,
                            {zoneCountCheck(), text("最大", "ED_MaxComAreaYLSUM"), text("最小", "ED_MinComAreaYLSUM")});
    s.loadOrder = QList<int>{0, 2, 1};
    return s;
}

namespace {

// 除d余数和值 and 除d余数遗漏和: a divisor list and the two bound editors below it.
struct DivisorSumControls
{
    const char *divisor, *label, *caption, *minEditor, *boundsLabel, *maxEditor;
    QString (*boundsCaption)(const QString& divisor);
    int section;
};

// Remainder sums use section 63 and remainder omission sums use 64. Each caption callback builds
// the bounds text from a divisor.
const DivisorSumControls RemainderSumControls{"CB_DivRsum",  "LB_divRsum",    "余数和值",          "ed_minDivRsum",
                                              "LB_divRsum2", "ed_maxDivRsum", remainderSumCaption, 63};
const DivisorSumControls RemainderOmissionSumControls{"CB_DivRYLSum",
                                                      "LB_DivRylSum",
                                                      "余数遗漏和",
                                                      "ED_minDivRylSum",
                                                      "LB_DivRylSum2",
                                                      "ED_maxDivRylSUm",
                                                      remainderOmissionSumCaption,
                                                      64};

void layoutDivisorSum(ConditionTableBuilder& b, const FilterConditionRow& row, const DivisorSumControls& c)
{
    b.addSwitch(row.switchName, "除");
    // The divisor list starts at item 1.
    b.list(c.divisor, divisorItems(), 1);
    b.label(c.label, c.caption, true);
    b.edit(c.minEditor, KeyFilter::Count09, 2).lineBreakBefore = true;
    // The bounds caption is first built for the sample divisor "3".
    b.label(c.boundsLabel, c.boundsCaption(QStringLiteral("3")));
    b.edit(c.maxEditor, KeyFilter::Count09, 2);
    // Its switch says only "除", as others do; the bounds stand on the line below.
    const QString caption = QString::fromUtf8(c.caption);
    b.shownAs(row.switchName, QStringLiteral("“除…%1”").arg(caption));
    b.shownAs(c.divisor, QStringLiteral("“除□%1”").arg(caption));
    b.shownAs(c.minEditor, QStringLiteral("“除…%1”").arg(caption));
}

SectionSpec divisorSumSection(const FilterConditionRow& row, const DivisorSumControls& c)
{
    using namespace conditionFileEntries;
    // The divisor is saved by list index, with a default of "6". Its CaptionChange step runs when
    // it loads.
    KeySpec divisor = key("除数", c.divisor, ValueForm::Index, LoadKind::ItemByIndex, "6");
    divisor.step = LoadStep::CaptionChange;
    return section(c.section, c.caption, row.switchName,
                   {divisor, text("最小", c.minEditor), text("最大", c.maxEditor)});
}

} // namespace

void layoutRemainderSum(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    layoutDivisorSum(b, row, RemainderSumControls);
}

SectionSpec remainderSumSection(const FilterConditionRow& row)
{
    return divisorSumSection(row, RemainderSumControls);
}

void layoutRemainderOmissionSum(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    layoutDivisorSum(b, row, RemainderOmissionSumControls);
}

SectionSpec remainderOmissionSumSection(const FilterConditionRow& row)
{
    return divisorSumSection(row, RemainderOmissionSumControls);
}

void layoutRemainderCount(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    const int k = row.index;
    const RemainderCountControls& r = remainderCountControls(k);
    // The switch keeps k so the three rows can be told apart.
    b.addSwitch(row.switchName, "包含除").index = k;
    b.list(r.divisor, divisorItems(), 1);
    b.label({}, "余", true);
    // The remainder list starts at item k − 1, so rows 1 … 3 start at remainders 0, 1 and 2.
    b.list(r.remainder, remainderItems(3), k - 1);
    b.label({}, "数", true);
    b.edit(r.minEditor, KeyFilter::Count, 1).lineBreakBefore = true;
    b.label(QStringLiteral("LB_CDiv%1").arg(k), remainderCountCaption("3", QString::number(k - 1)));
    b.edit(r.maxEditor, KeyFilter::Count, 1);
    // Three lines alike: told by their places.
    const QString line = QStringLiteral("第%1个").arg(k);
    b.shownAs(row.switchName, line + QStringLiteral("“包含除…余…数”"));
    b.shownAs(r.divisor, line + QStringLiteral("“包含除□余…数”"));
    b.shownAs(r.remainder, line + QStringLiteral("“包含除…余□数”"));
    b.shownAs(r.minEditor, line + QStringLiteral("“包含除…余…数”"));
}

SectionSpec remainderCountSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    static const char* const ordinals[3] = {"一", "二", "三"};
    const int k = row.index;
    const RemainderCountControls& r = remainderCountControls(k);
    const QString remainder = QString::number(k - 1);
    // The divisor defaults to index 1, and the remainder defaults to index k − 1, as in the
    // layout. Each key runs its own change step.
    KeySpec d = key("除数", r.divisor, ValueForm::Index, LoadKind::ItemByIndex, "1", "1");
    d.step = LoadStep::CdivChange;
    KeySpec rem = key("余数", r.remainder, ValueForm::Index, LoadKind::ItemByIndex, remainder, remainder);
    rem.step = LoadStep::CdivRemainder;
    // Rows 1 … 3 use sections 65 … 67, and the section keeps k.
    SectionSpec s = section(64 + k, "余数" + QString::fromUtf8(ordinals[k - 1]), row.switchName,
                            {d, rem, text("最小", r.minEditor), text("最大", r.maxEditor)});
    s.index = k;
    return s;
}
