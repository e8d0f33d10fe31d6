#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

// The conditions that keep bets holding the numbers or the tails typed in.

void readRequiredNumbers(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    for (int k = 0; k < 3; ++k) {
        const QString t = in.text(QStringLiteral("ED_HaveBall%1").arg(k + 1)).trimmed();
        p.RequiredNumberTexts[std::size_t(k)] =
            (t.isEmpty() || t == u"0") ? QStringLiteral("-") : (t.size() == 1 ? u'0' + t : t);
    }
}

void compileRequiredNumbers(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    auto& balls = chain.t.balls;
    for (int k = 0; k < 3; ++k) {
        const QString& s = chain.p.RequiredNumberTexts[std::size_t(k)];
        int& value = balls.value[std::size_t(k)];
        if (s == u"-") {
            value = 0;
        } else if (s.size() == 2 && s[0] >= u'0' && s[0] <= u'9' && s[1] >= u'0' && s[1] <= u'9') {
            // Two digits stand only inside one red of the reds text.
            value = s.toInt();
            if (value == 0)
                value = -1;
        } else {
            value = -2;
            balls.text[std::size_t(k)] = s.toStdString();
        }
    }
    chain.add(*row.condition, ChainStepKind::HaveBall, {}, -1);
}

void readRequiredTails(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    for (int k = 0; k < 3; ++k) {
        const QString editor = QStringLiteral("ED_HaveEnd%1").arg(k + 1);
        p.RequiredTails[std::size_t(k)] = in.text(editor).trimmed().isEmpty() ? 10 : in.number(row.switchName, editor);
    }
}

void compileRequiredTails(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    // A tail asked for twice is asked for once.
    for (int k = 0; k < 3; ++k) {
        const int tail = chain.p.RequiredTails[std::size_t(k)];
        if (tail == 10)
            continue;
        if (tail < 0 || tail > 10)
            chain.t.tailNeverMet = true;
        else
            chain.t.requiredTails |= std::uint16_t(1u << tail);
    }
    chain.add(*row.condition, ChainStepKind::HaveEnd, {}, -1);
}

void layoutRequiredNumbers(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "必须包含号码");
    for (int i = 1; i <= 3; ++i)
        b.edit(QStringLiteral("ED_HaveBall%1").arg(i), KeyFilter::Digit, 2);
}

SectionSpec requiredNumbersSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    return section(47, "包含号码", row.switchName,
                   {text("号码一", "ED_HaveBall1"), text("号码二", "ED_HaveBall2"), text("号码三", "ED_HaveBall3")});
}

void layoutRequiredTails(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "必须包含尾数");
    for (int i = 1; i <= 3; ++i)
        b.edit(QStringLiteral("ED_HaveEnd%1").arg(i), KeyFilter::Digit, 1);
}

SectionSpec requiredTailsSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    return section(48, "包含尾数", row.switchName,
                   {text("尾数一", "ED_HaveEnd1"), text("尾数二", "ED_HaveEnd2"), text("尾数三", "ED_HaveEnd3")});
}
