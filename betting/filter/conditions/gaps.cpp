#include "betting/filter/conditions/conditionRows.h"

#include "core/numberList.h"

// The conditions on the gap between two neighbouring reds: gap k lies between red k and red k + 1.

void readAllowedGaps(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    auto& gaps = in.params().AllowedGaps[std::size_t(row.index - 1)];
    gaps.fill(0);
    const MyStrToInt allowed =
        ParseNumberList(in.text(QStringLiteral("ed_filter_dis%1").arg(row.index)).trimmed(), 1, 28);
    for (int v : allowed.Items)
        gaps[std::size_t(v)] = 1;
    if (allowed.Count == 0)
        in.switchOff(row.switchName);
}

void compileAllowedGaps(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    chain.t.flags.push_back(chain.p.AllowedGaps[std::size_t(row.index - 1)]);
    chain.add(*row.condition, ChainStepKind::Gap, {}, int(chain.t.flags.size()) - 1, row.index - 1);
}
