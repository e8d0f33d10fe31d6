// A file's lines read one at a time, whole or in pieces, and decoded piece by piece: whatever pieces the device
// hands over, the lines are those of the whole text split at once, and their texts those of each line decoded
// whole.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "tests/support/TrickleDevice.h"

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte sets the size of the device's pieces (1 to 256 bytes); the rest is the file.
    if (size == 0)
        return 0;
    const qint64 step = qint64(data[0]) + 1;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    const QList<QByteArray> expected = Gbk::splitLines(bytes);

    TrickleDevice device(bytes, step);
    if (!device.open(QIODevice::ReadOnly))
        fuzz::fail("line-reader", QStringLiteral("the device did not open"));
    Gbk::LineReader reader(device);
    QList<QByteArray> lines;
    QByteArray line;
    while (reader.next(line)) {
        lines.append(line);
        FUZZ_CHECK("line-reader-lines", lines.size() <= expected.size(),
                   QStringLiteral("more lines than %1").arg(expected.size()));
    }
    FUZZ_CHECK("line-reader-lines", lines == expected,
               QStringLiteral("%1 lines read, %2 expected, pieces of %3 bytes")
                   .arg(lines.size())
                   .arg(expected.size())
                   .arg(step));
    FUZZ_CHECK("line-reader-end", !reader.failed() && !reader.next(line), QStringLiteral("read past the end"));

    TrickleDevice again(bytes, step);
    again.open(QIODevice::ReadOnly);
    Gbk::LineReader pieces(again);
    Gbk::PieceDecoder decoder;
    QByteArrayView piece;
    bool lineEnds = false;
    qsizetype at = 0;
    QByteArray joined;
    QString text;
    while (pieces.nextPiece(piece, lineEnds)) {
        joined.append(piece.data(), piece.size());
        text += decoder.decode(piece);
        if (!lineEnds)
            continue;
        text += decoder.finish();
        FUZZ_CHECK("line-reader-pieces", at < expected.size() && joined == expected[at],
                   QStringLiteral("line %1 differs in pieces of %2 bytes").arg(at + 1).arg(step));
        FUZZ_CHECK("line-reader-decoded", text == Gbk::decode(expected[at]),
                   QStringLiteral("line %1 decodes differently in pieces of %2 bytes").arg(at + 1).arg(step));
        ++at;
        joined.clear();
        text.clear();
    }
    FUZZ_CHECK("line-reader-pieces", at == expected.size() && joined.isEmpty(),
               QStringLiteral("%1 lines in pieces, %2 expected").arg(at).arg(expected.size()));

    // Within bounds the input reaches (lines of 1 to 32 bytes, files of 1 to 1024 bytes and 1 to 64 lines, from the
    // step), the reader stops at the first line past them, the lines' first (findTextDamage): every line before it
    // is handed out whole, the damaged one only when its line end alone passes the file's bound, and no more of the
    // device is taken than the piece that holds the byte past the bound.
    TextBounds bounds;
    bounds.lineBytes = step % 32 + 1;
    bounds.fileBytes = (step * 7) % 1024 + 1;
    bounds.fileLines = step % 64 + 1;
    const std::optional<TextDamage> damage = findTextDamage(bytes, bounds);
    const QList<QByteArray> before = Gbk::splitLines(bytes.first(damage ? damage->offset : bytes.size()));
    TrickleDevice bounded(bytes, step);
    bounded.open(QIODevice::ReadOnly);
    Gbk::LineReader within(bounded, bounds);
    QList<QByteArray> got;
    while (within.next(line))
        got.append(line);
    FUZZ_CHECK("line-reader-bounds", within.damage() == damage,
               QStringLiteral("stopped at line %1, the first past the bounds is %2")
                   .arg(within.damage() ? within.damage()->line : 0)
                   .arg(damage ? damage->line : 0));
    const bool lastLineEnd = damage && damage->kind == TextDamage::Kind::LargeFile;
    FUZZ_CHECK("line-reader-bounds",
               got.mid(0, before.size()) == before && got.size() <= before.size() + (lastLineEnd ? 1 : 0),
               QStringLiteral("%1 lines handed out, %2 before the damage").arg(got.size()).arg(before.size()));
    const qint64 last = damage ? textDamageByte(*damage, bounds) : qint64(bytes.size());
    FUZZ_CHECK("line-reader-bounds", bounded.handedOut() <= last + step,
               QStringLiteral("took %1 bytes, the bound is passed at byte %2").arg(bounded.handedOut()).arg(last));

    // The same bytes behind a UTF-16 mark, of either order, read as UTF-8 in pieces: the lines of the text up to the
    // first that passes the bounds (in the UTF-8 a reader holds) or holds a broken unit, which the reading of the
    // whole bytes finds too, at the same line and file offset; no more taken than the bytes of the UTF-8 up to there.
    for (const bool bigEndian : {false, true}) {
        const QByteArray utf16 = (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + bytes;
        const Gbk::TextEncoding encoding = Gbk::detectEncoding(utf16);
        const std::optional<TextDamage> found = Gbk::findDamage(utf16, bounds);
        TrickleDevice trickle(utf16, step);
        trickle.open(QIODevice::ReadOnly);
        Gbk::LineReader reader(trickle, bounds);
        reader.readAs(encoding);
        QStringList read;
        // Decoded as the readers decode a UTF-16 file's lines: a U+FEFF that begins a line is text (fromUtf8 would
        // drop it).
        while (reader.next(line))
            read.append(Gbk::decode(line, Gbk::Encoding::Utf8));
        FUZZ_CHECK("line-reader-utf16", reader.damage() == found && (found || encoding.readable),
                   QStringLiteral("stopped at line %1, the whole bytes at %2")
                       .arg(reader.damage() ? reader.damage()->line : 0)
                       .arg(found ? found->line : 0));
        const QStringList lines = Gbk::splitLines(Gbk::decodeText(utf16.first(found ? found->offset : utf16.size())));
        FUZZ_CHECK("line-reader-utf16",
                   read.mid(0, lines.size()) == lines &&
                       read.size() <= lines.size() + (found && found->kind != TextDamage::Kind::ManyLines ? 1 : 0),
                   QStringLiteral("%1 lines handed out, %2 before the damage").arg(read.size()).arg(lines.size()));
        // A held byte is at most two of the file's, and a reader takes a unit and a piece beyond (and the piece
        // that held the mark).
        const qint64 held = !found ? utf16.size()
                            : found->kind == TextDamage::Kind::LargeFile ? 2 * bounds.fileBytes + 4
                                                                         : found->offset + 2 * bounds.lineBytes + 4;
        FUZZ_CHECK("line-reader-utf16", trickle.handedOut() <= held + 2 * step,
                   QStringLiteral("took %1 bytes of UTF-16").arg(trickle.handedOut()));
    }
    return 0;
}
