/*
 * Supplies the handlers the engine runs for built-in operators: each reads operand1, operand2 or
 * the operands array of a TParserOperation and writes its result cell. OperationHandlerFor maps an
 * operator code to its handler, and an unlisted code gets OpNothing. Integer addition, Integer
 * remainder and string joining have fast paths; other arithmetic goes through the variant routines
 * arithmetic and integerDivide. Comparisons and not store one of two currency constants as their
 * truth, bit operators work on 32-bit integers, and element access turns several indices into one
 * offset into the array's flat item list.
 */
#include "expr/parse/Operators.h"

#include "expr/value/ObjectHandles.h"
#include "expr/value/VariantOps.h"

#include <cfloat>
#include <cmath>

namespace expr {

namespace {

const Value CurrencyOne = Value::fromCurrencyScaled(10000);
const Value CurrencyZero = Value::fromCurrencyScaled(0);

// Every comparison and not stores its truth as one of these two constants.
void setTruth(TParserOperation& op, bool truth)
{
    *op.result = truth ? CurrencyOne : CurrencyZero;
}

void opNegate(TParserOperation& op)
{
    *op.result = negate(*op.operand1);
}

bool bothIntegers(const TParserOperation& op)
{
    return op.operand1->rawType() == varInteger && op.operand2->rawType() == varInteger;
}

void opAdd(TParserOperation& op)
{
    int32_t r = 0;
    // __builtin_add_overflow returns true on overflow, so 2147483647 + 1 falls through to variant
    // arithmetic instead of wrapping.
    if (bothIntegers(op) && !__builtin_add_overflow(op.operand1->intValue(), op.operand2->intValue(), &r)) {
        op.result->setInt(r);
    } else if (op.operand1->isString() && op.operand2->isString()) {
        // Joined into the result cell itself: s := s + t appends to s where s alone holds its text.
        CheckOperatorString(uint64_t(op.operand1->bytes().size()) + op.operand2->bytes().size());
        // The lengths are summed in 64 bits before the check, so two large strings cannot wrap the
        // total.
        op.result->assignJoined(*op.operand1, *op.operand2);
    } else {
        *op.result = arithmetic(ArithOp::Add, *op.operand1, *op.operand2);
    }
}

void opSub(TParserOperation& op)
{
    *op.result = arithmetic(ArithOp::Sub, *op.operand1, *op.operand2);
}

void opMul(TParserOperation& op)
{
    *op.result = arithmetic(ArithOp::Mul, *op.operand1, *op.operand2);
}

void opDiv(TParserOperation& op)
{
    *op.result = arithmetic(ArithOp::Div, *op.operand1, *op.operand2);
}

void opMod(TParserOperation& op)
{
    // Two Integers with a divisor other than 0 and -1 cannot leave the Integer range.
    if (bothIntegers(op) && op.operand2->intValue() != 0 && op.operand2->intValue() != -1)
        op.result->setInt(op.operand1->intValue() % op.operand2->intValue());
    else
        *op.result = integerDivide(*op.operand1, *op.operand2, true);
}

void opIntDiv(TParserOperation& op)
{
    *op.result = integerDivide(*op.operand1, *op.operand2, false);
}

long double integerPower(long double base, int64_t exponent)
{
    // Square-and-multiply: exponent 5 (binary 101) sets result to x, squares x twice to x^4, then
    // multiplies to x^5; the last squaring is skipped since no bit needs it.
    if (exponent == 0)
        return 1;
    // Zero to a negative power would divide by zero, so it throws before the loop.
    if (base == 0 && exponent < 0)
        throw EMathError(msg::FloatDivisionByZero);
    // The magnitude is negated in unsigned arithmetic, so the most negative int64 does not
    // overflow; a negative exponent takes the reciprocal at the end, as 2^-3 = 1/8.
    uint64_t m = exponent < 0 ? uint64_t(0) - uint64_t(exponent) : uint64_t(exponent);
    long double result = 1;
    long double x = base;
    while (m) {
        if (m & 1)
            result *= x;
        m >>= 1;
        if (m)
            x *= x;
    }
    return exponent < 0 ? 1 / result : result;
}

void opIntPower(TParserOperation& op)
{
    const double base = toReal(*op.operand1);
    // Unlike opPower, the exponent here is always made whole and the operands are not limited to
    // float range.
    const int64_t exponent = truncToInt64(toReal(*op.operand2));
    *op.result = Value::fromDouble(checkedReal(double(integerPower(base, exponent))));
}

float toSingle(double value)
{
    if (std::fabs(value) > FLT_MAX)
        throw EMathError(msg::FloatOverflow);
    return float(value);
}

void opPower(TParserOperation& op)
{
    // Both operands must fit a float and are rounded to single precision before the power is
    // taken.
    const long double base = toSingle(toReal(*op.operand1));
    const long double exponent = toSingle(toReal(*op.operand2));
    long double r = 0;
    // A whole exponent within Int32 range uses repeated multiplication, which also allows a
    // negative base: (-2)^3 = -8. Otherwise a zero base gives 0, a negative base throws, and a
    // positive one uses exp(y * ln x).
    if (exponent == std::truncl(exponent) && fabsl(exponent) <= 2147483647.0L) {
        r = integerPower(base, int64_t(exponent));
    } else if (base == 0) {
        r = 0;
    } else if (base < 0) {
        throw EMathError(msg::InvalidFloatOperation);
    } else {
        r = expl(exponent * logl(base));
    }
    *op.result = Value::fromDouble(checkedReal(double(r)));
}

void opSquare(TParserOperation& op)
{
    const double b = toReal(*op.operand1);
    *op.result = Value::fromDouble(checkedReal(b * b));
}

void opCube(TParserOperation& op)
{
    // Cube stays in variant arithmetic, so operand types carry through, whereas square and fourth
    // power convert to double.
    const Value square = arithmetic(ArithOp::Mul, *op.operand1, *op.operand1);
    *op.result = arithmetic(ArithOp::Mul, square, *op.operand1);
}

void opFourth(TParserOperation& op)
{
    const double b = toReal(*op.operand1);
    // The square is checked on its own, so an overflow is reported at the first step.
    const double square = checkedReal(b * b);
    *op.result = Value::fromDouble(checkedReal(square * square));
}

void opLess(TParserOperation& op)
{
    setTruth(op, compareValues(*op.operand1, *op.operand2) < 0);
}
void opLessEqual(TParserOperation& op)
{
    setTruth(op, compareValues(*op.operand1, *op.operand2) <= 0);
}
void opGreater(TParserOperation& op)
{
    setTruth(op, compareValues(*op.operand1, *op.operand2) > 0);
}
void opGreaterEqual(TParserOperation& op)
{
    setTruth(op, compareValues(*op.operand1, *op.operand2) >= 0);
}
void opEqual(TParserOperation& op)
{
    setTruth(op, compareValues(*op.operand1, *op.operand2) == 0);
}
void opNotEqual(TParserOperation& op)
{
    setTruth(op, compareValues(*op.operand1, *op.operand2) != 0);
}

void opXor(TParserOperation& op)
{
    *op.result = Value::fromInt(toInt32(*op.operand1) ^ toInt32(*op.operand2));
}
void opOr(TParserOperation& op)
{
    *op.result = Value::fromInt(toInt32(*op.operand1) | toInt32(*op.operand2));
}
void opAnd(TParserOperation& op)
{
    *op.result = Value::fromInt(toInt32(*op.operand1) & toInt32(*op.operand2));
}

void opNot(TParserOperation& op)
{
    static const Value byteZero = Value::fromByte(0);
    // True exactly when compareValues finds the operand equal to a Byte 0.
    setTruth(op, compareValues(*op.operand1, byteZero) == 0);
}

void opComplement(TParserOperation& op)
{
    *op.result = Value::fromInt(~toInt32(*op.operand1));
}

void opShl(TParserOperation& op)
{
    const uint32_t value = uint32_t(toInt32(*op.operand1));
    // The count is masked to 0..31, so a shift by 33 shifts by 1; the value shifts as unsigned, so
    // shr fills with zeros and -8 shr 1 gives 2147483644.
    const int count = toInt32(*op.operand2) & 31;
    *op.result = Value::fromInt(int32_t(value << count));
}

void opShr(TParserOperation& op)
{
    const uint32_t value = uint32_t(toInt32(*op.operand1));
    const int count = toInt32(*op.operand2) & 31;
    *op.result = Value::fromInt(int32_t(value >> count));
}

// The element offset of the indices operands[1 .. 1 + count); raises the array messages.
size_t elementOffset(const TParserOperation& op, const Value& arrayValue, int indexCount)
{
    const ArrayData* array = arrayValue.arrayData();
    if (!array)
        throw ESyntaxError(std::string(msg::NotVariantArray) + ": " + op.name);
    if (int(array->bounds.size()) != indexCount)
        throw ESyntaxError(std::string(msg::ArrayDimensions) + ": " + op.name);
    // The first index varies fastest: for bounds 1..3 and 0..4 (counts 3 and 5), indices (2, 4)
    // give (2-1)*1 + (4-0)*3 = 13.
    Value offset = Value::fromInt(0);
    Value stride = Value::fromInt(1);
    for (int k = 0; k < indexCount; ++k) {
        const ArrayBound& bound = array->bounds[size_t(k)];
        const Value& index = *op.operands[size_t(k) + 1];
        const Value low = Value::fromInt(bound.low);
        // The high bound is computed in 64 bits before narrowing, so low + count - 1 does not
        // overflow on the way.
        const Value high = Value::fromInt(int32_t(int64_t(bound.low) + bound.count - 1));
        if (compareValues(index, low) < 0 || compareValues(index, high) > 0)
            throw ESyntaxError(std::string(msg::ArrayBounds) + ": " + op.name);
        const Value term = arithmetic(ArithOp::Mul, arithmetic(ArithOp::Sub, index, low), stride);
        offset = arithmetic(ArithOp::Add, offset, term);
        stride = arithmetic(ArithOp::Mul, stride, Value::fromInt(bound.count));
    }
    const int32_t result = toInt32(offset);
    // The finished offset is also checked against the stored item count before it is used.
    if (result < 0 || size_t(result) >= array->items.size())
        throw ESyntaxError(std::string(msg::ArrayBounds) + ": " + op.name);
    return size_t(result);
}

void opElementRead(TParserOperation& op)
{
    const Value& arrayValue = *op.operand1;
    // operands[0] is the array and the rest are indices, so a read has operandCount - 1 of them.
    const size_t offset = elementOffset(op, arrayValue, op.operandCount - 1);
    *op.result = arrayValue.arrayData()->items[offset];
}

void opElementStore(TParserOperation& op)
{
    Value& arrayValue = *op.operand1;
    const int n = op.operandCount;
    // For a store the last operand is the value, leaving operandCount - 2 indices.
    const size_t offset = elementOffset(op, arrayValue, n - 2);
    const Value& value = *op.operands[size_t(n) - 1];
    const uint16_t elementType = arrayValue.arrayData()->elementType;
    Value stored;
    // The value takes the array's element type: OLE string elements from its string bytes, Variant
    // elements by dereferencing, other types by conversion.
    if (elementType == varOleStr)
        stored = Value::fromOleBytes(toStringBytes(value));
    else if (elementType == varVariant)
        stored = value.deref();
    else
        stored = convertTo(value, elementType);
    // arrayData gives a const view, so the write goes through detachArray.
    arrayValue.detachArray()->items[offset] = std::move(stored);
}

} // namespace

void OpNothing(TParserOperation&) {}

void OpCopy(TParserOperation& op)
{
    // With no result cell the result is pointed at operand1 itself; otherwise the value is copied
    // unless both cells are the same.
    if (!op.result) {
        op.result = op.operand1;
        return;
    }
    if (op.result != op.operand1)
        *op.result = *op.operand1;
}

void OpMemberWithoutObjectFunctions(TParserOperation& op)
{
    if (op.object)
        ObjectHandles::instance().object(*op.object);
}

OperationHandler OperationHandlerFor(uint8_t code)
{
    switch (code) {
    case 2:
        return &opNegate;
    case 3:
        return &opAdd;
    case 4:
        return &opSub;
    case 5:
        return &opMul;
    case 6:
        return &opDiv;
    case 7:
        return &opMod;
    case 8:
        return &opIntDiv;
    case 9:
        return &opIntPower;
    case 10:
        return &opPower;
    case 11:
        return &opSquare;
    case 12:
        return &opCube;
    case 13:
        return &opFourth;
    case 14:
        return &opLess;
    case 15:
        return &opLessEqual;
    case 16:
        return &opGreater;
    case 17:
        return &opGreaterEqual;
    case 18:
        return &opEqual;
    case 19:
        return &opNotEqual;
    case 20:
        return &opXor;
    case 21:
        return &opOr;
    case 22:
        return &opAnd;
    case 23:
        return &opNot;
    case 24:
        return &opComplement;
    case 25:
        return &opShl;
    case 26:
        return &opShr;
    case 35:
        return &opElementRead;
    case 36:
        return &opElementStore;
    case 37:
        return &OpCopy;
    default:
        return &OpNothing;
    }
}

} // namespace expr
