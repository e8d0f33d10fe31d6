// The text decoding every reader uses: whole texts and line by line must agree.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QStringList>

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

    // Written and read as a file, line ends become CR LF and the text stays.
    const QString path = fuzz::scratchPath(QStringLiteral("g.txt"));
    if (!Gbk::writeText(path, text))
        fuzz::fail("gbk-write", path);
    QString read;
    if (!Gbk::readText(path, read))
        fuzz::fail("gbk-write", path);
    QString expected = Gbk::decode(encoded);
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    expected.replace(u'\r', u'\n');
    FUZZ_CHECK("gbk-file-round-trip", read == expected, QStringLiteral("the file reads differently"));
    QStringList lines;
    if (!Gbk::readLines(path, lines))
        fuzz::fail("gbk-write", path);
    FUZZ_CHECK("gbk-file-round-trip", lines == Gbk::splitLines(expected), QStringLiteral("lines differ"));
    return 0;
}
