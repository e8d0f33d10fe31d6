/*
 * Reads, compiles, lays out and maps to file entries the five gap conditions, one for each row
 * index from 1 to 5. readAllowedGaps turns the typed list into a flag array in FilterParams.
 * compileAllowedGaps copies that array into the chain's flag tables and adds a Gap step that
 * points at the copy.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "core/numberList.h"

// The conditions on the gap between two neighbouring reds: gap k lies between red k and red k + 1.

void readAllowedGaps(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    auto& gaps = in.params().AllowedGaps[std::size_t(row.index - 1)];
    // The array is reset before parsing so that gaps allowed by an earlier read do not linger.
    // Values are limited to 1..28, so the array needs at least 29 slots; for example, "2 5" sets
    // slots 2 and 5.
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
    // The step refers to the copy by its position, which is the last slot just pushed, and also
    // carries the zero-based gap number.
    chain.add(*row.condition, ChainStepKind::Gap, {}, int(chain.t.flags.size()) - 1, row.index - 1);
}

void layoutAllowedGaps(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    static const char* const ordinals[5] = {"一", "二", "三", "四", "五"};
    const int k = row.index;
    b.addSwitch(row.switchName,
                QStringLiteral("指定『间距%1』在列表指定的范围中").arg(QString::fromUtf8(ordinals[k - 1])))
        .index = k;
    b.edit(QStringLiteral("ed_filter_dis%1").arg(k), KeyFilter::None, 0);
    b.button(QStringLiteral("SB_filter_dis%1").arg(k), "...", "通过鼠标点击选择相应间距值", k);
}

SectionSpec allowedGapsSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    static const char* const spacing[5] = {"一", "二", "三", "四", "五"};
    const int k = row.index;
    // Sections are numbered from 79 for gap one up to 83 for gap five.
    return section(78 + k, "间距" + QString::fromUtf8(spacing[k - 1]), row.switchName,
                   {text("保留值", QStringLiteral("ed_filter_dis%1").arg(k))});
}
