/*
 * Gives the expression pass a shortcut for expressions made only of tokens and decimal constants
 * joined by "+", "-" and "*". parse() turns such a text into a list of factors once, and value()
 * then computes each bet in 64-bit steps. value() gives up when a step leaves the Integer range,
 * when a token is negative, or when <AC> is absent. LinearShortcutEvaluator tries this form first
 * for rounded results and otherwise hands the bet to a CompiledExpressionEvaluator. It builds that
 * engine only on first need and keeps it in step with the expression and the budget. Text results
 * and failures always come from the engine.
 */
#include "schemes/expression/LinearTokenForm.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Far below the engine's run limit, so that the engine never stops where the shortcut goes on.
constexpr std::size_t MaxFactors = 64;
// Whole numbers up to nine digits are Integer literals to the engine.
constexpr int MaxConstantDigits = 9;

bool fitsInteger(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// A result text that is a whole number as the engine writes an Integer of up to nine digits.
bool plainInteger(const QString& text, int& value)
{
    // An empty text, a lone "-", more than nine digits, a leading zero and "-0" are all refused,
    // so only one spelling of each number passes: "0" and "-7" pass, while "07" and "-0" do not.
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = text.size() - start;
    if (digits < 1 || digits > MaxConstantDigits || (text.at(start) == u'0' && (digits > 1 || start == 1)))
        return false;
    int v = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    value = start == 1 ? -v : v;
    return true;
}

} // namespace

bool LinearTokenForm::absoluteDifference(const QString& a, const QString& b, int& result)
{
    int x = 0;
    int y = 0;
    if (!plainInteger(a, x) || !plainInteger(b, y))
        return false;
    // Both below 10^9 in size: the difference stays an Integer.
    result = std::abs(x - y);
    return true;
}

std::optional<LinearTokenForm> LinearTokenForm::parse(const QString& expression)
{
    const QStringView text(expression);
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only the space character counts as a blank; a tab or any other character makes parse() give
    // up.
    const auto skipBlanks = [&] {
        while (i < n && text[i] == u' ')
            ++i;
    };
    LinearTokenForm form;
    bool startsTerm = true;
    bool subtract = false;
    for (;;) {
        skipBlanks();
        // Checked at the start of every factor. An empty text, a text ending in an operator and a
        // 65th factor all end here.
        if (i >= n || form.m_factors.size() >= MaxFactors)
            return std::nullopt;
        // Each factor records its term's sign and whether it opens a term, so value() can rebuild
        // the products.
        Factor f;
        f.startsTerm = startsTerm;
        f.subtract = subtract;
        const char16_t c = text[i].unicode();
        // The circled and the parenthesised digits are contiguous code points, so the offset from
        // the first gives the ball index; for example, ③ gives Red1 + 2.
        if (c >= u'①' && c <= u'⑥') {
            f.slot = Red1 + (c - u'①');
            ++i;
        } else if (c >= u'⑴' && c <= u'⑹') {
            f.slot = RedOmission1 + (c - u'⑴');
            ++i;
        } else if (c == u'○') {
            f.slot = Blue;
            ++i;
        } else if (c == u'★') {
            f.slot = BlueOmission;
            ++i;
        } else if (text.mid(i, 3) == u"<T>") {
            f.slot = Period;
            i += 3;
        } else if (text.mid(i, 4) == u"<AC>") {
            f.slot = AC;
            i += 4;
        } else if (c >= u'0' && c <= u'9') {
            const qsizetype from = i;
            while (i < n && text[i] >= u'0' && text[i] <= u'9')
                ++i;
            // A leading zero or a long run might read otherwise; the engine answers those.
            if (i - from > MaxConstantDigits || (c == u'0' && i - from > 1))
                return std::nullopt;
            // At most nine digits with no leading zero, so toInt cannot overflow. A leading "-"
            // never reaches this point, because a sign in place of a factor is refused.
            f.constant = text.mid(from, i - from).toInt();
        } else {
            return std::nullopt;
        }
        form.m_usesAC = form.m_usesAC || f.slot == AC;
        form.m_factors.push_back(f);
        skipBlanks();
        if (i >= n) {
            // The sum-only case holds when no factor is multiplied or subtracted. Its addends are
            // grouped by token: "①+①+<T>+5" gives reds {0,0}, a period count of 1 and a constant
            // sum of 5.
            form.m_sumOnly = std::all_of(form.m_factors.begin(), form.m_factors.end(),
                                         [](const Factor& f) { return f.startsTerm && !f.subtract; });
            for (const Factor& f : form.m_factors) {
                if (f.slot == Constant)
                    form.m_constantSum += f.constant;
                else if (f.slot >= Red1 && f.slot < Blue)
                    form.m_sumReds.push_back(f.slot - Red1);
                else if (f.slot >= RedOmission1 && f.slot < BlueOmission)
                    form.m_sumOmissions.push_back(f.slot - RedOmission1);
                else
                    ++form.m_sumScalars[f.slot == Period ? 0 : f.slot == Blue ? 1 : f.slot == BlueOmission ? 2 : 3];
            }
            return form;
        }
        // Any other operator, parentheses included, leaves the whole text to the engine.
        const char16_t op = text[i].unicode();
        ++i;
        if (op == u'*') {
            startsTerm = false;
        } else if (op == u'+' || op == u'-') {
            startsTerm = true;
            subtract = op == u'-';
        } else {
            return std::nullopt;
        }
    }
}

int LinearTokenForm::tokenValue(const ExpressionTokens& tokens, int slot)
{
    // Compilation fails if the two slot numberings drift apart, because slots are passed straight
    // to tokenNumber.
    static_assert(int(Red1) == CompiledExpressionEvaluator::Red1 && int(AC) == CompiledExpressionEvaluator::AC);
    return CompiledExpressionEvaluator::tokenNumber(tokens, slot);
}

bool LinearTokenForm::value(const ExpressionTokens& tokens, int& result) const
{
    // An <AC> left as text is the engine's to read. (Two-digit texts such as "05" read as the decimal number.)
    if (m_usesAC && !tokens.ac)
        return false;
    if (m_sumOnly) {
        // Every partial sum lies between 0 and the total: the total alone tells whether the engine stays in range.
        qint64 total = m_constantSum;
        bool negative = false;
        // Multiplying by the count covers a token that appears more than once.
        const auto add = [&](int v, int times) {
            negative = negative || v < 0;
            total += qint64(v) * times;
        };
        for (int k : m_sumReds)
            add(tokens.reds[std::size_t(k)], 1);
        for (int k : m_sumOmissions)
            add(tokens.redOmission[std::size_t(k)], 1);
        if (m_sumScalars[0] != 0)
            add(tokens.nextPeriod, m_sumScalars[0]);
        if (m_sumScalars[1] != 0)
            add(tokens.blue, m_sumScalars[1]);
        if (m_sumScalars[2] != 0)
            add(tokens.blueOmission, m_sumScalars[2]);
        if (m_sumScalars[3] != 0)
            add(*tokens.ac, m_sumScalars[3]);
        // A negative token could let a partial sum leave the range while the total still fits, so
        // such a bet goes to the engine.
        if (negative || !fitsInteger(total))
            return false;
        result = int(total);
        return true;
    }
    // Step by step as the engine goes: products first, then the terms from the left; every step in the Integer
    // range, where the engine's arithmetic is exact.
    qint64 total = 0;
    // A term's sign is held back until the next term opens or the factors end. For "2*①-3", the
    // first factor adds the empty product 0, then ① makes the product 2×①. Next, 3 adds 2×① to the
    // total and holds subtract, and the end gives 2×①-3.
    qint64 product = 0;
    bool subtract = false;
    for (const Factor& f : m_factors) {
        const qint64 v = f.slot == Constant ? f.constant : tokenValue(tokens, f.slot);
        // Here a false result only means the engine must answer the bet, not that the expression
        // failed.
        if (v < 0)
            return false;
        if (!f.startsTerm) {
            product *= v;
            if (!fitsInteger(product))
                return false;
            continue;
        }
        total = subtract ? total - product : total + product;
        if (!fitsInteger(total))
            return false;
        product = v;
        subtract = f.subtract;
    }
    total = subtract ? total - product : total + product;
    if (!fitsInteger(total))
        return false;
    result = int(total);
    return true;
}

LinearShortcutEvaluator::LinearShortcutEvaluator() = default;

LinearShortcutEvaluator::~LinearShortcutEvaluator() = default;

void LinearShortcutEvaluator::setExpression(const QString& expression)
{
    m_expression = expression;
    // The text is parsed again on every change, and an engine already built gets the same text.
    m_form = LinearTokenForm::parse(expression);
    if (m_engine)
        m_engine->setExpression(expression);
}

CompiledExpressionEvaluator& LinearShortcutEvaluator::engine()
{
    // The engine is created on first use with the expression and budget set so far, so an
    // expression the shortcut answers for every bet never builds one.
    if (!m_engine) {
        m_engine = std::make_unique<CompiledExpressionEvaluator>();
        m_engine->setExpression(m_expression);
        m_engine->setBudget(m_budget);
    }
    return *m_engine;
}

void LinearShortcutEvaluator::setBudget(EvaluationBudget* budget)
{
    // The budget is kept so that an engine built later receives it.
    m_budget = budget;
    if (m_engine)
        m_engine->setBudget(budget);
}

QString LinearShortcutEvaluator::evaluate(const ExpressionTokens& tokens)
{
    // Text results always come from the engine, since the shortcut gives only whole numbers.
    return engine().evaluate(tokens);
}

std::optional<int> LinearShortcutEvaluator::evaluateRounded(const ExpressionTokens& tokens)
{
    int v = 0;
    // v is written only when the shortcut succeeds; otherwise the engine evaluates the bet from
    // the start.
    if (m_form && m_form->value(tokens, v))
        return v;
    return engine().evaluateRounded(tokens);
}

bool LinearShortcutEvaluator::evaluateRoundedTo(const ExpressionTokens& tokens, int& value)
{
    if (m_form && m_form->value(tokens, value))
        return true;
    return engine().evaluateRoundedTo(tokens, value);
}

ExpressionFailure LinearShortcutEvaluator::lastFailure() const
{
    // With no engine built, no failure has been recorded, because the shortcut never records one.
    return m_engine ? m_engine->lastFailure() : ExpressionFailure{};
}

QString LinearShortcutEvaluator::compileError(const ExpressionTokens& tokens)
{
    // A text the shortcut parsed has no compile error, and asking about it builds no engine.
    return m_form ? QString() : engine().compileError(tokens);
}
