// The engine's format pictures (Format, FormatFloat, FormatCurr, FormatDateTime, FormatMaskText): a picture
// comes from the user's expression text.
#include "expr/value/EngineErrors.h"
#include "expr/value/Formatters.h"
#include "expr/value/RunMemory.h"
#include "expr/value/Value.h"
#include "expr/value/parstype.h"
#include "fuzz/FuzzSupport.h"

#include <string_view>

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> texts = fuzz::parts(fuzz::bytesOf(data, size), 2);
    const std::string_view picture(texts[0].constData(), std::size_t(texts[0].size()));
    const std::string_view value(texts[1].constData(), std::size_t(texts[1].size()));
    static const std::vector<expr::Value> values = {expr::Value::fromInt(-7), expr::Value::fromDouble(1234.5678),
                                                    expr::Value::fromText(QStringLiteral("红球")),
                                                    expr::Value::fromCurrencyScaled(-123456789)};
    const expr::TVarRecArray records = expr::ArgsFromValues(values, 0, int(values.size()));
    // Under a string limit, as an evaluation runs them (1 MiB there): a longer result, or a width or precision
    // past it, is refused before it is made, so that no input fills hundreds of megabytes.
    expr::RunLimits limits{0, size_t(1) << 20, false};
    const expr::RunLimitsScope scope(limits);
    // A picture the engine refuses raises its message; anything else is a fault.
    try {
        expr::formats::Format(picture, records.records.data(), int(records.records.size()));
    } catch (const expr::Exception&) {
    }
    try {
        expr::formats::FormatFloat(picture, -1234.5678);
        expr::formats::FormatFloat(picture, 0.0);
        expr::formats::FormatCurr(picture, 98765432109876);
    } catch (const expr::Exception&) {
    }
    try {
        expr::formats::FormatDateTime(picture, 45000.75);
    } catch (const expr::Exception&) {
    }
    try {
        expr::formats::FormatMaskText(picture, value);
    } catch (const expr::Exception&) {
    }
    return 0;
}
