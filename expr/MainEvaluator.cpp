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

// The help text names functions the library calls otherwise; each is one line over the library's own.
class MainEvaluator::HelpFunctions : public UserFunctionLookup
{
public:
    explicit HelpFunctions(TFuncStringList& functions)
    {
        static const char* const items[][2] = {
            {"ArcSin", "ASIN(%0)"}, {"ArcCos", "ACOS(%0)"}, {"ArcTan", "ATAN(%0)"},
            {"Log2", "LOG(%0)"},    {"Log10", "LG(%0)"},
        };
        for (const auto& [name, text] : items) {
            auto item = std::make_unique<TEvalObj>();
            item->environment().functions = &functions;
            item->SetName(name);
            item->SetLines({text});
            m_items.push_back(std::move(item));
        }
    }

    TEvalObj* findUserFunction(std::string_view name, int& argumentCount) const override
    {
        for (const auto& item : m_items) {
            if (sameTextAscii(item->Name(), name)) {
                argumentCount = item->ArgumentCount();
                return item.get();
            }
        }
        return nullptr;
    }

    bool hasItem(std::string_view name, const TEvalObj* except) const override
    {
        for (const auto& item : m_items)
            if (item.get() != except && sameTextAscii(item->Name(), name))
                return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<TEvalObj>> m_items;
};

MainEvaluator::MainEvaluator() : m_regFuncs(new TEPRegFuncs(&m_owner))
{
    m_owner.SetName("MainFrm");
    m_regFuncs->SetName("EPRegFuncs1");
    m_regFuncs->SetDBFuncs(false);
    m_regFuncs->SetFileFuncs(false);
    m_regFuncs->SetSystemFuncs(false);
    // No owner component: replacing the lines only discards the compiled form, and the next run compiles.
    m_userLib = std::make_unique<HelpFunctions>(m_regFuncs->FuncList());
    m_expression = std::make_unique<TEvalObj>();
    TEvalObj::Environment& environment = m_expression->environment();
    environment.userLibrary = m_userLib.get();
    environment.functions = &m_regFuncs->FuncList();
    environment.variables = &m_variables;
    environment.automaticVariables = &m_automaticVariables;
}

const UserFunctionLookup& MainEvaluator::UserLib() const
{
    return *m_userLib;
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
