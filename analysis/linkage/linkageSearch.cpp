/*
 * Finds the draws that meet a linkage query and lays them out as grid rows. Search first readies
 * up to two conditions as ActiveCondition entries. Each entry has its value parsed, and an
 * expression condition also gets its own evaluator; all evaluators share one budget. The history
 * is then walked from index 0 up: a draw matches when it passes every active condition through
 * test and then the red and blue selectors. Rows turns the matched indices into 16 text cells
 * each, for the draw and the one after it.
 */
#include "analysis/linkage/linkageSearch.h"

#include "analysis/groups/expressionGroup.h"
#include "betting/filter/FilterRun.h"
#include "core/DrawHistory.h"
#include "core/EvaluationBudget.h"
#include "core/metrics.h"
#include "core/numberText.h"
#include "platform/IntegerText.h"
#include "schemes/expression/LinearTokenForm.h"

#include <cstdlib>
#include <optional>

namespace Linkage {

namespace {

// A DrawRecord keeps the period at 0, the six reds at 1 to 6 and the blue at 7, as Rows and
// selectorsHold also read it.
std::array<int, 6> redsOf(const DrawRecord& draw)
{
    return {draw[1], draw[2], draw[3], draw[4], draw[5], draw[6]};
}

// Any op other than the four named falls to equality, Equal included.
bool compare(qint64 value, int op, qint64 v)
{
    switch (op) {
    case Less: return value < v;
    case Greater: return value > v;
    case LessOrEqual: return value <= v;
    case GreaterOrEqual: return value >= v;
    default: return value == v;
    }
}

// One condition made ready for the draws: its value read, its expression given to its evaluator.
struct ActiveCondition
{
    int kind = NoCondition;
    int op = Equal;
    int value = 0;
    QString expression;
    bool withAC = false;
    bool withOmissions = false;
    std::unique_ptr<ExpressionEvaluator> evaluator;
};

enum class Outcome { Pass, Fail, ExpressionFailed };

Outcome test(const DrawHistoryData& history, int index, ActiveCondition& c)
{
    if (c.kind == Spacing) {
        // Only "＝" selects; every other operator compares N with N ∓ 1 or N itself and always holds. The
        // spacing is counted in 64 bits, so the largest Integer value is a spacing like any other.
        if (c.op != Equal)
            return Outcome::Pass;
        // Keeps the draws whose distance from the latest is a multiple of value + 1: with 100
        // draws and value 2 the spacing is 3, the latest index 99 leaves remainder 0, and indices
        // 0, 3, …, 99 pass; value 0 passes every draw.
        const qint64 spacing = qint64(c.value) + 1;
        return index % spacing == qint64(history.count() - 1) % spacing ? Outcome::Pass : Outcome::Fail;
    }
    qint64 value = 0;
    if (c.kind >= FirstExpression) {
        int rounded = 0;
        // "Error!" and a result that is no number alike end the search.
        if (!c.evaluator->evaluateRoundedTo(DrawExpressionTokens(history, index, c.withAC, c.withOmissions), rounded))
            return Outcome::ExpressionFailed;
        value = rounded;
    } else {
        // Built-in kinds take their value from KindValue; either way the value is then compared
        // with the parsed one by op.
        value = KindValue(history, index, c.kind);
    }
    return compare(value, c.op, c.value) ? Outcome::Pass : Outcome::Fail;
}

// Every set selector must hold, and 0 means unset. By position, red k must sit at draw cell k + 1;
// otherwise it may be any of the six reds, so reds {5, 0, 0, 0, 0, 0} keep every draw that drew a
// 5.
bool selectorsHold(const DrawRecord& draw, const Query& query)
{
    if (query.blue != 0 && draw[7] != query.blue)
        return false;
    for (int k = 0; k < 6; ++k) {
        const int chosen = query.reds[std::size_t(k)];
        if (chosen == 0)
            continue;
        if (query.byPosition) {
            if (draw[std::size_t(k + 1)] != chosen)
                return false;
        } else {
            bool found = false;
            for (int p = 1; p <= 6 && !found; ++p)
                found = draw[std::size_t(p)] == chosen;
            if (!found)
                return false;
        }
    }
    return true;
}

} // namespace

// Sixteen titles, matching the sixteen cells Rows makes: the draw's period, six reds and blue,
// then the same for the next draw.
QStringList BaseTitles()
{
    QStringList titles{QStringLiteral("开奖号码|期号")};
    for (int k = 1; k <= 6; ++k)
        titles << QStringLiteral("开奖号码|红%1").arg(k);
    titles << QStringLiteral("开奖号码|蓝") << QStringLiteral("下期奖号|期号");
    for (int k = 1; k <= 6; ++k)
        titles << QStringLiteral("下期奖号|红球|%1").arg(k);
    titles << QStringLiteral("下期奖号|蓝球");
    return titles;
}

// Each call makes a new evaluator, so each expression condition gets its own.
EvaluatorFactory compiledEvaluators()
{
    return [] { return std::make_unique<LinearShortcutEvaluator>(); };
}

int KindValue(const DrawHistoryData& history, int index, int kind)
{
    const DrawRecord& draw = history.DrawHistory[std::size_t(index)];
    const std::array<int, 6> reds = redsOf(draw);
    int value = 0;
    switch (kind) {
    case Sum: return SumOfReds(reds);
    case AC: return ComputeAC(reds);
    case OddSum: return OddSumOfReds(reds);
    case EvenSum: return EvenSumOfReds(reds);
    case PrimeSum: return PrimeSumOfReds(reds);
    case TailSum: return TailSumOfReds(reds);
    case GapSum: return reds[5] - reds[0];
    case OmissionSum: {
        // Sums the omission counts of this draw's reds from the omission table row at the same
        // index; reds outside 1 to 33 add nothing.
        const auto& omissions = history.OmissionTable[std::size_t(index)];
        for (int r : reds)
            value += r >= 1 && r <= 33 ? omissions[std::size_t(DrawHistoryData::redOmissionColumn(r))] : 0;
        return value;
    }
    case AmplitudeSum:
        // The first draw has no draw before it, so it sums its reds as if against zeros; later
        // draws sum the position-by-position differences from the draw before.
        if (index == 0) {
            for (int r : reds)
                value += r;
        } else {
            const std::array<int, 6> before = redsOf(history.DrawHistory[std::size_t(index - 1)]);
            for (std::size_t k = 0; k < 6; ++k)
                value += std::abs(reds[k] - before[k]);
        }
        return value;
    case Dispersion1: return Dispersion(reds);
    case Dispersion2: return ::Dispersion2(reds);
    default:
        if (kind >= RemainderSum3 && kind <= RemainderSum11) {
            // The divisor is kind − 7, so the enumerators' values decide each kind's divisor: a
            // kind of 10 sums each red mod 3. Kinds outside this range return 0.
            const int d = kind - 7;
            for (int r : reds)
                value += r % d;
        }
        return value;
    }
}

Result Search(const DrawHistoryData& history, const Query& query, const QStringList& expressions,
              const EvaluatorFactory& evaluators, EvaluationBudget* givenBudget)
{
    Result result;
    result.query = query;
    if (history.empty())
        return result;
    // Without a given budget a local endless one is used; the evaluators keep a pointer to
    // whichever budget is chosen.
    EvaluationBudget endless;
    EvaluationBudget& budget = givenBudget != nullptr ? *givenBudget : endless;
    bool evaluates = false;

    std::vector<ActiveCondition> active;
    for (int n = 0; n < 2; ++n) {
        const Condition& condition = query.conditions[std::size_t(n)];
        const QString text = condition.valueText.trimmed();
        if (condition.kind == NoCondition || text.isEmpty())
            continue;
        ActiveCondition c;
        c.kind = condition.kind;
        c.op = condition.op;
        bool ok = false;
        // Parsed in base 10; when parsing fails, integerOutOfRange tells an overlong number apart
        // from other text.
        c.value = text.toInt(&ok, 10);
        // A spacing below 0 would count in steps of none: it is refused like any value that is not an integer.
        if (!ok || (c.kind == Spacing && c.value < 0)) {
            result.error = !ok && integerOutOfRange(text) ? OutOfRangeValueMessage : BadValueMessage;
            result.failedCondition = n;
            return result;
        }
        // Expression kinds index expressions from FirstExpression; a missing one ends the search
        // without setting failedCondition.
        if (c.kind >= FirstExpression) {
            const qsizetype at = c.kind - FirstExpression;
            if (at >= expressions.size()) {
                result.error = ExpressionFailedMessage;
                return result;
            }
            c.expression = expressions.at(at);
            c.withAC = c.expression.contains(QLatin1String("<AC>"));
            c.withOmissions = UsesOmissionTokens(c.expression);
            c.evaluator = evaluators();
            c.evaluator->setExpression(c.expression);
            c.evaluator->setBudget(&budget);
            evaluates = true;
        }
        active.push_back(std::move(c));
    }

    // A time-out drops every match found so far, so the result never holds a partial list.
    const auto timedOut = [&result] {
        result.matches.clear();
        result.error = ExpressionTimedOutMessage;
        result.timedOut = true;
        return result;
    };
    for (int i = 0; i < history.count(); ++i) {
        // Each draw takes one step of the budget, but only when some condition evaluates an
        // expression.
        if (evaluates && !budget.next())
            return timedOut();
        bool holds = true;
        // Conditions are combined with AND and stop at the first Fail, so a later condition's
        // expression is not evaluated for that draw. The budget is checked after every test, so a
        // slow evaluation ends the search at once.
        for (ActiveCondition& c : active) {
            const Outcome outcome = test(history, i, c);
            if (budget.spent())
                return timedOut();
            if (outcome == Outcome::ExpressionFailed) {
                result.matches.clear();
                result.error = ExpressionFailedMessage;
                return result;
            }
            if (outcome == Outcome::Fail) {
                holds = false;
                break;
            }
        }
        // Selectors are checked only after the conditions pass, and matches are added in ascending
        // index order.
        if (holds && selectorsHold(history.DrawHistory[std::size_t(i)], query))
            result.matches.push_back(i);
    }
    return result;
}

// Cells 0–7 hold the draw and cells 8–15 the next one; periods are plain numbers and balls are
// two-digit text.
std::vector<QStringList> Rows(const DrawHistoryData& history, const std::vector<int>& matches)
{
    std::vector<QStringList> rows;
    rows.reserve(matches.size());
    const auto drawCells = [](QStringList& cells, const DrawRecord& draw) {
        cells << QString::number(draw[0]);
        for (std::size_t k = 1; k <= 7; ++k)
            cells << TwoDigitText(draw[k]);
    };
    for (int index : matches) {
        QStringList cells;
        cells.reserve(BaseColumns);
        const DrawRecord& draw = history.DrawHistory[std::size_t(index)];
        drawCells(cells, draw);
        if (index + 1 < history.count()) {
            drawCells(cells, history.DrawHistory[std::size_t(index + 1)]);
        } else {
            // The latest draw has no next draw: its next period is its own plus one, computed in
            // 64 bits, and the seven ball cells stay empty, which is how nextDrawOf and
            // hasNextDraw recognise it.
            cells << QString::number(qint64(draw[0]) + 1);
            for (int k = 0; k < 7; ++k)
                cells << QString();
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

} // namespace Linkage
