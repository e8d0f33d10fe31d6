// The text decoding every reader uses: whole texts and line by line must agree, the encoding of a file is decided by
// its bytes, alike on a device and whole, and what the one writer saves of any text reads back as that text through
// every reader.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "platform/TextWriting.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

namespace {

QString shownUnits(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += QStringLiteral("%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString text = Gbk::decode(bytes);

    // Line ends are ASCII and never part of a character: splitting before or after decoding gives the same
    // lines, which is what the readers that decode line by line rely on.
    const QStringList textLines = Gbk::splitLines(text);
    const QList<QByteArray> byteLines = Gbk::splitLines(bytes);
    FUZZ_CHECK("gbk-lines", textLines.size() == byteLines.size(),
               QStringLiteral("%1 lines decoded, %2 lines of bytes").arg(textLines.size()).arg(byteLines.size()));
    Gbk::Codec codec;
    for (qsizetype i = 0; i < std::min(textLines.size(), byteLines.size()); ++i) {
        const QString line = codec.decode(byteLines[i]);
        FUZZ_CHECK("gbk-lines", line == textLines[i], QStringLiteral("line %1 decodes differently").arg(i + 1));
        FUZZ_CHECK("gbk-lines", line == Gbk::decode(byteLines[i]), QStringLiteral("line %1: codec").arg(i + 1));
    }

    // Once decoded, a text encodes and decodes to itself wherever GBK has its characters; a second round
    // changes nothing at all.
    const QByteArray encoded = Gbk::encode(text);
    FUZZ_CHECK("gbk-round-trip", Gbk::encode(Gbk::decode(encoded)) == encoded,
               QStringLiteral("a second round changes the bytes"));
    FUZZ_CHECK("gbk-round-trip", codec.encode(text) == encoded, QStringLiteral("codec encodes differently"));

    // The encoding of a file is decided on its whole bytes, in pieces as at once: UTF-16 by its mark alone; UTF-8 only
    // for valid UTF-8 after a byte order mark or holding other than ASCII, and without a mark not when it gives a code
    // point no one assigned or one of private use while GBK reads the bytes whole; neither only for bytes that GBK
    // too reads with broken characters.
    const Gbk::TextEncoding found = Gbk::detectEncoding(bytes);
    Gbk::EncodingScan scan;
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(static_cast<unsigned char>(bytes.front())) % bytes.size();
    scan.add(QByteArrayView(bytes).first(cut));
    scan.add(QByteArrayView(bytes).sliced(cut));
    FUZZ_CHECK("encoding-pieces", scan.result() == found, QStringLiteral("cut at %1").arg(cut));
    // A streaming reader decides on the device as the writer's read-back decides on the bytes.
    QBuffer whole;
    whole.setData(bytes);
    whole.open(QIODevice::ReadOnly);
    Gbk::TextEncoding streamed;
    FUZZ_CHECK("encoding-pieces", Gbk::detectEncoding(whole, streamed) && streamed == found && whole.pos() == 0,
               QStringLiteral("read from a device"));
    const std::optional<Gbk::Encoding> utf16 = Gbk::utf16Mark(bytes);
    const QByteArray rest = bytes.sliced(found.bomBytes);
    FUZZ_CHECK("encoding-mark",
               found.bomBytes == (bytes.startsWith("\xEF\xBB\xBF") ? 3 : utf16 ? 2 : 0) &&
                   (utf16 ? found.encoding == *utf16 : !Gbk::isUtf16(found.encoding)),
               QString());
    const qint64 brokenLine = Gbk::brokenLine(bytes);
    FUZZ_CHECK("encoding-broken-line",
               (brokenLine > 0) == !found.readable &&
                   brokenLine <= Gbk::splitLines(Gbk::decodeText(bytes)).size() + 1,
               QStringLiteral("line %1").arg(brokenLine));
    const bool nonAscii = std::any_of(rest.begin(), rest.end(), [](char c) { return c & 0x80; });
    const auto foreign = [](const QString& text) { return Gbk::holdsForeign(text); };
    if (utf16) {
        // Whole UTF-16 reads back to its bytes; its text as a line reader gives it, in any pieces, is the same.
        const QString text = Gbk::decode(rest, *utf16);
        QStringEncoder encoder(*utf16 == Gbk::Encoding::Utf16Le ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE);
        FUZZ_CHECK("encoding-utf16", !found.readable || QByteArray(encoder(text)) == rest,
                   QStringLiteral("read as UTF-16"));
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        Gbk::Utf16Device utf8(device, *utf16);
        const QByteArray converted = utf8.readAll();
        FUZZ_CHECK("encoding-utf16", (!found.readable || converted == text.toUtf8()) &&
                                         (utf8.brokenAt() < 0) == found.readable,
                   QStringLiteral("converted to UTF-8 differently"));
    } else if (found.encoding == Gbk::Encoding::Utf8) {
        const QString utf8 = Gbk::decode(rest, Gbk::Encoding::Utf8);
        FUZZ_CHECK("encoding-utf8", utf8.toUtf8() == rest && (nonAscii || found.bomBytes > 0),
                   QStringLiteral("read as UTF-8"));
        FUZZ_CHECK("encoding-utf8", found.bomBytes > 0 || !foreign(utf8) || Gbk::decode(rest).contains(QChar(0xFFFD)),
                   QStringLiteral("read as UTF-8 of characters no one assigned, GBK reading it whole"));
    } else {
        FUZZ_CHECK("encoding-gbk", Gbk::decode(rest).contains(QChar(0xFFFD)) == !found.readable,
                   QStringLiteral("readable %1").arg(found.readable));
        // Bytes that are valid UTF-8 holding a character of three or four bytes are never taken for GBK, unless that
        // reading gives a code point no one assigned or one of private use.
        const QString utf8 = Gbk::decode(rest, Gbk::Encoding::Utf8);
        const bool longChar = std::any_of(utf8.begin(), utf8.end(), [](QChar c) { return c.unicode() > 0x7FF; });
        FUZZ_CHECK("encoding-gbk", !longChar || utf8.toUtf8() != rest || (found.bomBytes == 0 && foreign(utf8)),
                   QStringLiteral("valid UTF-8 read as GBK"));
    }
    // The text an editor saves of a readable file, in UTF-8 with or without a mark and in UTF-16, reads as the same
    // text.
    if (found.readable) {
        const QString shown = Gbk::decodeText(bytes);
        // (A text that begins with U+FEFF begins with the mark once saved; one of characters below U+0800 only is
        // GBK too once saved without it, as is one with a character no one assigned that GBK reads whole.)
        const bool longChar = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() > 0x7FF; });
        FUZZ_CHECK("encoding-editor",
                   Gbk::decodeText(shown.toUtf8()) == shown || shown.startsWith(QChar(0xFEFF)) || !longChar ||
                       foreign(shown),
                   QStringLiteral("saved as UTF-8"));
        FUZZ_CHECK("encoding-editor", Gbk::decodeText("\xEF\xBB\xBF" + shown.toUtf8()) == shown,
                   QStringLiteral("saved as UTF-8 with a mark"));
        for (const auto converter : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            QStringEncoder encoder(converter, QStringConverter::Flag::WriteBom);
            FUZZ_CHECK("encoding-editor", Gbk::decodeText(encoder(shown)) == shown,
                       QStringLiteral("saved as UTF-16"));
        }
    }

    // What the one writer of text files saves of a text reads back as that text, line ends aside, through the
    // writer's own read-back and a streaming reader alike: the GBK text of the bytes and, when they are readable, the
    // text of their own encoding (UTF-16 too, a code point no one assigned too), whatever its characters (GBK that
    // would begin with a UTF-16 mark, or pass for UTF-8, is saved in UTF-8). (Broken UTF-16 decodes with its lone
    // surrogates, which no reader hands on: it ends a reading there.)
    QStringList texts{text};
    if (found.readable)
        texts << Gbk::decodeText(bytes);
    for (const QString& saved : std::as_const(texts)) {
        const QStringList lines = Gbk::splitLines(saved);
        QByteArray written = savedTextBytes(withCrlf(saved)).bytes;
        FUZZ_CHECK("saved-text-read-back", Gbk::splitLines(Gbk::decodeText(written)) == lines,
                   QStringLiteral("read back whole: ") + shownUnits(saved));
        QBuffer device(&written);
        device.open(QIODevice::ReadOnly);
        Gbk::TextEncoding encoding;
        if (!Gbk::detectEncoding(device, encoding))
            fuzz::fail("saved-text-read-back", QStringLiteral("the device"));
        Gbk::LineReader reader(device);
        reader.readAs(encoding);
        Gbk::Codec lineCodec(encoding.encoding);
        QStringList streamed;
        QByteArray line;
        while (reader.next(line))
            streamed << lineCodec.decode(line);
        FUZZ_CHECK("saved-text-read-back", streamed == lines, QStringLiteral("read back in lines: ") + shownUnits(saved));
    }

    // Written and read as a file, line ends become CR LF and the text stays: the program writes GBK, which reads
    // as GBK unless its bytes happen to be valid UTF-8 too (a few characters of GBK in a row hardly ever are) or
    // begin with the bytes of a byte order mark. (A text whose GBK begins with a UTF-16 mark, U+F8F5 before a
    // character whose first byte is FE or FF, is read as UTF-16, whose units the CR LF moves: no file's text does.)
    if (Gbk::utf16Mark(encoded))
        return 0;
    const QString path = fuzz::scratchPath(QStringLiteral("g.txt"));
    if (!Gbk::writeText(path, text))
        fuzz::fail("gbk-write", path);
    QString read;
    if (!Gbk::readText(path, read))
        fuzz::fail("gbk-write", path);
    QString expected = Gbk::decodeText(encoded);
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    expected.replace(u'\r', u'\n');
    FUZZ_CHECK("gbk-file-round-trip", read == expected, QStringLiteral("the file reads differently"));
    QStringList lines;
    if (!Gbk::readLines(path, lines))
        fuzz::fail("gbk-write", path);
    FUZZ_CHECK("gbk-file-round-trip", lines == Gbk::splitLines(expected), QStringLiteral("lines differ"));
    return 0;
}
