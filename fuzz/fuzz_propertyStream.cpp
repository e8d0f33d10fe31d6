// The stored properties of the engine's components: the user library's items, the variables stored as children
// of a form, and a list of variables, each read from any bytes, written back and read again; and values of
// every stored kind written and read back. An error is the engine's own, and what a writer wrote reads back the
// same.
#include "expr/run/UserLib.h"
#include "expr/run/Vars.h"
#include "expr/value/PropertyStream.h"
#include "fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

FUZZ_SET_UP()

namespace {

struct Library
{
    expr::TEPUserLib library;
    void read(expr::TPropertyReader& reader)
    {
        while (!reader.AtEnd()) {
            const std::string property = reader.ReadIdent();
            library.ReadProperty(property, reader);
        }
    }
    void write(expr::TPropertyWriter& writer) const { library.WriteProperties(writer); }
};

struct Children
{
    expr::TEngineComponent form;
    expr::TEPVars* vars = new expr::TEPVars(&form);
    void read(expr::TPropertyReader& reader) { vars->ReadChildren(reader, &form); }
    void write(expr::TPropertyWriter& writer) const { vars->WriteChildren(writer, &form); }
};

struct List
{
    expr::TEPVars vars;
    void read(expr::TPropertyReader& reader) { vars.VarList().ReadVariables(reader, nullptr); }
    void write(expr::TPropertyWriter& writer) const { vars.VarList().WriteVariables(writer); }
};

QByteArray written(const auto& component)
{
    expr::TPropertyWriter writer;
    component.write(writer);
    return writer.data();
}

// What a read of the bytes keeps (all of it, or what came before an error) is written; that writing reads back
// whole, without an error, and is written again the same.
template <typename Component> void roundTrip(const char* property, const QByteArray& bytes)
{
    Component first;
    expr::TPropertyReader reader(bytes);
    try {
        first.read(reader);
    } catch (const expr::Exception&) {
    }
    const QByteArray once = written(first);
    Component second;
    expr::TPropertyReader again(once);
    try {
        second.read(again);
    } catch (const expr::Exception& e) {
        fuzz::fail(property, QStringLiteral("the writing does not read back: ") + e.text());
    }
    FUZZ_CHECK(property, again.AtEnd(), QStringLiteral("the writing reads back only in part"));
    FUZZ_CHECK(property, written(second) == once, QStringLiteral("the writing reads back differently"));
}

enum class Kind { ListBegin, ListEnd, Ident, String, Integer, Value };

struct Item
{
    Kind kind;
    std::string text;
    int32_t number = 0;
    expr::Value value;
};

expr::Value madeValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0:
        return expr::Value();
    case 1:
        return expr::Value::makeNull();
    case 2:
        return expr::Value::fromShortInt(in.ConsumeIntegral<int8_t>());
    case 3:
        return expr::Value::fromByte(in.ConsumeIntegral<uint8_t>());
    case 4:
        return expr::Value::fromSmallInt(in.ConsumeIntegral<int16_t>());
    case 5:
        return expr::Value::fromWord(in.ConsumeIntegral<uint16_t>());
    case 6:
        return expr::Value::fromInt(in.ConsumeIntegral<int32_t>());
    case 7:
        return expr::Value::fromLongWord(in.ConsumeIntegral<uint32_t>());
    case 8:
        return expr::Value::fromInt64(in.ConsumeIntegral<int64_t>());
    case 9:
        return expr::Value::fromCurrencyScaled(in.ConsumeIntegral<int64_t>());
    case 10:
        return expr::Value::fromBool(in.ConsumeBool());
    case 11:
        return expr::Value::fromSingle(in.ConsumeFloatingPoint<float>());
    case 12:
        return expr::Value::fromDouble(in.ConsumeFloatingPoint<double>());
    case 13:
        return expr::Value::fromDate(in.ConsumeFloatingPoint<double>());
    case 14:
        return expr::Value::fromBytes(in.ConsumeRandomLengthString(64));
    default:
        return expr::Value::fromOleBytes(in.ConsumeRandomLengthString(64));
    }
}

// Values of every kind the stream stores, written one after the other and read back in the same order: each
// reads back as it was written (compared by writing both), and the stream ends where the writing does.
void primitives(FuzzedDataProvider& in)
{
    std::vector<Item> items;
    expr::TPropertyWriter writer;
    while (in.remaining_bytes() > 0 && items.size() < 64) {
        Item item{Kind(in.ConsumeIntegralInRange(0, 5)), {}, 0, {}};
        switch (item.kind) {
        case Kind::ListBegin:
            writer.WriteListBegin();
            break;
        case Kind::ListEnd:
            writer.WriteListEnd();
            break;
        case Kind::Ident:
            item.text = in.ConsumeRandomLengthString(32);
            writer.WriteIdent(item.text);
            break;
        case Kind::String:
            item.text = in.ConsumeRandomLengthString(64);
            writer.WriteString(item.text);
            break;
        case Kind::Integer:
            item.number = in.ConsumeIntegral<int32_t>();
            writer.WriteInteger(item.number);
            break;
        case Kind::Value:
            item.value = madeValue(in);
            writer.WriteValue(item.value);
            break;
        }
        items.push_back(std::move(item));
    }
    expr::TPropertyReader reader(writer.data());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const QString at = QStringLiteral("item %1").arg(i);
        try {
            switch (item.kind) {
            case Kind::ListBegin:
                FUZZ_CHECK("stream-values", reader.NextValue() == expr::TStreamValue::List, at);
                reader.ReadListBegin();
                break;
            case Kind::ListEnd:
                FUZZ_CHECK("stream-values", reader.EndOfList(), at);
                reader.ReadListEnd();
                break;
            case Kind::Ident:
                FUZZ_CHECK("stream-values", reader.ReadIdent() == item.text, at);
                break;
            case Kind::String:
                FUZZ_CHECK("stream-values", reader.ReadString() == item.text, at);
                break;
            case Kind::Integer:
                FUZZ_CHECK("stream-values", reader.ReadInteger() == item.number, at);
                break;
            case Kind::Value: {
                const expr::Value read = reader.ReadValue();
                expr::TPropertyWriter expected;
                expected.WriteValue(item.value);
                expr::TPropertyWriter seen;
                seen.WriteValue(read);
                FUZZ_CHECK("stream-values", seen.data() == expected.data(), at);
                FUZZ_CHECK("stream-values", read.type() == item.value.type(), at);
                break;
            }
            }
        } catch (const expr::Exception& e) {
            fuzz::fail("stream-values", at + QStringLiteral(": ") + e.text());
        }
    }
    FUZZ_CHECK("stream-values", reader.AtEnd(), QStringLiteral("bytes left after the last item"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    roundTrip<Library>("stream-library", bytes);
    roundTrip<Children>("stream-children", bytes);
    roundTrip<List>("stream-list", bytes);
    FuzzedDataProvider in(data, size);
    primitives(in);
    return 0;
}
