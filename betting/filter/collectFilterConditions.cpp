/*
 * Reads the filter tabs into a CollectedConditions that the run uses. CollectFilterConditions
 * wraps the reader, history and schemes in a ConditionReading, first checks the tolerance bounds,
 * then lets each condition row read itself or fill its range slot, and finally fills tables
 * derived from the last draw. Any integer read that fails throws NotAnInteger. That unwinds the
 * whole collection into one warning message and sets refused. Control switches are read afterwards
 * in either case. Defaults written into blank editors are layered over the reader, so later reads
 * see them.
 */
#include "betting/filter/collectFilterConditions.h"

#include "betting/filter/conditionTextFields.h"
#include "betting/filter/conditions/conditionRows.h"
#include "betting/filter/filterTexts.h"
#include "betting/filter/rangeConditions.h"
#include "core/DrawHistory.h"
#include "platform/IntegerText.h"
#include "platform/QuotedValue.h"

#include <utility>

namespace {

using C = FilterCondition;

// Thrown inside the collection when a bound, divisor or count is not an integer; ends it with a refusal.
struct NotAnInteger
{
    // The refusal shown to the user, naming the field and its text.
    QString message;
};

// A digit run as an integer; one too large for 32 bits can never equal a red and becomes -1.
int runValue(const QString& run)
{
    bool ok = false;
    const int v = run.toInt(&ok);
    return ok ? v : -1;
}

QString n(const char* name)
{
    return QString::fromLatin1(name);
}

// Copies the last omission row into CurrentRedOmission for reds 1 to 33, and the last draw's reds
// into LatestDrawReds at 1 to 6. Index 0 stays 0, and an empty history leaves every entry 0.
void derivedTables(ConditionReading& in)
{
    // Filled whatever is ticked: they are cheap, and a table nobody reads changes no mark.
    FilterParams& p = in.params();
    p.CurrentRedOmission.fill(0);
    if (!in.history().OmissionTable.empty()) {
        const auto& last = in.history().OmissionTable.back();
        for (int r = 1; r <= 33; ++r)
            p.CurrentRedOmission[std::size_t(r)] = last[std::size_t(DrawHistoryData::redOmissionColumn(r))];
    }
    p.LatestDrawReds.fill(0);
    if (!in.history().DrawHistory.empty()) {
        const DrawRecord& last = in.history().DrawHistory.back();
        for (int k = 1; k <= 6; ++k)
            p.LatestDrawReds[std::size_t(k)] = last[std::size_t(k)];
    }
}

void controls(ConditionReading& in)
{
    FilterControls& f = in.out().controls;
    for (int c = 0; c < FilterConditionCount; ++c)
        f.enabled.set(std::size_t(c), in.on(C(c)));
    // Each unticked position switch clears the seven enabled bits i*7 to i*7+6; for example,
    // position i=2 clears bits 14 to 20.
    for (int i = 0; i < 6; ++i) {
        if (!in.checked(positionGroupSwitchName(i))) {
            for (int k = 0; k < 7; ++k)
                f.enabled.reset(std::size_t(i * 7 + k));
        }
        f.positionPrimeIndex[std::size_t(i)] = in.index(positionPrimeGroupName(i));
        f.positionParityIndex[std::size_t(i)] = in.index(positionParityGroupName(i));
    }
    // Texts 2k and 2k+1 form pair k. For example, k=3 reads ED_ComMutex2_2, the second editor of
    // pair two.
    for (int k = 0; k < 6; ++k)
        f.mutexTexts[std::size_t(k)] = in.text(QStringLiteral("ED_ComMutex%1_%2").arg(k / 2 + 1).arg(k % 2 + 1));
    const bool mutexGroup = in.checked(n("ck_ComMutex"));
    const C mutexes[3] = {C::ComMutex1, C::ComMutex2, C::ComMutex3};
    for (int k = 0; k < 3; ++k) {
        const bool blank = f.mutexTexts[std::size_t(2 * k)].trimmed().isEmpty() ||
                           f.mutexTexts[std::size_t(2 * k + 1)].trimmed().isEmpty();
        // A mutex condition runs only with the group ticked and both of its texts non-blank.
        if (!mutexGroup || blank)
            f.enabled.reset(std::size_t(mutexes[k]));
    }
    // The sub-conditions read the group their switch collects; without it they have nothing to test.
    if (!in.checked(n("ck_Filter_betterComArea"))) {
        f.enabled.reset(std::size_t(C::BetterComArea1));
        f.enabled.reset(std::size_t(C::BetterComArea2));
    }
    f.tolerant = in.checked(n("ck_Filter_CanError"));
    f.remainderPatternExclude = in.checked(n("RB_FIlter_Rmode1"));
    f.remainderSequenceExclude = in.checked(n("RB_FIlter_Rmode12"));
    f.zoneSequenceExclude = in.checked(n("RB_FIlter_Amode1"));
    f.tailDigitIndex = in.index(n("CB_Comends"));
    for (int k = 0; k < 3; ++k)
        f.matrixRowIndex[std::size_t(k)] = in.index(QStringLiteral("CB_Filter_HLT%1_H").arg(k + 1));

    ExpressionSettings& e = in.out().expression;
    e.on = in.checked(n("ck_Filter_Expression"));
    e.parity = in.checked(n("ck_filter_Expression_OE"));
    e.parityIndex = in.index(n("RG_Filter_Expression_OE"));
    e.prime = in.checked(n("ck_filter_Expression_prime"));
    e.primeIndex = in.index(n("RG_Filter_Expression_Prime"));
    e.between = in.checked(n("ck_filter_Expression_between"));
    e.inList = in.checked(n("ck_filter_Expression_inList"));
    // Stored as typed; CollectFilterConditions already refused them if the tolerant switch is on
    // and either is not an integer.
    in.out().toleranceMin = in.text(n("ed_filter_Canerror"));
    in.out().toleranceMax = in.text(n("ed_filter_Canerror2"));
}

} // namespace

// Splits text into maximal digit runs, skipping other characters, and strips leading zeros. For
// example, "a007,12" gives "7" and "12".
QStringList digitRuns(const QString& text)
{
    QStringList runs;
    const QString t = text.trimmed();
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] < u'0' || t[i] > u'9') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && t[j] >= u'0' && t[j] <= u'9')
            ++j;
        qsizetype k = i;
        // Stops one short of the run's end, so "000" keeps a single "0" rather than becoming
        // empty.
        while (k + 1 < j && t[k] == u'0')
            ++k;
        runs << t.mid(k, j - k);
        i = j;
    }
    return runs;
}

std::vector<int> digitRunValues(const QString& text)
{
    std::vector<int> values;
    for (const QString& run : digitRuns(text))
        values.push_back(runValue(run));
    return values;
}

QString chineseDigit(int k)
{
    static const char* const digits[6] = {"一", "二", "三", "四", "五", "六"};
    // k must be 1 to 6, since it indexes digits[k-1].
    return QString::fromUtf8(digits[k - 1]);
}

QString ConditionReading::text(const QString& name) const
{
    const auto it = m_written.constFind(name);
    // A value written during this collection wins over the control, so a default filled in by
    // bound is what number then parses.
    return it != m_written.cend() ? *it : m_reader.text(name);
}

void ConditionReading::switchOff(const QString& name)
{
    // Each switch is listed once, in the order it was first switched off.
    if (m_off.contains(name))
        return;
    m_off.insert(name);
    m_out.switchesOff << name;
}

void ConditionReading::write(const QString& editor, const QString& value)
{
    // The map keeps only the latest value per editor, while editorTexts records every write in
    // order.
    m_written.insert(editor, value);
    m_out.editorTexts << qMakePair(editor, value);
}

namespace {

QString notAnIntegerText(const QString& field, const QString& text)
{
    return (integerOutOfRange(text) ? FilterTexts::OutOfRange : FilterTexts::NotAnInteger).arg(field, quotedValue(text));
}

} // namespace

int ConditionReading::number(const QString& owner, const QString& control) const
{
    const QString t = text(control);
    int v = 0;
    // The throw escapes to CollectFilterConditions, which turns it into a refusal.
    if (!parseInteger(t, v))
        throw NotAnInteger{notAnIntegerText(conditionControlName(owner, control), t)};
    return v;
}

void ConditionReading::refuse(const QString& owner, const QString& control) const
{
    throw NotAnInteger{notAnIntegerText(conditionControlName(owner, control), text(control))};
}

int ConditionReading::bound(const QString& owner, const QString& editor, const QString& fallback)
{
    // Only exactly empty text takes the fallback. That fallback is then parsed like any typed
    // value.
    if (text(editor).isEmpty())
        write(editor, fallback);
    return number(owner, editor);
}

FilterRange ConditionReading::range(const QString& owner, const QString& minEditor, const QString& maxEditor,
                                    int minDefault, int maxDefault)
{
    FilterRange r;
    r.Min = bound(owner, minEditor, QString::number(minDefault));
    r.Max = bound(owner, maxEditor, QString::number(maxDefault));
    return r;
}

FilterRange ConditionReading::orderedNumbers(const QString& owner, const QString& minSelector,
                                             const QString& maxSelector) const
{
    FilterRange r{number(owner, minSelector), number(owner, maxSelector)};
    // Selectors may be picked in either order; for example, 9 and 3 give {3, 9}.
    if (r.Max < r.Min)
        std::swap(r.Min, r.Max);
    return r;
}

CollectedConditions CollectFilterConditions(const ConditionReader& reader, const DrawHistoryData& history,
                                            const UserSchemes& schemes)
{
    ConditionReading in(reader, history, schemes);
    try {
        // A tolerant run with a bound left empty or no integer would keep only the bets that failed nothing.
        const QString tolerance = n("ck_Filter_CanError");
        for (const char* editor : {"ed_filter_Canerror", "ed_filter_Canerror2"}) {
            int bound = 0;
            // refuse throws, so only the first bad editor is named.
            if (in.checked(tolerance) && !parseInteger(in.text(n(editor)).trimmed(), bound))
                in.refuse(tolerance, n(editor));
        }
        // Rows are read in table order. A row with its own read handles itself; a plain range row
        // is read only while its condition is on.
        for (const FilterConditionRow& row : filterConditions()) {
            if (row.read) {
                row.read(in, row);
            } else if (row.range >= 0 && in.on(*row.condition)) {
                const RangeConditionRow& r = rangeConditions()[std::size_t(row.range)];
                in.params().*r.slot = in.range(r.switchName, r.minEditor, r.maxEditor, r.minDefault, r.maxDefault);
            }
        }
        derivedTables(in);
    } catch (const NotAnInteger& refusal) {
        in.message(refusal.message, FilterTexts::CaptionHint, true);
        in.out().refused = true;
    }
    // Runs after a refusal too, so the tabs still get their defaults and switch states applied.
    controls(in);
    return in.out();
}
