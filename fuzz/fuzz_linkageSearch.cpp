// The linkage search over the user's condition values and expression: whatever they are, it lists ascending
// draws or fails with nothing listed, and the shortcut the search takes for sums of tokens lists what the
// compiled expression and the expression evaluated afresh for every draw list.
#include "analysis/linkage/linkageSearch.h"
#include "core/DrawHistory.h"
#include "expr/MainEvaluator.h"
#include "fuzz/EngineClocks.h"
#include "fuzz/FuzzSupport.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"

namespace {

DrawRecord draw(int period, std::array<int, 6> reds, int blue)
{
    return {period, reds[0], reds[1], reds[2], reds[3], reds[4], reds[5], blue};
}

// A few draws; the last one's period is near the Integer limit, so that sums with <T> leave the range.
const DrawHistoryData& history()
{
    static const DrawHistoryData h =
        DrawHistoryData::build({draw(2020001, {1, 2, 3, 4, 5, 6}, 7), draw(2020002, {5, 9, 20, 25, 30, 33}, 9),
                                draw(2020003, {2, 5, 20, 21, 22, 23}, 1), draw(2020004, {5, 10, 11, 20, 30, 31}, 9),
                                draw(2020005, {3, 7, 12, 18, 25, 33}, 16), draw(2020006, {1, 8, 15, 22, 29, 32}, 2),
                                draw(2147483600, {6, 13, 14, 27, 28, 33}, 12)});
    return h;
}

class PerCallEvaluator : public ExpressionEvaluator
{
public:
    void setExpression(const QString& expression) override { m_expression = expression; }
    QString evaluate(const ExpressionTokens& tokens) override
    {
        return m_main.EvaluateExpression(substituteTokens(m_expression, tokens));
    }
    void setBudget(EvaluationBudget* budget) override { m_main.setBudget(budget); }

private:
    QString m_expression;
    expr::MainEvaluator m_main;
};

QString describe(const Linkage::Result& r)
{
    QStringList matches;
    for (int m : r.matches)
        matches << QString::number(m);
    return QStringLiteral("[%1] error <%2> at %3").arg(matches.join(u' '), r.error).arg(r.failedCondition);
}

bool same(const Linkage::Result& a, const Linkage::Result& b)
{
    return a.matches == b.matches && a.error == b.error && a.failedCondition == b.failedCondition;
}

} // namespace

FUZZ_SET_UP_FIXED_DATE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::InEmptyFolder folder;
    // The selectors and the conditions' kinds and operators, the two value texts, the expression.
    const QList<QByteArray> parts = fuzz::parts(fuzz::bytesOf(data, size), 4);
    const QByteArray head = parts[0].leftJustified(12, '\0', true);
    const auto byte = [&head](int i) { return int(static_cast<unsigned char>(head.at(i))); };
    Linkage::Query query;
    for (int k = 0; k < 6; ++k)
        query.reds[std::size_t(k)] = byte(k) % 34;
    query.blue = byte(6) % 17;
    query.byPosition = byte(7) % 2 == 0;
    for (int n = 0; n < 2; ++n) {
        // Kinds 22 and 23: the expression and one beyond the list.
        query.conditions[std::size_t(n)] =
            Linkage::Condition{byte(8 + 2 * n) % 24, byte(9 + 2 * n) % 5, QString::fromUtf8(parts[1 + n])};
    }
    const QStringList expressions{QString::fromUtf8(parts[3])};
    fuzz::SteppedBudget clock;
    EvaluationBudget& budget = clock.budget();

    const Linkage::Result result =
        Linkage::Search(history(), query, expressions, Linkage::compiledEvaluators(), &budget);
    bool ascending = true;
    for (std::size_t k = 0; k < result.matches.size(); ++k)
        ascending = ascending && result.matches[k] >= (k == 0 ? 0 : result.matches[k - 1] + 1) &&
                    result.matches[k] < history().count();
    FUZZ_CHECK("linkage-matches", ascending, describe(result));
    FUZZ_CHECK("linkage-failure", !result.failed() || result.matches.empty(), describe(result));
    FUZZ_CHECK("linkage-failure",
               result.failedCondition < 0 ||
                   (result.failedCondition <= 1 && (result.error == Linkage::BadValueMessage ||
                                                    result.error == Linkage::OutOfRangeValueMessage)),
               describe(result));

    FUZZ_CHECK("linkage-time", !result.timedOut || result.error == Linkage::ExpressionTimedOutMessage,
               describe(result));

    // The paths get to different places before their time is over: a search stopped by the clock has no
    // counterpart to compare with.
    const Linkage::Result compiled = Linkage::Search(
        history(), query, expressions, [] { return std::make_unique<CompiledExpressionEvaluator>(); }, &budget);
    FUZZ_CHECK("linkage-shortcut", result.timedOut || compiled.timedOut || same(result, compiled),
               QStringLiteral("%1; compiled: %2").arg(describe(result), describe(compiled)));
    const Linkage::Result perCall = Linkage::Search(
        history(), query, expressions, [] { return std::make_unique<PerCallEvaluator>(); }, &budget);
    FUZZ_CHECK("linkage-per-call", result.timedOut || perCall.timedOut || same(result, perCall),
               QStringLiteral("%1; per call: %2").arg(describe(result), describe(perCall)));

    FUZZ_CHECK("restricted-profile", folder.stillEmpty(), QStringLiteral("a file appeared in the working folder"));
    return 0;
}
