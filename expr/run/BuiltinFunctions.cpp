/*
 * Builds tables of built-in functions as rows and registers them into a TFuncStringList. A row
 * holds either an OperationHandler or a native routine with type codes for its result and
 * parameters. An OperationHandler reads its operands from a TParserOperation and writes op.result.
 * addRow chooses the table call that fits the kind of row. The core rows and each numbered group
 * are built once, on first request, in function-local statics. Registering and removing a group
 * both walk these rows by name. Handlers that change an argument go through rows::writeArgument,
 * which leaves literal cells untouched.
 */
#include "expr/run/BuiltinFunctions.h"

#include "expr/parse/Operators.h"
#include "expr/run/EvalObj.h"
#include "expr/run/FunctionRows.h"
#include "expr/run/NativeBridge.h"
#include "expr/run/StatementCompiler.h"
#include "expr/value/VariantOps.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace expr {

namespace {

using Real = long double;

// Converts operand number index to long double with toReal. The caller must make sure the operand
// exists.
Real arg(const TParserOperation& op, int index)
{
    return toReal(*op.operands[size_t(index)]);
}

// The value is computed in long double, then narrowed to double and passed through checkedReal
// before it becomes the result.
void setReal(TParserOperation& op, Real value)
{
    *op.result = Value::fromDouble(checkedReal(double(value)));
}

[[noreturn]] void invalidOperation()
{
    throw EMathError(msg::InvalidFloatOperation);
}

[[noreturn]] void divisionByZero()
{
    throw EMathError(msg::FloatDivisionByZero);
}

using rows::writeArgument;

// Keeps the smaller integer type when it fits. For example, CEIL(2.1) gives the Int 3, while a
// whole number of 3e9 becomes an Int64.
Value integral(double value)
{
    const int64_t whole = truncToInt64(value);
    if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
        return Value::fromInt(int32_t(whole));
    return Value::fromInt64(whole);
}

void fnSqr(TParserOperation& op)
{
    const Real x = arg(op, 0);
    setReal(op, x * x);
}
void fnSqrt(TParserOperation& op)
{
    const Real x = arg(op, 0);
    // A negative argument raises the engine's own invalid-operation error instead of producing the
    // NaN that std::sqrt would return.
    if (x < 0)
        invalidOperation();
    setReal(op, std::sqrt(x));
}
void fnAbs(TParserOperation& op)
{
    setReal(op, std::fabs(arg(op, 0)));
}
void fnTrunc(TParserOperation& op)
{
    setReal(op, std::trunc(arg(op, 0)));
}
void fnFrac(TParserOperation& op)
{
    const Real x = arg(op, 0);
    setReal(op, x - std::trunc(x));
}
// In the default rounding mode, adding 1 makes halves round away from zero. For 2.5 the whole part
// is 2 and 1.5 rounds to 2, giving 3. For -2.5 the whole part is -2 and 0.5 rounds to 0, giving
// -3.
void fnRound(TParserOperation& op)
{
    const Real x = arg(op, 0);
    const Real whole = std::trunc(x);
    setReal(op, whole + std::nearbyint(x - whole + 1) - 1);
}
void fnCeil(TParserOperation& op)
{
    *op.result = integral(std::ceil(double(arg(op, 0))));
}
void fnFloor(TParserOperation& op)
{
    *op.result = integral(std::floor(double(arg(op, 0))));
}
void fnSign(TParserOperation& op)
{
    // The comparison goes through compareValues, so any value type comparable with a byte 0 works.
    // A negative sign comes back as a short integer, and the other two cases come back as currency
    // values.
    const int c = compareValues(*op.operand1, Value::fromByte(0));
    *op.result = c < 0 ? Value::fromShortInt(-1) : Value::fromCurrencyScaled(c > 0 ? 10000 : 0);
}
void fnZero(TParserOperation& op)
{
    // Any value equal to a currency zero gives the scaled 0, and everything else gives the scaled
    // 10000.
    const bool zero = compareValues(*op.operand1, Value::fromCurrencyScaled(0)) == 0;
    *op.result = Value::fromCurrencyScaled(zero ? 0 : 10000);
}
void fnDec(TParserOperation& op)
{
    // The new value is written back into the argument cell, unless that cell is a literal, and is
    // also returned. So INC(5) yields 6 without changing anything.
    const Value v = arithmetic(ArithOp::Sub, *op.operand1, Value::fromByte(1));
    writeArgument(op, 0, v);
    *op.result = v;
}
void fnInc(TParserOperation& op)
{
    const Value v = arithmetic(ArithOp::Add, *op.operand1, Value::fromByte(1));
    writeArgument(op, 0, v);
    *op.result = v;
}
void fnRadius(TParserOperation& op)
{
    const Real a = arg(op, 0);
    const Real b = arg(op, 1);
    setReal(op, std::sqrt(a * a + b * b));
}
// With operand1 as x and operand2 as y, x = 0 gives pi/2 for y > 0 and -pi/2 otherwise, including
// y = 0. A negative x adds pi to atan(y/x). For example, x = -1 and y = 1 gives -pi/4 + pi =
// 3pi/4.
void fnArg(TParserOperation& op)
{
    const Value zero = Value::fromByte(0);
    const int sign = compareValues(*op.operand1, zero);
    if (sign == 0) {
        const Real half = std::numbers::pi_v<Real> / 2;
        setReal(op, compareValues(*op.operand2, zero) > 0 ? half : -half);
        return;
    }
    const Real angle = std::atan(toReal(arithmetic(ArithOp::Div, *op.operand2, *op.operand1)));
    setReal(op, sign < 0 ? angle + std::numbers::pi_v<Real> : angle);
}
void fnAvg(TParserOperation& op)
{
    Value sum = Value::fromByte(0);
    // With no arguments the average is the byte 0, so the division below never divides by zero.
    if (op.operandCount == 0) {
        *op.result = sum;
        return;
    }
    for (int i = 0; i < op.operandCount; ++i)
        sum = arithmetic(ArithOp::Add, sum, *op.operands[size_t(i)]);
    *op.result = arithmetic(ArithOp::Div, sum, Value::fromInt(op.operandCount));
}
// Keeps the first operand that compares strictly better in the wanted direction, so ties leave the
// earlier value in place. With no operands, op.result is left as it was.
void extreme(TParserOperation& op, int wanted)
{
    if (op.operandCount == 0)
        return;
    Value best = op.operands[0]->deref();
    for (int i = 1; i < op.operandCount; ++i) {
        const Value& v = op.operands[size_t(i)]->deref();
        if (compareValues(v, best) * wanted > 0)
            best = v;
    }
    *op.result = best;
}
void fnMax(TParserOperation& op)
{
    extreme(op, 1);
}
void fnMin(TParserOperation& op)
{
    extreme(op, -1);
}
void fnSum(TParserOperation& op)
{
    Value sum = Value::fromByte(0);
    for (int i = 0; i < op.operandCount; ++i)
        sum = arithmetic(ArithOp::Add, sum, *op.operands[size_t(i)]);
    *op.result = sum;
}
void fnProd(TParserOperation& op)
{
    // An empty product gives 0, not 1.
    if (op.operandCount == 0) {
        *op.result = Value::fromByte(0);
        return;
    }
    Value product = Value::fromByte(1);
    for (int i = 0; i < op.operandCount; ++i)
        product = arithmetic(ArithOp::Mul, product, *op.operands[size_t(i)]);
    *op.result = product;
}
// Calls the same handler as the operator with code 10, so the function and operator forms always
// agree. IPOWER does the same with code 9.
void fnPower(TParserOperation& op)
{
    OperationHandlerFor(10)(op);
}
void fnIPower(TParserOperation& op)
{
    OperationHandlerFor(9)(op);
}
void fnIif(TParserOperation& op)
{
    // Any value not equal to 0 picks the second operand. Only the chosen operand is dereferenced
    // into the result.
    const bool chosen = compareValues(*op.operand1, Value::fromByte(0)) != 0;
    *op.result = (chosen ? op.operand2 : op.operand3)->deref();
}
void fnDeclareSet(TParserOperation& op)
{
    // Gives each argument its position as an ordinal: the first gets 0, the second 1, and so on.
    // Literal arguments are skipped.
    for (int i = 0; i < op.operandCount; ++i)
        writeArgument(op, i, Value::fromInt(i));
}
void fnSetOf(TParserOperation& op)
{
    uint32_t set = 0;
    for (int i = 0; i < op.operandCount; ++i)
        set |= uint32_t(1) << (uint32_t(toInt32(*op.operands[size_t(i)])) & 31u);
    *op.result = Value::fromInt(int32_t(set));
}
uint32_t nativeExceptObject()
{
    return CurrentExceptionHandle();
}
void nativeRaiseExcept(int32_t reference)
{
    RaiseExceptionHandle(Value::fromInt(reference));
}

// Group 2.
void fnExp(TParserOperation& op)
{
    const Real v = std::exp(arg(op, 0));
    // exp is computed in long double, which can stay finite past the largest double. This check
    // raises overflow before setReal narrows the result.
    if (v > std::numeric_limits<double>::max())
        throw EMathError(msg::FloatOverflow);
    setReal(op, v);
}
// A negative argument is an invalid operation and zero is a division by zero. Only positive values
// reach the logarithm F.
template <Real (*F)(Real)> void logarithm(TParserOperation& op)
{
    const Real x = arg(op, 0);
    if (x < 0)
        invalidOperation();
    if (x == 0)
        divisionByZero();
    setReal(op, F(x));
}
Real ln(Real x)
{
    return std::log(x);
}
Real lg(Real x)
{
    return std::log10(x);
}
Real lb(Real x)
{
    return std::log2(x);
}

// Group 3.
template <Real (*F)(Real)> void trigonometric(TParserOperation& op)
{
    setReal(op, F(arg(op, 0)));
}
Real sinR(Real x)
{
    return std::sin(x);
}
Real cosR(Real x)
{
    return std::cos(x);
}
Real tanR(Real x)
{
    return std::tan(x);
}
Real sinhR(Real x)
{
    return std::sinh(x);
}
Real coshR(Real x)
{
    return std::cosh(x);
}
Real tanhR(Real x)
{
    return std::tanh(x);
}
Real atanR(Real x)
{
    return std::atan(x);
}
void fnCotan(TParserOperation& op)
{
    const Real t = std::tan(arg(op, 0));
    // An angle whose tangent is exactly 0 raises division by zero instead of returning an
    // infinity.
    if (t == 0)
        divisionByZero();
    setReal(op, 1 / t);
}
template <Real (*F)(Real)> void inverse(TParserOperation& op)
{
    const Real x = arg(op, 0);
    // Only the range -1 to 1 reaches asin or acos. Anything outside it raises invalid operation.
    if (x < -1 || x > 1)
        invalidOperation();
    setReal(op, F(x));
}
Real asinR(Real x)
{
    return std::asin(x);
}
Real acosR(Real x)
{
    return std::acos(x);
}

TFuncRegRow row(const char* name, TFuncCategory category, const char* description, OperationHandler handler,
                int paramCount, bool addIfAbsent = false)
{
    return rows::op(name, category, description, handler, paramCount, addIfAbsent);
}

std::vector<TFuncRegRow> makeCoreRows()
{
    // Registers the two native call signatures that the native rows below use: result type 6 with
    // no parameters, and result type 0 with one parameter of type 6.
    native::RegisterSignature<6>();
    native::RegisterSignature<0, 6>();
    return {
        row("SQR", fct_Arithm, "Returns square value for x ( = x ^ 2)", &fnSqr, 1),
        row("SQRT", fct_Arithm, "Returns square root value for x", &fnSqrt, 1),
        row("ABS", fct_Arithm, "Returns absolute value of x", &fnAbs, 1),
        row("TRUNC", fct_Arithm, "Returns integer part of x (same as INT(x))", &fnTrunc, 1),
        row("INT", fct_Arithm, "Returns integer part of x ", &fnTrunc, 1),
        row("FRAC", fct_Arithm, "Returns fractional part value of x", &fnFrac, 1),
        row("ROUND", fct_Arithm, "Rounds x to the nearest integer value", &fnRound, 1),
        row("CEIL", fct_Arithm, "Returns 'ceil' integer value of x", &fnCeil, 1),
        row("FLOOR", fct_Arithm, "Returns 'floor' integer value of x", &fnFloor, 1),
        row("SIGN", fct_Arithm, "Returns sign value of x (=1 if x>0; =0 if x=0; =-1 if x<0)", &fnSign, 1),
        row("ZERO", fct_Arithm, "if x=0 returns 0 else returns 1", &fnZero, 1),
        row("DEC", fct_Arithm, "Decrements a value of x by 1 and returns a new value", &fnDec, 1),
        row("INC", fct_Arithm, "Increments a value of x by 1 and returns a new value", &fnInc, 1),
        row("RADIUS", fct_Arithm, "Returns radius value of x1 and x2 (=sqrt(sqr(x1)+sqr(x2)))", &fnRadius, 2),
        row("ARG", fct_Arithm, "Returns argument(phase) value of x1 and x2", &fnArg, 2),
        row("AVG", fct_Aggregate, "Returns average value of unlimited number of arguments - x1, x2, x3 ...", &fnAvg,
            -1),
        row("MAX", fct_Aggregate, "Returns maximum value of unlimited number of arguments - x1, x2, x3 ...", &fnMax,
            -1),
        row("MIN", fct_Aggregate, "Returns minimum value of input values x1, x2, x3 ...", &fnMin, -1),
        row("SUM", fct_Aggregate, "Returns sum of unlimited number of arguments - x1, x2, x3 ...", &fnSum, -1),
        row("PROD", fct_Aggregate, "Returns product of unlimited number of arguments - x1, x2, x3...", &fnProd, -1),
        row("POWER", fct_Arithm, "Raises x to a power of y (y is a floating point value)", &fnPower, 2),
        row("IPOWER", fct_Arithm, "Raises x to a power of y (y is an integer value)", &fnIPower, 2),
        row("IIF", fct_Logical, "if L<>0 then returns A else returns B", &fnIif, 3),
        row("DECLARESET", fct_System, "Declares an ordinal set", &fnDeclareSet, -1),
        row("SETOF", fct_System, "Makes and returns a set of set type values", &fnSetOf, -1),
        rows::nativeRow("ExceptObject", fct_System,
                        "Returns a reference to the object associated with the current exception",
                        reinterpret_cast<void*>(&nativeExceptObject), 6, {0}, false),
        rows::nativeRow("RaiseExcept", fct_System, "Raises an exception class",
                        reinterpret_cast<void*>(&nativeRaiseExcept), 0, {6}, false),
    };
}

std::vector<TFuncRegRow> makeGroup2()
{
    return {
        row("EXP", fct_ExpLog, "Returns exponent value for the x", &fnExp, 1, true),
        row("LN", fct_ExpLog, "Returns natural logarithm value of x", &logarithm<ln>, 1, true),
        row("LG", fct_ExpLog, "Returns decimal logarithm value of x", &logarithm<lg>, 1, true),
        row("LOG", fct_ExpLog, "Returns base 2 logarithm value of x", &logarithm<lb>, 1, true),
    };
}

std::vector<TFuncRegRow> makeGroup3()
{
    return {
        row("SIN", fct_Trigonom, "Returns sine value of x", &trigonometric<sinR>, 1, true),
        row("COS", fct_Trigonom, "Returns cosine value of x", &trigonometric<cosR>, 1, true),
        row("TAN", fct_Trigonom, "Returns tangent value of x", &trigonometric<tanR>, 1, true),
        row("COTAN", fct_Trigonom, "Returns cotangent value of x", &fnCotan, 1, true),
        row("ASIN", fct_Trigonom, "Returns arcsine value of x", &inverse<asinR>, 1, true),
        row("ACOS", fct_Trigonom, "Returns arccosine value of x", &inverse<acosR>, 1, true),
        row("ATAN", fct_Trigonom, "Returns arctangent value of x", &trigonometric<atanR>, 1, true),
        row("SINH", fct_Trigonom, "Returns hyperbolic sine value of x", &trigonometric<sinhR>, 1, true),
        row("COSH", fct_Trigonom, "Returns hyperbolic cosine value of x", &trigonometric<coshR>, 1, true),
        row("TANH", fct_Trigonom, "Returns hyperbolic tangent value of x", &trigonometric<tanhR>, 1, true),
    };
}

// A native routine takes precedence over the handler fields. tableObject hands the table itself to
// the native function. Rows marked addIfAbsent keep any function already registered under the same
// name.
void addRow(TFuncStringList& table, const TFuncRegRow& r)
{
    if (r.nativeRoutine) {
        table.AddNativeFunction(r.name, r.nativeRoutine, r.category, r.description, r.resultType, r.paramTypes,
                                r.tableObject ? &table : nullptr);
    } else if (r.addIfAbsent) {
        table.AddFunctionIfAbsent(r.name, r.handler, r.category, r.description, r.paramCount);
    } else {
        table.AddFunction(r.name, r.handler, r.category, r.description, r.paramCount);
    }
}

} // namespace

namespace rows {

TFuncRegRow op(const char* name, TFuncCategory category, const char* description, OperationHandler handler,
               int paramCount, bool addIfAbsent)
{
    TFuncRegRow r;
    r.name = name;
    r.category = category;
    r.description = description;
    r.handler = handler;
    r.paramCount = paramCount;
    r.addIfAbsent = addIfAbsent;
    return r;
}

TFuncRegRow nativeRow(const char* name, TFuncCategory category, const char* description, void* routine,
                      uint8_t resultType, std::vector<uint8_t> paramTypes, bool tableObject)
{
    TFuncRegRow r;
    r.name = name;
    r.category = category;
    r.description = description;
    r.nativeRoutine = routine;
    r.resultType = resultType;
    // An empty parameter list is stored as a single ntNone, so a row never has zero parameter
    // types.
    r.paramTypes = paramTypes.empty() ? std::vector<uint8_t>{ntNone} : std::move(paramTypes);
    r.tableObject = tableObject;
    return r;
}

// Writes through derefMut, so an argument that refers to a variable updates that variable. Cells
// the owner reports as literals are left unchanged.
void writeArgument(TParserOperation& op, int index, const Value& value)
{
    Value* cell = op.operands[size_t(index)];
    if (op.owner && op.owner->IsLiteralCell(cell))
        return;
    cell->derefMut() = value;
}

// Only the first "%s" is replaced. A pattern without one comes back unchanged.
std::string withText(const char* pattern, std::string_view text)
{
    std::string message(pattern);
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

} // namespace rows

const std::vector<TFuncRegRow>& CoreFunctionRows()
{
    // Built on the first call and shared afterwards. C++ initializes function-local statics only
    // once, even when several threads call at the same time.
    static const std::vector<TFuncRegRow> rows = makeCoreRows();
    return rows;
}

const std::vector<TFuncRegRow>& FunctionGroupRows(int group)
{
    // Every group table is built on the first call for any group, including a group number that
    // maps to no table. Group 5 combines the string rows and the variant rows, in that order.
    static const std::vector<TFuncRegRow> empty;
    static const std::vector<TFuncRegRow> group1 = rows::dateRows();
    static const std::vector<TFuncRegRow> group2 = makeGroup2();
    static const std::vector<TFuncRegRow> group3 = makeGroup3();
    static const std::vector<TFuncRegRow> group4 = rows::dataSetRows();
    static const std::vector<TFuncRegRow> group5 = [] {
        std::vector<TFuncRegRow> all = rows::stringRows();
        for (TFuncRegRow& r : rows::variantRows())
            all.push_back(std::move(r));
        return all;
    }();
    static const std::vector<TFuncRegRow> group6 = rows::convertRows();
    static const std::vector<TFuncRegRow> group7 = rows::fileRows();
    static const std::vector<TFuncRegRow> group8 = rows::systemRows();
    switch (group) {
    case fgDate:
        return group1;
    case fgExpLogarithm:
        return group2;
    case fgTrigonom:
        return group3;
    case fgDB:
        return group4;
    case fgVariantAndString:
        return group5;
    case fgConvert:
        return group6;
    case fgFile:
        return group7;
    case fgSystem:
        return group8;
    default:
        return empty;
    }
}

void RegisterCoreFunctions(TFuncStringList& table)
{
    // The trigonometric and exp/log groups come first and are added only where the name is free.
    // The core rows after them are added without that check, followed by the remaining groups.
    RegisterFunctionGroup(table, fgTrigonom);
    RegisterFunctionGroup(table, fgExpLogarithm);
    for (const TFuncRegRow& r : CoreFunctionRows())
        addRow(table, r);
    for (int group : {fgDate, fgDB, fgVariantAndString, fgConvert, fgFile, fgSystem})
        RegisterFunctionGroup(table, group);
}

void RegisterFunctionGroup(TFuncStringList& table, int group)
{
    // Numbers outside 1 to 8 are ignored before the table is touched.
    if (group < 1 || group > 8)
        return;
    for (const TFuncRegRow& r : FunctionGroupRows(group))
        addRow(table, r);
}

void UnregisterFunctionGroup(TFuncStringList& table, int group)
{
    if (group < 1 || group > 8)
        return;
    for (const TFuncRegRow& r : FunctionGroupRows(group)) {
        int index = 0;
        // Each name is removed only if the table has it, whatever function is registered under
        // that name now.
        if (table.Find(r.name, index))
            table.RemoveFunction(r.name);
    }
}

} // namespace expr
