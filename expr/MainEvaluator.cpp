#include "expr/MainEvaluator.h"

#include "expr/BuiltinFunctions.h"
#include "expr/VariantOps.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace expr {

namespace {

// Fixed notation from 0.00001 up to 15 digits before the point, else mantissa, "E" and exponent; 15
// significant digits, trailing zeros dropped.
std::string realText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return formatDouble(value);
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (error != std::errc())
        return formatDouble(value);
    const char* e = std::find(buffer, end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    const bool negative = buffer[0] == '-';
    char digits[32];
    int count = 0;
    for (const char* p = buffer + (negative ? 1 : 0); p < e; ++p)
        if (*p != '.')
            digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, size_t(count - 1));
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out.append(digits, size_t(count));
        return out;
    }
    if (count <= exponent + 1) {
        out.append(digits, size_t(count));
        out.append(size_t(exponent + 1 - count), '0');
        return out;
    }
    out.append(digits, size_t(exponent + 1));
    out += '.';
    out.append(digits + exponent + 1, size_t(count - exponent - 1));
    return out;
}

// Calls of names that no handler serves fail to compile, naming the function.
class UnservedCallsFail : public EventCallCheck
{
public:
    explicit UnservedCallsFail(const TEPRegFuncs& functions) : m_functions(functions) {}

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

QString ResultText(const Value& value)
{
    const Value& v = value.deref();
    if (v.isNull())
        raiseConversion(v.type(), varString);
    if (v.type() == varSingle)
        return QString::fromStdString(realText(double(v.singleValue())));
    if (v.type() == varDouble)
        return QString::fromStdString(realText(v.doubleValue()));
    if (v.isString())
        return Gbk::decode(QByteArray::fromStdString(v.bytes()));
    // Every other text form is ASCII.
    return QString::fromLatin1(toStringBytes(v));
}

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
    m_eventCalls = std::make_unique<UnservedCallsFail>(*m_regFuncs);
    m_parser->EvalObj().environment().eventCalls = m_eventCalls.get();

    // The help text names functions the library calls otherwise; each is one line over the library's own.
    static const char* const helpFunctions[][2] = {
        {"ArcSin", "ASIN(%0)"}, {"ArcCos", "ACOS(%0)"}, {"ArcTan", "ATAN(%0)"},
        {"Log2", "LOG(%0)"},    {"Log10", "LG(%0)"},
    };
    m_userLib->BeginUpdate();
    for (const auto& [name, text] : helpFunctions) {
        const std::vector<std::string> lines{text};
        m_userLib->Functions().Add(name, &lines);
    }
    m_userLib->EndUpdate();
}

MainEvaluator::~MainEvaluator() = default;

const UserFunctionLookup& MainEvaluator::UserLib() const
{
    return *m_userLib;
}

QString MainEvaluator::EvaluateExpression(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    try {
        m_parser->ReplaceExpressionLines({Gbk::encode(text.mid(first, last - first)).toStdString()});
        RunLimits limits{MaxOperations, MaxStringBytes, false};
        Value result;
        {
            RunLimitsScope scope(limits);
            m_parser->Execute({Value::fromByte(3), Value::fromByte(2), Value::fromByte(4)}, result);
        }
        // A limit error swallowed by an EXCEPT block still ends the evaluation as failed.
        if (limits.exceeded || m_parser->EvalObj().CompileError())
            return QString::fromLatin1(EvaluationErrorText);
        return ResultText(result);
    } catch (...) {
        return QString::fromLatin1(EvaluationErrorText);
    }
}

} // namespace expr
