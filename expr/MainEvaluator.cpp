#include "expr/MainEvaluator.h"

#include "expr/BuiltinFunctions.h"
#include "expr/VariantOps.h"
#include "platform/Gbk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace expr {

namespace {

// Fixed notation from 0.00001 up to 15 digits before the point, else mantissa and exponent.
std::string realText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return formatDouble(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent != -5)
        return formatDouble(value);
    // formatDouble turns to the exponent form one decade earlier.
    std::string digits;
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return std::string(value < 0 ? "-" : "") + "0.0000" + digits;
}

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
    return Gbk::decode(QByteArray::fromStdString(toStringBytes(v)));
}

MainEvaluator::MainEvaluator() : m_regFuncs(new TEPRegFuncs(&m_owner))
{
    m_owner.SetName("MainFrm");
    m_regFuncs->SetName("EPRegFuncs1");
    m_regFuncs->SetDBFuncs(false);
    m_regFuncs->SetFileFuncs(false);
    m_regFuncs->SetSystemFuncs(false);
    // No owner component: replacing the lines only discards the compiled form, and the next run compiles.
    m_expression = std::make_unique<TEvalObj>();
    TEvalObj::Environment& environment = m_expression->environment();
    environment.functions = &m_regFuncs->FuncList();
    environment.variables = &m_variables;
    environment.automaticVariables = &m_automaticVariables;
}

MainEvaluator::~MainEvaluator()
{
    m_expression.reset();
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
        m_expression->SetLines({Gbk::encode(text.mid(first, last - first)).toStdString()});
        RunLimits limits{MaxOperations, MaxStringBytes, false};
        Value result;
        {
            RunLimitsScope scope(limits);
            m_expression->Execute({Value::fromByte(3), Value::fromByte(2), Value::fromByte(4)}, result);
        }
        // A limit error swallowed by an EXCEPT block still ends the evaluation as failed.
        if (limits.exceeded || m_expression->CompileError())
            return QString::fromLatin1(EvaluationErrorText);
        return ResultText(result);
    } catch (...) {
        return QString::fromLatin1(EvaluationErrorText);
    }
}

} // namespace expr
