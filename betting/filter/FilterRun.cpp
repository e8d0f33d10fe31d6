/*
 * Runs one filter pass over a bet list and keeps the expression evaluator's defaults and the
 * tallies behind its closing message. Worker threads mark disjoint slices of a shared copy of the
 * list, and the marks split it into kept and removed bets. An optional expression pass then
 * removes more kept bets, walking from the last, under one time budget. The list is replaced, an
 * undo point is taken when it shrank, and the removed bets are written to temp/Killed.txt. The
 * evaluator gets its expression, then its budget and a compile check, before any bet is evaluated.
 */
#include "betting/filter/FilterRun.h"

#include "betting/betTexts.h"
#include "betting/filter/FilterChain.h"
#include "betting/filter/UndoHistory.h"
#include "betting/filter/WorkerWait.h"
#include "betting/filter/filterTexts.h"
#include "betting/list/betListFile.h"
#include "core/DrawHistory.h"
#include "core/EvaluationBudget.h"
#include "core/metrics.h"
#include "core/numberText.h"
#include "platform/IntegerText.h"
#include "platform/QuotedValue.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QScopeGuard>
#include <QStringList>
#include <QVarLengthArray>

#include <cmath>
#include <system_error>
#include <thread>

std::optional<int> roundedExpressionNumber(double value)
{
    // 2147483647.5 goes to the even 2147483648, one beyond an Integer; -2147483648.5 goes to -2147483648.
    if (!(value >= -2147483648.5 && value < 2147483647.5))
        return std::nullopt;
    return Round(value);
}

std::optional<int> roundedExpressionResult(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return roundedExpressionNumber(v);
}

std::optional<int> ExpressionEvaluator::evaluateRounded(const ExpressionTokens& tokens)
{
    m_lastText = evaluate(tokens);
    return roundedExpressionResult(m_lastText);
}

bool ExpressionEvaluator::evaluateRoundedTo(const ExpressionTokens& tokens, int& value)
{
    const std::optional<int> rounded = evaluateRounded(tokens);
    if (rounded)
        value = *rounded;
    return rounded.has_value();
}

ExpressionFailure ExpressionEvaluator::lastFailure() const
{
    if (m_lastText == FilterTexts::ErrorResult)
        return {ExpressionFailure::Kind::Error, {}};
    return {ExpressionFailure::Kind::NotInteger, m_lastText};
}

void ExpressionFailures::add(const ExpressionFailure& failure)
{
    Tally& tally = m_kinds[std::size_t(failure.kind)];
    if (tally.count++ == 0)
        tally.first = failure.text;
}

qint64 ExpressionFailures::count() const
{
    qint64 n = 0;
    for (const Tally& tally : m_kinds)
        n += tally.count;
    return n;
}

QString ExpressionFailures::message() const
{
    if (isEmpty())
        return {};
    return FilterTexts::ExpressionUnjudged.arg(QString::number(count()), reasons());
}

QString ExpressionFailures::reasons() const
{
    // The engine's words may hold the expression, which can be long: a message box shows their start.
    const auto shown = [](const QString& text) { return quotedValue(text); };
    const auto reason = [&](ExpressionFailure::Kind kind) {
        const QString& text = firstText(kind);
        switch (kind) {
        case ExpressionFailure::Kind::Limit:
            return text.isEmpty() ? FilterTexts::ExpressionLimitBare : shown(text);
        case ExpressionFailure::Kind::Error:
            return text.isEmpty() ? FilterTexts::ExpressionErrorBare
                                  : FilterTexts::ExpressionErrorReason.arg(shown(text));
        case ExpressionFailure::Kind::NotInteger:
            break;
        }
        return FilterTexts::ExpressionNotIntegerReason.arg(shown(text));
    };
    // Counts and reasons are gathered first, because whether each line gets its count depends on
    // how many kinds occurred.
    std::vector<std::pair<qint64, QString>> parts;
    for (std::size_t k = 0; k < m_kinds.size(); ++k) {
        if (m_kinds[k].count > 0)
            parts.emplace_back(m_kinds[k].count, reason(ExpressionFailure::Kind(k)));
    }
    QStringList reasons;
    for (const auto& [n, text] : parts)
        reasons << (parts.size() == 1 ? text : FilterTexts::ExpressionUnjudgedPart.arg(QString::number(n), text));
    return reasons.join(FilterTexts::ExpressionUnjudgedJoin);
}

QString ExpressionPassEnd::message() const
{
    if (!stopped())
        return failures.message();
    const bool unjudged = !failures.isEmpty();
    const QString lead = stop == Stop::TimeOut ? FilterTexts::ExpressionTimedOut : FilterTexts::ExpressionTooSlow;
    const auto n = [](qint64 v) { return QString::number(v); };
    // One arg call: the engine's words may hold a "%".
    const QString tally =
        unjudged
            ? FilterTexts::ExpressionStopTallyUnjudged.arg(lead, n(bets), n(judged), n(judged - removed), n(removed),
                                                           n(failures.count()), failures.reasons(), n(notReached()))
            : FilterTexts::ExpressionStopTally.arg(lead, n(bets), n(judged), n(judged - removed), n(removed),
                                                   n(notReached()));
    // The advice depends on the stop kind and on whether some bets also gave no number.
    if (stop == Stop::TimeOut)
        return tally +
               (unjudged ? FilterTexts::ExpressionTimedOutUnjudgedAdvice : FilterTexts::ExpressionTimedOutAdvice);
    return tally + (unjudged ? FilterTexts::ExpressionTooSlowUnjudgedAdvice : FilterTexts::ExpressionTooSlowAdvice);
}

QString ExpressionEvaluator::compileError(const ExpressionTokens&)
{
    return {};
}

// The default ignores the budget, and each evaluation is then bounded on its own terms.
void ExpressionEvaluator::setBudget(EvaluationBudget*) {}

int filterWorkerCount(qint64 betCount)
{
    if (betCount <= 1000)
        return 1;
    if (betCount <= 30000)
        return 5;
    if (betCount <= 60000)
        return 8;
    return 10;
}

std::vector<std::pair<qint64, qint64>> filterSlices(qint64 betCount, int workers)
{
    std::vector<std::pair<qint64, qint64>> slices;
    const qint64 size = betCount / workers;
    for (int r = 0; r < workers; ++r)
        slices.emplace_back(size * r, r == workers - 1 ? betCount : size * (r + 1));
    return slices;
}

QString substituteTokens(const QString& expression, const ExpressionTokens& t)
{
    // One pass over the text: no token is part of another and no value put in makes one, so this gives what
    // replacing each token in turn gives. The text is gathered in a buffer and made once, as a pass over
    // thousands of draws or bets substitutes once for each.
    const auto number = [&t](int n) { return t.twoDigitNumbers ? TwoDigitText(n) : NumberText(n); };
    // The inline buffer avoids a heap allocation for short expressions, and 64 spare units allow
    // for values that are longer than their tokens.
    QVarLengthArray<char16_t, 256> s;
    s.reserve(expression.size() + 64);
    const auto add = [&s](QStringView value) {
        s.append(reinterpret_cast<const char16_t*>(value.data()), value.size());
    };
    // Blanks around each value keep it from running into neighbouring digits or words; "①①"
    // becomes " 05  12 " rather than "0512".
    const auto put = [&](const QString& value) {
        s.append(u' ');
        add(value);
        s.append(u' ');
    };
    const QStringView text(expression);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // ① … ⑥ and ⑴ … ⑹ are consecutive code points, so the offset from the first gives the
        // position 0 … 5.
        if (c >= u'①' && c <= u'⑥') {
            put(number(t.reds[std::size_t(c - u'①')]));
        } else if (c >= u'⑴' && c <= u'⑹') {
            put(NumberText(t.redOmission[std::size_t(c - u'⑴')]));
        } else if (c == u'○') {
            put(number(t.blue));
        } else if (c == u'★') {
            put(NumberText(t.blueOmission));
        } else if (c == u'%') {
            add(u" mod ");
        } else if (c == u'<' && text.mid(i, 3) == u"<T>") {
            put(NumberText(t.nextPeriod));
            i += 2;
        } else if (c == u'<' && t.ac && text.mid(i, 4) == u"<AC>") {
            put(NumberText(*t.ac));
            i += 3;
        } else {
            s.append(c);
        }
    }
    return QString(reinterpret_cast<const QChar*>(s.constData()), s.size());
}

std::pair<int, int> toleranceLimits(const QString& first, const QString& second)
{
    int lo = 0, hi = 0;
    if (!parseInteger(first.trimmed(), lo) || !parseInteger(second.trimmed(), hi))
        return {0, 0};
    return {std::min(lo, hi), std::max(lo, hi)};
}

std::vector<qint64> expressionRemovals(const std::vector<Bet>& kept, const FilterParams& params,
                                       const ExpressionSettings& settings, const DrawHistoryData& history,
                                       ExpressionEvaluator& evaluator, FilterRunHost& host,
                                       std::chrono::milliseconds timeLimit, ExpressionPassEnd* end)
{
    // A fresh budget starts its time limit at this call.
    EvaluationBudget budget(timeLimit);
    return expressionRemovals(kept, params, settings, history, evaluator, host, budget, end);
}

std::vector<qint64> expressionRemovals(const std::vector<Bet>& kept, const FilterParams& params,
                                       const ExpressionSettings& settings, const DrawHistoryData& history,
                                       ExpressionEvaluator& evaluator, FilterRunHost& host, EvaluationBudget& budget,
                                       ExpressionPassEnd* end)
{
    // Filled locally and handed to end only on the normal path; the compile-error path hands over
    // an empty one instead.
    ExpressionPassEnd passEnd;
    passEnd.bets = qint64(kept.size());
    std::vector<qint64> removed;
    host.showStatus(FilterTexts::ExpressionPass);
    host.processEvents();
    const QString& expression = params.FilterExpression;
    evaluator.setExpression(expression);
    evaluator.setBudget(&budget);
    // The budget is taken back on every return, including the early compile-error return.
    const auto takeBack = qScopeGuard([&evaluator] { evaluator.setBudget(nullptr); });
    const bool wantsAC = expression.contains(u"<AC>");
    ExpressionTokens tokens;
    // The next period is the first column of the last draw plus one, or 1 with no history.
    tokens.nextPeriod = history.empty() ? 1 : history.DrawHistory.back()[0] + 1;
    // With no omission history, every omission token reads 0.
    static const std::array<int, 99> noOmission{};
    const auto& omission = history.OmissionTable.empty() ? noOmission : history.OmissionTable.back();
    auto setTokens = [&](const Bet& bet) {
        int reds[6];
        for (int k = 0; k < 6; ++k) {
            reds[k] = bet.reds[std::size_t(k)];
            tokens.reds[std::size_t(k)] = reds[k];
            // Only reds 1 … 33 and blues 1 … 16 index the omission row; any other value gets 0, so
            // no index falls outside the row.
            tokens.redOmission[std::size_t(k)] =
                reds[k] >= 1 && reds[k] <= 33 ? omission[std::size_t(DrawHistoryData::redOmissionColumn(reds[k]))] : 0;
        }
        tokens.blue = bet.blue;
        tokens.blueOmission =
            bet.blue >= 1 && bet.blue <= 16 ? omission[std::size_t(DrawHistoryData::blueOmissionColumn(bet.blue))] : 0;
        // The AC value is computed only when the expression uses <AC>, which spares the work on
        // every other bet.
        tokens.ac = wantsAC ? std::optional<int>(ComputeAC(std::span<const int>(reds, 6))) : std::nullopt;
    };

    // A text that does not compile would give "Error!" for every bet: say so once and leave the list alone.
    if (!kept.empty()) {
        // The last bet is the first the loop evaluates, so its values serve for the compile check.
        setTokens(kept.back());
        const QString error = evaluator.compileError(tokens);
        if (!error.isEmpty()) {
            host.showExpressionError(FilterMessage{error, BetTexts::CaptionTavrin, true});
            // Said once: the pass judged nothing, and its end has nothing more to tell.
            if (end)
                *end = ExpressionPassEnd{};
            return removed;
        }
    }

    // A looping expression can take milliseconds a bet under the engine's operation limit: the pass stops at the
    // time limit as the workers do, so that a large list does not hold the window for minutes.
    const qint64 count = qint64(kept.size());
    // r lives outside the loop so that the breath reports how many bets are left at the moment it
    // runs.
    qint64 r = count - 1;
    budget.setBreath([&] {
        host.showStatus(FilterTexts::ExpressionRemaining.arg(r));
        host.processEvents();
    });
    // The breath refers to this pass: the caller's budget must not call it afterwards.
    const auto breathBack = qScopeGuard([&budget] { budget.setBreath({}); });
    // Walking from the last bet pushes removed indexes in descending order, as runFilter expects.
    for (; r >= 0; --r) {
        // When the budget refuses another evaluation, this bet and all earlier ones stay unjudged.
        if (!budget.next())
            break;
        setTokens(kept[std::size_t(r)]);
        // "Error!" and any other text that is no number keep the bet.
        int x = 0;
        const bool number = evaluator.evaluateRoundedTo(tokens, x);
        // The number from an evaluation that used up the budget is discarded, so the bet is
        // neither judged nor counted as a failure.
        if (budget.spent())
            break; // stopped on time: the bet stays, as the ones not reached
        if (!number) {
            passEnd.failures.add(evaluator.lastFailure());
            continue;
        }
        ++passEnd.judged;
        bool fails = false;
        // parityIndex 0 removes even results and 1 removes odd ones. x = 4 with index 0 is
        // removed, and -3 counts as odd because -3 % 2 is -1.
        if (settings.parity)
            fails = (settings.parityIndex == 0 && x % 2 == 0) || (settings.parityIndex == 1 && x % 2 != 0);
        // primeIndex 0 removes non-primes and 1 removes primes. Each test runs only while no
        // earlier one has failed the bet.
        if (!fails && settings.prime)
            fails = (settings.primeIndex == 0 && !IsPrimeNumber(x)) || (settings.primeIndex == 1 && IsPrimeNumber(x));
        if (!fails && settings.between)
            fails = !params.ExpressionRange.contains(x);
        // A value listed in ExpressionValues removes the bet rather than keeping it.
        if (!fails && settings.inList)
            fails = params.ExpressionValues.Items.contains(x);
        if (fails)
            removed.push_back(r);
    }
    if (budget.spent()) {
        // Stopped before the pass's end: one evaluation ran out of its own time, which another pass cannot help.
        // The engine reads the clock as it stops, so the pass's time running out shows here as its end passed.
        const bool evaluationTooLong = budget.now() < budget.end();
        passEnd.stop = evaluationTooLong ? ExpressionPassEnd::Stop::TooSlow : ExpressionPassEnd::Stop::TimeOut;
    }
    passEnd.removed = qint64(removed.size());
    if (end)
        *end = std::move(passEnd);
    return removed;
}

FilterRunOutcome runFilter(BetList& betList, const BetMarker& marker, const CollectedConditions& conditions,
                           const DrawHistoryData& history, ExpressionEvaluator& evaluator, UndoHistory& undo,
                           const QString& appDir, FilterRunHost& host, std::chrono::milliseconds timeLimit,
                           const EvaluationBudget::Now& expressionClock)
{
    // Precondition: conditions that were refused must not reach a run.
    Q_ASSERT(!conditions.refused);
    FilterRunOutcome outcome;
    const qint64 m = betList.count();
    outcome.before = m;
    // An empty list returns at once: no workers, no undo point, and no Killed.txt written.
    if (m == 0)
        return outcome;
    host.showStatus(FilterTexts::Filtering);

    const BetList source = betList; // shares the store: the workers read it while betList may be replaced
    const Bet* bets = source.begin();
    // Every bet starts at the marker's start mark, so bets a worker never reaches keep it.
    std::vector<std::int32_t> marks(std::size_t(m), marker.startMark());

    const int n = filterWorkerCount(m);
    WorkerEnds ends(n);
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(n));
    for (const auto& [first, last] : filterSlices(m, n)) {
        try {
            // The bounds are copied into the closure. Each thread gets its own disjoint [first,
            // last) slice of marks and reports its end to ends.
            workers.emplace_back([&, first = first, last = last] {
                marker.markRange(bets, marks.data(), first, last, ends.stopFlag());
                ends.ended();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the slice stays unmarked and counts as a worker that never ended, which the
            // time-out reports.
        }
    }
    // The callbacks show the busy count, pump events, join every thread and show the time-out box.
    // The return is the number of workers that did not report their end.
    const int left = waitForWorkers(
        ends, timeLimit,
        {[&host](const QString& text) { host.showStatus(text); },
         [](int running) { return FilterTexts::WorkersBusy.arg(running); }, [&host] { host.processEvents(); },
         [&workers] {
             for (std::thread& w : workers)
                 w.join();
         },
         [&host](int unfinished) {
             host.showTimeOut(FilterMessage{QString::number(unfinished) + FilterTexts::TimedOutSuffix,
                                            FilterTexts::CaptionSorry, true});
         }});
    outcome.timedOut = left > 0;
    workers.clear();

    host.showStatus(FilterTexts::Regenerating);
    host.processEvents();
    const bool tolerant = marker.tolerant();
    const auto limits =
        tolerant ? toleranceLimits(conditions.toleranceMin, conditions.toleranceMax) : std::pair<int, int>{0, 0};
    // In tolerant mode a bet stays when its mark lies in [lo, hi], for example limits 0 … 2 keep
    // marks 0, 1 and 2. Otherwise only mark 1 removes a bet.
    auto stays = [&](std::int32_t mark) {
        return tolerant ? mark >= limits.first && mark <= limits.second : mark != 1;
    };
    // Counting first lets both vectors reserve their exact sizes.
    qint64 keptCount = 0;
    for (std::int32_t mark : marks)
        keptCount += stays(mark);
    std::vector<Bet> kept;
    std::vector<Bet> removed;
    kept.reserve(std::size_t(keptCount));
    removed.reserve(std::size_t(m - keptCount));
    for (qint64 i = 0; i < m; ++i) {
        (stays(marks[std::size_t(i)]) ? kept : removed).push_back(bets[i]);
    }
    // Swapping with an empty vector frees the marks' memory before the expression pass.
    std::vector<std::int32_t>().swap(marks);

    if (conditions.expression.on) {
        EvaluationBudget budget(timeLimit, expressionClock);
        const std::vector<qint64> out = expressionRemovals(kept, conditions.params, conditions.expression, history,
                                                           evaluator, host, budget, &outcome.expression);
        // A stop in the expression pass also counts as a time-out of the run.
        outcome.timedOut = outcome.timedOut || outcome.expression.stopped();
        if (!out.empty()) {
            // Flags and then compaction remove the pass's indexes while keeping the kept bets in
            // order. The removed ones are appended in the pass's order, last bet first.
            std::vector<char> gone(kept.size(), 0);
            for (qint64 r : out) {
                gone[std::size_t(r)] = 1;
                removed.push_back(kept[std::size_t(r)]);
            }
            std::size_t w = 0;
            for (std::size_t r = 0; r < kept.size(); ++r) {
                if (!gone[r])
                    kept[w++] = kept[r];
            }
            kept.resize(w);
        }
    }

    outcome.kept = qint64(kept.size());
    host.showStatus(FilterTexts::KeptBets.arg(outcome.kept));
    betList = BetList(std::move(kept));
    outcome.removed = BetList(std::move(removed));
    // A run that leaves no bet takes its point too: the list it removed would be gone with nothing to undo.
    outcome.listEmptied = betList.isEmpty();
    // An undo point is pushed only when the list shrank, which includes a run that emptied it.
    if (outcome.kept < m) {
        undo.PushUndoPoint(betList, outcome.removed);
        outcome.undoPointTaken = true;
    }
    host.showStatus(FilterTexts::FilterDone.arg(outcome.kept).arg(2 * outcome.kept).arg(outcome.kept).arg(m));

    const QString path = appDir + QStringLiteral("temp/Killed.txt");
    QDir().mkpath(appDir + QStringLiteral("temp"));
    // A failed write does not fail the run; its message is returned for the caller to show.
    if (!writeBetListFile(path, outcome.removed))
        outcome.killedWriteFailure = writeFailedMessage(path);
    return outcome;
}
