// A filter expression under the main window's engine profile: compiled once and run bet by bet, it gives
// what substituting the tokens into the text and evaluating that gives. No expression may touch a file.
#include "core/EvaluationBudget.h"
#include "expr/MainEvaluator.h"
#include "fuzz/EngineClocks.h"
#include "fuzz/FuzzSupport.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"

#include <QDir>

namespace {

const std::array<ExpressionTokens, 3>& tokenSets()
{
    static const std::array<ExpressionTokens, 3> sets = [] {
        std::array<ExpressionTokens, 3> t{};
        t[0] = {2026001, {1, 7, 13, 20, 26, 33}, 16, {0, 3, 12, 1, 40, 7}, 5, std::nullopt};
        t[1] = {2026100, {2, 3, 5, 8, 13, 21}, 1, {9, 0, 0, 2, 1, 3}, 0, std::nullopt};
        t[2] = {2027999, {5, 6, 7, 8, 9, 10}, 9, {1, 1, 1, 1, 1, 1}, 60, std::nullopt};
        return t;
    }();
    return sets;
}

} // namespace

FUZZ_SET_UP_FIXED_DATE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::InEmptyFolder folder;
    const QString expression = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool wantsAC = expression.contains(u"<AC>");

    // Fresh engines for every input, so that a finding does not depend on the inputs before it.
    const auto compiled = std::make_unique<CompiledExpressionEvaluator>();
    const auto reference = std::make_unique<expr::MainEvaluator>();
    compiled->setExpression(expression);
    // Runs stopped by the clock are told apart by the budget: the two ways of evaluating a text get to
    // different places before their time is over.
    fuzz::SteppedBudget clock;
    EvaluationBudget& budget = clock.budget();
    compiled->setBudget(&budget);
    reference->setBudget(&budget);
    for (ExpressionTokens tokens : tokenSets()) {
        if (wantsAC)
            tokens.ac = tokens.reds[0] % 11;
        compiled->compileError(tokens);
        const QString text = substituteTokens(expression, tokens);
        const QString expected = reference->EvaluateExpression(text);
        const QString actual = compiled->evaluate(tokens);
        if (budget.spent())
            break;
        FUZZ_CHECK("compiled-vs-substituted", actual == expected,
                   QStringLiteral("%1: compiled %2, substituted %3").arg(text, actual, expected));
        const std::optional<int> rounded = compiled->evaluateRounded(tokens);
        if (budget.spent())
            break;
        FUZZ_CHECK("compiled-vs-substituted", rounded == roundedExpressionResult(expected),
                   QStringLiteral("%1: %2 read as %3").arg(text, expected,
                                                            rounded ? QString::number(*rounded) : QStringLiteral("nothing")));
    }

    // The profile leaves out the file and system functions: the working folder stays empty.
    FUZZ_CHECK("restricted-profile", folder.stillEmpty(), QStringLiteral("a file appeared in the working folder"));
    return 0;
}
