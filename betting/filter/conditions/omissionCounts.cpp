/*
 * Reads, compiles, lays out and maps to file entries two counting conditions. The first counts
 * reds that have one chosen omission value. The second counts reds whose omission is below a
 * chosen number of recent draws. Each compile function hands chain.additive the range read into
 * FilterParams and a predicate on a red's omission, so the two differ only in which reds the
 * predicate picks.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

// The conditions that count the reds by their current omission.

void readChosenOmission(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    const QString omission = QStringLiteral("CB_SelfYL");
    // An empty omission box is filled with "1" on the screen before reading. After that, number()
    // finds text, and the screen shows the value in use.
    if (in.text(omission).trimmed().isEmpty())
        in.write(omission, QStringLiteral("1"));
    p.ChosenOmission = in.number(owner, omission);
    p.ChosenOmissionRange = in.orderedNumbers(owner, QStringLiteral("CB_MinSelfYL"), QStringLiteral("CB_MaxSelfYL"));
}

void compileChosenOmission(ChainCompiling& chain, const FilterConditionRow& row)
{
    // A red is counted only when its omission equals the chosen value exactly.
    chain.additive(*row.condition, chain.p.ChosenOmissionRange,
                   [&](int v) { return chain.omission(v) == chain.p.ChosenOmission; });
}

void readRecentRepeats(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    p.RecentRepeatRange = in.orderedNumbers(owner, QStringLiteral("CB_Cfilter1N1"), QStringLiteral("CB_CFilter1N2"));
    p.RecentDrawCount = in.number(owner, QStringLiteral("CB_Cfilter1M"));
}

void compileRecentRepeats(ChainCompiling& chain, const FilterConditionRow& row)
{
    // A red counts when its omission is below the draw count. With a count of 3, omissions 0, 1
    // and 2 count and 3 does not.
    chain.additive(*row.condition, chain.p.RecentRepeatRange,
                   [&](int v) { return chain.omission(v) < chain.p.RecentDrawCount; });
}

void layoutChosenOmission(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "自定义遗漏值过滤");
    b.label("LB_SelfYL1", "遗漏值");
    b.list("CB_SelfYL", numberItems(0, 5), 1, true);
    b.label("LB_SelfYL2", "的号码");
    b.list("CB_MinSelfYL", numberItems(0, 6), 0);
    b.label("LB_SelfYL3", BoundsArrow);
    b.list("CB_MaxSelfYL", numberItems(0, 6), 1);
    b.label("LB_SelfYL4", "个");
}

SectionSpec chosenOmissionSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    return section(43, "自定遗漏值", row.switchName,
                   {key("遗漏值", "CB_SelfYL", ValueForm::Text, LoadKind::EditorText, {}, std::nullopt),
                    key("最小", "CB_MinSelfYL", ValueForm::Text, LoadKind::ItemByText, "0"),
                    key("最大", "CB_MaxSelfYL", ValueForm::Text, LoadKind::ItemByText, "0")});
}

void layoutRecentRepeats(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "自定义重号过滤");
    b.label("LB_Cfilter11", "与最近");
    b.list("CB_Cfilter1M", numberItems(1, 10), 1);
    b.label("LB_Cfilter12", "期重号");
    b.list("CB_Cfilter1N1", numberItems(0, 6), 2);
    b.label("LB_Cfilter14", BoundsArrow);
    b.list("CB_CFilter1N2", numberItems(0, 6), 3);
    b.label("LB_Cfilter13", "个");
}

SectionSpec recentRepeatsSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    // Section 74 stores the draw count and both bounds by their item text.
    return section(74, "多期重号", row.switchName,
                   {key("期数", "CB_Cfilter1M", ValueForm::Text, LoadKind::ItemByText),
                    key("最小", "CB_Cfilter1N1", ValueForm::Text, LoadKind::ItemByText),
                    key("最大", "CB_CFilter1N2", ValueForm::Text, LoadKind::ItemByText)});
}
