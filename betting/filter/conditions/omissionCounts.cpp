#include "betting/filter/conditions/conditionRows.h"

// The conditions that count the reds by their current omission.

void readChosenOmission(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    const QString& owner = row.switchName;
    const QString omission = QStringLiteral("CB_SelfYL");
    if (in.text(omission).trimmed().isEmpty())
        in.write(omission, QStringLiteral("1"));
    p.ChosenOmission = in.number(owner, omission);
    p.ChosenOmissionRange = in.orderedNumbers(owner, QStringLiteral("CB_MinSelfYL"), QStringLiteral("CB_MaxSelfYL"));
}

void compileChosenOmission(ChainCompiling& chain, const FilterConditionRow& row)
{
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
    chain.additive(*row.condition, chain.p.RecentRepeatRange,
                   [&](int v) { return chain.omission(v) < chain.p.RecentDrawCount; });
}
