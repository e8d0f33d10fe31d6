#pragma once

#include "betting/filter/chainSteps.h"
#include "betting/filter/collectFilterConditions.h"
#include "core/metrics.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct DrawHistoryData;
struct HLTFilter;
struct UserSchemes;

class ConditionReading;
class ChainCompiling;
class ConditionTableBuilder;
struct FilterConditionRow;
struct SectionSpec;

// A special condition reads its controls into FilterParams and compiles its step(s) with functions of its
// family's file; a range condition does both from its RangeConditionRow.
using ReadCondition = void (*)(ConditionReading& in, const FilterConditionRow& row);
using CompileCondition = void (*)(ChainCompiling& chain, const FilterConditionRow& row);
// Its controls, laid out where its page builder places the row; its section of the condition file.
using LayoutCondition = void (*)(ConditionTableBuilder& b, const FilterConditionRow& row);
using ConditionSection = SectionSpec (*)(const FilterConditionRow& row);

// One filter condition: its switch, how it reads into FilterParams, how the chain tests it, its controls and its
// section of the condition file.
struct FilterConditionRow
{
    // None for what is read here but tested outside the chain (the expression), by its own chain step (the
    // per-position kinds), or only laid out and saved with its sub-conditions (a master switch).
    std::optional<FilterCondition> condition;
    QString switchName;
    int index = 0; // k of a numbered condition (1 …)
    ReadCondition read = nullptr;
    CompileCondition compile = nullptr;
    // The chain pushes steps by rising rank, rows of one rank in table order: the order of the steps decides
    // which measures share a packed sum, and so the chain's speed.
    int chainRank = 0;
    int range = -1; // index into rangeConditions() of a range condition
    LayoutCondition layout = nullptr;
    ConditionSection section = nullptr;
};

// Every condition but the per-position kinds' tests, in the order the conditions are collected (the order
// of the messages and of the defaults written into blank editors).
const std::vector<FilterConditionRow>& filterConditions();
// The rows that compile a step, in the order the chain pushes them.
const std::vector<const FilterConditionRow*>& filterConditionsInChainOrder();

// What the reading of a condition may do while the conditions are collected.
class ConditionReading
{
public:
    ConditionReading(const ConditionReader& reader, const DrawHistoryData& history, const UserSchemes& schemes)
        : m_reader(reader), m_history(history), m_schemes(schemes)
    {
    }

    bool checked(const QString& name) const { return !m_off.contains(name) && m_reader.checked(name); }
    bool on(FilterCondition c) const { return checked(filterSwitchName(c)); }
    // What the control shows, or what the collection wrote into it.
    QString text(const QString& name) const;
    int index(const QString& name) const { return m_reader.index(name); }

    void switchOff(const QString& name);
    void message(const QString& text, const QString& caption, bool warning)
    {
        m_out.messages << FilterMessage{text, caption, warning};
    }
    void write(const QString& editor, const QString& value);
    void resetSelector(const QString& selector, int index) { m_out.selectorIndexes << qMakePair(selector, index); }

    // The integer in a control; refuses the run when it is not one.
    int number(const QString& owner, const QString& control) const;
    // Refuses the run over a control whose integer is out of its range.
    [[noreturn]] void refuse(const QString& owner, const QString& control) const;
    // Two bound editors: a blank one gets its default text written first.
    FilterRange range(const QString& owner, const QString& minEditor, const QString& maxEditor, int minDefault,
                      int maxDefault);
    // Bounds read from selectors whose items are numbers; a maximum below the minimum swaps the stored pair.
    FilterRange orderedNumbers(const QString& owner, const QString& minSelector, const QString& maxSelector) const;

    FilterParams& params() { return m_out.params; }
    CollectedConditions& out() { return m_out; }
    const DrawHistoryData& history() const { return m_history; }
    const UserSchemes& schemes() const { return m_schemes; }

private:
    int bound(const QString& owner, const QString& editor, const QString& fallback);

    const ConditionReader& m_reader;
    const DrawHistoryData& m_history;
    const UserSchemes& m_schemes;
    CollectedConditions m_out;
    QSet<QString> m_off;
    QHash<QString, QString> m_written;
};

// Every maximal run of ASCII digits, as its decimal value text without leading zeros.
QStringList digitRuns(const QString& text);
// The same runs as integers; one too large for 32 bits can never equal a red and becomes -1.
std::vector<int> digitRunValues(const QString& text);
// "一" … "六" for 1 … 6.
QString chineseDigit(int k);

// What a compile function may use while the chain is built: the collected parameters and the tables and
// steps of the chain.
class ChainCompiling
{
public:
    using Step = FilterChain::Step;
    using Tables = FilterChain::Tables;
    using Kind = ChainStepKind;

    ChainCompiling(const FilterParams& params, const FilterControls& controls, const DrawHistoryData& history,
                   const UserSchemes& schemes, Tables& tables, std::vector<Step>& steps)
        : p(params), f(controls), history(history), schemes(schemes), t(tables), m_steps(steps)
    {
    }

    const FilterParams& p;
    const FilterControls& f;
    const DrawHistoryData& history;
    const UserSchemes& schemes;
    Tables& t;

    template <class Value> static std::array<std::int64_t, 256> table(Value value)
    {
        std::array<std::int64_t, 256> a{};
        for (int v = 0; v < 256; ++v)
            a[std::size_t(v)] = value(v);
        return a;
    }
    std::int64_t omission(int v) const { return v >= 1 && v <= 33 ? p.CurrentRedOmission[std::size_t(v)] : 0; }
    // A scheme number the schemes do not hold places no red.
    const HLTFilter& matrix(int scheme) const;

    void push(const Step& step) { m_steps.push_back(step); }
    void add(FilterCondition c, Kind kind, FilterRange range, int tableIndex, int arg = 0, bool exclude = false)
    {
        if (f.on(c))
            m_steps.push_back(Step{kind, range, tableIndex, arg, exclude});
    }
    template <class Value> void additive(FilterCondition c, FilterRange range, Value value)
    {
        if (f.on(c))
            add(c, Kind::Additive, range, t.addValues(table(value)));
    }
    template <class Value> void additiveOrError(FilterCondition c, FilterRange range, int divisor, Value value)
    {
        if (!f.on(c))
            return;
        if (divisor == 0)
            add(c, Kind::AlwaysError, {}, -1);
        else
            additive(c, range, value);
    }
    template <class ClassOf, class WeightOf>
    void classes(FilterCondition c, FilterRange range, ClassOf classOf, WeightOf weightOf)
    {
        if (!f.on(c))
            return;
        std::array<std::uint32_t, 256> b{};
        for (int v = 0; v < 256; ++v) {
            const int k = classOf(v);
            b[std::size_t(v)] = k >= 0 && k < 32 ? std::uint32_t(1) << k : 0;
        }
        std::array<std::int64_t, 32> w{};
        for (int k = 0; k < 32; ++k)
            w[std::size_t(k)] = weightOf(k);
        t.bits.push_back(b);
        t.weights.push_back(w);
        add(c, Kind::MaskWeighted, range, int(t.bits.size()) - 1);
    }
    // The number of distinct last digits d of the reds for which digitCounts(d) holds.
    template <class DigitCounts> void tails(FilterCondition c, FilterRange range, DigitCounts digitCounts);

    // The pair families of the range rows compiled so far, tested by one step.
    int pairFamilies = 0;

private:
    std::vector<Step>& m_steps;
};

template <class DigitCounts> void ChainCompiling::tails(FilterCondition c, FilterRange range, DigitCounts digitCounts)
{
    classes(c, range, TailDigit, [&](int k) { return k < 10 && digitCounts(k) ? 1 : 0; });
}

// The functions of the condition families, each family in a file of its own under betting/filter/conditions/.

// expression.cpp
void readExpression(ConditionReading& in, const FilterConditionRow& row);
void layoutExpression(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec expressionSection(const FilterConditionRow& row);
// positions.cpp
void readPositions(ConditionReading& in, const FilterConditionRow& row);
// schemeChoices.cpp
void readZoneNumbers(ConditionReading& in, const FilterConditionRow& row);
void compileZoneNumbers(ChainCompiling& chain, const FilterConditionRow& row);
void layoutZoneNumbers(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec zoneNumbersSection(const FilterConditionRow& row);
void readMatrixLine(ConditionReading& in, const FilterConditionRow& row);
void compileMatrixLine(ChainCompiling& chain, const FilterConditionRow& row);
void layoutMatrixLine(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec matrixLineSection(const FilterConditionRow& row);
void readEmptyLines(ConditionReading& in, const FilterConditionRow& row);
void compileEmptyLines(ChainCompiling& chain, const FilterConditionRow& row);
void layoutEmptyLines(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec emptyLinesSection(const FilterConditionRow& row);
void readChosenZone(ConditionReading& in, const FilterConditionRow& row);
void compileChosenZone(ChainCompiling& chain, const FilterConditionRow& row);
void layoutChosenZone(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec chosenZoneSection(const FilterConditionRow& row);
// zoneSums.cpp
void readRemainderSum(ConditionReading& in, const FilterConditionRow& row);
void compileRemainderSum(ChainCompiling& chain, const FilterConditionRow& row);
void layoutRemainderSum(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec remainderSumSection(const FilterConditionRow& row);
void readRemainderOmissionSum(ConditionReading& in, const FilterConditionRow& row);
void compileRemainderOmissionSum(ChainCompiling& chain, const FilterConditionRow& row);
void layoutRemainderOmissionSum(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec remainderOmissionSumSection(const FilterConditionRow& row);
void readZoneSum(ConditionReading& in, const FilterConditionRow& row);
void compileZoneSum(ChainCompiling& chain, const FilterConditionRow& row);
void layoutZoneSum(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec zoneSumSection(const FilterConditionRow& row);
void readZoneOmissionSum(ConditionReading& in, const FilterConditionRow& row);
void compileZoneOmissionSum(ChainCompiling& chain, const FilterConditionRow& row);
void layoutZoneOmissionSum(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec zoneOmissionSumSection(const FilterConditionRow& row);
void readRemainderCount(ConditionReading& in, const FilterConditionRow& row);
void compileRemainderCount(ChainCompiling& chain, const FilterConditionRow& row);
void layoutRemainderCount(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec remainderCountSection(const FilterConditionRow& row);
// valueLists.cpp
void readComboGroup(ConditionReading& in, const FilterConditionRow& row);
void compileComboGroup(ChainCompiling& chain, const FilterConditionRow& row);
void layoutComboGroup(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec comboGroupSection(const FilterConditionRow& row);
void readBetterComboGroup(ConditionReading& in, const FilterConditionRow& row);
void layoutBetterComboGroup(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec betterComboSection(const FilterConditionRow& row);
void readBetterComboSums(ConditionReading& in, const FilterConditionRow& row);
void compileBetterComboSums(ChainCompiling& chain, const FilterConditionRow& row);
void layoutBetterComboSums(ConditionTableBuilder& b, const FilterConditionRow& row);
void readBetterComboTails(ConditionReading& in, const FilterConditionRow& row);
void compileBetterComboTails(ChainCompiling& chain, const FilterConditionRow& row);
void layoutBetterComboTails(ConditionTableBuilder& b, const FilterConditionRow& row);
void readListedTails(ConditionReading& in, const FilterConditionRow& row);
void compileListedTails(ChainCompiling& chain, const FilterConditionRow& row);
void layoutListedTails(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec listedTailsSection(const FilterConditionRow& row);
// patterns.cpp
void readPattern(ConditionReading& in, const FilterConditionRow& row);
void compileRemainderPattern(ChainCompiling& chain, const FilterConditionRow& row);
void compileRemainderSequence(ChainCompiling& chain, const FilterConditionRow& row);
void compileZoneSequence(ChainCompiling& chain, const FilterConditionRow& row);
void layoutPattern(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec patternSection(const FilterConditionRow& row);
// mutexes.cpp
void layoutMutexGroup(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec mutexGroupSection(const FilterConditionRow& row);
void readMutexPair(ConditionReading& in, const FilterConditionRow& row);
void compileMutexPair(ChainCompiling& chain, const FilterConditionRow& row);
void layoutMutexPair(ConditionTableBuilder& b, const FilterConditionRow& row);
void readListMutex(ConditionReading& in, const FilterConditionRow& row);
void compileListMutex(ChainCompiling& chain, const FilterConditionRow& row);
void layoutListMutex(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec listMutexSection(const FilterConditionRow& row);
// omissionCounts.cpp
void readChosenOmission(ConditionReading& in, const FilterConditionRow& row);
void compileChosenOmission(ChainCompiling& chain, const FilterConditionRow& row);
void layoutChosenOmission(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec chosenOmissionSection(const FilterConditionRow& row);
void readRecentRepeats(ConditionReading& in, const FilterConditionRow& row);
void compileRecentRepeats(ChainCompiling& chain, const FilterConditionRow& row);
void layoutRecentRepeats(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec recentRepeatsSection(const FilterConditionRow& row);
// requiredReds.cpp
void readRequiredNumbers(ConditionReading& in, const FilterConditionRow& row);
void compileRequiredNumbers(ChainCompiling& chain, const FilterConditionRow& row);
void layoutRequiredNumbers(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec requiredNumbersSection(const FilterConditionRow& row);
void readRequiredTails(ConditionReading& in, const FilterConditionRow& row);
void compileRequiredTails(ChainCompiling& chain, const FilterConditionRow& row);
void layoutRequiredTails(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec requiredTailsSection(const FilterConditionRow& row);
// gaps.cpp
void readAllowedGaps(ConditionReading& in, const FilterConditionRow& row);
void compileAllowedGaps(ChainCompiling& chain, const FilterConditionRow& row);
void layoutAllowedGaps(ConditionTableBuilder& b, const FilterConditionRow& row);
SectionSpec allowedGapsSection(const FilterConditionRow& row);
