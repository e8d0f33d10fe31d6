#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class EvaluationBudget;
class ExpressionEvaluator;
struct DrawHistoryData;

// The linkage search: every draw that fits the red and blue selectors and up to two conditions on a measure
// of the draw, each listed with the draw that followed it.
namespace Linkage {

// Items of the condition kinds (see core/linkConditions.h) and of the operators.
enum Kind { NoCondition = 0, Sum = 1, AC, OddSum, EvenSum, PrimeSum, TailSum, GapSum, OmissionSum, AmplitudeSum,
            RemainderSum3, RemainderSum11 = 18, Spacing = 19, Dispersion1 = 20, Dispersion2 = 21,
            FirstExpression = 22 };
enum Operator { Equal = 0, Less, Greater, LessOrEqual, GreaterOrEqual };

inline const QStringList Operators = {QStringLiteral("＝"), QStringLiteral("＜"), QStringLiteral("＞"),
                                      QStringLiteral("≤(小于等于)"), QStringLiteral("≥(大于等于)")};
inline const QString ValueHint = QStringLiteral("按『回车』即计算结果");
inline const QString BadValueMessage = QStringLiteral("条件值只允许是整数，请检查！");
inline const QString OutOfRangeValueMessage =
    QStringLiteral("条件值超出整数范围（只允许-2147483648～2147483647之间的整数），请检查！");
inline const QString ExpressionFailedMessage =
    QStringLiteral("本次使用了表达式做为关联条件，但表达式无法正常完成计算，请检查表达式是否正确！");
inline const QString ExpressionTimedOutMessage =
    QStringLiteral("本次使用了表达式做为关联条件，但表达式计算超时，本次关联已停止，请检查表达式是否正确！");

constexpr int BaseColumns = 16;
// The titles of the 16 base columns.
QStringList BaseTitles();

struct Condition
{
    int kind = NoCondition; // item of the kind list
    int op = Equal;         // item of the operator list
    QString valueText;      // the value edit's text as typed
};

// What a search ran with; the report reads it back.
struct Query
{
    std::array<int, 6> reds{}; // 0 = ALL, else the number
    int blue = 0;              // 0 = ALL, else the number
    bool byPosition = true;
    std::array<Condition, 2> conditions;
    std::array<QString, 2> kindTexts; // the conditions' kind items as shown when the search ran (for the report)
};

struct Result
{
    Query query;
    std::vector<int> matches; // draw indexes, ascending
    // A failure ends the search with no match: the message to show and the condition (0 or 1) whose value
    // edit takes the focus, -1 when no edit is to blame.
    QString error;
    int failedCondition = -1;
    bool timedOut = false; // the expressions ran out of their time (error says so): the search did not finish
    bool failed() const { return !error.isEmpty(); }
};

// Makes the evaluator of one expression condition; it is given the expression once per search.
using EvaluatorFactory = std::function<std::unique_ptr<ExpressionEvaluator>()>;
// The compile-once evaluator of the main engine; sums of tokens are worked out on the numbers without it.
EvaluatorFactory compiledEvaluators();

// expressions: the user's expression texts, kind FirstExpression + i using expressions[i]. Their evaluations
// share budget (none: a budget without an end of its own), which lets the window breathe between draws; a
// search that runs out of it ends timed out.
Result Search(const DrawHistoryData& history, const Query& query, const QStringList& expressions,
              const EvaluatorFactory& evaluators = compiledEvaluators(), EvaluationBudget* budget = nullptr);

// A built-in kind's value for draw index (not the spacing rule or an expression).
int KindValue(const DrawHistoryData& history, int index, int kind);

// The 16 cells of each match: the draw, then the draw after it; the latest draw gets its period + 1 and
// empty cells in place of a next draw. Numbers two digits, periods as they are.
std::vector<QStringList> Rows(const DrawHistoryData& history, const std::vector<int>& matches);

} // namespace Linkage
