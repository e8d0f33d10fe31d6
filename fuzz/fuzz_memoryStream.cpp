// A file a script loads into a memory stream (LoadFromFile, LoadFromStream from a file stream), then drives
// with positions, sizes and counts that come from the script: the second part of the input is a list of
// operations, each checked against a plain model of the stream's bytes and position.
#include "expr/classes/StreamClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

FUZZ_SET_UP()

namespace {

// The allocation limit of the run: sizes past it are refused.
constexpr size_t Limit = 1 << 20;

struct Model
{
    std::vector<uint8_t> bytes;
    int64_t position = 0;
};

bool same(expr::MemoryStreamObject& stream, const Model& model)
{
    if (stream.size() != int64_t(model.bytes.size()) || stream.position() != model.position)
        return false;
    if (model.bytes.empty())
        return stream.memory() == 0;
    const std::span<uint8_t> seen =
        expr::EngineResources::bytes(expr::Value::fromInt(int32_t(stream.memory())), int64_t(model.bytes.size()));
    return std::equal(seen.begin(), seen.end(), model.bytes.begin(), model.bytes.end());
}

QString state(expr::MemoryStreamObject& stream, const Model& model)
{
    return QStringLiteral("size %1/%2 position %3/%4")
        .arg(stream.size())
        .arg(model.bytes.size())
        .arg(stream.position())
        .arg(model.position);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::parts(fuzz::bytesOf(data, size), 2);
    const QString path = fuzz::writeScratch(QStringLiteral("stream.bin"), parts[0]);
    const std::vector<uint8_t> file(parts[0].begin(), parts[0].end());

    // Both loaders give the file's bytes, positioned at the start.
    expr::MemoryStreamObject stream(expr::MemoryStreamClass());
    Model model{file, 0};
    stream.loadFromFile(path.toStdString());
    FUZZ_CHECK("load-from-file", same(stream, model), state(stream, model));
    {
        expr::FileStreamObject source(expr::FileStreamClass());
        source.open(path.toStdString(), 0);
        source.seek(int64_t(file.size() / 2), 0);
        expr::MemoryStreamObject loaded(expr::MemoryStreamClass());
        loaded.loadFromStream(source);
        FUZZ_CHECK("load-from-stream", same(loaded, model), state(loaded, model));
    }

    // Operations with the values a script could pass (32-bit, sign-extended), under a small allocation limit so
    // that a run stays quick. A refused operation raises an engine error and changes nothing.
    expr::RunLimits limits{0, Limit, false};
    const expr::RunLimitsScope scope(limits);
    fuzz::Program program(parts[1]);
    int steps = 0;
    while (!program.done() && ++steps <= 64) {
        const uint8_t op = program.byte() % 7;
        Model next = model;
        bool refuse = false;
        // Bytes written at the model's position: grows the model, or refuses past the limit or before the start.
        auto put = [&](const uint8_t* bytes, int64_t n) {
            if (n <= 0)
                return;
            const int64_t end = next.position + n;
            if (next.position < 0 || (end > int64_t(Limit) && end > int64_t(next.bytes.size()))) {
                refuse = true;
                return;
            }
            if (end > int64_t(next.bytes.size()))
                next.bytes.resize(size_t(end), 0);
            std::copy_n(bytes, n, next.bytes.begin() + next.position);
            next.position = end;
        };
        bool refused = false;
        try {
            switch (op) {
            case 0: { // Seek
                const int32_t offset = program.number();
                const int origin = program.byte() % 3;
                const int64_t base = origin == 1 ? next.position : origin == 2 ? int64_t(next.bytes.size()) : 0;
                next.position = base + offset;
                FUZZ_CHECK("seek", stream.seek(offset, origin) == next.position, state(stream, next));
                break;
            }
            case 1: { // Read
                const int32_t count = program.number() & 0xFFFF;
                std::vector<uint8_t> buffer(size_t(count), 0xEE);
                int64_t expected = 0;
                if (next.position >= 0 && next.position < int64_t(next.bytes.size()))
                    expected = std::min<int64_t>(count, int64_t(next.bytes.size()) - next.position);
                const int64_t got = stream.read(buffer);
                FUZZ_CHECK("read-count", got == expected, state(stream, next) + QStringLiteral(" read %1").arg(got));
                FUZZ_CHECK("read-bytes",
                           got != expected || expected == 0 ||
                               std::equal(buffer.begin(), buffer.begin() + got, next.bytes.begin() + next.position),
                           state(stream, next));
                next.position += expected;
                break;
            }
            case 2: { // Write; a write the stream cannot take writes nothing
                const int32_t count = program.number() & 0x3FFF;
                const std::vector<uint8_t> buffer(size_t(count), program.byte());
                put(buffer.data(), count);
                const bool refusedWrite = refuse;
                refuse = refuse && next.position >= 0; // before the start: nothing written, no error
                const int64_t written = stream.write(buffer);
                if (refusedWrite && !refuse)
                    FUZZ_CHECK("write-count", written == 0, state(stream, next));
                else
                    FUZZ_CHECK("write-count", written == count, state(stream, next));
                break;
            }
            case 3: { // SetSize
                const int32_t wanted = program.number() % 0x20000;
                refuse = wanted < 0;
                if (!refuse) {
                    next.bytes.resize(size_t(wanted), 0);
                    next.position = std::min<int64_t>(next.position, wanted);
                }
                stream.setSize(wanted);
                break;
            }
            case 4: // Clear
                next = Model{};
                stream.clear();
                break;
            case 5: { // SaveToStream into a copy, which then holds the same bytes
                expr::MemoryStreamObject copy(expr::MemoryStreamClass());
                stream.saveToStream(copy);
                copy.seek(0, 0);
                const Model copied{next.bytes, 0};
                FUZZ_CHECK("save-to-stream", same(copy, copied), state(copy, copied));
                break;
            }
            default: { // CopyFrom the loaded file: a count, or 0 for the whole source
                expr::MemoryStreamObject source(expr::MemoryStreamClass());
                source.loadFromFile(path.toStdString());
                const int64_t count = program.byte() % 2 ? 0 : std::min<int64_t>(program.byte(), int64_t(file.size()));
                put(file.data(), count == 0 ? int64_t(file.size()) : count);
                stream.copyFrom(source, count);
                break;
            }
            }
        } catch (const expr::Exception&) {
            refused = true;
        }
        FUZZ_CHECK("refusal", refused == refuse, state(stream, next) + QStringLiteral(" op %1").arg(op));
        if (!refused)
            model = std::move(next);
        FUZZ_CHECK("model", same(stream, model), state(stream, model) + QStringLiteral(" op %1").arg(op));
        if (!same(stream, model))
            break;
    }
    QFile::remove(path);
    return 0;
}
