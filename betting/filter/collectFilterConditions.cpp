#include "betting/filter/collectFilterConditions.h"

#include "betting/filter/filterTexts.h"
#include "betting/filter/redMeasures.h"
#include "betting/filter/rangeConditions.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "core/metrics.h"
#include "platform/IntegerText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using C = FilterCondition;

// Thrown inside the collection when a bound, divisor or count is not an integer; ends it with a refusal.
struct NotAnInteger
{
    QString message;
};

const char* const ChineseDigits[6] = {"一", "二", "三", "四", "五", "六"};

// Every maximal run of ASCII digits, as its decimal value text without leading zeros.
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
        while (k + 1 < j && t[k] == u'0')
            ++k;
        runs << t.mid(k, j - k);
        i = j;
    }
    return runs;
}

// A digit run as an integer; one too large for 32 bits can never equal a red and becomes -1.
int runValue(const QString& run)
{
    bool ok = false;
    const int v = run.toInt(&ok);
    return ok ? v : -1;
}

std::vector<int> digitRunValues(const QString& text)
{
    std::vector<int> values;
    for (const QString& run : digitRuns(text))
        values.push_back(runValue(run));
    return values;
}

class Collector
{
public:
    Collector(const ConditionReader& reader, const DrawHistoryData& history, const UserSchemes& schemes)
        : m_reader(reader), m_history(history), m_schemes(schemes)
    {
    }

    CollectedConditions run();

private:
    bool checked(const QString& name) const { return !m_off.contains(name) && m_reader.checked(name); }
    bool on(C c) const { return checked(filterSwitchName(c)); }
    QString text(const QString& name) const
    {
        const auto it = m_written.constFind(name);
        return it != m_written.cend() ? *it : m_reader.text(name);
    }
    int index(const QString& name) const { return m_reader.index(name); }

    void switchOff(const QString& name)
    {
        if (m_off.contains(name))
            return;
        m_off.insert(name);
        m_out.switchesOff << name;
    }
    void message(const QString& text, const QString& caption, bool warning)
    {
        m_out.messages << FilterMessage{text, caption, warning};
    }
    void write(const QString& editor, const QString& value)
    {
        m_written.insert(editor, value);
        m_out.editorTexts << qMakePair(editor, value);
    }

    // The integer in a control; refuses the run when it is not one.
    int number(const QString& owner, const QString& control) const
    {
        const QString t = text(control);
        int v = 0;
        if (!parseInteger(t, v))
            throw NotAnInteger{FilterTexts::NotAnInteger.arg(owner, control, t)};
        return v;
    }
    // A bound editor: blank gets its default text written first.
    int bound(const QString& owner, const QString& editor, const QString& fallback)
    {
        if (text(editor).isEmpty())
            write(editor, fallback);
        return number(owner, editor);
    }
    FilterRange range(const QString& owner, const QString& minEditor, const QString& maxEditor, int minDefault,
                      int maxDefault)
    {
        FilterRange r;
        r.Min = bound(owner, minEditor, QString::number(minDefault));
        r.Max = bound(owner, maxEditor, QString::number(maxDefault));
        return r;
    }
    void rangeIf(C c, FilterRange& slot, const char* minEditor, const char* maxEditor, int minDefault, int maxDefault)
    {
        if (on(c))
            slot = range(filterSwitchName(c), QString::fromLatin1(minEditor), QString::fromLatin1(maxEditor),
                         minDefault, maxDefault);
    }
    // Bounds read from selectors whose items are numbers; a maximum below the minimum swaps the stored pair.
    FilterRange orderedNumbers(const QString& owner, const QString& minSelector, const QString& maxSelector) const
    {
        FilterRange r{number(owner, minSelector), number(owner, maxSelector)};
        if (r.Max < r.Min)
            std::swap(r.Min, r.Max);
        return r;
    }

    void collectBefore(C next);
    void collectAfterRanges();
    void expression();
    void betterComArea();
    void listedTails();
    void emptyLines(bool rows);
    void zoneNumbers(int k);
    void matrixLine(int k);
    void remainderSum();
    void remainderOmissionSum();
    void zoneSum();
    void zoneOmissionSum();
    void chosenOmission();
    void recentRepeats();
    void requiredTails();
    void requiredNumbers();
    void comboCounts();
    void allowedGaps();
    void patterns();
    void chosenZone();
    void remainderCounts();
    void mutexPairs();
    void positions();
    void comboGroups(int k);
    void listMutex();
    void derivedTables();
    void controls();

    const ConditionReader& m_reader;
    const DrawHistoryData& m_history;
    const UserSchemes& m_schemes;
    CollectedConditions m_out;
    QSet<QString> m_off;
    QHash<QString, QString> m_written;
};

QString n(const char* name)
{
    return QString::fromLatin1(name);
}

void Collector::expression()
{
    if (!checked(n("ck_Filter_Expression")))
        return;
    FilterParams& p = m_out.params;
    p.FilterExpression.clear();
    const int i = index(n("CB_Filter_Expression"));
    if (i >= 0 && i < m_schemes.Expressions.size())
        p.FilterExpression = m_schemes.Expressions.at(i);
    if (p.FilterExpression.isEmpty()) {
        message(FilterTexts::ExpressionUnreadable, FilterTexts::CaptionHint, true);
        switchOff(n("ck_Filter_Expression"));
        return;
    }
    if (checked(n("ck_filter_Expression_between"))) {
        bool failed = false;
        if (!parseInteger(text(n("ed_filter_minExpression")), p.ExpressionRange.Min)) {
            message(FilterTexts::ExpressionMinUnreadable, FilterTexts::CaptionHint, true);
            failed = true;
        }
        if (!parseInteger(text(n("ed_filter_maxExpression")), p.ExpressionRange.Max)) {
            message(FilterTexts::ExpressionMaxUnreadable, FilterTexts::CaptionHint, true);
            failed = true;
        }
        if (failed)
            switchOff(n("ck_filter_Expression_between"));
    }
    if (checked(n("ck_filter_Expression_inList"))) {
        p.ExpressionValues = ParseNumberList(text(n("ed_filter_ExpressionList")).trimmed(), 2147483647, 0);
        if (p.ExpressionValues.Count == 0) {
            message(FilterTexts::ExpressionListEmpty, FilterTexts::CaptionHint, true);
            switchOff(n("ck_filter_Expression_inList"));
        }
    }
}

void Collector::betterComArea()
{
    if (!checked(n("ck_Filter_betterComArea")))
        return;
    FilterParams& p = m_out.params;
    const MyStrToInt numbers = ParseNumberList(text(n("ED_Filter_betterComArea1")), 33, 1);
    if (numbers.Count == 0) {
        // Its click handler unticks the two sub-conditions with it.
        switchOff(n("ck_Filter_betterComArea"));
        switchOff(n("ck_Filter_betterComArea1"));
        switchOff(n("ck_Filter_betterComArea2"));
        return;
    }
    p.BetterComboFlags.fill(0);
    for (int v : numbers.Items)
        p.BetterComboFlags[std::size_t(v)] = 1;
    if (on(C::BetterComArea1)) {
        p.BetterComboSums = ParseNumberList(text(n("ED_Filter_betterComArea2")), 0, 183);
        if (p.BetterComboSums.Count == 0)
            switchOff(n("ck_Filter_betterComArea1"));
    }
    if (on(C::BetterComArea2)) {
        p.BetterComboTailCounts = ParseNumberList(text(n("ED_Filter_betterComArea3")), 0, 6);
        if (p.BetterComboTailCounts.Count == 0)
            switchOff(n("ck_Filter_betterComArea2"));
    }
}

void Collector::listedTails()
{
    if (!on(C::FilterComEnds))
        return;
    FilterParams& p = m_out.params;
    const MyStrToInt digits = ParseNumberList(text(n("ED_filter_Comends")), 9, 0);
    p.ListedTails = {};
    for (int d : digits.Items) {
        if (!p.ListedTails.Items.contains(d))
            p.ListedTails.Items << d;
    }
    p.ListedTails.Count = int(p.ListedTails.Items.size());
    if (p.ListedTails.Count == 0) {
        switchOff(filterSwitchName(C::FilterComEnds));
        return;
    }
    p.ListedTailRange = {index(n("CB_filter_minComEnds")), index(n("CB_filter_maxComEnds"))};
}

void Collector::emptyLines(bool rows)
{
    const C c = rows ? C::HLTEmptyH : C::HLTEmptyL;
    if (!on(c))
        return;
    const QString suffix = rows ? n("H") : n("L");
    FilterParams& p = m_out.params;
    const int scheme = index(n("CB_Filter_HLT_empty") + suffix) + 1;
    if (scheme < 0 || scheme >= int(m_schemes.MatrixSchemes.size())) {
        switchOff(filterSwitchName(c)); // no such scheme: nothing to count against
        return;
    }
    const HLTFilter& matrix = m_schemes.MatrixSchemes[std::size_t(scheme)];
    const int count = rows ? matrix.RowCount : matrix.ColCount;
    int hits = 0;
    const QString hitsSelector = n("CB_Filter_HLT_empty") + suffix + n("2");
    if (!parseInteger(text(hitsSelector), hits)) {
        hits = 0;
        m_out.selectorIndexes << qMakePair(hitsSelector, 0);
    }
    FilterRange r;
    if (!parseInteger(text(n("ed_Filter_HLT_minEmpty") + suffix), r.Min))
        r.Min = 0;
    if (!parseInteger(text(n("ed_Filter_HLT_maxEmpty") + suffix), r.Max))
        r.Max = count;
    if (rows) {
        p.EmptyRowScheme = scheme, p.EmptyRowCount = count, p.EmptyRowHits = hits, p.EmptyRowRange = r;
    } else {
        p.EmptyColumnScheme = scheme, p.EmptyColumnCount = count, p.EmptyColumnHits = hits, p.EmptyColumnRange = r;
    }
}

void Collector::zoneNumbers(int k)
{
    const C c = k == 1 ? C::ComArea1 : (k == 2 ? C::ComArea2 : C::ComArea3);
    if (!on(c))
        return;
    const QString base = n("CB_Filter_ComArea") + QString::number(k);
    const int scheme = index(base + n("_Name")) + 1;
    const int zone = index(base + n("_Area"));
    if (text(base + n("_Name")).trimmed().isEmpty() || text(base + n("_Area")).trimmed().isEmpty() || scheme < 1 ||
        scheme >= int(m_schemes.AreaSchemes.size()) || zone < 0 || zone >= 10) {
        switchOff(filterSwitchName(c));
        return;
    }
    const MyStrToInt list = ParseNumberList(m_schemes.AreaSchemes[std::size_t(scheme)].aNo[std::size_t(zone)], 1, 33);
    const std::vector<int> numbers(list.Items.begin(), list.Items.end());
    const FilterRange r{index(n("CB_Filter_minComArea") + QString::number(k)),
                        index(n("CB_Filter_maxComArea") + QString::number(k))};
    FilterParams& p = m_out.params;
    (k == 1 ? p.ZoneNumbers1 : k == 2 ? p.ZoneNumbers2 : p.ZoneNumbers3) = numbers;
    (k == 1 ? p.ZoneNumbersRange1 : k == 2 ? p.ZoneNumbersRange2 : p.ZoneNumbersRange3) = r;
}

void Collector::matrixLine(int k)
{
    const C c = k == 1 ? C::HLT1 : (k == 2 ? C::HLT2 : C::HLT3);
    if (!on(c))
        return;
    const QString base = n("CB_Filter_HLT") + QString::number(k);
    const int scheme = index(base + n("_Name")) + 1;
    const int row = index(base + n("_H"));
    const int column = index(base + n("_L"));
    if (text(base + n("_Name")).trimmed().isEmpty() || (row == 0 && column == 0) || scheme < 1 ||
        scheme >= int(m_schemes.MatrixSchemes.size())) {
        switchOff(filterSwitchName(c));
        return;
    }
    MatrixLineSlot slot;
    slot.Scheme = scheme;
    slot.Line = row != 0 ? row : column;
    slot.Range = {index(n("CB_Filter_minHLT") + QString::number(k)),
                  index((k == 3 ? n("CB_Filter_maxHLT") : n("CB_Filter_MaxHLT")) + QString::number(k))};
    FilterParams& p = m_out.params;
    (k == 1 ? p.MatrixLine1 : k == 2 ? p.MatrixLine2 : p.MatrixLine3) = slot;
}

void Collector::remainderOmissionSum()
{
    if (!on(C::DivRYLSum))
        return;
    const QString owner = filterSwitchName(C::DivRYLSum);
    FilterParams& p = m_out.params;
    const int d = number(owner, n("CB_DivRYLSum"));
    if (d < 1 || d > 11) // the table has a class for the remainders 0 … 10 only
        throw NotAnInteger{FilterTexts::NotAnInteger.arg(owner, n("CB_DivRYLSum"), text(n("CB_DivRYLSum")))};
    p.RemainderOmissionDivisor = d;
    static const int maxByDivisor[12] = {15, 15, 1, 1, 3, 4, 6, 8, 10, 10, 13, 13};
    p.RemainderOmissionSumRange =
        range(owner, n("ED_minDivRylSum"), n("ED_maxDivRylSUm"), d == 11 ? 1 : 0, maxByDivisor[d]);
    p.RemainderOmission = classOmissions<11>(m_history.DrawHistory, [d](int red) { return ((red % d) + d) % d; });
}

void Collector::zoneOmissionSum()
{
    if (!on(C::ComAreaYLSum))
        return;
    const QString owner = filterSwitchName(C::ComAreaYLSum);
    FilterParams& p = m_out.params;
    const int z = number(owner, n("CB_ComArea"));
    if (z < 1 || z > 11)
        throw NotAnInteger{FilterTexts::NotAnInteger.arg(owner, n("CB_ComArea"), text(n("CB_ComArea")))};
    p.ZoneCount = z;
    static const int maxByZones[12] = {15, 15, 1, 2, 3, 4, 6, 8, 10, 12, 13, 15};
    p.ZoneOmissionSumRange = range(owner, n("ED_MinComAreaYLSUM"), n("ED_MaxComAreaYLSUM"), 0, maxByZones[z]);
    p.ZoneOmission = classOmissions<12>(m_history.DrawHistory, [z](int red) { return ZoneOfNumber(33, red, z); });
    p.ZoneOmission[0] = 0;
}

void Collector::mutexPairs()
{
    if (!checked(n("ck_ComMutex")))
        return;
    const C conditions[3] = {C::ComMutex1, C::ComMutex2, C::ComMutex3};
    for (int k = 0; k < 3; ++k) {
        if (!on(conditions[k]))
            continue;
        const QString first = QStringLiteral("ED_ComMutex%1_1").arg(k + 1);
        const QString second = QStringLiteral("ED_ComMutex%1_2").arg(k + 1);
        if (text(first).trimmed().isEmpty() || text(second).trimmed().isEmpty())
            continue;
        const QString owner = filterSwitchName(conditions[k]);
        auto pairText = [](int v) {
            return v > 9 ? QString::number(v) + u'-' : QStringLiteral("0") + QString::number(v) + u'-';
        };
        MutexPairSlot slot{pairText(number(owner, first)), pairText(number(owner, second))};
        FilterParams& p = m_out.params;
        (k == 0 ? p.MutexPair1 : k == 1 ? p.MutexPair2 : p.MutexPair3) = slot;
    }
}

void Collector::positions()
{
    static const char* const rangeEditors[6][2] = {{"ED_MinBall1", "ED_MaxBall1"}, {"ED_MinBall2", "ED_MaxBall2"},
                                                   {"ED_MinBall3", "ED_MaxBall3"}, {"ED_Minball4", "ED_MaxBall4"},
                                                   {"ED_MinBall5", "ED_maxBall5"}, {"ED_MinBall6", "ED_MaxBall6"}};
    static const int rangeDefaults[6][2] = {{1, 15}, {2, 20}, {4, 25}, {8, 30}, {14, 32}, {20, 33}};
    static const char* const omissionEditors[6][2] = {
        {"ED_R1F_minYL", "ED_R1F_MaxYL"}, {"ED_R2F_minYL", "ED_R2F_MaxYL"}, {"ED_R3F_minYL", "ED_R3F_MaxYL"},
        {"ed_R4F_minYl", "ed_R4F_maxYL"}, {"ed_R5F_minYl", "ed_R5F_maxYL"}, {"ed_R6F_minYl", "ed_R6F_maxYL"}};
    static const int omissionMax[6] = {15, 15, 17, 19, 15, 12};
    static const char* const swingEditors[6][2] = {{"ed_R1F_minZF", "ed_R1F_maxZF"}, {"ed_R2F_MinZF", "ed_R2F_maxZF"},
                                                   {"ed_R3F_minZF", "ed_R3F_maxzf"}, {"ed_R4F_minZF", "ed_R4f_maxzf"},
                                                   {"ed_R5F_minZF", "ed_R5F_maxZF"}, {"ed_R6F_minZf", "ed_R6F_maxZF"}};
    static const int swingMax[6] = {15, 18, 19, 19, 18, 14};
    static const char* const divisors[6][2] = {{"CB_R1F_div", "CB_R1F_divR"}, {"CB_R2F_Div", "CB_R2F_divR"},
                                               {"CB_R3F_Div", "CB_R3F_divR"}, {"cb_R4F_div", "cb_R4F_DivR"},
                                               {"cb_R5F_div", "cb_R5F_DivR"}, {"cb_R6F_div", "cb_R6F_DivR"}};
    static const char* const lists[6] = {"ED_R1F_Comster", "ED_R2F_Comster", "ED_R3F_Comster",
                                         "ed_R4F_Comster", "ed_R5F_Comster", "ed_R6F_Comster"};
    using K = FilterPositionKind;
    FilterParams& p = m_out.params;
    for (int i = 0; i < 6; ++i) {
        rangeIf(positionCondition(i, K::Range), p.PositionRange[std::size_t(i)], rangeEditors[i][0], rangeEditors[i][1],
                rangeDefaults[i][0], rangeDefaults[i][1]);
        rangeIf(positionCondition(i, K::Omission), p.PositionOmissionRange[std::size_t(i)], omissionEditors[i][0],
                omissionEditors[i][1], 0, omissionMax[i]);
    }
    for (int i = 0; i < 6; ++i)
        rangeIf(positionCondition(i, K::Swing), p.PositionSwingRange[std::size_t(i)], swingEditors[i][0],
                swingEditors[i][1], 0, swingMax[i]);
    for (int i = 0; i < 6; ++i) {
        const C c = positionCondition(i, K::Divisor);
        if (!on(c))
            continue;
        p.PositionDivisor[std::size_t(i)] = number(filterSwitchName(c), n(divisors[i][0]));
        p.PositionExcludedRemainder[std::size_t(i)] = number(filterSwitchName(c), n(divisors[i][1]));
    }
    for (int i = 0; i < 6; ++i) {
        const C c = positionCondition(i, K::List);
        if (!on(c))
            continue;
        QString numbers = QStringLiteral(" ");
        const QStringList runs = digitRuns(text(n(lists[i])));
        for (const QString& run : runs)
            numbers += run + u' ';
        p.PositionNumberTexts[std::size_t(i)] = numbers;
        if (runs.isEmpty()) {
            message(FilterTexts::PositionListEmpty.arg(QString::fromUtf8(ChineseDigits[i])),
                    FilterTexts::CaptionBrevikHint, false);
            switchOff(filterSwitchName(c));
        }
    }
}

void Collector::comboGroups(int k)
{
    const C c = k == 1 ? C::Cfilter2 : (k == 2 ? C::Cfilter3 : C::Cfilter4);
    if (!on(c))
        return;
    FilterParams& p = m_out.params;
    std::vector<int> numbers = digitRunValues(text(QStringLiteral("ED_Cfilter%1").arg(k + 1)));
    if (numbers.empty()) {
        message(FilterTexts::ComboListEmpty.arg(QString::fromUtf8(ChineseDigits[k - 1])),
                FilterTexts::CaptionBrevikHint, false);
        switchOff(filterSwitchName(c));
    }
    (k == 1 ? p.ComboNumbers1 : k == 2 ? p.ComboNumbers2 : p.ComboNumbers3) = std::move(numbers);
}

void Collector::listMutex()
{
    if (!on(C::ListMutex))
        return;
    FilterParams& p = m_out.params;
    p.ExclusiveList1 = digitRunValues(text(n("ed_List1")));
    p.ExclusiveList2 = digitRunValues(text(n("ed_list2")));
    if (p.ExclusiveList1.empty())
        message(FilterTexts::MutexList1Empty, FilterTexts::CaptionBrevikHint, false);
    if (p.ExclusiveList2.empty())
        message(FilterTexts::MutexList2Empty, FilterTexts::CaptionBrevikHint, false);
    if (p.ExclusiveList1.empty() || p.ExclusiveList2.empty())
        switchOff(filterSwitchName(C::ListMutex));
}

void Collector::derivedTables()
{
    // Filled whatever is ticked: they are cheap, and a table nobody reads changes no mark.
    FilterParams& p = m_out.params;
    p.CurrentRedOmission.fill(0);
    if (!m_history.OmissionTable.empty()) {
        const auto& last = m_history.OmissionTable.back();
        for (int r = 1; r <= 33; ++r)
            p.CurrentRedOmission[std::size_t(r)] = last[std::size_t(DrawHistoryData::redOmissionColumn(r))];
    }
    p.LatestDrawReds.fill(0);
    if (!m_history.DrawHistory.empty()) {
        const DrawRecord& last = m_history.DrawHistory.back();
        for (int k = 1; k <= 6; ++k)
            p.LatestDrawReds[std::size_t(k)] = last[std::size_t(k)];
    }
}

void Collector::controls()
{
    FilterControls& f = m_out.controls;
    for (int c = 0; c < FilterConditionCount; ++c)
        f.enabled.set(std::size_t(c), on(C(c)));
    for (int i = 0; i < 6; ++i) {
        if (!checked(positionGroupSwitchName(i))) {
            for (int k = 0; k < 7; ++k)
                f.enabled.reset(std::size_t(i * 7 + k));
        }
        f.positionPrimeIndex[std::size_t(i)] = index(positionPrimeGroupName(i));
        f.positionParityIndex[std::size_t(i)] = index(positionParityGroupName(i));
    }
    for (int k = 0; k < 6; ++k)
        f.mutexTexts[std::size_t(k)] = text(QStringLiteral("ED_ComMutex%1_%2").arg(k / 2 + 1).arg(k % 2 + 1));
    const bool mutexGroup = checked(n("ck_ComMutex"));
    const C mutexes[3] = {C::ComMutex1, C::ComMutex2, C::ComMutex3};
    for (int k = 0; k < 3; ++k) {
        const bool blank = f.mutexTexts[std::size_t(2 * k)].trimmed().isEmpty() ||
                           f.mutexTexts[std::size_t(2 * k + 1)].trimmed().isEmpty();
        if (!mutexGroup || blank)
            f.enabled.reset(std::size_t(mutexes[k]));
    }
    // The sub-conditions read the group their switch collects; without it they have nothing to test.
    if (!checked(n("ck_Filter_betterComArea"))) {
        f.enabled.reset(std::size_t(C::BetterComArea1));
        f.enabled.reset(std::size_t(C::BetterComArea2));
    }
    f.tolerant = checked(n("ck_Filter_CanError"));
    f.remainderPatternExclude = checked(n("RB_FIlter_Rmode1"));
    f.remainderSequenceExclude = checked(n("RB_FIlter_Rmode12"));
    f.zoneSequenceExclude = checked(n("RB_FIlter_Amode1"));
    f.tailDigitIndex = index(n("CB_Comends"));
    for (int k = 0; k < 3; ++k)
        f.matrixRowIndex[std::size_t(k)] = index(QStringLiteral("CB_Filter_HLT%1_H").arg(k + 1));

    ExpressionSettings& e = m_out.expression;
    e.on = checked(n("ck_Filter_Expression"));
    e.parity = checked(n("ck_filter_Expression_OE"));
    e.parityIndex = index(n("RG_Filter_Expression_OE"));
    e.prime = checked(n("ck_filter_Expression_prime"));
    e.primeIndex = index(n("RG_Filter_Expression_Prime"));
    e.between = checked(n("ck_filter_Expression_between"));
    e.inList = checked(n("ck_filter_Expression_inList"));
    m_out.toleranceMin = text(n("ed_filter_Canerror"));
    m_out.toleranceMax = text(n("ed_filter_Canerror2"));
}

void Collector::remainderSum()
{
    if (!on(C::DivRSum))
        return;
    FilterParams& p = m_out.params;
    const QString owner = filterSwitchName(C::DivRSum);
    const int d = number(owner, n("CB_DivRsum"));
    p.RemainderSumDivisor = d;
    p.RemainderSumRange = range(owner, n("ed_minDivRsum"), n("ed_maxDivRsum"), 2 * d, 3 * d);
}

void Collector::zoneSum()
{
    if (!on(C::ComAreaSum))
        return;
    FilterParams& p = m_out.params;
    const QString owner = filterSwitchName(C::ComAreaSum);
    const int z = number(owner, n("CB_ComArea"));
    p.ZoneCount = z;
    p.ZoneSumRange = range(owner, n("ED_minComAreaSum"), n("ed_maxComAreaSum"), 2 * z, 4 * z);
}

void Collector::chosenOmission()
{
    if (!on(C::SelfYL))
        return;
    FilterParams& p = m_out.params;
    const QString owner = filterSwitchName(C::SelfYL);
    if (text(n("CB_SelfYL")).trimmed().isEmpty())
        write(n("CB_SelfYL"), QStringLiteral("1"));
    p.ChosenOmission = number(owner, n("CB_SelfYL"));
    p.ChosenOmissionRange = orderedNumbers(owner, n("CB_MinSelfYL"), n("CB_MaxSelfYL"));
}

void Collector::recentRepeats()
{
    if (!on(C::CFilter1))
        return;
    FilterParams& p = m_out.params;
    const QString owner = filterSwitchName(C::CFilter1);
    p.RecentRepeatRange = orderedNumbers(owner, n("CB_Cfilter1N1"), n("CB_CFilter1N2"));
    p.RecentDrawCount = number(owner, n("CB_Cfilter1M"));
}

void Collector::requiredTails()
{
    if (!on(C::HaveEnd))
        return;
    FilterParams& p = m_out.params;
    for (int k = 0; k < 3; ++k) {
        const QString editor = QStringLiteral("ED_HaveEnd%1").arg(k + 1);
        p.RequiredTails[std::size_t(k)] =
            text(editor).trimmed().isEmpty() ? 10 : number(filterSwitchName(C::HaveEnd), editor);
    }
}

void Collector::requiredNumbers()
{
    if (!on(C::HaveBall))
        return;
    FilterParams& p = m_out.params;
    for (int k = 0; k < 3; ++k) {
        const QString t = text(QStringLiteral("ED_HaveBall%1").arg(k + 1)).trimmed();
        p.RequiredNumberTexts[std::size_t(k)] =
            (t.isEmpty() || t == u"0") ? QStringLiteral("-") : (t.size() == 1 ? u'0' + t : t);
    }
}

void Collector::comboCounts()
{
    FilterParams& p = m_out.params;
    const C combos[3] = {C::Cfilter2, C::Cfilter3, C::Cfilter4};
    for (int k = 0; k < 3; ++k) {
        if (!on(combos[k]))
            continue;
        auto& counts = k == 0 ? p.ComboCounts1 : k == 1 ? p.ComboCounts2 : p.ComboCounts3;
        counts.fill(0);
        const MyStrToInt allowed =
            ParseNumberList(text(QStringLiteral("ED_Filter_ComNos%1").arg(k + 1)).trimmed(), 0, 6);
        for (int v : allowed.Items)
            counts[std::size_t(v)] = 1;
    }
}

void Collector::allowedGaps()
{
    FilterParams& p = m_out.params;
    for (int k = 0; k < 5; ++k) {
        const C c = C(int(C::Dis1) + k);
        if (!on(c))
            continue;
        auto& gaps = p.AllowedGaps[std::size_t(k)];
        gaps.fill(0);
        const MyStrToInt allowed = ParseNumberList(text(QStringLiteral("ed_filter_dis%1").arg(k + 1)).trimmed(), 1, 28);
        for (int v : allowed.Items)
            gaps[std::size_t(v)] = 1;
        if (allowed.Count == 0)
            switchOff(filterSwitchName(c));
    }
}

void Collector::patterns()
{
    FilterParams& p = m_out.params;
    struct Pattern
    {
        C condition;
        const char* editor;
        const char* selector;
        int top;
        std::vector<std::int64_t>* values;
        int* divisor;
    };
    const Pattern patterns[3] = {
        {C::Rmode, "ED_Filter_Rmode", "CB_Filter_Rmode", 666666666, &p.RemainderPatterns, &p.RemainderPatternDivisor},
        {C::Rmode2, "ED_Filter_Rmode2", "CB_Filter_Rmode2", 999999, &p.RemainderSequences, &p.RemainderSequenceDivisor},
        {C::Amode, "ED_filter_Amode", "CB_filter_Amode", 999999, &p.ZoneSequences, &p.ZoneSequenceCount},
    };
    for (const Pattern& pattern : patterns) {
        if (!on(pattern.condition))
            continue;
        const MyStrToInt values = ParseNumberList(text(n(pattern.editor)).trimmed(), 0, pattern.top);
        pattern.values->assign(values.Items.begin(), values.Items.end());
        if (values.Count == 0) {
            switchOff(filterSwitchName(pattern.condition));
            continue;
        }
        *pattern.divisor = number(filterSwitchName(pattern.condition), n(pattern.selector));
    }
}

void Collector::chosenZone()
{
    if (!on(C::ComArea))
        return;
    FilterParams& p = m_out.params;
    const QString owner = filterSwitchName(C::ComArea);
    p.ChosenZoneRange = orderedNumbers(owner, n("CB_minComArea"), n("CB_MaxComArea"));
    p.ZoneCount = number(owner, n("CB_ComArea"));
    p.ChosenZone = number(owner, n("CB_ComArea2"));
}

void Collector::remainderCounts()
{
    FilterParams& p = m_out.params;
    struct Remainders
    {
        C condition;
        RemainderCountSlot* slot;
        const char *minEditor, *maxEditor, *divisor, *remainder;
    };
    const Remainders remainders[3] = {
        {C::Cdiv1, &p.RemainderCount1, "ED_MinCdiv1", "ED_MaxCdiv1", "CB_Cdiv1", "CB_CDivR1"},
        {C::CDiv3, &p.RemainderCount3, "ED_MinCdiv3", "ED_maxCdiv3", "CB_CDiv3", "CB_CDivR3"},
        {C::Cdiv2, &p.RemainderCount2, "ED_MinCDiv2", "ED_MaxCdiv2", "CB_CDiv2", "CB_CDivR2"},
    };
    for (const Remainders& r : remainders) {
        if (!on(r.condition))
            continue;
        const QString owner = filterSwitchName(r.condition);
        r.slot->Range = range(owner, n(r.minEditor), n(r.maxEditor), 0, 4);
        r.slot->Divisor = number(owner, n(r.divisor));
        r.slot->Remainder = number(owner, n(r.remainder));
    }
}

// The conditions collected by their own functions, each group run just before the range row it precedes in
// the order of collection.
void Collector::collectBefore(C next)
{
    switch (next) {
    case C::Sum16:
        expression();
        betterComArea();
        listedTails();
        emptyLines(true);
        emptyLines(false);
        for (int k = 1; k <= 3; ++k)
            zoneNumbers(k);
        for (int k = 1; k <= 3; ++k)
            matrixLine(k);
        break;
    case C::Xbh:
        remainderSum();
        remainderOmissionSum();
        zoneSum();
        zoneOmissionSum();
        chosenOmission();
        recentRepeats();
        break;
    case C::OpenEnds:
        requiredTails();
        break;
    case C::AC:
        requiredNumbers();
        break;
    case C::LikeEnd:
        comboCounts();
        allowedGaps();
        patterns();
        break;
    case C::Small:
        chosenZone();
        break;
    case C::Sum:
        remainderCounts();
        break;
    default:
        break;
    }
}

void Collector::collectAfterRanges()
{
    mutexPairs();
    positions();
    comboGroups(1);
    comboGroups(2);
    listMutex();
    comboGroups(3);
    derivedTables();
}

CollectedConditions Collector::run()
{
    try {
        for (const RangeConditionRow& row : rangeConditions()) {
            collectBefore(row.condition);
            if (on(row.condition))
                m_out.params.*row.slot =
                    range(row.switchName, row.minEditor, row.maxEditor, row.minDefault, row.maxDefault);
        }
        collectAfterRanges();
    } catch (const NotAnInteger& refusal) {
        message(refusal.message, FilterTexts::CaptionHint, true);
        m_out.refused = true;
    }
    controls();
    return m_out;
}

} // namespace

CollectedConditions CollectFilterConditions(const ConditionReader& reader, const DrawHistoryData& history,
                                            const UserSchemes& schemes)
{
    return Collector(reader, history, schemes).run();
}
