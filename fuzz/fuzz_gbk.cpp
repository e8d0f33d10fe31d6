// The text decoding every reader uses: whole texts and line by line must agree, and the encoding of a file is
// decided by its bytes.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QStringList>

#include <algorithm>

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

    // The encoding of a file is decided on its whole bytes, in pieces as at once: UTF-8 only for valid UTF-8 after a
    // byte order mark or holding other than ASCII; neither only for bytes that GBK too reads with broken characters.
    const Gbk::TextEncoding found = Gbk::detectEncoding(bytes);
    Gbk::EncodingScan scan;
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(static_cast<unsigned char>(bytes.front())) % bytes.size();
    scan.add(QByteArrayView(bytes).first(cut));
    scan.add(QByteArrayView(bytes).sliced(cut));
    FUZZ_CHECK("encoding-pieces", scan.result() == found, QStringLiteral("cut at %1").arg(cut));
    const QByteArray rest = bytes.sliced(found.bomBytes);
    FUZZ_CHECK("encoding-mark", found.bomBytes == (bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0), QString());
    const bool nonAscii = std::any_of(rest.begin(), rest.end(), [](char c) { return c & 0x80; });
    if (found.encoding == Gbk::Encoding::Utf8) {
        FUZZ_CHECK("encoding-utf8", Gbk::decode(rest, Gbk::Encoding::Utf8).toUtf8() == rest && (nonAscii || found.bomBytes > 0),
                   QStringLiteral("read as UTF-8"));
    } else {
        FUZZ_CHECK("encoding-gbk", Gbk::decode(rest).contains(QChar(0xFFFD)) == !found.readable,
                   QStringLiteral("readable %1").arg(found.readable));
        // Bytes that are valid UTF-8 holding a character of three or four bytes are never taken for GBK.
        const QString utf8 = Gbk::decode(rest, Gbk::Encoding::Utf8);
        const bool longChar = std::any_of(utf8.begin(), utf8.end(), [](QChar c) { return c.unicode() > 0x7FF; });
        FUZZ_CHECK("encoding-gbk", !longChar || utf8.toUtf8() != rest, QStringLiteral("valid UTF-8 read as GBK"));
    }
    // The text an editor saves of a readable file, in UTF-8 with or without a mark, reads as the same text.
    if (found.readable) {
        const QString shown = Gbk::decodeText(bytes);
        // (A text that begins with U+FEFF begins with the mark once saved; one of characters below U+0800 only is
        // GBK too once saved without it.)
        const bool longChar = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() > 0x7FF; });
        FUZZ_CHECK("encoding-editor",
                   Gbk::decodeText(shown.toUtf8()) == shown || shown.startsWith(QChar(0xFEFF)) || !longChar,
                   QStringLiteral("saved as UTF-8"));
        FUZZ_CHECK("encoding-editor", Gbk::decodeText("\xEF\xBB\xBF" + shown.toUtf8()) == shown,
                   QStringLiteral("saved as UTF-8 with a mark"));
    }

    // Written and read as a file, line ends become CR LF and the text stays: the program writes GBK, which reads
    // as GBK unless its bytes happen to be valid UTF-8 too (a few characters of GBK in a row hardly ever are) or
    // begin with the bytes of a byte order mark.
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
