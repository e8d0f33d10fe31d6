#include "platform/Gbk.h"
#include "platform/TextBounds.h"
#include "tests/support/TestMain.h"
#include "tests/support/TrickleDevice.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/fileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_TextBounds : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static TextBounds smallBounds()
    {
        TextBounds bounds;
        bounds.lineBytes = 8;
        bounds.fileBytes = 40;
        bounds.fileLines = 6;
        return bounds;
    }

    QString write(const QString& name, const QByteArray& bytes) { return writeFileBytes(m_dir.filePath(name), bytes); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The first line past a bound, with lines of at most 8 bytes, files of at most 40 bytes and 6 lines. A line's
    // end counts with it towards the file's bound, never towards the line's; of two bounds passed by one line, the
    // one its bytes pass first names it.
    void findsTheFirstLinePastABound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line"); // 0: none
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("offset");
        const int longLine = int(TextDamage::Kind::LongLine);
        const int largeFile = int(TextDamage::Kind::LargeFile);
        const int manyLines = int(TextDamage::Kind::ManyLines);
        const QByteArray seven = QByteArray("1234567\r\n").repeated(4); // 36 bytes
        QTest::newRow("empty") << QByteArray() << qint64(0) << 0 << qint64(0);
        QTest::newRow("line at the bound") << QByteArray("k=123456\r\n") << qint64(0) << 0 << qint64(0);
        QTest::newRow("line past it") << QByteArray("[S]\r\nk=1234567\r\n") << qint64(2) << longLine << qint64(5);
        QTest::newRow("last line past it, no line end") << QByteArray("[S]\r\nk=1234567") << qint64(2) << longLine
                                                        << qint64(5);
        QTest::newRow("zeros after a valid head") << "[S]\nk=1\n" + QByteArray(100, '\0') << qint64(3) << longLine
                                                  << qint64(8);
        QTest::newRow("blanks count") << QByteArray("k=1     \r\nl=1      \r\n") << qint64(2) << longLine << qint64(10);
        QTest::newRow("file at the bound") << seven + "12\r\n" << qint64(0) << 0 << qint64(0);
        QTest::newRow("file past it") << seven + "1234\n" << qint64(5) << largeFile << qint64(36);
        QTest::newRow("by its LF") << seven + "123\r\n" << qint64(5) << largeFile << qint64(36);
        QTest::newRow("by its CR") << seven + "1234\r" << qint64(5) << largeFile << qint64(36);
        QTest::newRow("by a line that begins past it") << seven + "12\r\nx" << qint64(6) << largeFile << qint64(40);
        QTest::newRow("by an empty line past it") << seven + "12\r\n\n" << qint64(6) << largeFile << qint64(40);
        QTest::newRow("lines at the bound") << QByteArray("\n\r\r\n\n\n\n") << qint64(0) << 0 << qint64(0);
        QTest::newRow("lines past it") << QByteArray("\n\r\r\n\n\n\nx") << qint64(7) << manyLines << qint64(7);
        QTest::newRow("a long line the file's bound stops first") << seven + "123456789" << qint64(5) << largeFile
                                                                  << qint64(36);
        QTest::newRow("both bounds by one byte") << QByteArray("123456\r\n").repeated(4) + "123456789" << qint64(5)
                                                 << longLine << qint64(32);
    }

    void findsTheFirstLinePastABound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(int, kind);
        QFETCH(qint64, offset);
        const TextBounds bounds = smallBounds();
        const std::optional<TextDamage> found = findTextDamage(bytes, bounds);
        QCOMPARE(found.has_value(), line > 0);
        if (found)
            QCOMPARE(*found, (TextDamage{TextDamage::Kind(kind), line, offset}));
        // The file's first fileBytes + 1 bytes tell the same.
        QCOMPARE(findTextDamage(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 41)), bounds), found);

        // A reader taking the lines as they come, in pieces of any size, stops there: it hands out every line before
        // it whole, and the damaged one only when its line end alone passes the file's bound.
        const QList<QByteArray> before = Gbk::splitLines(bytes.first(found ? found->offset : bytes.size()));
        for (qint64 step : {1, 2, 3, 7, 4096}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            Gbk::LineReader reader(device, bounds);
            QList<QByteArray> lines;
            QByteArray text;
            while (reader.next(text))
                lines << text;
            QCOMPARE(reader.damage(), found);
            // No further than the piece that holds the byte past the bound.
            if (found)
                QVERIFY(device.handedOut() <= textDamageByte(*found, bounds) + step);
            QCOMPARE(lines.mid(0, before.size()), before);
            QVERIFY(lines.size() <= before.size() + (found && found->kind == TextDamage::Kind::LargeFile ? 1 : 0));
            QVERIFY(!reader.next(text));
        }

        // Read from a file: the lines before the damage.
        const QString path = write(QStringLiteral("bounded.txt"), bytes);
        QByteArray read;
        std::optional<TextDamage> damage;
        QVERIFY(Gbk::readTextBytes(path, read, &damage, bounds));
        QCOMPARE(damage, found);
        QCOMPARE(read, bytes.first(found ? found->offset : bytes.size()));
    }

    // A UTF-16 text's lines count the bytes a reader holds of them, their UTF-8 (ASCII one byte a character, Chinese
    // three), with the same small bounds; the damage names where its line begins in the file's bytes, and a broken
    // unit ends the text at its line unless a bound is passed before it.
    void utf16TextIsBoundedAsItIsHeld_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("tail"); // bytes after the text's units, little-endian
        QTest::addColumn<qint64>("line");     // 0: none
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("offset");
        const int longLine = int(TextDamage::Kind::LongLine);
        const int largeFile = int(TextDamage::Kind::LargeFile);
        const int manyLines = int(TextDamage::Kind::ManyLines);
        const int notText = int(TextDamage::Kind::NotText);
        const QString seven = QStringLiteral("1234567\r\n").repeated(4); // 36 bytes held, 72 in the file
        const QByteArray lowSurrogate("\x00\xDC", 2);
        QTest::newRow("line at the bound") << QStringLiteral("k=123456\r\n") << QByteArray() << qint64(0) << 0
                                           << qint64(0);
        QTest::newRow("Chinese line past it") << QStringLiteral("a\r\n上上上\r\n") << QByteArray() << qint64(2)
                                              << longLine << qint64(8);
        QTest::newRow("file at the bound, twice its bytes") << seven + QStringLiteral("12\r\n") << QByteArray()
                                                            << qint64(0) << 0 << qint64(0);
        QTest::newRow("file past it") << seven + QStringLiteral("1234\n") << QByteArray() << qint64(5) << largeFile
                                      << qint64(74);
        QTest::newRow("lines past it") << QStringLiteral("\n\r\r\n\n\n\nx") << QByteArray() << qint64(7) << manyLines
                                       << qint64(16);
        QTest::newRow("a broken unit") << QStringLiteral("a\r\nb") << lowSurrogate << qint64(2) << notText
                                       << qint64(8);
        QTest::newRow("a broken unit on the first line") << QStringLiteral("1234") << lowSurrogate << qint64(1)
                                                         << notText << qint64(0);
        QTest::newRow("a byte left over") << QStringLiteral("a\r\nb\r\n") << QByteArray("x") << qint64(3) << notText
                                          << qint64(14);
        QTest::newRow("a long line before a broken unit") << QStringLiteral("上上上") << lowSurrogate << qint64(1)
                                                          << longLine << qint64(0);
    }
    void utf16TextIsBoundedAsItIsHeld()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, tail);
        QFETCH(qint64, line);
        QFETCH(int, kind);
        QFETCH(qint64, offset);
        const QByteArray bytes = utf16FileBytes(text) + tail;
        const TextBounds bounds = smallBounds();
        std::optional<TextDamage> expected;
        if (line > 0)
            expected = TextDamage{TextDamage::Kind(kind), line, offset};
        QCOMPARE(Gbk::findDamage(bytes, bounds), expected);
        const QByteArray before = bytes.first(expected ? expected->offset : bytes.size());
        const QStringList lines = Gbk::splitLines(Gbk::decodeText(before));
        for (qint64 step : {1, 2, 3, 7, 4096}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            Gbk::LineReader reader(device, bounds);
            reader.readAs(Gbk::detectEncoding(bytes));
            QStringList read;
            QByteArray lineBytes;
            while (reader.next(lineBytes))
                read << QString::fromUtf8(lineBytes);
            QCOMPARE(reader.damage(), expected);
            QCOMPARE(read.mid(0, lines.size()), lines);
        }
        QByteArray read;
        std::optional<TextDamage> damage;
        QVERIFY(Gbk::readTextBytes(write(QStringLiteral("utf16.txt"), bytes), read, &damage, bounds));
        QCOMPARE(damage, expected);
        QCOMPARE(read, before);
    }

    // The program's own bounds: a line of MaxLineBytes and a file of MaxFileBytes are read, a byte more is not; a
    // file past them is read no further than one byte past the file's bound.
    void theProgramsBounds()
    {
        QByteArray bytes = "[S]\r\nk=" + QByteArray(TextBounds::MaxLineBytes - 2, '7') + "\r\n";
        QVERIFY(!findTextDamage(bytes));
        bytes.insert(5, '7');
        QCOMPARE(findTextDamage(bytes), (TextDamage{TextDamage::Kind::LongLine, 2, 5}));
        const QByteArray line = QByteArray(1023, '1') + '\n';
        const QByteArray most = line.repeated(TextBounds::MaxFileBytes / line.size());
        QVERIFY(!findTextDamage(most));
        const QString path = write(QStringLiteral("large.txt"), most + "1");
        QByteArray read;
        std::optional<TextDamage> damage;
        QVERIFY(Gbk::readTextBytes(path, read, &damage));
        QCOMPARE(damage, (TextDamage{TextDamage::Kind::LargeFile, most.size() / line.size() + 1, most.size()}));
        QCOMPARE(read.size(), most.size());
        QVERIFY(!findTextDamage(QByteArray("\n").repeated(TextBounds::MaxFileLines)));
        QCOMPARE(findTextDamage(QByteArray("\n").repeated(TextBounds::MaxFileLines + 1))->kind,
                 TextDamage::Kind::ManyLines);
    }

    // A damaged file is set aside under a name no file holds, never over an earlier one, and the lines read before
    // the damage are put back in its place.
    void setsADamagedFileAside()
    {
        const QString path = m_dir.filePath(QStringLiteral("YarvSet.ini"));
        const QByteArray head("[Main]\r\nk=1\r\n");
        const QByteArray first = head + QByteArray(64, '\0');
        write(QStringLiteral("YarvSet.ini"), first);
        QCOMPARE(setDamagedFileAside(path, head.size()), path + QStringLiteral(".damaged"));
        QCOMPARE(fileBytes(path), head);
        QCOMPARE(fileBytes(path + QStringLiteral(".damaged")), first);
        const QByteArray second = head + "broken again" + QByteArray(64, '\0');
        write(QStringLiteral("YarvSet.ini"), second);
        write(QStringLiteral("YarvSet.ini.damaged.1"), "a file of the user's");
        QCOMPARE(setDamagedFileAside(path, head.size()), path + QStringLiteral(".damaged.2"));
        QCOMPARE(fileBytes(path), head);
        QCOMPARE(fileBytes(path + QStringLiteral(".damaged")), first);
        QCOMPARE(fileBytes(path + QStringLiteral(".damaged.1")), QByteArray("a file of the user's"));
        QCOMPARE(fileBytes(path + QStringLiteral(".damaged.2")), second);
        // A file that cannot be moved stays as it is.
        const QString missing = m_dir.filePath(QStringLiteral("no/such.ini"));
        QCOMPARE(setDamagedFileAside(missing, 0), std::nullopt);
    }

    // A damaged file the user made read-only is not set aside: it stays whole at its name, and no copy is made.
    void protectedDamagedFileStaysInPlace()
    {
        TAVRIN_RUN_AS_UNPRIVILEGED_USER();
        const QByteArray damaged = QByteArray("[Main]\r\nk=1\r\n") + QByteArray(64, '\0');
        const QString path = write(QStringLiteral("Areas.txt"), damaged);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(setDamagedFileAside(path, 13), std::nullopt);
        QCOMPARE(fileBytes(path), damaged);
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("Areas.txt*")}, QDir::Files),
                 QStringList{QStringLiteral("Areas.txt")});
    }

    void messagesNameTheLineAndTheFile()
    {
        const TextDamage damage{TextDamage::Kind::LongLine, 12, 300};
        QCOMPARE(textDamageRefusal(QStringLiteral("/tmp/c.txt"), damage),
                 QStringLiteral("第12行长于8388608字节，文件未予读入，未作任何改动：/tmp/c.txt"));
        QCOMPARE(damagedFileSetAsideText(QStringLiteral("/p/YarvSet.ini"), damage,
                                         QStringLiteral("/p/YarvSet.ini.damaged")),
                 QStringLiteral("第12行长于8388608字节，只读入了此前的内容：/p/YarvSet.ini\n"
                                "原文件已另存为：/p/YarvSet.ini.damaged"));
        QCOMPARE(textDamageText({TextDamage::Kind::LargeFile, 3, 0}),
                 QStringLiteral("第3行超出了文件的67108864字节上限"));
        QCOMPARE(textDamageText({TextDamage::Kind::ManyLines, 2000001, 0}),
                 QStringLiteral("第2000001行超出了文件的2000000行上限"));
        // Broken UTF-16 is refused as every reader refuses bytes that are no text.
        QCOMPARE(textDamageRefusal(QStringLiteral("/tmp/c.txt"), {TextDamage::Kind::NotText, 3, 20}),
                 QStringLiteral("文件无法读取（第3行不是有效的UTF-16编码的文本），未作任何改动：/tmp/c.txt"));
        QCOMPARE(damagedFileSetAsideText(QStringLiteral("/p/Areas.txt"), {TextDamage::Kind::NotText, 3, 20},
                                         QStringLiteral("/p/Areas.txt.damaged")),
                 QStringLiteral("第3行不是有效的UTF-16编码的文本，只读入了此前的内容：/p/Areas.txt\n"
                                "原文件已另存为：/p/Areas.txt.damaged"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_TextBounds)
#include "tst_TextBounds.moc"
