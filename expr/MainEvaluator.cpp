/*
 * Builds one expression evaluator from a parser, a user library, a variable set and a function
 * set, all created on the same owner and linked to each other, with the database, file and system
 * function groups switched off. EvaluateExpression trims and GBK-encodes the text, loads it into
 * the parser and runs it under run limits. On success it returns the result as text. Any failure
 * returns the fixed error text instead, with the details kept in m_failure and limit or memory
 * messages turned into user wording by LimitWords.
 */
#include "expr/MainEvaluator.h"

#include "expr/run/BuiltinFunctions.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/Formatters.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace expr {

namespace {

// Calls of names that no handler serves fail to compile, naming the function.
class UnservedCallsFail : public EventCallCheck
{
public:
    explicit UnservedCallsFail(const TEPRegFuncs& functions) : m_functions(functions) {}

    // Only switched-off groups are searched, since a name in a switched-on group would have been
    // served; a match there gives "not allowed", otherwise "unknown". Every path throws.
    void unservedCall(const std::string& name) const override
    {
        for (int group = fgDate; group <= fgSystem; ++group) {
            if (m_functions.GroupSwitch(group))
                continue;
            for (const TFuncRegRow& row : FunctionGroupRows(group))
                if (sameTextAscii(row.name, name))
                    throw EMathParserError(std::string(msg::FunctionNotAllowed) + name);
        }
        throw EMathParserError(std::string(msg::UnknownFunction) + name);
    }

private:
    const TEPRegFuncs& m_functions;
};

} // namespace

// A null value raises a conversion error instead of giving empty text. Single and double go
// through FloatToStr, and strings hold GBK bytes, so they are decoded.
QString ResultText(const Value& value)
{
    const Value& v = value.deref();
    if (v.isNull())
        raiseConversion(v.type(), varString);
    if (v.type() == varSingle)
        return QString::fromStdString(formats::FloatToStr(double(v.singleValue())));
    if (v.type() == varDouble)
        return QString::fromStdString(formats::FloatToStr(v.doubleValue()));
    if (v.isString())
        return Gbk::decode(QByteArray::fromStdString(v.bytes()));
    // Every other text form is ASCII.
    return QString::fromLatin1(toStringBytes(v));
}

// Each component gets the same owner and a fixed name. The cross-links let the parser, library and
// variables all reach the same function set.
MainEvaluator::MainEvaluator()
    : m_parser(new TExParser(&m_owner)), m_userLib(new TEPUserLib(&m_owner)), m_vars(new TEPVars(&m_owner)),
      m_regFuncs(new TEPRegFuncs(&m_owner))
{
    m_owner.SetName("MainFrm");
    m_parser->SetName("ExParser1");
    m_userLib->SetName("EPUserLib1");
    m_vars->SetName("EPVars1");
    m_regFuncs->SetName("EPRegFuncs1");
    m_regFuncs->SetDBFuncs(false);
    m_regFuncs->SetFileFuncs(false);
    m_regFuncs->SetSystemFuncs(false);
    m_parser->SetRegFuncs(m_regFuncs);
    m_parser->SetUserLib(m_userLib);
    m_parser->SetUserVars(m_vars);
    // Bracketed names reach no component or data field of the program.
    m_parser->SetComponentResolver(nullptr);
    m_userLib->SetRegFuncs(m_regFuncs);
    m_userLib->SetVariables(m_vars);
    m_vars->SetUserLib(m_userLib);
    m_vars->SetRegFuncs(m_regFuncs);
    // The check refers to m_regFuncs, so it reads the group switches as they are at the time of
    // each failing call.
    m_eventCalls = std::make_unique<UnservedCallsFail>(*m_regFuncs);
    m_parser->EvalObj().environment().eventCalls = m_eventCalls.get();

    // The help text names functions the library calls otherwise; each is one line over the library's own.
    static const char* const helpFunctions[][2] = {
        {"ArcSin", "ASIN(%0)"}, {"ArcCos", "ACOS(%0)"}, {"ArcTan", "ATAN(%0)"},
        {"Log2", "LOG(%0)"},    {"Log10", "LG(%0)"},
    };
    m_userLib->BeginUpdate();
    for (const auto& [name, text] : helpFunctions) {
        // Each entry becomes a one-line body whose %0 stands for the argument; for example, ArcSin
        // gets ASIN(%0).
        const std::vector<std::string> lines{text};
        m_userLib->Functions().Add(name, &lines);
    }
    m_userLib->EndUpdate();
}

MainEvaluator::~MainEvaluator() = default;

TEPVCLClasses& MainEvaluator::EPVCLClasses1()
{
    // The function set is not pointed at it (expressions know no classes), so it is made only when asked for:
    // registering every class costs more than most evaluations made with this evaluator.
    if (m_vclClasses == nullptr) {
        m_vclClasses = new TEPVCLClasses(&m_owner);
        m_vclClasses->SetName("EPVCLClasses1");
    }
    return *m_vclClasses;
}

const UserFunctionLookup& MainEvaluator::UserLib() const
{
    return *m_userLib;
}

RunLimits MainEvaluator::runLimits() const
{
    // The caps start as constants with exceeded set to false, and the time limit and budget are
    // copied from the evaluator's members on each call.
    RunLimits limits{MaxOperations, MaxStringBytes, false};
    limits.time = m_timeLimit;
    limits.budget = m_budget;
    return limits;
}

QString TrimmedExpression(const QString& text)
{
    // Any code unit at or below space counts as blank, so control characters are trimmed too; for
    // example, "\t 1+2\n" becomes "1+2".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

QString LimitWords(const QString& engineText)
{
    static const std::pair<const char*, QString> words[] = {
        {OperationLimitText, QStringLiteral("运算次数超出限制")},
        {TimeLimitText, QStringLiteral("计算时间超出限制")},
        {MemoryLimitText, QStringLiteral("占用内存超出限制")},
        {StringLimitText, QStringLiteral("字符串长度超出限制")},
        {msg::OutOfMemory, QStringLiteral("内存不足")},
    };
    // Only an exact match is replaced, and any other text is returned unchanged.
    for (const auto& [engine, user] : words) {
        if (engineText == QLatin1String(engine))
            return user;
    }
    return engineText;
}

EvaluationFailure RunFailure(const RunLimits& limits, const std::exception* error)
{
    // A limit recorded during the run takes priority over whatever was thrown. Otherwise the text
    // comes from an engine exception or bad_alloc, and other errors leave it empty.
    if (limits.exceeded && limits.exceededText)
        return {true, LimitWords(QString::fromLatin1(limits.exceededText))};
    EvaluationFailure failure{limits.exceeded, {}};
    if (const auto* engine = dynamic_cast<const Exception*>(error))
        failure.text = LimitWords(engine->text());
    else if (dynamic_cast<const std::bad_alloc*>(error))
        failure.text = LimitWords(QString::fromLatin1(msg::OutOfMemory));
    return failure;
}

QString MainEvaluator::EvaluateExpression(const QString& text)
{
    // Clearing the failure first keeps the previous evaluation's failure from showing through.
    m_failure = {};
    RunLimits limits = runLimits();
    try {
        m_parser->ReplaceExpressionLines({Gbk::encode(TrimmedExpression(text)).toStdString()});
        Value result;
        {
            // The limits apply only while this scope lives, that is, during Execute.
            RunLimitsScope scope(limits);
            m_parser->Execute({Value::fromByte(3), Value::fromByte(2), Value::fromByte(4)}, result);
        }
        // A limit error swallowed by an EXCEPT block still ends the evaluation as failed.
        if (limits.exceeded) {
            m_failure = RunFailure(limits, nullptr);
            return QString::fromLatin1(EvaluationErrorText);
        }
        // A compile error is reported through the evaluation object rather than thrown, and its
        // message is GBK bytes.
        if (m_parser->EvalObj().CompileError()) {
            m_failure.text = Gbk::decode(QByteArray::fromStdString(m_parser->EvalObj().LastError()));
            return QString::fromLatin1(EvaluationErrorText);
        }
        return ResultText(result);
    } catch (const std::exception& e) {
        m_failure = RunFailure(limits, &e);
        return QString::fromLatin1(EvaluationErrorText);
    } catch (...) {
        m_failure = RunFailure(limits, nullptr);
        return QString::fromLatin1(EvaluationErrorText);
    }
}

} // namespace expr
