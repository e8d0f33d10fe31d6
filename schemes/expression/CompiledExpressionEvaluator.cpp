#include "schemes/expression/CompiledExpressionEvaluator.h"

#include "expr/value/FormatSettings.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace expr;

namespace {

const char* const SlotNames[] = {"ZZTKT",  "ZZTKR1", "ZZTKR2", "ZZTKR3", "ZZTKR4", "ZZTKR5", "ZZTKR6", "ZZTKB",
                                 "ZZTKO1", "ZZTKO2", "ZZTKO3", "ZZTKO4", "ZZTKO5", "ZZTKO6", "ZZTKOB", "ZZTKAC"};

// The slots' names take the engine's way of matching names, ASCII letters in either case: the text names one of
// them. A single pass that tests only letters z, a far shorter one over a long text than a search that folds
// every character's case.
bool namesASlot(QStringView text)
{
    static constexpr char16_t Prefix[] = u"zztk";
    for (qsizetype i = 0; i + 4 <= text.size(); ++i) {
        if ((text[i].unicode() | 0x20) != u'z')
            continue;
        qsizetype k = 1;
        while (k < 4 && (text[i + k].unicode() | 0x20) == Prefix[k])
            ++k;
        if (k == 4)
            return true;
    }
    return false;
}

// The expression with each token replaced by a blank, the slot's name and a blank, and "%" by " mod ". One pass
// over the text: no token is part of another and no name put in makes one, so this gives what replacing each
// token in turn gives, without a pass over a long text for each.
QString templateText(const QString& expression)
{
    const QStringView text(expression);
    QString s;
    qsizetype copied = 0; // the text before this is in s
    // Puts the replacement of the token of that length at i in place and goes on after the token.
    const auto replace = [&](qsizetype& i, qsizetype length, QLatin1StringView replacement, bool blanks) {
        if (s.isNull())
            s.reserve(text.size() + 64);
        s += text.sliced(copied, i - copied);
        if (blanks)
            s += u' ';
        s += replacement;
        if (blanks)
            s += u' ';
        copied = i + length;
        i = copied - 1;
    };
    const auto slot = [](int k) { return QLatin1StringView(SlotNames[k]); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'①' && c <= u'⑥')
            replace(i, 1, slot(1 + (c - u'①')), true);
        else if (c == u'○')
            replace(i, 1, slot(7), true);
        else if (c == u'%')
            replace(i, 1, QLatin1StringView(" mod "), false);
        else if (c >= u'⑴' && c <= u'⑹')
            replace(i, 1, slot(8 + (c - u'⑴')), true);
        else if (c == u'★')
            replace(i, 1, slot(14), true);
        else if (c == u'<' && text.sliced(i).startsWith(u"<T>"))
            replace(i, 3, slot(0), true);
        else if (c == u'<' && text.sliced(i).startsWith(u"<AC>"))
            replace(i, 4, slot(15), true);
    }
    // A text without tokens is its own template: a long one is not copied.
    if (s.isNull())
        return expression;
    s += text.sliced(copied);
    return s;
}

// The compile stopped at the memory one evaluation may hold.
bool refusedOnMemory(const TEvalObj& object)
{
    return object.CompileError() && object.LastError() == MemoryLimitText;
}

// Whether a statement of the list, or of a list inside it, assigns to one of the cells.
bool assignsTo(const TStatementList& statements, const std::vector<const Value*>& cells)
{
    for (const TStatement* statement : statements) {
        if (statement->target && std::find(cells.begin(), cells.end(), statement->target) != cells.end())
            return true;
        if (assignsTo(statement->list1, cells) || assignsTo(statement->list2, cells))
            return true;
    }
    return false;
}

bool isOperatorWord(const QString& word)
{
    static const char* const words[] = {"MOD", "DIV", "AND", "OR", "XOR", "NOT", "SHL", "SHR", "IN", "IS", "LIKE"};
    for (const char* w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A literal would compile differently from a variable here: inside a string or date literal, as an
// exponent, under a sign of its own, or directly before "(", "[" or "." (a variable there names a call, an
// indexed base or an object, a number does not). Strings and comments are found as the statement scanner finds
// them: a '"' opens a string wherever it stands, outside one "{" opens a comment up to "}" and "//" one up to the
// end of the text (the text is one line). A token in a comment is dropped from both texts alike; one right beside
// a comment takes the text's path, as what stands beyond the comment is not looked at.
bool tokenNeedsLiteral(const QString& text)
{
    const QStringView view(text);
    bool inString = false;
    bool inDate = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool token = c == u'Z' && view.sliced(i).startsWith(u"ZZTK");
        if (inString) {
            if (c == u'"')
                inString = false;
            else if (token)
                return true;
            continue;
        }
        if (c == u'"') {
            inString = true;
            continue;
        }
        if (c == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/')
            break;
        if (c == u'\'')
            inDate = !inDate;
        if (!token)
            continue;
        if (inDate)
            return true;
        qsizetype after = i + 4;
        while (after < text.size() && (text.at(after).isLetterOrNumber() || text.at(after) == u'_'))
            ++after;
        while (after < text.size() && text.at(after).unicode() <= ' ')
            ++after;
        if (after < text.size() && (text.at(after) == u'(' || text.at(after) == u'[' || text.at(after) == u'.' ||
                                    text.at(after) == u'{'))
            return true;
        qsizetype j = i - 1;
        while (j >= 0 && text.at(j).unicode() <= ' ')
            --j;
        if (j < 0)
            continue;
        const QChar before = text.at(j);
        if (before == u'^' || before == u'}')
            return true;
        if (before != u'-' && before != u'+')
            continue;
        qsizetype k = j - 1;
        while (k >= 0 && text.at(k).unicode() <= ' ')
            --k;
        if (k < 0)
            return true;
        const QChar operand = text.at(k);
        if (operand == u')' || operand == u']' || operand == u'"' || operand == u'\'')
            continue;
        if (!(operand.isLetterOrNumber() || operand == u'_'))
            return true;
        qsizetype start = k;
        while (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == u'_'))
            --start;
        if (isOperatorWord(text.mid(start, k - start + 1)))
            return true;
    }
    return false;
}

// The double nearest to a decimal of "-ddd.ddde-dd" form when its digits and its power of ten are both exact
// doubles: one multiplication or division of exact doubles rounds once, to the nearest, as strtod does.
// Nothing for longer digits or larger powers.
std::optional<double> exactDecimal(const char* chars)
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* c = chars;
    const bool negative = *c == '-';
    if (negative)
        ++c;
    std::int64_t mantissa = 0;
    int significant = 0;
    int scale = 0;
    bool point = false;
    for (; (*c >= '0' && *c <= '9') || *c == '.'; ++c) {
        if (*c == '.') {
            point = true;
            continue;
        }
        if (mantissa != 0 || *c != '0')
            ++significant;
        if (significant > 15)
            return std::nullopt;
        mantissa = mantissa * 10 + (*c - '0');
        if (point)
            --scale;
    }
    if (*c == 'e') {
        ++c;
        const bool negativeExponent = *c == '-';
        if (negativeExponent)
            ++c;
        int exponent = 0;
        for (; *c >= '0' && *c <= '9'; ++c) {
            exponent = exponent * 10 + (*c - '0');
            if (exponent > 1000)
                return std::nullopt;
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    if (*c != '\0' || scale < -22 || scale > 22)
        return std::nullopt;
    const double digits = double(mantissa);
    const double value = scale >= 0 ? digits * Powers[scale] : digits / Powers[-scale];
    return negative ? -value : value;
}

// The value of a number as the result text writes it ("-12", "0.125", "1.5E-7"), as a literal of that text
// compiles (ParseConstant): an integer below 2147483647 without a point is an Integer, anything else a real.
// False for any other text.
bool resultNumber(const QString& text, Value& value)
{
    char chars[64];
    const qsizetype n = text.size();
    if (n == 0 || n >= qsizetype(sizeof chars))
        return false;
    qsizetype i = 0;
    int digitCount = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
            chars[i] = char(text.at(i).unicode());
        return i > from;
    };
    if (text.at(0) == u'-')
        chars[i++] = '-';
    if (!digits())
        return false;
    digitCount = int(i) - (chars[0] == '-' ? 1 : 0);
    bool point = false;
    if (i < n && text.at(i) == u'.') {
        point = true;
        chars[i++] = '.';
        if (!digits())
            return false;
    }
    const bool plainInteger = !point && i == n;
    if (i < n && text.at(i) == u'E') {
        chars[i++] = 'e';
        if (i < n && text.at(i) == u'-')
            chars[i++] = '-';
        if (!digits())
            return false;
    }
    if (i != n)
        return false;
    chars[n] = '\0';
    if (plainInteger && digitCount <= 9) {
        int number = 0;
        for (qsizetype k = chars[0] == '-' ? 1 : 0; k < n; ++k)
            number = number * 10 + (chars[k] - '0');
        value = Value::fromInt(chars[0] == '-' ? -number : number);
        return true;
    }
    const std::optional<double> exact = exactDecimal(chars);
    const double number = exact ? *exact : std::strtod(chars, nullptr);
    if (std::isinf(number))
        return false;
    if (!point && number == std::trunc(number) && std::fabs(number) < 2147483647.0)
        value = Value::fromInt(int32_t(number));
    else
        value = Value::fromDouble(number);
    return true;
}

// What the text of an Integer or finite real result reads back as (resultNumber of ResultText), worked out
// on the value's 15 significant digits without writing the text; false for any other value, which goes by
// its text.
bool resultReadsBackAs(const Value& result, Value& value)
{
    const Value& v = result.deref();
    if (v.type() == varInteger) {
        // Nine digits at most: read back as the same Integer.
        if (v.intValue() <= -1000000000 || v.intValue() >= 1000000000)
            return false;
        value = Value::fromInt(v.intValue());
        return true;
    }
    if (v.type() != varDouble || expr::Settings().decimalSeparator != '.')
        return false;
    const double d = v.doubleValue();
    if (!std::isfinite(d) || d == 0)
        return false;
    // The digits the text shows, as FloatToStr takes them: d1…dn × 10^(exponent − n).
    const DecimalDigits digits = decimalDigits(d, 15);
    char chars[48];
    char* end = chars;
    if (digits.negative)
        *end++ = '-';
    end = std::copy(digits.digits.begin(), digits.digits.end(), end);
    *end++ = 'e';
    end = std::to_chars(end, chars + sizeof chars, digits.exponent - int(digits.digits.size())).ptr;
    *end = '\0';
    double number = 0;
    if (const std::optional<double> exact = exactDecimal(chars)) {
        number = *exact;
    } else {
        const auto read = std::from_chars(chars, end, number);
        if (read.ec != std::errc() || read.ptr != end)
            return false;
    }
    if (std::isinf(number))
        return false;
    // A text without a point (the exponent form of a real this size always has one) reads as an Integer.
    if (int(digits.digits.size()) <= digits.exponent && std::fabs(number) < 2147483647.0)
        value = Value::fromInt(int32_t(number));
    else
        value = Value::fromDouble(number);
    return true;
}

} // namespace

std::optional<int> roundedResultValue(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64: {
        // Digits, which read back as the nearest double: within an Integer that is the number itself.
        const int64_t n = toInt64(v);
        if (n < INT32_MIN || n > INT32_MAX)
            return std::nullopt;
        return int(n);
    }
    case varCurrency: {
        // The exact decimal, which reads back as the double nearest to it, as the division gives it.
        const int64_t scaled = v.currencyScaled();
        if (scaled < -(int64_t(1) << 53) || scaled > (int64_t(1) << 53))
            return std::nullopt;
        return roundedExpressionNumber(double(scaled) / 10000.0);
    }
    case varSingle:
    case varDouble: {
        // The text keeps 15 significant digits and reads back within 5.2E-15 of the value, relatively. That
        // never carries a value across a half: a half (at most 15 digits) comes back as itself, a value
        // farther from every half than that comes back between the same two halves, and a value beyond
        // 2147483650 stays beyond the Integer range.
        const double d = v.type() == varSingle ? double(v.singleValue()) : v.doubleValue();
        if (!std::isfinite(d))
            return std::nullopt;
        const double magnitude = std::fabs(d);
        if (magnitude >= 2147483650.0)
            return std::nullopt;
        if (magnitude < 1e14 && d * 2 == std::nearbyint(d * 2))
            return roundedExpressionNumber(d);
        const double nearest = std::nearbyint(d);
        if (magnitude <= 2147483646.0 && std::fabs(d - nearest) < 0.5 - magnitude * 1e-14)
            return int(nearest);
        break;
    }
    default:
        break;
    }
    try {
        return roundedExpressionResult(ResultText(v));
    } catch (...) {
        return std::nullopt;
    }
}

CompiledExpressionEvaluator::CompiledExpressionEvaluator()
    : m_smallLiterals(1000),
      m_twoDigitLiterals(100), m_arguments{Value::fromByte(3), Value::fromByte(2), Value::fromByte(4)}
{
    for (TEvalObj* object : {&m_object, &m_literalParser}) {
        TEvalObj::Environment& environment = object->environment();
        environment.functions = &m_main.RegFuncs().FuncList();
        environment.userLibrary = &m_main.UserLib();
        environment.variables = &m_variables;
        environment.automaticVariables = &m_automaticVariables;
        environment.eventCalls = m_main.EventCalls();
    }
    m_literalParser.environment().automaticVariables = nullptr;
}

CompiledExpressionEvaluator::~CompiledExpressionEvaluator() = default;

void CompiledExpressionEvaluator::setExpression(const QString& expression)
{
    // The texts depend on the number format, which may have changed since the last pass.
    m_knownTexts.fill({});
    m_expression = expression;
    m_hasAC = expression.contains(QLatin1String("<AC>"));
    m_refusedOnMemory = false;
    m_onceRefusedOnMemory = false;
    m_compiledOnce = prepare();
}

bool CompiledExpressionEvaluator::prepare()
{
    m_cells.fill(nullptr);
    m_tokenCells.clear();
    m_initial.clear();
    if (namesASlot(m_expression))
        return false;
    const QString text = templateText(m_expression);
    if (tokenNeedsLiteral(text))
        return false;
    // The same single line as the main entry, compiled within a run's limits as the main entry compiles it. What
    // compiling took from them (the strings of the literals, which stay counted) each run starts without.
    RunLimits limits = m_main.runLimits();
    try {
        // One line, handed over rather than copied: a long text is held as few times as may be.
        std::vector<std::string> lines(1);
        lines.front() = Gbk::encode(TrimmedExpression(text)).toStdString();
        m_object.SetLines(std::move(lines));
        RunLimitsScope scope(limits);
        m_object.Validate(false);
    } catch (...) {
        m_onceRefusedOnMemory = refusedOnMemory(m_object);
        return false;
    }
    if (limits.exceeded || !m_object.Compiled() || m_object.CompileError()) {
        m_onceRefusedOnMemory = refusedOnMemory(m_object);
        return false;
    }
    m_compileOperations = m_main.runLimits().operationsLeft - limits.operationsLeft;
    m_compileHeldBytes = limits.heldBytes;
    for (int i = 0; i < m_automaticVariables.Count(); ++i) {
        TVariable* variable = m_automaticVariables.At(i);
        int slot = -1;
        for (int s = 0; s < SlotCount; ++s)
            if (sameTextAscii(variable->Name(), SlotNames[s]))
                slot = s;
        if (slot >= 0)
            m_cells[size_t(slot)] = variable->Cell();
        else
            m_initial.emplace_back(variable->Cell(), *variable->Cell());
    }
    std::vector<const Value*> tokenCells;
    for (int s = 0; s < SlotCount; ++s) {
        if (Value* cell = m_cells[size_t(s)]) {
            tokenCells.push_back(cell);
            m_tokenCells.emplace_back(s, cell);
        }
    }
    // A script runs as compiled too, unless a statement assigns to a token ("① := 1", "FOR ① := …"): the
    // substituted text ("05 := 1") does not compile there, while the template would write the token's cell.
    if (assignsTo(m_object.Statements(), tokenCells)) {
        m_cells.fill(nullptr);
        m_tokenCells.clear();
        m_initial.clear();
        return false;
    }
    m_object.AddLiteralCells(tokenCells);
    // Every run starts from the variables as the compile left them, as a text compiled afresh does: a script's
    // variables carry nothing over from one bet to the next. The run sets the result's cell first thing.
    TVarsList& locals = m_object.LocalVariables();
    for (int i = 0; i < locals.Count(); ++i)
        if (locals.At(i)->Cell() != m_object.ResultCell())
            m_initial.emplace_back(locals.At(i)->Cell(), *locals.At(i)->Cell());
    return true;
}

const Value& CompiledExpressionEvaluator::literal(const QString& digits)
{
    auto found = m_literals.find(digits);
    if (found != m_literals.end())
        return found->second;
    return m_literals.emplace(digits, parseLiteral(digits)).first->second;
}

// A red or the blue, written with two digits.
const Value& CompiledExpressionEvaluator::makeTwoDigitLiteral(int number)
{
    if (number < 0 || number > 99)
        return literal(number);
    return m_twoDigitLiterals[size_t(number)] = parseLiteral(QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
}

Value CompiledExpressionEvaluator::parseLiteral(const QString& digits)
{
    Value value;
    try {
        m_literalParser.SetLines({Gbk::encode(digits).toStdString()});
        m_literalParser.Execute({}, value);
    } catch (...) {
        value = Value::makeNull();
    }
    return value;
}

const Value& CompiledExpressionEvaluator::literal(int number)
{
    if (unsigned(number) < m_smallLiterals.size() && !m_smallLiterals[size_t(number)].isEmpty())
        return m_smallLiterals[size_t(number)];
    return makeLiteral(number);
}

const Value& CompiledExpressionEvaluator::makeLiteral(int number)
{
    if (unsigned(number) < m_smallLiterals.size())
        return m_smallLiterals[size_t(number)] = literal(QString::number(number));
    // The period is the same for every bet of a pass.
    if (m_lastNumber && *m_lastNumber == number)
        return m_lastNumberValue;
    m_lastNumberValue = literal(QString::number(number));
    m_lastNumber = number;
    return m_lastNumberValue;
}

void CompiledExpressionEvaluator::resetCells()
{
    for (auto& [cell, value] : m_initial)
        *cell = value;
}

bool CompiledExpressionEvaluator::setTokenCells(const ExpressionTokens& tokens)
{
    if (!m_compiledOnce || m_hasAC != tokens.ac.has_value())
        return false;
    // Only the tokens the expression holds are substituted. A negative number would be a sign and a
    // literal, which parse differently.
    for (const auto& [slot, cell] : m_tokenCells) {
        const int number = tokenNumber(tokens, slot);
        if (number < 0)
            return false;
        const bool twoDigits = tokens.twoDigitNumbers && slot >= Red1 && slot <= Blue;
        const std::vector<Value>& known = twoDigits ? m_twoDigitLiterals : m_smallLiterals;
        if (unsigned(number) < known.size() && !known[size_t(number)].isEmpty())
            *cell = known[size_t(number)];
        else
            *cell = twoDigits ? makeTwoDigitLiteral(number) : makeLiteral(number);
    }
    return true;
}

bool CompiledExpressionEvaluator::runCompiled()
{
    resetCells();
    RunLimits limits = m_main.runLimits();
    limits.operationsLeft -= m_compileOperations;
    limits.maxHeldBytes -= std::min(m_compileHeldBytes, limits.maxHeldBytes);
    try {
        RunLimitsScope scope(limits);
        m_object.Execute(m_arguments, m_result);
    } catch (const std::exception& e) {
        noteFailure(RunFailure(limits, &e));
        return false;
    } catch (...) {
        noteFailure(RunFailure(limits, nullptr));
        return false;
    }
    // A limit error swallowed by an EXCEPT block still ends the run as failed.
    if (limits.exceeded) {
        noteFailure(RunFailure(limits, nullptr));
        return false;
    }
    return true;
}

void CompiledExpressionEvaluator::noteFailure(const expr::EvaluationFailure& failure)
{
    m_failure = {failure.limit ? ExpressionFailure::Kind::Limit : ExpressionFailure::Kind::Error, failure.text};
}

void CompiledExpressionEvaluator::noteNotInteger(const Value& result)
{
    try {
        m_failure = {ExpressionFailure::Kind::NotInteger, ResultText(result)};
    } catch (const std::exception& e) {
        // A value without a text form, which the main entry gives as "Error!".
        noteFailure(RunFailure(RunLimits{}, &e));
    }
}

QString CompiledExpressionEvaluator::evaluateSubstituted(const ExpressionTokens& tokens)
{
    // The bets' texts differ only in the digits of their tokens: one whose compile passed the memory total
    // fails so for every bet, and the rest of the pass is spared compiling it again (a large text takes a good
    // part of a second before the total stops it).
    if (m_refusedOnMemory) {
        m_failure = {ExpressionFailure::Kind::Limit, LimitWords(QString::fromLatin1(MemoryLimitText))};
        return QString::fromLatin1(EvaluationErrorText);
    }
    QString result = m_main.EvaluateExpression(substituteTokens(m_expression, tokens));
    m_refusedOnMemory = refusedOnMemory(m_main.Expression());
    if (result == QLatin1String(EvaluationErrorText))
        noteFailure(m_main.lastFailure());
    else
        m_failure = {ExpressionFailure::Kind::NotInteger, result};
    return result;
}

QString CompiledExpressionEvaluator::evaluate(const ExpressionTokens& tokens)
{
    if (!setTokenCells(tokens))
        return evaluateSubstituted(tokens);
    try {
        if (!runCompiled())
            return QString::fromLatin1(EvaluationErrorText);
        return resultText(m_result);
    } catch (...) {
        return QString::fromLatin1(EvaluationErrorText);
    }
}

std::optional<int> CompiledExpressionEvaluator::evaluateRounded(const ExpressionTokens& tokens)
{
    int value = 0;
    if (!evaluateRoundedTo(tokens, value))
        return std::nullopt;
    return value;
}

bool CompiledExpressionEvaluator::evaluateRoundedTo(const ExpressionTokens& tokens, int& value)
{
    std::optional<int> rounded;
    if (!setTokenCells(tokens)) {
        // evaluateSubstituted tells why a text reads as no number.
        rounded = roundedExpressionResult(evaluateSubstituted(tokens));
    } else {
        if (!runCompiled())
            return false;
        // An Integer is its own rounded value.
        if (m_result.rawType() == varInteger) {
            value = m_result.intValue();
            return true;
        }
        rounded = roundedResultValue(m_result);
        if (!rounded)
            noteNotInteger(m_result);
    }
    if (rounded)
        value = *rounded;
    return rounded.has_value();
}

QString CompiledExpressionEvaluator::compileError(const ExpressionTokens& tokens)
{
    // The compiled form and the substituted text compile alike.
    if (m_compiledOnce)
        return {};
    if (m_refusedOnMemory)
        return LimitWords(QString::fromLatin1(MemoryLimitText));
    evaluateSubstituted(tokens);
    const TEvalObj& text = m_main.Expression();
    if (!text.CompileError())
        return {};
    return LimitWords(Gbk::decode(QByteArray::fromStdString(text.LastError())));
}

QString CompiledExpressionEvaluator::addResults(const QString& a, const QString& b)
{
    return runResultOperation(m_add, a, b, [](const QString& l, const QString& r) { return l + u'+' + r; });
}

QString CompiledExpressionEvaluator::absoluteDifference(const QString& a, const QString& b)
{
    return runResultOperation(m_absoluteDifference, a, b, [](const QString& l, const QString& r) {
        return QStringLiteral("ABS(") + l + u'-' + r + u')';
    });
}

bool CompiledExpressionEvaluator::resultValue(const QString& text, Value& value)
{
    for (const auto& [known, knownValue] : m_resultValues) {
        if (!known.isNull() && known == text) {
            value = knownValue;
            return true;
        }
    }
    if (!resultNumber(text, value))
        return false;
    m_resultValues[m_nextResultValue] = {text, value};
    m_nextResultValue = (m_nextResultValue + 1) % m_resultValues.size();
    return true;
}

void CompiledExpressionEvaluator::prepareOperation(ResultOperation& operation)
{
    if (operation.prepared)
        return;
    operation.prepared = true;
    TEvalObj::Environment& environment = operation.object.environment();
    environment.functions = &m_main.RegFuncs().FuncList();
    environment.userLibrary = &m_main.UserLib();
    environment.variables = &m_variables;
    environment.automaticVariables = &operation.variables;
    try {
        operation.object.SetLines({operation.form});
        operation.object.Validate(false);
        operation.compiled = operation.object.Compiled() && !operation.object.CompileError();
    } catch (...) {
        operation.compiled = false;
    }
    for (int i = 0; operation.compiled && i < operation.variables.Count(); ++i) {
        TVariable* variable = operation.variables.At(i);
        if (sameTextAscii(variable->Name(), "ZZRA"))
            operation.left = variable->Cell();
        else if (sameTextAscii(variable->Name(), "ZZRB"))
            operation.right = variable->Cell();
    }
    operation.compiled = operation.compiled && operation.left != nullptr && operation.right != nullptr;
    if (operation.compiled)
        operation.object.AddLiteralCells({operation.left, operation.right});
}

bool CompiledExpressionEvaluator::runOperation(ResultOperation& operation, const Value& left, const Value& right,
                                               Value& result)
{
    // Integers and reals, all that result texts read back as, are worked out here as the operators and ABS
    // work them out: a sum runs twice a row and an amplitude once.
    const auto number = [](const Value& v) { return v.rawType() == varInteger || v.rawType() == varDouble; };
    if (number(left) && number(right)) {
        const bool integers = left.rawType() == varInteger && right.rawType() == varInteger;
        int32_t whole = 0;
        double real = 0;
        if (operation.kind == ResultOperation::Add) {
            if (integers && !__builtin_add_overflow(left.intValue(), right.intValue(), &whole)) {
                result = Value::fromInt(whole);
                return true;
            }
            real = toReal(left) + toReal(right);
        } else {
            real = integers && !__builtin_sub_overflow(left.intValue(), right.intValue(), &whole)
                       ? double(whole)
                       : toReal(left) - toReal(right);
            real = std::fabs(real);
        }
        // Overflow and invalid operations fail, as their exceptions do on the compiled form.
        if (!std::isfinite(real))
            return false;
        result = Value::fromDouble(real);
        return true;
    }
    try {
        *operation.left = left;
        *operation.right = right;
        RunLimits limits = m_main.runLimits();
        {
            RunLimitsScope scope(limits);
            operation.object.Execute(m_arguments, result);
        }
        return !limits.exceeded;
    } catch (...) {
        return false;
    }
}

QString CompiledExpressionEvaluator::runResultOperation(ResultOperation& operation, const QString& a, const QString& b,
                                                        TextOfOperation text)
{
    prepareOperation(operation);
    Value left;
    Value right;
    if (!operation.compiled || !resultValue(a, left) || !resultValue(b, right))
        return m_main.EvaluateExpression(text(a, b));
    Value result;
    if (!runOperation(operation, left, right, result))
        return QString::fromLatin1(EvaluationErrorText);
    try {
        return resultText(result);
    } catch (...) {
        return QString::fromLatin1(EvaluationErrorText);
    }
}

QString CompiledExpressionEvaluator::resultText(const Value& result)
{
    if (result.rawType() != varDouble)
        return ResultText(result);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(result.doubleValue());
    KnownText& known = m_knownTexts[std::size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - KnownTextBits))];
    if (known.bits != bits || known.text.isNull())
        known = {bits, ResultText(result)};
    return known.text;
}

QString CompiledExpressionEvaluator::sumText(const ResultSum& sum)
{
    // A held sum is an Integer or a finite real, whose text never fails.
    return sum.held ? ResultText(sum.raw) : sum.text;
}

void CompiledExpressionEvaluator::addToSum(ResultSum& sum, const QString& addend)
{
    // Compared, never made: a sum runs twice a row.
    const QLatin1String error(EvaluationErrorText);
    prepareOperation(m_add);
    Value left;
    Value right;
    const bool numbers = m_add.compiled && (sum.held ? (left = sum.value, true) : resultValue(sum.text, left)) &&
                         resultValue(addend, right);
    if (!numbers) {
        const QString added = addResults(sumText(sum), addend);
        if (added != error) {
            sum.text = added;
            sum.held = false;
        }
        return;
    }
    Value result;
    if (!runOperation(m_add, left, right, result))
        return;
    Value readBack;
    if (resultReadsBackAs(result, readBack)) {
        sum.held = true;
        sum.value = readBack;
        sum.raw = result;
        return;
    }
    QString added;
    try {
        added = ResultText(result);
    } catch (...) {
        return;
    }
    if (added != error) {
        sum.text = added;
        sum.held = false;
    }
}
