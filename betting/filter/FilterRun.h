#pragma once

#include "betting/filter/collectFilterConditions.h"
#include "betting/list/BetList.h"
#include "core/EvaluationBudget.h"

#include <QString>

#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

class BetMarker;
class UndoHistory;
struct DrawHistoryData;

// Workers of a run by list size, and the slice [first, last) of each: equal but for the last, which also
// takes the remainder.
int filterWorkerCount(qint64 betCount);
std::vector<std::pair<qint64, qint64>> filterSlices(qint64 betCount, int workers);

// The values of the tokens of a user expression for one bet or draw.
struct ExpressionTokens
{
    int nextPeriod = 0;               // <T>
    std::array<int, 6> reds{};        // ① … ⑥
    int blue = 0;                     // ○
    std::array<int, 6> redOmission{}; // ⑴ … ⑹
    int blueOmission = 0;             // ★
    std::optional<int> ac;            // <AC>, only when the expression holds it
    // The reds and the blue written with two digits (05), as a bet text has them; else as plain decimals, as
    // the analysis grids show a draw.
    bool twoDigitNumbers = true;
};

// The expression with every token replaced by a blank, its value and a blank, in the fixed token order;
// "%" becomes " mod ".
QString substituteTokens(const QString& expression, const ExpressionTokens& tokens);

// An expression result text read as the expression pass reads it: the number rounded to an Integer, halves to
// even; nothing for "Error!" or any text that is no number an Integer holds.
std::optional<int> roundedExpressionResult(const QString& text);
// The number read from such a text, rounded the same way.
std::optional<int> roundedExpressionNumber(double value);

// Why the expression gave no number for a bet, which then stays in the list.
struct ExpressionFailure
{
    enum class Kind {
        Limit,     // the evaluation ran out of one of its bounds (operations, time, memory)
        Error,     // the engine raised an error
        NotInteger // the result is a text, or a number no Integer holds
    };
    Kind kind = Kind::Error;
    QString text; // the engine's words, or the result's text; may be empty
};

// The bets a pass's expression could not judge, counted by kind with the first one's words: another run gives
// the same, so the run ends by saying so.
class ExpressionFailures
{
public:
    void add(const ExpressionFailure& failure);
    qint64 count() const;
    bool isEmpty() const { return count() == 0; }
    qint64 count(ExpressionFailure::Kind kind) const { return m_kinds[std::size_t(kind)].count; }
    // The first failure's words of that kind.
    const QString& firstText(ExpressionFailure::Kind kind) const { return m_kinds[std::size_t(kind)].first; }
    // The message that ends the run: how many bets stay unjudged, and why; empty with none.
    QString message() const;
    // Why, for that message: one reason, or each with its count.
    QString reasons() const;

private:
    struct Tally
    {
        qint64 count = 0;
        QString first;
    };
    std::array<Tally, 3> m_kinds;
};

// How the expression pass ended: the bets it judged (kept or removed by their number), the ones it could not judge
// and the ones it did not reach before a stop. Both kinds it did not judge stay in the list.
struct ExpressionPassEnd
{
    enum class Stop {
        None,
        TimeOut, // the pass's time ran out: another pass goes on where this one stopped
        TooSlow  // one evaluation alone ran longer than one may: another pass stops there again
    };
    Stop stop = Stop::None;
    qint64 bets = 0;   // given to the pass
    qint64 judged = 0; // given a number
    qint64 removed = 0;
    ExpressionFailures failures;

    bool stopped() const { return stop != Stop::None; }
    qint64 notReached() const { return bets - judged - failures.count(); }
    // The one message that ends the run: a stop with what was judged, what could not be and what was not
    // reached, or the bets the expression could not judge; empty when it judged every bet.
    QString message() const;
};

// Evaluates the filter expression: given the expression once per run, then the token values of each bet;
// returns the result as text, "Error!" when it cannot be evaluated.
class ExpressionEvaluator
{
public:
    virtual ~ExpressionEvaluator() = default;
    virtual void setExpression(const QString& expression) = 0;
    virtual QString evaluate(const ExpressionTokens& tokens) = 0;
    // What roundedExpressionResult makes of evaluate's text; an evaluator may know it without the text.
    virtual std::optional<int> evaluateRounded(const ExpressionTokens& tokens);
    // The same as a flag and a value, for loops over many draws: a returned optional costs a stall per call.
    virtual bool evaluateRoundedTo(const ExpressionTokens& tokens, int& value);
    // Why the last evaluateRounded or evaluateRoundedTo gave no number.
    virtual ExpressionFailure lastFailure() const;
    // The engine's message when the expression, with these values, does not compile; empty when it compiles
    // or the evaluator cannot tell.
    virtual QString compileError(const ExpressionTokens& tokens);
    // The time budget of the pass the next evaluations belong to, handed over before the first and taken back
    // (none) after the last; an evaluation that runs out of it marks it spent. Without one each evaluation is
    // bounded alone.
    virtual void setBudget(EvaluationBudget* budget);

private:
    QString m_lastText; // of the last evaluateRounded that read evaluate's text
};

// What the run shows while it works; all calls come on the thread that runs it.
class FilterRunHost
{
public:
    virtual ~FilterRunHost() = default;
    virtual void showStatus(const QString& text) = 0;
    // Called while the run waits for its workers (every 10 ms) and between evaluations of the expression pass
    // (at most every 50 ms).
    virtual void processEvents() {}
    // The workers' time-out message box.
    virtual void showTimeOut(const FilterMessage& message) = 0;
    // The message box of an expression that does not compile.
    virtual void showExpressionError(const FilterMessage& message) = 0;
};

constexpr std::chrono::milliseconds FilterTimeLimit{30000};

struct FilterRunOutcome
{
    qint64 before = 0;
    qint64 kept = 0;
    bool timedOut = false;
    bool undoPointTaken = false;
    bool listEmptied = false;     // disable Btn_Filter, Btn_Shrin, Menu_CastListCopy and PopM_ListCopy
    BetList removed;              // workers' removals in list order, then the expression's from the last bet
    ExpressionPassEnd expression; // how the expression pass ended; its message the caller shows at the end
    QString killedWriteFailure;   // the failed-write text of temp/Killed.txt, empty when written
};

// One filter run over betList with conditions collected (and applied to the tabs) beforehand: workers mark
// their slices, the list is split by the marks, the expression condition runs over the kept bets from the
// last, betList becomes the kept bets, an undo point is taken when the list got shorter (also when empty), and
// the removed bets go to temp/Killed.txt of appDir (which ends in "/"). Workers are always joined before
// the split: after a time-out they stop between bets, and the bets they did not reach keep their start
// mark. The expression pass has the same time limit, counted from its own start by expressionClock (the steady
// clock unless given). The bets its expression did not judge stay; outcome.expression tells how the pass ended,
// whose message the caller shows when the run is over.
FilterRunOutcome runFilter(BetList& betList, const BetMarker& marker, const CollectedConditions& conditions,
                           const DrawHistoryData& history, ExpressionEvaluator& evaluator, UndoHistory& undo,
                           const QString& appDir, FilterRunHost& host,
                           std::chrono::milliseconds timeLimit = FilterTimeLimit,
                           const EvaluationBudget::Now& expressionClock = {});

// Bets kept in tolerant mode: lo ≤ mark ≤ hi from the two tolerance texts, both 0 when either is not an
// integer.
std::pair<int, int> toleranceLimits(const QString& first, const QString& second);

// The expression pass over kept bets, from the last to the first: the indexes it removes, in that order. An
// expression that does not compile is reported once and removes nothing. Its evaluations share one time budget
// of the time limit, and the window's messages run between them; a pass stops when the budget runs out (its time,
// or one bet's evaluation alone taking longer than the engine allows) and keeps the bets it did not finish. The
// bets whose evaluation gave no number stay. end, when given, tells what the pass judged, what it could not and
// where it stopped (the bet an evaluation stopped on time was on stays with the bets not reached).
std::vector<qint64> expressionRemovals(const std::vector<Bet>& kept, const FilterParams& params,
                                       const ExpressionSettings& settings, const DrawHistoryData& history,
                                       ExpressionEvaluator& evaluator, FilterRunHost& host,
                                       std::chrono::milliseconds timeLimit = FilterTimeLimit,
                                       ExpressionPassEnd* end = nullptr);
// The same pass under a budget made by the caller; the pass lets the window breathe through its host.
std::vector<qint64> expressionRemovals(const std::vector<Bet>& kept, const FilterParams& params,
                                       const ExpressionSettings& settings, const DrawHistoryData& history,
                                       ExpressionEvaluator& evaluator, FilterRunHost& host, EvaluationBudget& budget,
                                       ExpressionPassEnd* end = nullptr);
