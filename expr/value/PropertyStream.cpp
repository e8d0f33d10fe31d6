/*
 * Serialises property values as tagged records in a byte buffer. The reader takes each tag as one
 * byte and each number as 8 bytes copied in host byte order; byte strings carry an 8-byte length
 * prefix. The reader walks the same layout with m_position and throws EReadError("Invalid property
 * value") on a wrong tag, an unknown type or a truncated record. A variant record holds its type
 * number and then either length-prefixed bytes (string types) or an 8-byte payload; floating
 * values are stored by their bit pattern.
 */
#include "expr/value/PropertyStream.h"

#include <cstring>

namespace expr {

namespace {

constexpr const char* ReadErrorText = "Invalid property value";

} // namespace

void TPropertyWriter::putInt64(int64_t value)
{
    char bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);
    m_data.append(bytes, sizeof bytes);
}

void TPropertyWriter::putBytes(std::string_view bytes)
{
    // The length goes first, so the reader can check it against the remaining bytes before
    // copying.
    putInt64(int64_t(bytes.size()));
    m_data.append(bytes.data(), qsizetype(bytes.size()));
}

void TPropertyWriter::WriteIdent(std::string_view name)
{
    put(TStreamValue::Ident);
    putBytes(name);
}

void TPropertyWriter::WriteString(std::string_view text)
{
    put(TStreamValue::String);
    putBytes(text);
}

void TPropertyWriter::WriteInteger(int32_t value)
{
    put(TStreamValue::Integer);
    putInt64(value);
}

void TPropertyWriter::WriteValue(const Value& value)
{
    // A reference is written as the value it refers to.
    const Value& v = value.deref();
    const uint16_t type = v.type();
    int64_t payload = 0;
    switch (type) {
    case varEmpty:
    case varNull:
        break;
    case varShortInt:
        payload = v.shortIntValue();
        break;
    case varByte:
        payload = v.byteValue();
        break;
    case varSmallint:
        payload = v.smallIntValue();
        break;
    case varWord:
        payload = v.wordValue();
        break;
    case varInteger:
        payload = v.intValue();
        break;
    case varLongWord:
        payload = v.longWordValue();
        break;
    case varInt64:
    case varCurrency:
        payload = v.int64Value();
        break;
    case varBoolean:
        payload = v.boolValue() ? 1 : 0;
        break;
    case varSingle: {
        // A single is widened to double before its bits are stored; the reader narrows it back,
        // and float to double to float is exact.
        const double d = v.singleValue();
        std::memcpy(&payload, &d, sizeof d);
        break;
    }
    case varDouble:
    case varDate: {
        const double d = v.doubleValue();
        std::memcpy(&payload, &d, sizeof d);
        break;
    }
    // String records carry no payload field; the type number is followed directly by the
    // length-prefixed bytes.
    case varString:
    case varOleStr:
        put(TStreamValue::Variant);
        putInt64(type);
        putBytes(v.bytes());
        return;
    default:
        // Any other variant type is refused while writing, with the same read error.
        throw EReadError(ReadErrorText);
    }
    put(TStreamValue::Variant);
    putInt64(type);
    putInt64(payload);
}

TStreamValue TPropertyReader::NextValue() const
{
    // At the end, the reader reports end of list instead of failing, and nothing is consumed.
    if (AtEnd())
        return TStreamValue::EndOfList;
    const auto tag = uint8_t(m_data.at(m_position));
    if (tag > uint8_t(TStreamValue::Variant))
        throw EReadError(ReadErrorText);
    return TStreamValue(tag);
}

void TPropertyReader::expect(TStreamValue tag)
{
    if (AtEnd() || NextValue() != tag)
        throw EReadError(ReadErrorText);
    ++m_position;
}

int64_t TPropertyReader::takeInt64()
{
    // For example, with 5 bytes left the read throws instead of copying past the end.
    if (m_data.size() - m_position < 8)
        throw EReadError(ReadErrorText);
    int64_t value = 0;
    std::memcpy(&value, m_data.constData() + m_position, sizeof value);
    m_position += 8;
    return value;
}

std::string TPropertyReader::takeBytes()
{
    const int64_t size = takeInt64();
    // A forged length is refused before any allocation: with 3 bytes left, a length of 10 throws.
    if (size < 0 || size > m_data.size() - m_position)
        throw EReadError(ReadErrorText);
    std::string bytes(m_data.constData() + m_position, size_t(size));
    m_position += qsizetype(size);
    return bytes;
}

std::string TPropertyReader::ReadIdent()
{
    expect(TStreamValue::Ident);
    return takeBytes();
}

std::string TPropertyReader::ReadString()
{
    expect(TStreamValue::String);
    return takeBytes();
}

int32_t TPropertyReader::ReadInteger()
{
    expect(TStreamValue::Integer);
    const int64_t value = takeInt64();
    // WriteInteger always writes a 32-bit value, so an out-of-range number means a corrupt stream.
    if (value < INT32_MIN || value > INT32_MAX)
        throw EReadError(ReadErrorText);
    return int32_t(value);
}

Value TPropertyReader::ReadValue()
{
    expect(TStreamValue::Variant);
    const int64_t type = takeInt64();
    // The type must be read first, because it decides whether a payload or a byte string follows.
    if (type == varString || type == varOleStr) {
        const std::string bytes = takeBytes();
        return type == varString ? Value::fromBytes(bytes) : Value::fromOleBytes(bytes);
    }
    const int64_t payload = takeInt64();
    double real = 0;
    // The payload is also read as a double up front; only the float cases use that view.
    std::memcpy(&real, &payload, sizeof real);
    switch (type) {
    case varEmpty:
        return Value();
    case varNull:
        return Value::makeNull();
    case varShortInt:
        // Narrowing casts keep the low bits of a payload that is out of range; they do not refuse
        // it.
        return Value::fromShortInt(int8_t(payload));
    case varByte:
        return Value::fromByte(uint8_t(payload));
    case varSmallint:
        return Value::fromSmallInt(int16_t(payload));
    case varWord:
        return Value::fromWord(uint16_t(payload));
    case varInteger:
        return Value::fromInt(int32_t(payload));
    case varLongWord:
        return Value::fromLongWord(uint32_t(payload));
    case varInt64:
        return Value::fromInt64(payload);
    case varCurrency:
        return Value::fromCurrencyScaled(payload);
    case varBoolean:
        return Value::fromBool(payload != 0);
    case varSingle:
        return Value::fromSingle(float(real));
    case varDouble:
        return Value::fromDouble(real);
    case varDate:
        return Value::fromDate(real);
    default:
        throw EReadError(ReadErrorText);
    }
}

} // namespace expr
