#include "betting/filter/conditions/conditionRows.h"

#include "core/numberList.h"

// The conditions that write the reds as a number of digits (a remainder or a zone each) and look it up in a
// list typed in, keeping or excluding the bets found.

namespace {

using C = FilterCondition;

struct PatternControls
{
    const char* editor;
    const char* selector;
    int top;
    std::vector<std::int64_t> FilterParams::*values;
    int FilterParams::*divisor;
};

// Index 1 the remainder pattern, 2 the remainder sequence, 3 the zone sequence.
const PatternControls& patternControls(int k)
{
    static const PatternControls patterns[3] = {
        {"ED_Filter_Rmode", "CB_Filter_Rmode", 666666666, &FilterParams::RemainderPatterns,
         &FilterParams::RemainderPatternDivisor},
        {"ED_Filter_Rmode2", "CB_Filter_Rmode2", 999999, &FilterParams::RemainderSequences,
         &FilterParams::RemainderSequenceDivisor},
        {"ED_filter_Amode", "CB_filter_Amode", 999999, &FilterParams::ZoneSequences, &FilterParams::ZoneSequenceCount},
    };
    return patterns[k - 1];
}

// Six digits, one per position, looked up in the list.
template <class Digit>
void sequence(ChainCompiling& chain, const std::vector<std::int64_t>& list, bool exclude, Digit digit)
{
    std::array<std::array<std::int64_t, 256>, 6> digits{};
    for (int i = 0; i < 6; ++i)
        digits[std::size_t(i)] = ChainCompiling::table(
            [&](int v) { return std::int64_t(std::uint64_t(digit(v)) * std::uint64_t(power10(5 - i))); });
    chain.t.positional.push_back(digits);
    chain.push(
        {ChainStepKind::PositionalPattern, {}, int(chain.t.positional.size()) - 1, chain.t.addList(list), exclude});
}

} // namespace

void readPattern(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    const PatternControls& pattern = patternControls(row.index);
    FilterParams& p = in.params();
    const MyStrToInt values = ParseNumberList(in.text(QString::fromLatin1(pattern.editor)).trimmed(), 0, pattern.top);
    (p.*pattern.values).assign(values.Items.begin(), values.Items.end());
    if (values.Count == 0) {
        in.switchOff(row.switchName);
        return;
    }
    p.*pattern.divisor = in.number(row.switchName, QString::fromLatin1(pattern.selector));
}

void compileRemainderPattern(ChainCompiling& chain, const FilterConditionRow& row)
{
    const C c = *row.condition;
    if (!chain.f.on(c))
        return;
    const FilterParams& p = chain.p;
    const int d = p.RemainderPatternDivisor;
    if (d <= 0) {
        chain.add(c, ChainStepKind::AlwaysError, {}, -1);
        return;
    }
    const int tableIndex = chain.t.addValues(ChainCompiling::table([&](int v) { return power10(d - 1 - v % d); }));
    chain.push({ChainStepKind::AdditivePattern,
                {},
                tableIndex,
                chain.t.addList(p.RemainderPatterns),
                chain.f.remainderPatternExclude});
}

void compileRemainderSequence(ChainCompiling& chain, const FilterConditionRow& row)
{
    const C c = *row.condition;
    if (!chain.f.on(c))
        return;
    const int d = chain.p.RemainderSequenceDivisor;
    if (d <= 0)
        chain.add(c, ChainStepKind::AlwaysError, {}, -1);
    else
        sequence(chain, chain.p.RemainderSequences, chain.f.remainderSequenceExclude, [d](int v) { return v % d; });
}

void compileZoneSequence(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    const FilterParams& p = chain.p;
    sequence(chain, p.ZoneSequences, chain.f.zoneSequenceExclude,
             [&](int v) { return ZoneOfNumber(33, v, p.ZoneSequenceCount); });
}
