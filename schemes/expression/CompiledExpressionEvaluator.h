#pragma once

#include "betting/filter/FilterRun.h"
#include "expr/MainEvaluator.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// A result value as the expression pass reads its text (expr::ResultText, then roundedExpressionResult). The
// text is made only where the number it reads back as is not known without it: integers, currency and reals
// that are halves or lie clear of a half come back unchanged or on the same side of every half.
std::optional<int> roundedResultValue(const expr::Value& value);

// The filter's expression pass on the engine: the expression, or a script with statements, is compiled once
// with a variable in place of each token, and each bet only sets those variables, puts the script's own
// variables back to what the compile left and runs the compiled form. It gives, bet by bet, what substituting
// the tokens and evaluating the text gives; where the two could part (a token in a string or date literal,
// after "^", after a sign of its own, beside a comment, or assigned to) it takes that path itself.
class CompiledExpressionEvaluator : public ExpressionEvaluator
{
public:
    CompiledExpressionEvaluator();
    ~CompiledExpressionEvaluator() override;

    void setExpression(const QString& expression) override;
    QString evaluate(const ExpressionTokens& tokens) override;
    std::optional<int> evaluateRounded(const ExpressionTokens& tokens) override;
    bool evaluateRoundedTo(const ExpressionTokens& tokens, int& value) override;
    QString compileError(const ExpressionTokens& tokens) override;
    void setBudget(EvaluationBudget* budget) override { m_main.setBudget(budget); }
    ExpressionFailure lastFailure() const override { return m_failure; }

    // The tokens in the filter's order.
    enum Slot { Period, Red1, Blue = Red1 + 6, RedOmission1, BlueOmission = RedOmission1 + 6, AC, SlotCount };
    // The number the slot's token stands for.
    static int tokenNumber(const ExpressionTokens& tokens, int slot)
    {
        if (slot >= Red1 && slot < Blue)
            return tokens.reds[std::size_t(slot - Red1)];
        if (slot >= RedOmission1 && slot < BlueOmission)
            return tokens.redOmission[std::size_t(slot - RedOmission1)];
        switch (slot) {
        case Period:
            return tokens.nextPeriod;
        case Blue:
            return tokens.blue;
        case BlueOmission:
            return tokens.blueOmission;
        default:
            // <AC>, 0 when the tokens leave it out.
            return tokens.ac.value_or(0);
        }
    }

    // False when every bet takes the substituting path.
    bool compiledOnce() const { return m_compiledOnce; }
    // Whether the engine refused to compile the expression on the memory one evaluation may hold: the form
    // compiled once, or the text of a bet evaluated. The bets' texts differ from that form only in their tokens,
    // so a pass that must not fail bet after bet can end here. evaluate() still tries the text of a bet.
    bool compileRefused() const { return m_onceRefusedOnMemory || m_refusedOnMemory; }
    expr::MainEvaluator& mainEvaluator() { return m_main; }

    // What the main entry gives for a + "+" + b and for "ABS(" + a + "-" + b + ")", a and b being result texts.
    // Numbers run on forms compiled once; any other text is evaluated as it stands.
    QString addResults(const QString& a, const QString& b);
    QString absoluteDifference(const QString& a, const QString& b);

    // A running sum of result texts: what sum = addResults(sum, addend) gives step by step, where a step that
    // gives "Error!" leaves the sum as it was. A numeric sum is held as the value its text reads back as, so
    // that its text is written only when asked for.
    struct ResultSum
    {
        QString text = QStringLiteral("0"); // the sum while not held
        bool held = false;
        expr::Value value; // while held: the value the text of raw reads back as
        expr::Value raw;   // while held: the result of the last addition
    };
    void addToSum(ResultSum& sum, const QString& addend);
    static QString sumText(const ResultSum& sum);

private:
    // A calculation on two result texts, compiled once with a variable for each.
    struct ResultOperation
    {
        enum Kind { Add, AbsoluteDifference };
        ResultOperation(const char* text, Kind k) : form(text), kind(k) {}
        const char* form; // over the variables ZZRA and ZZRB
        Kind kind;
        expr::TVarsList variables{expr::TSortedObjList::Duplicates::Ignore};
        expr::TEvalObj object;
        expr::Value* left = nullptr;
        expr::Value* right = nullptr;
        bool prepared = false;
        bool compiled = false;
    };
    // The text of the calculation is made only when it is evaluated as it stands.
    using TextOfOperation = QString (*)(const QString& a, const QString& b);
    QString runResultOperation(ResultOperation& operation, const QString& a, const QString& b, TextOfOperation text);
    void prepareOperation(ResultOperation& operation);
    // Runs a prepared, compiled operation on two values; false when the run failed ("Error!").
    bool runOperation(ResultOperation& operation, const expr::Value& left, const expr::Value& right,
                      expr::Value& result);
    // The value of a result text as a literal, false when it is no number; the last few are kept, as a value
    // takes part in several calculations one after the other.
    bool resultValue(const QString& text, expr::Value& value);

    const expr::Value& literal(const QString& digits);
    const expr::Value& literal(int number);
    const expr::Value& makeLiteral(int number);
    const expr::Value& makeTwoDigitLiteral(int number);
    expr::Value parseLiteral(const QString& digits);
    bool prepare();
    void resetCells();
    // Puts the bet's values in the cells of the tokens the expression uses; false when the bet takes the
    // substituting path.
    bool setTokenCells(const ExpressionTokens& tokens);
    // Runs the compiled form with the values set into m_result; false when the run failed, noted as the last
    // failure.
    bool runCompiled();
    void noteFailure(const expr::EvaluationFailure& failure);
    // A result that reads as no Integer.
    void noteNotInteger(const expr::Value& result);
    // The main entry's result for the bet's substituted text.
    QString evaluateSubstituted(const ExpressionTokens& tokens);

    expr::MainEvaluator m_main;
    expr::TVarsList m_variables;
    expr::TVarsList m_automaticVariables{expr::TSortedObjList::Duplicates::Ignore};
    expr::TEvalObj m_object;
    expr::TEvalObj m_literalParser;
    QString m_expression;
    bool m_compiledOnce = false;
    bool m_refusedOnMemory = false;     // the text of a bet was refused so: every bet's is
    bool m_onceRefusedOnMemory = false; // the form compiled once was refused so
    bool m_hasAC = false;
    ExpressionFailure m_failure;
    std::array<expr::Value*, SlotCount> m_cells{};
    // The slots the expression uses, with their cells.
    std::vector<std::pair<int, expr::Value*>> m_tokenCells;
    // Every automatic and local variable other than the tokens' and the result, with its value after the compile.
    std::vector<std::pair<expr::Value*, expr::Value>> m_initial;
    // What compiling took from a run's limits: a text compiled afresh compiles within its run's limits.
    int64_t m_compileOperations = 0;
    size_t m_compileHeldBytes = 0;
    std::unordered_map<QString, expr::Value> m_literals;
    // Empty until first used.
    std::vector<expr::Value> m_smallLiterals;    // by number, 0 to 999
    std::vector<expr::Value> m_twoDigitLiterals; // "00" to "99", by number
    std::optional<int> m_lastNumber;
    expr::Value m_lastNumberValue;
    const std::vector<expr::Value> m_arguments;
    expr::Value m_result;
    ResultOperation m_add{"ZZRA+ZZRB", ResultOperation::Add};
    ResultOperation m_absoluteDifference{"ABS(ZZRA-ZZRB)", ResultOperation::AbsoluteDifference};
    // The text of a real result (ResultText): values recur from row to row, amplitudes more so.
    QString resultText(const expr::Value& result);
    static constexpr int KnownTextBits = 10;
    struct KnownText
    {
        std::uint64_t bits = 0;
        QString text;
    };
    std::array<KnownText, std::size_t(1) << KnownTextBits> m_knownTexts;
    std::array<std::pair<QString, expr::Value>, 4> m_resultValues;
    std::size_t m_nextResultValue = 0;
};
