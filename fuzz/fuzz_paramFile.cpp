// A file a script loads into a query parameter (TParam.LoadFromFile), as any type the script names, then reads
// back through the parameter's members. The parameter holds the file's bytes, whatever the type; a file longer
// than the run's string limit is refused with the engine's error before it is read whole; every member that
// converts the bytes fails, if it fails, with an error of the engine.
#include "expr/value/RunMemory.h"
#include "fuzz/EngineScripts.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

FUZZ_SET_UP()

namespace {

// Every member that reads the value, each converting the bytes its own way.
const char* const Readers[] = {"AsBCD",      "AsBlob", "AsMemo",     "AsString", "NativeStr", "Text",       "AsBoolean",
                               "AsCurrency", "AsDate", "AsDateTime", "AsFloat",  "AsInteger", "AsSmallInt", "AsTime",
                               "AsWord",     "Bound",  "IsNull",     "DataType", "ParamType", "Name"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::parts(fuzz::bytesOf(data, size), 2);
    const QByteArray& file = parts[0];
    const QByteArray& control = parts[1];
    const int type = control.size() > 0 ? int(int8_t(control[0])) : 1;
    const QString path = fuzz::writeScratch(QStringLiteral("param.bin"), file);
    const QString load = QStringLiteral("X := P.LoadFromFile(\"%1\", %2)").arg(path).arg(type);

    // Made once: the class registry takes longer to make than all the rest of an input.
    static fuzz::EngineScripts s({"P", "Q", "M", "G", "X"}, true);
    constexpr size_t StringLimit = size_t(1) << 20;
    expr::RunLimits limits{1000000, StringLimit, false};
    const expr::RunLimitsScope scope(limits);
    s.run(QStringLiteral("P := [TParam].Create(0, 1); M := [TMemoryStream].Create; Q := [TParam].Create(0, 1)"));
    // One byte too long for the run (a file longer than the script's own texts): refused, and the parameter keeps
    // what it held.
    if (file.size() > 256) {
        limits.maxStringBytes = size_t(file.size() - 1);
        const QString refused = s.errorOf(load);
        FUZZ_CHECK("param-bound", refused == QLatin1String(expr::StringLimitText), refused);
        limits.maxStringBytes = StringLimit;
        limits.exceeded = false;
        FUZZ_CHECK("param-bound", s.run(QStringLiteral("P.IsNull")).deref().boolValue(), QStringLiteral("not kept"));
    }
    const QString loaded = s.errorOf(load);
    FUZZ_CHECK("param-file", loaded.isEmpty(), loaded);
    const std::string bytes = file.toStdString();
    FUZZ_CHECK("param-file", s.bytes(QStringLiteral("P.AsString")) == bytes, QStringLiteral("AsString"));
    FUZZ_CHECK("param-file", expr::toInt32(s.run(QStringLiteral("P.GetDataSize"))) == file.size(),
               QStringLiteral("GetDataSize"));
    FUZZ_CHECK("param-file", expr::toInt32(s.run(QStringLiteral("P.DataType"))) == type, QStringLiteral("type"));
    // The same bytes through a stream, both ways.
    s.run(QStringLiteral("X := P.GetData(M); M.Position := 0; X := Q.LoadFromStream(M, %1)").arg(type));
    FUZZ_CHECK("param-stream", expr::toInt32(s.run(QStringLiteral("M.Size"))) == file.size(),
               QStringLiteral("GetData"));
    FUZZ_CHECK("param-stream", s.bytes(QStringLiteral("Q.AsString")) == bytes, QStringLiteral("LoadFromStream"));
    s.run(QStringLiteral("M.Position := 0; X := Q.SetBlobData(M, %1)").arg(file.size()));
    FUZZ_CHECK("param-stream", s.bytes(QStringLiteral("Q.AsString")) == bytes, QStringLiteral("SetBlobData"));
    for (const char* reader : Readers)
        s.errorOf(QStringLiteral("P.") + QLatin1String(reader));
    s.run(QStringLiteral("X := Q.Assign(P); X := P.Clear; X := P.Free; X := Q.Free; X := M.Free"));
    QFile::remove(path);
    return 0;
}
