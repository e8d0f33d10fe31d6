/*
 * Handles two conditions, each with three editors: reds a bet must hold and tails a bet must hold.
 * The read step turns editor text into FilterParams (RequiredNumberTexts, RequiredTails). The
 * compile step turns those params into chain tables and adds one chain step, so reading must run
 * first. The layout and section helpers share one three-editor pattern, so ED_HaveBall1 … 3 and
 * ED_HaveEnd1 … 3 appear the same way on the page and in the saved file.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

// The conditions that keep bets holding the numbers or the tails typed in.

void readRequiredNumbers(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    for (int k = 0; k < 3; ++k) {
        // An empty box or a bare "0" becomes "-", meaning no requirement. A single character gets
        // a leading '0', so "7" is stored as "07" and compile sees two digits.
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
        // "-" is the only text that leaves a slot at 0.
        if (s == u"-") {
            value = 0;
        } else if (s.size() == 2 && s[0] >= u'0' && s[0] <= u'9' && s[1] >= u'0' && s[1] <= u'9') {
            // Two digits stand only inside one red of the reds text.
            value = s.toInt();
            // "00" passes read unchanged and parses to 0, which would look like an unused slot, so
            // it gets -1 instead.
            if (value == 0)
                value = -1;
        } else {
            // Any other text, such as "7 9" or "123", is marked -2 and kept whole in balls.text
            // for the step to use.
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
        // A blank editor stores 10, which compile skips as "no tail asked". Otherwise in.number
        // reads the editor under this row's switch.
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
        // The 10 stored for a blank editor is skipped here, so only 0 … 9 set a bit.
        if (tail == 10)
            continue;
        // A value below 0 or above 10 cannot be met at all, and tailNeverMet records that.
        if (tail < 0 || tail > 10)
            chain.t.tailNeverMet = true;
        else
            chain.t.requiredTails |= std::uint16_t(1u << tail);
    }
    // The tail set travels in chain.t, so the step gets an empty range and no table index.
    chain.add(*row.condition, ChainStepKind::HaveEnd, {}, -1);
}

namespace {

// A switch and three editors 1 … 3, saved as keyWord 一 … 三.
void layoutThreeEditors(ConditionTableBuilder& b, const FilterConditionRow& row, const char* caption,
                        const char* editor, int maxLength)
{
    // The reds editors take two digits and the tails editors take one (maxLength).
    b.addSwitch(row.switchName, caption);
    for (int i = 1; i <= 3; ++i)
        b.edit(QString::fromLatin1(editor) + QString::number(i), KeyFilter::Digit, maxLength);
}

SectionSpec threeEditorsSection(const FilterConditionRow& row, int number, const char* name, const char* keyWord,
                                const char* editor)
{
    // Each key is the key word plus an ordinal, so "号码" and 一 give key 号码一 bound to ED_HaveBall1.
    static const char* const ordinals[3] = {"一", "二", "三"};
    QList<KeySpec> keys;
    for (int i = 1; i <= 3; ++i)
        keys << conditionFileEntries::text(QString::fromUtf8(keyWord) + QString::fromUtf8(ordinals[i - 1]),
                                           QString::fromLatin1(editor) + QString::number(i));
    return conditionFileEntries::section(number, QString::fromUtf8(name), row.switchName, keys);
}

} // namespace

void layoutRequiredNumbers(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    layoutThreeEditors(b, row, "必须包含号码", "ED_HaveBall", 2);
}

SectionSpec requiredNumbersSection(const FilterConditionRow& row)
{
    // Section 47 holds the reds and section 48 holds the tails.
    return threeEditorsSection(row, 47, "包含号码", "号码", "ED_HaveBall");
}

void layoutRequiredTails(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    layoutThreeEditors(b, row, "必须包含尾数", "ED_HaveEnd", 1);
}

SectionSpec requiredTailsSection(const FilterConditionRow& row)
{
    return threeEditorsSection(row, 48, "包含尾数", "尾数", "ED_HaveEnd");
}
