/*
 * Tests the GBK text layer: encoding and decoding strings, deciding whether a file's bytes are
 * GBK, UTF-8 or UTF-16, splitting lines, reading lines in pieces and writing files with CR LF
 * ends. Most slots reach one answer by several routes and require them to agree. For example,
 * detectEncoding on a byte array, an EncodingScan fed one byte at a time and detectEncoding on a
 * QBuffer must all give the same TextEncoding. Likewise, a line decoded piece by piece must equal
 * that line decoded whole. All files go into one temporary folder, which initTestCase checks
 * first; slots reuse fixed file names in it, so each write replaces the last one.
 */
#include "platform/Gbk.h"
#include "platform/TypedText.h"
#include "tests/support/TestMain.h"
#include "tests/support/TrickleDevice.h"
#include "tests/support/fileBytes.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs the private slots in declaration order, with each `_data` slot supplying the rows
// for the slot of the same name without the suffix.
class tst_Gbk : public QObject
{
    Q_OBJECT

private:
    // Holds every file the slots write; QTemporaryDir removes the folder and its contents when the
    // test object is destroyed.
    QTemporaryDir m_dir;

    // Joins a bare name to the temporary folder; the file need not exist yet.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Reads a file back as raw bytes so written output can be compared byte for byte; a file that
    // fails to open yields an empty array, the same as an empty file.
    static QByteArray fileBytes(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes exact bytes, bypassing the code under test, so reads see precisely the encoding a row
    // sets up; a failed QVERIFY here returns only from this helper, though QtTest still records
    // the failure.
    static void putBytes(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QIODevice::write returns the count actually written, so a short write fails the check.
        QCOMPARE(file.write(bytes), bytes.size());
    }

private slots:
    // The temporary folder must exist before any slot builds a path in it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void encodesGbkBytes()
    {
        // Fixed expected bytes pin the codec to GBK itself; a round trip alone would also pass for
        // any lossless codec.
        QCOMPARE(Gbk::encode(QStringLiteral("双色球")), QByteArray::fromHex("cbabc9abc7f2"));
        QCOMPARE(Gbk::decode(QByteArray::fromHex("baecc7f231")), QStringLiteral("红球1"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // A line of ASCII only, which GBK keeps byte for byte.
        QTest::newRow("ascii") << QStringLiteral("2004088:01-02-03-04-05-06+07");
        QTest::newRow("chinese") << QStringLiteral("程序结构不完整,请重新安装!");
        QTest::newRow("mixed") << QStringLiteral("[程序信息] 版本=3.1.4.0 期号 红球1 蓝球");
        // Full-width punctuation, unlike the ASCII comma and exclamation mark in the row above.
        QTest::newRow("full-width") << QStringLiteral("数据库有误，请重新安装！");
        // An empty text written twice gives a file of two blank lines, which readLines must return
        // as two empty strings rather than nothing.
        QTest::newRow("empty") << QString();
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        // First the text is checked in memory, then through a file; writing it twice also tests
        // the line end between two lines.
        QCOMPARE(Gbk::decode(Gbk::encode(text)), text);
        const QString file = path(QStringLiteral("roundtrip.txt"));
        QVERIFY(Gbk::writeLines(file, {text, text}));
        QStringList lines;
        QVERIFY(Gbk::readLines(file, lines));
        QCOMPARE(lines, QStringList({text, text}));
    }

    void codecIsAvailable() { QVERIFY(Gbk::isAvailable()); }

    // A text GBK cannot hold names each missing character once, whole, in the order it first stands.
    void unencodableCharactersAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("missing");
        // Rows with nothing missing expect an empty string from unencodable and an empty refusal.
        QTest::newRow("ascii") << QStringLiteral("Area1=01 02") << QString();
        QTest::newRow("chinese") << QStringLiteral("方案一（红）·区间") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("emoji") << QStringLiteral("方案🎯") << QStringLiteral("🎯");
        // Each emoji appears twice, but each is named once, in the order it first stands.
        QTest::newRow("two, repeated") << QStringLiteral("😀方案🎯😀x🎯") << QStringLiteral("😀🎯");
        // A Korean syllable is missing while the Chinese character beside it is kept.
        QTest::newRow("korean") << QStringLiteral("방案") << QStringLiteral("방");
        // A lone high surrogate is named as itself, not dropped or paired with anything.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83C)) << QString(QChar(0xD83C));
    }
    void unencodableCharactersAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, missing);
        // unencodable returns the missing characters as a string, so a surrogate pair counts as
        // one character kept whole.
        QCOMPARE(Gbk::unencodable(text), missing);
        // The refusal of a save into a file only GBK holds names them by their code points.
        const QString refusal = TypedText::gbkSaveRefusal(QStringLiteral("方案名"), text);
        // The refusal is empty exactly when nothing is missing.
        QCOMPARE(refusal.isEmpty(), missing.isEmpty());
        // Otherwise the refusal must contain the missing characters written as code points by
        // TypedText::codePoints.
        if (!missing.isEmpty())
            QVERIFY(refusal.contains(TypedText::codePoints(missing)));
        else
            QCOMPARE(Gbk::decode(Gbk::encode(text)), text);
    }

    void brokenBytesAreKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // U+FFFD, the Unicode replacement character, is what a broken byte sequence decodes to.
        const QString bad(QChar(0xFFFD));
        // A lead byte with no trail byte after it becomes one replacement character, and the bytes
        // before it are kept.
        QTest::newRow("lone lead byte at the end") << QByteArray("ab\x81") << QStringLiteral("ab") + bad;
        QTest::newRow("only a lead byte") << QByteArray("\xD6") << bad;
        QTest::newRow("character then lead byte") << QByteArray("\xD6\xD0\xD6") << QStringLiteral("中") + bad;
        // The LF after a lead byte is not taken as its trail byte, so the line end survives and
        // the next line reads normally.
        QTest::newRow("lead byte before a line end") << QByteArray("a\x81\nb") << QStringLiteral("a") + bad + "\nb";
        // The control row: a complete two-byte character at the end gives no replacement.
        QTest::newRow("whole character at the end") << QByteArray("a\xD6\xD0") << QStringLiteral("a中");
    }

    void brokenBytesAreKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // Three routes must agree: the free function, a Codec object and readLines on a file
        // holding the same bytes.
        QCOMPARE(Gbk::decode(bytes), text);
        Gbk::Codec codec;
        QCOMPARE(codec.decode(bytes), text);
        putBytes(m_dir.filePath(QStringLiteral("broken.txt")), bytes);
        QStringList lines;
        QVERIFY(Gbk::readLines(m_dir.filePath(QStringLiteral("broken.txt")), lines));
        // Joining with LF rebuilds the row's text because the only row with a line end uses a
        // single LF.
        QCOMPARE(lines.join(QLatin1Char('\n')), text);
    }

    // The encoding is decided once from the whole file's bytes, whether they come whole, byte by byte or from a
    // device; a file that is neither UTF-8 nor GBK is the one decode() would read with U+FFFD.
    void encodingIsDecidedFromTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding"); // 0 GBK, 1 UTF-8, -1 neither (read as GBK)
        // Length of the byte order mark in bytes: 3 for a UTF-8 mark, 0 for none.
        QTest::addColumn<int>("bom");
        QTest::addColumn<QString>("text");
        const QByteArray bom("\xEF\xBB\xBF");
        const QByteArray gbk = Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes"));
        const QByteArray utf8 = QStringLiteral("[红球和值]\r\n启用=Yes").toUtf8();
        const QString text = QStringLiteral("[红球和值]\r\n启用=Yes");
        const QString bad(QChar(0xFFFD));
        // An empty file counts as readable GBK.
        QTest::newRow("empty") << QByteArray() << 0 << 0 << QString();
        // Pure ASCII is valid under both readings, and GBK is the answer.
        QTest::newRow("ASCII") << QByteArray("a=1\r\n") << 0 << 0 << QStringLiteral("a=1\r\n");
        QTest::newRow("GBK") << gbk << 0 << 0 << text;
        // A UTF-8 mark before GBK bytes is skipped and counted in `bom`, but the body still
        // decides the encoding.
        QTest::newRow("GBK with a mark") << bom + gbk << 0 << 3 << text;
        QTest::newRow("UTF-8") << utf8 << 1 << 0 << text;
        QTest::newRow("UTF-8 with a mark") << bom + utf8 << 1 << 3 << text;
        // A mark with nothing after it, or with only ASCII after it, makes the file UTF-8.
        QTest::newRow("a mark alone") << bom << 1 << 3 << QString();
        QTest::newRow("a mark before ASCII") << bom + "a=1" << 1 << 3 << QStringLiteral("a=1");
        // Each of these two bytes standing alone is a character, not a broken one, so the file
        // stays readable GBK.
        QTest::newRow("GBK 0x80 and 0xFF alone") << QByteArray("\x80\xFF") << 0 << 0 << QStringLiteral("€\uF8F5");
        // Valid UTF-8 of two-byte characters only is GBK too: GBK is taken ("值" is D6 B5, the UTF-8 of U+05B5).
        const QByteArray value = Gbk::encode(QStringLiteral("值1\r\n值2"));
        QTest::newRow("GBK that is two-byte UTF-8") << value << 0 << 0 << QStringLiteral("值1\r\n值2");
        // Valid UTF-8 of a three-byte character wins: the GBK of two characters reads as U+4001 and "@".
        QTest::newRow("GBK that is three-byte UTF-8") << QByteArray("\xE4\x80\x81\x40") << 1 << 0
                                                      << QString::fromUtf8("\xE4\x80\x81\x40");
        // Invalid UTF-8 forms, whether cut short, overlong, a surrogate or beyond U+10FFFF, leave
        // GBK as the readable answer, and the expected text is the plain GBK decoding.
        QTest::newRow("UTF-8 cut at the end") << QByteArray("\xE7\xBA") << 0 << 0 << Gbk::decode("\xE7\xBA");
        QTest::newRow("UTF-8 overlong") << QByteArray("\xC0\x80") << 0 << 0 << Gbk::decode("\xC0\x80");
        QTest::newRow("UTF-8 surrogate") << QByteArray("\xED\xA0\x80") << 0 << 0 << Gbk::decode("\xED\xA0\x80");
        QTest::newRow("UTF-8 past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0 << 0
                                             << Gbk::decode("\xF4\x90\x80\x80");
        const QByteArray mixed = QStringLiteral("红\r\n").toUtf8() + Gbk::encode(QStringLiteral("红"));
        // Valid UTF-8 in one part and GBK in another fits neither reading as a whole, so the file
        // is unreadable and is decoded as GBK.
        QTest::newRow("neither: UTF-8 and GBK mixed") << mixed << -1 << 0 << Gbk::decode(mixed);
        QTest::newRow("neither: GBK lead before a blank") << QByteArray("a\x81 b") << -1 << 0
                                                          << QStringLiteral("a") + bad + QStringLiteral(" b");
        QTest::newRow("neither: GBK lead at the end") << QByteArray("a\xD6") << -1 << 0 << QStringLiteral("a") + bad;
        QTest::newRow("neither: lead before a line end") << QByteArray("\x81\r\n") << -1 << 0 << bad + "\r\n";
        // The mark is still measured even when the body is unreadable.
        QTest::newRow("neither, with a mark") << bom + "\x81\x30" << -1 << 3 << bad + QStringLiteral("0");
    }
    void encodingIsDecidedFromTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(int, bom);
        QFETCH(QString, text);
        // Maps the row's columns to a TextEncoding: rows marked -1 expect GBK with `readable`
        // false.
        const Gbk::TextEncoding expected{encoding == 1 ? Gbk::Encoding::Utf8 : Gbk::Encoding::Gbk, bom,
                                         encoding >= 0};
        QCOMPARE(Gbk::detectEncoding(bytes), expected);
        Gbk::EncodingScan scan;
        // Feeding one byte at a time splits every character and every mark, so the scan's verdict
        // must not depend on where its input is cut.
        for (char c : std::as_const(bytes))
            scan.add(QByteArrayView(&c, 1));
        QCOMPARE(scan.result(), expected);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        // A zero-byte read returns nothing and leaves the position at 0 before detection starts.
        QVERIFY(device.read(0) == QByteArray());
        Gbk::TextEncoding found;
        QVERIFY(Gbk::detectEncoding(device, found));
        QCOMPARE(found, expected);
        // detectEncoding on a device puts the position back where it found it.
        QCOMPARE(device.pos(), 0);
        // decodeText drops the mark and decodes with the encoding it detected.
        QCOMPARE(Gbk::decodeText(bytes), text);
        // Only bytes that are neither hold a broken character once read.
        QCOMPARE(Gbk::decode(bytes.sliced(bom)).contains(QChar(0xFFFD)), encoding < 0);

        // Lines in pieces and line by line decode as the whole text.
        QString lines;
        // Decodes line by line with the detected encoding and appends LF after each line. For
        // example, "a=1\r\n" gives the single line "a=1" and so "a=1\n", which matches the
        // expected text's lines joined, plus one final LF for any non-empty text.
        Gbk::Codec codec(expected.encoding);
        for (const QByteArray& line : Gbk::splitLines(bytes.sliced(bom)))
            lines += codec.decode(line) + u'\n';
        QCOMPARE(lines, Gbk::splitLines(text).join(u'\n') + (text.isEmpty() ? QString() : QStringLiteral("\n")));
        QString pieces;
        // A PieceDecoder fed single bytes must hold each incomplete character between calls, and
        // finish flushes whatever is still held at the end.
        Gbk::PieceDecoder decoder(expected.encoding);
        for (char c : bytes.sliced(bom))
            pieces += decoder.decode(QByteArrayView(&c, 1));
        pieces += decoder.finish();
        QCOMPARE(pieces, text);
    }

    // A UTF-8 reading that gives a code point no one assigned, or one of private use, is not what an editor saved:
    // such bytes are GBK wherever GBK reads them whole, as the program's own GBK name 瘢逗 is.
    void foreignCodePointsAreNoUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding"); // 0 GBK, 1 UTF-8
        QTest::addColumn<QString>("text");
        // These GBK bytes also form valid UTF-8, but of a code point no one assigned, so GBK is
        // chosen.
        const QByteArray name = Gbk::encode(QStringLiteral("瘢逗"));
        QTest::newRow("GBK that is UTF-8 of no one's character") << "Name=" + name << 0 << QStringLiteral("Name=瘢逗");
        // The same name among ASCII lines must not tip the whole file to UTF-8.
        QTest::newRow("the same among lines") << "[Area1]\r\nName=" + name + "\r\naCount=1\r\n" << 0
                                              << QStringLiteral("[Area1]\r\nName=瘢逗\r\naCount=1\r\n");
        // U+E000, private use, is EE 80 80: GBK reads it as 顎 (EE 80) and a lone 0x80.
        QTest::newRow("GBK that is UTF-8 of private use") << QByteArray("\xEE\x80\x80") << 0
                                                          << Gbk::decode("\xEE\x80\x80");
        // A Unicode noncharacter followed by ASCII is treated like private use and read as GBK.
        QTest::newRow("a noncharacter") << QByteArray("\xEF\xB7\x90\x41") << 0 << Gbk::decode("\xEF\xB7\x90\x41");
        // Where GBK breaks, the UTF-8 reading is the only one there is.
        QTest::newRow("private use GBK does not read") << QByteArray("\xEE\x80\x80\xE4\xB8\xAD") << 1
                                                       << QString(QChar(0xE000)) + QStringLiteral("中");
        // An emoji, Hangul and a supplementary-plane ideograph are all assigned, so valid UTF-8 of
        // them stays UTF-8.
        QTest::newRow("assigned characters stay UTF-8") << QStringLiteral("前三😀，한국，前𠀀三").toUtf8() << 1
                                                        << QStringLiteral("前三😀，한국，前𠀀三");
        // Behind a UTF-8 mark the editor said what it saved.
        QTest::newRow("private use behind a mark") << QByteArray("\xEF\xBB\xBF\xEE\x80\x80") << 1
                                                   << QString(QChar(0xE000));
    }
    void foreignCodePointsAreNoUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, text);
        Gbk::TextEncoding found;
        // decodeText also reports the encoding it chose through its pointer argument.
        QCOMPARE(Gbk::decodeText(bytes, &found), text);
        QCOMPARE(found.encoding, encoding == 1 ? Gbk::Encoding::Utf8 : Gbk::Encoding::Gbk);
        QVERIFY(found.readable);
        Gbk::EncodingScan scan;
        for (char c : std::as_const(bytes))
            scan.add(QByteArrayView(&c, 1));
        // The byte-by-byte scan and the device route must reach the verdict that decodeText used.
        QCOMPARE(scan.result(), found);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        Gbk::TextEncoding fromDevice;
        QVERIFY(Gbk::detectEncoding(device, fromDevice));
        QCOMPARE(fromDevice, found);
    }

    // A file with a UTF-16 byte order mark is UTF-16 of that order, whatever its first character's bytes: also
    // where GBK would pair the mark's FE with the next byte, or a line end stands inside a character (上 is U+4E0A).
    // Every reading gives its text: the whole file, its lines, a line reader in pieces of any size; its broken units
    // make it unreadable, named by their line.
    void utf16IsReadByItsMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bigEndian");
        // Extra bytes appended after the encoded text; each non-empty tail makes the file
        // unreadable.
        QTest::addColumn<QByteArray>("tail");   // bytes after the text's, which break it
        // The 1-based number of the line holding the first broken unit; 0 means the file is
        // readable.
        QTest::addColumn<qint64>("brokenLine"); // 0: readable
        const QList<std::pair<const char*, QString>> texts = {
            {"first character below 0x40", QStringLiteral("1\r\n2\r\n")},
            {"first character at 0x40 and above", QStringLiteral("a=上\r\n[红]\nV=20\r\n")},
            {"first character Chinese", QStringLiteral("红球\r\n上\r\n下")},
            {"beyond the basic plane", QStringLiteral("前三😀\r\n𠀀\r\n")},
            {"a mark inside", QString(QChar(0xFEFF)) + QStringLiteral("x\r\ny")},
            {"only the mark", QString()},
        };
        // Every row is built twice, once per byte order, with the tail bytes laid out to match
        // that order.
        for (const bool big : {false, true}) {
            const char* order = big ? "BE" : "LE";
            for (const auto& [name, text] : texts)
                QTest::addRow("%s, %s", order, name) << text << big << QByteArray() << qint64(0);
            QTest::addRow("%s, a byte left over", order) << QStringLiteral("a\r\nb\r\nc") << big << QByteArray("x")
                                                         << qint64(3);
            const QByteArray high = big ? QByteArray("\xD8\x3D") : QByteArray("\x3D\xD8");
            QTest::addRow("%s, a high surrogate at the end", order) << QStringLiteral("a\r\n") << big << high
                                                                    << qint64(2);
            const QByteArray lowThenA = big ? QByteArray("\xDE\x00\x00\x61", 4) : QByteArray("\x00\xDE\x61\x00", 4);
            QTest::addRow("%s, a lone low surrogate", order) << QStringLiteral("a\r\nb\nc\r") << big << lowThenA
                                                             << qint64(4);
            const QByteArray highThenLf = big ? QByteArray("\xD8\x3D\x00\x0A", 4) : QByteArray("\x3D\xD8\x0A\x00", 4);
            QTest::addRow("%s, a high surrogate before a line end", order) << QString() << big << highThenLf
                                                                           << qint64(1);
        }
    }
    void utf16IsReadByItsMark()
    {
        QFETCH(QString, text);
        QFETCH(bool, bigEndian);
        QFETCH(QByteArray, tail);
        QFETCH(qint64, brokenLine);
        const Gbk::Encoding encoding = bigEndian ? Gbk::Encoding::Utf16Be : Gbk::Encoding::Utf16Le;
        QByteArray bytes = utf16FileBytes(text, bigEndian) + tail;
        // A UTF-16 mark is 2 bytes, and `readable` is expected exactly when no line is broken.
        const Gbk::TextEncoding expected{encoding, 2, brokenLine == 0};
        QCOMPARE(Gbk::detectEncoding(bytes), expected);
        Gbk::EncodingScan scan;
        for (char c : std::as_const(bytes))
            scan.add(QByteArrayView(&c, 1));
        QCOMPARE(scan.result(), expected);
        if (tail.isEmpty())
            QCOMPARE(scan.heldBytes(), text.toUtf8().size());
        // brokenLine on bytes gives 0 for a readable file, otherwise the line number from the row.
        QCOMPARE(Gbk::brokenLine(bytes), brokenLine);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        Gbk::TextEncoding found;
        QVERIFY(Gbk::detectEncoding(device, found));
        QCOMPARE(found, expected);
        qint64 line = -1;
        QVERIFY(Gbk::brokenLine(device, line));
        QCOMPARE(line, brokenLine);
        // Both device calls put the position back at 0.
        QCOMPARE(device.pos(), 0);
        if (brokenLine == 0)
            QCOMPARE(Gbk::decodeText(bytes), text);

        // Line by line in pieces of any size: the lines of the text, as UTF-8, up to the broken one.
        const QStringList lines = Gbk::splitLines(text);
        // Odd step sizes split UTF-16 units, even ones split surrogate pairs at some offsets, and
        // 4096 reads these short files in one piece.
        for (const qint64 step : {1, 2, 3, 5, 4096}) {
            TrickleDevice trickle(bytes, step);
            QVERIFY(trickle.open(QIODevice::ReadOnly));
            Gbk::LineReader reader(trickle);
            // The reader is told the detected encoding, including the mark's length, so it finds
            // line ends in UTF-16 units and leaves the mark out. The lines compared come from the
            // text alone, so a second U+FEFF inside the text stays in the first line.
            reader.readAs(expected);
            Gbk::PieceDecoder decoder(encoding);
            QStringList read;
            QString current;
            QByteArrayView piece;
            bool lineEnds = false;
            while (reader.nextPiece(piece, lineEnds)) {
                current += decoder.decode(piece);
                if (lineEnds)
                    read << std::exchange(current, QString()) + decoder.finish();
            }
            // Damage is reported apart from I/O failure: a broken file still reads without
            // `failed`.
            QVERIFY(!reader.failed());
            if (brokenLine == 0) {
                QVERIFY(!reader.damage());
                QCOMPARE(read, lines);
            } else {
                QVERIFY(reader.damage());
                QCOMPARE(reader.damage()->kind, TextDamage::Kind::NotText);
                QCOMPARE(reader.damage()->line, brokenLine);
                // Only the lines before the broken one must match; the broken line and anything
                // after it are not compared.
                QCOMPARE(read.mid(0, brokenLine - 1), lines.mid(0, brokenLine - 1));
            }
        }

        // Read from a file whole: the lines before the broken one, its bytes as they stand.
        const QString file = path(QStringLiteral("utf16.txt"));
        putBytes(file, bytes);
        QStringList fileLines;
        std::optional<TextDamage> damage;
        Gbk::TextEncoding fileEncoding;
        // readLines returns true for a damaged file, gives the lines before the broken one and
        // reports the damaged line through `damage`.
        QVERIFY(Gbk::readLines(file, fileLines, &damage, &fileEncoding));
        QCOMPARE(damage.has_value(), brokenLine > 0);
        if (damage)
            QCOMPARE(damage->line, brokenLine);
        QCOMPARE(fileLines, lines.mid(0, brokenLine > 0 ? brokenLine - 1 : lines.size()));
        QCOMPARE(fileEncoding.encoding, lines.isEmpty() && brokenLine == 1 ? Gbk::Encoding::Gbk : encoding);
    }

    // A device is judged from where it stands up to the bound of a text file, and put back.
    void deviceEncodingStopsAtTheFileBound()
    {
        // One ASCII byte, then the 3-byte UTF-8 form of a character, then its 2-byte GBK form.
        QByteArray bytes = "x" + QStringLiteral("红").toUtf8() + Gbk::encode(QStringLiteral("红"));
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        Gbk::TextEncoding found;
        TextBounds bounds;
        // The bound covers 3 bytes from the current position, which after the seek to 1 are
        // exactly the UTF-8 character.
        bounds.fileBytes = 3;
        QVERIFY(device.seek(1));
        QVERIFY(Gbk::detectEncoding(device, found, bounds));
        QCOMPARE(found, (Gbk::TextEncoding{Gbk::Encoding::Utf8, 0, true}));
        // The position returns to 1, where it stood, not to 0.
        QCOMPARE(device.pos(), 1);
        // Without a bound, the scan runs to the end and meets UTF-8 and GBK mixed, so the file is
        // unreadable.
        QVERIFY(Gbk::detectEncoding(device, found));
        QVERIFY(!found.readable);
    }

    // A file an editor saved reads as the user wrote it, line by line and as a whole.
    void readsEditorsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("红球=01 02\r\n蓝球=16");
        // The same text in four forms: GBK or UTF-8, each with and without a UTF-8 mark.
        QTest::newRow("GBK") << Gbk::encode(text);
        QTest::newRow("GBK with a mark") << "\xEF\xBB\xBF" + Gbk::encode(text);
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("UTF-8 with a mark") << "\xEF\xBB\xBF" + text.toUtf8();
    }
    void readsEditorsFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("editor.txt"));
        putBytes(file, bytes);
        QStringList lines;
        Gbk::TextEncoding found;
        QVERIFY(Gbk::readLines(file, lines, nullptr, &found));
        QCOMPARE(lines, (QStringList{QStringLiteral("红球=01 02"), QStringLiteral("蓝球=16")}));
        QVERIFY(found.readable);
        QString text;
        QVERIFY(Gbk::readText(file, text));
        // readText joins lines with LF, drops CR, and adds no final line end here.
        QCOMPARE(text, QStringLiteral("红球=01 02\n蓝球=16"));
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        // A final line end adds no empty line after it.
        QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringList({"a", "b"});
        QTest::newRow("lf") << QStringLiteral("a\nb\n") << QStringList({"a", "b"});
        QTest::newRow("cr") << QStringLiteral("a\rb\r") << QStringList({"a", "b"});
        QTest::newRow("no final end") << QStringLiteral("a\r\nb") << QStringList({"a", "b"});
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd") << QStringList({"a", "b", "c", "d"});
        // Blank lines are kept, including the one ended by the last LF.
        QTest::newRow("blank lines kept") << QStringLiteral("\r\n\r\na\n\n") << QStringList({"", "", "a", ""});
        // Only CR then LF pairs into one end; LF then CR is two ends with an empty line between
        // them.
        QTest::newRow("lf cr is two ends") << QStringLiteral("a\n\rb") << QStringList({"a", "", "b"});
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(Gbk::splitLines(text), lines);
    }

    // Line by line, a device gives the lines that splitting its bytes gives, also where a line or a CR LF pair
    // falls on the border of the pieces it is read in.
    void lineReaderSplitsAsSplitLines()
    {
        // A fixed seed makes the random files the same on every run.
        QRandomGenerator random(31);
        // The pool includes a GBK byte pair and CR LF twice, so pairs and lone CRs and LFs both
        // land on piece borders.
        const char pieces[] = {'a', '\xcb', '\xab', ' ', '\r', '\n', '\r', '\n'};
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes;
            // The first three rounds cover files of 0, 1 and 2 bytes.
            const int size = round < 3 ? round : int(random.bounded(200000));
            while (bytes.size() < size) {
                if (random.bounded(50) == 0)
                    bytes += QByteArray(int(random.bounded(70000)), 'x');
                else
                    bytes += pieces[random.bounded(int(sizeof pieces))];
            }
            QBuffer device(&bytes);
            QVERIFY(device.open(QIODevice::ReadOnly));
            Gbk::LineReader reader(device);
            QList<QByteArray> lines;
            QByteArray line;
            while (reader.next(line))
                lines.append(line);
            QVERIFY(!reader.failed());
            // Lines from the device must equal those from the byte-array overload of splitLines.
            QCOMPARE(lines, Gbk::splitLines(bytes));
        }
        // A QBuffer that was never opened: next must return false and set `failed`, and
        // QIODevice's warning is expected rather than printed.
        QBuffer closed;
        Gbk::LineReader reader(closed);
        QByteArray line;
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::read (QBuffer): device not open");
        QVERIFY(!reader.next(line));
        QVERIFY(reader.failed());
    }

    // In pieces, whatever their edges, the lines are those splitting gives, and each line decoded piece by piece
    // is that line decoded whole: a character split between pieces, a broken one and one cut by the line's end.
    void linesInPiecesDecodeAsWholeLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("split characters") << QByteArray("\xcb\xab\xc9\xab\xc7\xf2\r\n\xba\xec=\xc7\xf2");
        // A lead byte right before CR, before LF and at the very end is cut by the line end.
        QTest::newRow("first byte at a line end") << QByteArray("a\xcb\r\xcb\n\xcb");
        // A lead byte before ASCII such as a quote, a bracket or 0x7F.
        QTest::newRow("first byte before ASCII") << QByteArray("\xcb\"x\xcb]\xcb\x7f\xff\x80");
        QRandomGenerator random(7);
        // The random pool mixes line ends, ASCII and high bytes that can pair or break in GBK.
        const char bytes[] = {'a', ']', '"', ' ', '\r', '\n', '\x81', '\xcb', '\xab', '\xff', '\x80', '\x7f'};
        for (int round = 0; round < 8; ++round) {
            QByteArray text;
            for (int i = 0; i < 3000; ++i)
                text += bytes[random.bounded(int(sizeof bytes))];
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(round))) << text;
        }
    }
    void linesInPiecesDecodeAsWholeLines()
    {
        QFETCH(QByteArray, bytes);
        const QList<QByteArray> expected = Gbk::splitLines(bytes);
        for (const qint64 step : {1, 2, 3, 7, 64}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            Gbk::LineReader reader(device);
            // The decoder with no argument is expected to match Gbk::decode, as checked below.
            Gbk::PieceDecoder decoder;
            QList<QByteArray> lines;
            QStringList texts;
            QByteArray line;
            QString text;
            QByteArrayView piece;
            bool lineEnds = false;
            while (reader.nextPiece(piece, lineEnds)) {
                // The raw bytes of the line are collected too, so the line split can be checked
                // apart from decoding.
                line.append(piece.data(), piece.size());
                text += decoder.decode(piece);
                if (!lineEnds)
                    continue;
                lines.append(line);
                // finish closes the line, turning a lead byte cut by the line end into what
                // whole-line decoding gives.
                texts.append(text + decoder.finish());
                line.clear();
                text.clear();
            }
            QCOMPARE(lines, expected);
            for (qsizetype i = 0; i < lines.size(); ++i)
                QCOMPARE(texts.at(i), Gbk::decode(lines.at(i)));
        }
    }

    void readsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("crlf") << QByteArray("\xcb\xab\xc9\xab\xc7\xf2\r\nx\r\n");
        QTest::newRow("lf") << QByteArray("\xcb\xab\xc9\xab\xc7\xf2\nx\n");
        QTest::newRow("cr") << QByteArray("\xcb\xab\xc9\xab\xc7\xf2\rx\r");
        QTest::newRow("no final end") << QByteArray("\xcb\xab\xc9\xab\xc7\xf2\r\nx");
    }
    void readsEveryLineEnd()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("ends.txt"));
        putBytes(file, bytes);
        QStringList lines;
        QVERIFY(Gbk::readLines(file, lines));
        // Every line-end form gives the same two lines, with no empty line after a final end.
        QCOMPARE(lines, QStringList({QStringLiteral("双色球"), QStringLiteral("x")}));
        QString text;
        QVERIFY(Gbk::readText(file, text));
        // startsWith allows for whatever readText does with a final line end, which differs
        // between rows.
        QVERIFY(text.startsWith(QStringLiteral("双色球\nx")));
        // CR is dropped in every form, including a bare CR used as the line end.
        QVERIFY(!text.contains(u'\r'));
    }

    void writesCrlf()
    {
        const QString file = path(QStringLiteral("crlf.txt"));
        // Each line, the last one included, is followed by CR LF, so an empty last line writes a
        // bare CR LF.
        QVERIFY(Gbk::writeLines(file, {QStringLiteral("双色球"), QStringLiteral("a"), QString()}));
        QCOMPARE(fileBytes(file), QByteArray("\xcb\xab\xc9\xab\xc7\xf2\r\na\r\n\r\n"));

        // writeText turns LF, CR LF and CR into CR LF and adds none after text that does not end
        // in one.
        QVERIFY(Gbk::writeText(file, QStringLiteral("a\nb\r\nc\rd")));
        QCOMPARE(fileBytes(file), QByteArray("a\r\nb\r\nc\r\nd"));

        // An empty list leaves an empty file, replacing the earlier contents.
        QVERIFY(Gbk::writeLines(file, {}));
        QCOMPARE(fileBytes(file), QByteArray());
    }

    void writeReplacesWholeFile()
    {
        const QString file = path(QStringLiteral("replace.txt"));
        QVERIFY(Gbk::writeLines(file, {QStringLiteral("a long first version of the file")}));
        // The shorter second write must leave none of the first version's tail.
        QVERIFY(Gbk::writeLines(file, {QStringLiteral("short")}));
        QCOMPARE(fileBytes(file), QByteArray("short\r\n"));
        // Nothing of the atomic write is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("replace.txt*")}, QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("replace.txt")}));
    }

    void failuresAreReported()
    {
        // A regular file as the parent folder fails for every user, root included.
        const QString blocker = path(QStringLiteral("blocker"));
        putBytes(blocker, "x");
        const QString unwritable = blocker + QStringLiteral("/out.txt");
        QVERIFY(!Gbk::writeLines(unwritable, {QStringLiteral("a")}));
        QVERIFY(!Gbk::writeText(unwritable, QStringLiteral("a")));
        // A missing parent folder also makes the write fail.
        QVERIFY(!Gbk::writeLines(path(QStringLiteral("missing-folder/out.txt")), {QStringLiteral("a")}));

        // A failed read must leave the caller's list untouched.
        QStringList lines{QStringLiteral("unchanged")};
        QVERIFY(!Gbk::readLines(path(QStringLiteral("does-not-exist.txt")), lines));
        QCOMPARE(lines, QStringList({QStringLiteral("unchanged")}));
        QString text;
        QVERIFY(!Gbk::readText(path(QStringLiteral("does-not-exist.txt")), text));
        // Opening a folder as a file fails, so readLines returns false.
        QVERIFY(!Gbk::readLines(m_dir.path(), lines)); // a folder is no text file
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_Gbk)
#include "tst_Gbk.moc"
