#pragma once

#include "expr/value/EngineErrors.h"
#include "expr/value/Value.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

// The stored properties of the engine's components: a sequence of typed values (lists, identifiers,
// strings, integers, variants) that a component writes and reads back in the same order.
namespace expr {

enum class TStreamValue : uint8_t { EndOfList = 0, List, Ident, String, Integer, Variant };

// A stream that does not hold what the reader asks for.
class EReadError : public Exception
{
    using Exception::Exception;
};

class TPropertyWriter
{
public:
    void WriteListBegin() { put(TStreamValue::List); }
    void WriteListEnd() { put(TStreamValue::EndOfList); }
    void WriteIdent(std::string_view name);
    void WriteString(std::string_view text);
    void WriteInteger(int32_t value);
    // Arrays, objects and references have no stored form (EReadError).
    void WriteValue(const Value& value);
    const QByteArray& data() const { return m_data; }

private:
    void put(TStreamValue tag) { m_data.append(char(tag)); }
    void putBytes(std::string_view bytes);
    void putInt64(int64_t value);

    QByteArray m_data;
};

class TPropertyReader
{
public:
    explicit TPropertyReader(QByteArray data) : m_data(std::move(data)) {}

    // The kind of the next value; EndOfList also at the end of the data.
    TStreamValue NextValue() const;
    bool EndOfList() const { return NextValue() == TStreamValue::EndOfList; }
    bool AtEnd() const { return m_position >= m_data.size(); }
    void ReadListBegin() { expect(TStreamValue::List); }
    void ReadListEnd() { expect(TStreamValue::EndOfList); }
    std::string ReadIdent();
    std::string ReadString();
    int32_t ReadInteger();
    Value ReadValue();

private:
    void expect(TStreamValue tag);
    std::string takeBytes();
    int64_t takeInt64();

    QByteArray m_data;
    qsizetype m_position = 0;
};

} // namespace expr
