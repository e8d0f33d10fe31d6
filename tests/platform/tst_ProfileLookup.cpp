#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "platform/ProfileScan.h"
#include "tests/support/TestMain.h"
#include "tests/support/TrickleDevice.h"
#include "tests/support/fileBytes.h"
#include "tests/support/joinedValues.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <tuple>

class tst_ProfileLookup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The keys that hold lists in the joining reads: every key but "on" and 启用.
    const ProfileLookup::Wanted m_lists = [](const QString&, const QString& key) {
        return key != u"on" && key != u"启用";
    };

    // The keys kept in the joining reads: every key but one beginning with "#", which no reader wants.
    const ProfileLookup::Wanted m_wanted = [](const QString&, const QString& key) { return !key.startsWith(u'#'); };

    QString write(const QString& name, const QByteArray& bytes) { return writeFileBytes(m_dir.filePath(name), bytes); }

    static QStringList shownValues(const QList<ProfileLookup::ValueName>& values)
    {
        QStringList out;
        for (const ProfileLookup::ValueName& v : values)
            out << v.section + u'/' + v.key;
        return out;
    }
    // "section/key line: text" for each line kept, and "section/key: n lines" for each value.
    static QStringList shownPassed(const QList<ProfileLookup::PassedOver>& values)
    {
        QStringList out;
        for (const ProfileLookup::PassedOver& v : values) {
            for (const ProfileLookup::PassedLine& line : v.lines)
                out << QStringLiteral("%1/%2 %3: %4").arg(v.value.section, v.value.key).arg(line.line).arg(line.text);
            if (v.count != v.lines.size())
                out << QStringLiteral("%1/%2: %3 lines").arg(v.value.section, v.value.key).arg(v.count);
        }
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every look-up gives what the settings-file reader gives for the same bytes.
    void readsAsIniFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n[T]\r\nk=w\r\n");
        QTest::newRow("case and blanks") << QByteArray("[ Sec ]\r\n  KeY  =  a value  \r\n[sec]\r\nkey=second\r\n");
        QTest::newRow("first key wins") << QByteArray("[S]\nk=1\nK=2\n[S]\nk=3\n");
        QTest::newRow("quotes") << QByteArray("[S]\rk=\"q\"\rl='r'\rm=\"x'\rn=\"\r");
        QTest::newRow("comments and junk") << QByteArray("k=before\r\n[S]\r\n;k=c\r\njunk\r\n[broken\r\nk=v\r\n");
        QTest::newRow("gbk") << Gbk::encode(QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=１２\r\n"));
        QTest::newRow("empty section name") << QByteArray("[]\r\nk=v\r\n");
        QTest::newRow("long value") << "[S]\r\nk=" + QByteArray(3000, 'x') + "\r\nl=" + Gbk::encode(QString(1500, u'中'));
        QTest::newRow("equals in value") << QByteArray("[S]\r\nk=a=b\r\n=none\r\n");
        // Lines of any length: only what a read gives back is held.
        const QByteArray many(50000, 'x');
        const QByteArray blanks(50000, ' ');
        QTest::newRow("value longer than read gives") << "[S]\r\nk=" + many + "\r\nl=1\r\n";
        QTest::newRow("long value in quotes") << "[S]\r\nk=\"" + many + "\"" + blanks + "\r\nl='" + many + "\"\r\n";
        QTest::newRow("long value in one quote") << "[S]\r\nk=\"" + many + "\r\nl=" + many + "'\r\n";
        // A closing quote followed by ideographic blanks (A1 A1), and tails that only look so.
        QTest::newRow("long value in quotes, U+3000 after")
            << "[S]\r\nk=\"" + many + "\"\xa1\xa1 \xa1\xa1\t" + blanks + "\r\nl=\"" + many + "\"\xa1\xa1\xa1\r\nm=\"" + many +
                   "\xb0\xa1\xa1\xa1\r\nn=\"" + many + "\"\xb0\xa1\r\no=\"" + many + "\"\xa1 \xa1\r\n";
        QTest::newRow("blanks around a short value") << "[S]\r\nk=" + blanks + "\"a b\"" + blanks + "\r\nl=\t" + blanks;
        QTest::newRow("blanks after a value of read's length")
            << "[S]\r\nk=" + QByteArray(4100, 'y') + blanks + "\r\nl=" + QByteArray(4200, 'y') + "z\r\n";
        QTest::newRow("long gbk value") << "[S]\r\nk=" + Gbk::encode(QString(30000, u'中')) + "\xcb\r\nl=\xcb\r\n";
        QTest::newRow("long names") << "[" + many + "]\r\n" + many + "=v\r\n[" + blanks + "S" + blanks + "]x\r\n" +
                                           blanks + "k" + blanks + "=" + blanks + "w\r\n";
        QTest::newRow("long comment and junk") << "[S]\r\n;" + many + "=c\r\n" + many + "\r\n[" + many + "\r\nk=v\r\n";
        // "]" as the second byte of a character: the name goes on.
        QTest::newRow("bracket in a character") << QByteArray("[\x81]\x81]x]\r\nk=1\r\n[\x81\r\nk=2\r\n");
    }

    void readsAsIniFile()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(QStringLiteral("same.ini"), bytes);
        const IniFile ini(path);
        const ProfileLookup lookup(path);
        // Also read in pieces of a few bytes, so that names, values and characters fall on their edges.
        TrickleDevice device(bytes, 7);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup inPieces(device);
        TrickleDevice wholeDevice(bytes, 7);
        QVERIFY(wholeDevice.open(QIODevice::ReadOnly));
        const ProfileLookup whole(wholeDevice, nullptr, ProfileLookup::Values::Whole);
        QStringList sections = ini.sections();
        sections << QStringLiteral("missing");
        for (const QString& section : sections) {
            QStringList keys = ini.keys(section);
            keys << QStringLiteral("missing") << QStringLiteral("K");
            for (const QString& key : keys) {
                QCOMPARE(lookup.readString(section, key, QStringLiteral("def")),
                         ini.readString(section, key, QStringLiteral("def")));
                QCOMPARE(inPieces.readString(section, key, QStringLiteral("def")),
                         ini.readString(section, key, QStringLiteral("def")));
                // Whole values are every byte of the value, however long.
                QCOMPARE(whole.readString(section, key, QStringLiteral("def")),
                         ini.readWholeString(section, key, QStringLiteral("def")).value_or(QString()));
                QCOMPARE(lookup.readString(section.toUpper(), key.toUpper()),
                         ini.readString(section.toUpper(), key.toUpper()));
            }
        }
    }

    // One rule of comments and quotes for every read of the settings form: a comment is known by its first
    // character after blanks of either width, and a closing quote may be followed by blanks of either width, as an
    // opening one may follow them. The value of k in [S] by each reader; "def" when it reads no such key.
    void commentsAndQuotesAlike_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("; after U+3000") << QStringLiteral("\u3000;k=1") << "def";
        QTest::newRow("; after blanks of both widths") << QStringLiteral(" \t\u3000 ;k=1") << "def";
        QTest::newRow("; after a blank") << QStringLiteral(" ;k=1") << "def";
        QTest::newRow("; in a value") << QStringLiteral("k=;1") << ";1";
        QTest::newRow("U+3000 after the closing quote") << QStringLiteral("k=\"1 2\"\u3000") << "1 2";
        QTest::newRow("blanks of both widths after it") << QStringLiteral("k='1 2' \u3000\t\u3000 ") << "1 2";
        QTest::newRow("U+3000 before the opening quote") << QStringLiteral("k=\u3000\"1 2\"") << "1 2";
        QTest::newRow("U+3000 inside the quotes stays") << QStringLiteral("k=\"\u30001 2\u3000\"")
                                                         << QStringLiteral("\u30001 2\u3000");
        QTest::newRow("U+3000 around a value without quotes stays") << QStringLiteral("k=\u30001 2\u3000")
                                                                     << QStringLiteral("\u30001 2\u3000");
        QTest::newRow("quotes that do not match") << QStringLiteral("k=\"1 2'\u3000") << QStringLiteral("\"1 2'\u3000");
        QTest::newRow("a lone quote and U+3000") << QStringLiteral("k=\"\u3000") << QStringLiteral("\"\u3000");
    }

    void commentsAndQuotesAlike()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        const QByteArray bytes = Gbk::encode(QStringLiteral("[S]\r\n") + line + QStringLiteral("\r\n"));
        const QString s = QStringLiteral("S");
        const QString k = QStringLiteral("k");
        const QString def = QStringLiteral("def");
        const IniFile ini = IniFile::fromBytes(bytes);
        QCOMPARE(ini.readString(s, k, def), value);
        QCOMPARE(ini.readWholeString(s, k, def).value_or(QString()), value);
        for (const ProfileLookup::Values values :
             {ProfileLookup::Values::Held, ProfileLookup::Values::Whole, ProfileLookup::Values::WholeJoined}) {
            for (qint64 step : {1, 4096}) {
                TrickleDevice device(bytes, step);
                QVERIFY(device.open(QIODevice::ReadOnly));
                const ProfileLookup lookup(device, nullptr, values, ProfileLookup::MaxWholeValueBytes, &m_lists);
                QCOMPARE(lookup.readString(s, k, def), value);
            }
        }
        QCOMPARE(joinedValues(bytes, m_lists).read(s, k, def), value);
        ProfileScan::Lines lines(bytes);
        ProfileScan::LineParser parser;
        QString scanned = def;
        QByteArrayView text;
        qsizetype at = 0;
        while (lines.next(text, at)) {
            if (parser.parse(text) == ProfileScan::Kind::Key && ProfileScan::sameFolded(parser.name(), QLatin1StringView("k"))) {
                scanned = parser.value();
                QCOMPARE(parser.wholeValue().value_or(QString()), scanned);
            }
        }
        QCOMPARE(scanned, value);
        // What a save writes of the value reads back as it was.
        if (value != def) {
            IniFile written = IniFile::fromBytes({});
            written.writeString(s, k, value);
            const QByteArray saved = Gbk::encode(written.lines().join(QStringLiteral("\r\n")));
            QCOMPARE(IniFile::fromBytes(saved).readString(s, k), value);
        }
    }

    // Every reader of a settings-form file reads one an editor saved as the user wrote it: the settings file, the
    // look-ups of the condition and batch files (whole and in pieces) and the scheme files' byte reader. Bytes that
    // are neither UTF-8 nor GBK read as GBK, as they always did, and the look-up says so for its readers to refuse.
    void everyReaderReadsEditorsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        const QString file = QStringLiteral("[红球和值]\r\n启用=Yes\r\n名称=方案一\r\n[S]\r\nk=v\r\n");
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("GBK") << Gbk::encode(file) << true;
        QTest::newRow("GBK with a mark") << bom + Gbk::encode(file) << true;
        QTest::newRow("UTF-8") << file.toUtf8() << true;
        QTest::newRow("UTF-8 with a mark") << bom + file.toUtf8() << true;
        QTest::newRow("UTF-16 LE") << utf16FileBytes(file) << true;
        QTest::newRow("UTF-16 BE") << utf16FileBytes(file, true) << true;
        QTest::newRow("neither") << Gbk::encode(file) + "x=\x81 \r\n" << false;
    }
    void everyReaderReadsEditorsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        const QString path = write(QStringLiteral("editor.ini"), bytes);
        const IniFile ini(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ProfileLookup lookup(file, nullptr, ProfileLookup::Values::WholeJoined, ProfileLookup::MaxWholeValueBytes,
                                   &m_lists);
        // In pieces of a few bytes, so that characters fall on their edges.
        TrickleDevice device(bytes, 2, true);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup inPieces(device);
        QCOMPARE(lookup.notText(), !text);
        QCOMPARE(inPieces.notText(), !text);
        for (const auto& [section, key, value] :
             {std::tuple{"红球和值", "启用", "Yes"}, std::tuple{"红球和值", "名称", "方案一"}, std::tuple{"S", "k", "v"}}) {
            const QString expected = QString::fromUtf8(value);
            QCOMPARE(ini.readString(QString::fromUtf8(section), QString::fromUtf8(key)), expected);
            QCOMPARE(lookup.readString(QString::fromUtf8(section), QString::fromUtf8(key)), expected);
            QCOMPARE(inPieces.readString(QString::fromUtf8(section), QString::fromUtf8(key)), expected);
        }
        // The scheme files' readers take the text in GBK or, for a file an editor saved in UTF-8 or UTF-16, in UTF-8:
        // no character is turned into GBK's substitute on the way.
        const std::optional<ProfileScan::FileBytes> scanned = ProfileScan::readFile(path);
        QVERIFY(scanned);
        QVERIFY(scanned->encoding == Gbk::Encoding::Gbk || scanned->encoding == Gbk::Encoding::Utf8);
        QCOMPARE(Gbk::decode(scanned->bytes, scanned->encoding), Gbk::decodeText(bytes));
    }

    // Bytes that are no text are named by the line where they stop being text, in the encoding the file was read in:
    // a stray byte of another encoding (a Windows-1252 "é") in a UTF-8 or a GBK file, broken UTF-16. A UTF-16 text
    // ends there, and nothing of it is kept; the others read as GBK, as they always did.
    void namesTheLineThatIsNoText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding"); // 0 read as GBK, 1 UTF-16
        QTest::addColumn<qint64>("line");
        const QString head = QStringLiteral("[红球和值]\r\n启用=Yes\r\n");
        QTest::newRow("UTF-8, é on line 3") << (head + QStringLiteral("最小=8")).toUtf8() + "\xE9\r\n最大=120\r\n"
                                            << 0 << qint64(3);
        QTest::newRow("GBK, é on line 4") << Gbk::encode(head + QStringLiteral("最小=8\r\n备注=caf")) + "\xE9\r\n"
                                          << 0 << qint64(4);
        QTest::newRow("UTF-8, é ending the file") << head.toUtf8() + "k=\xE9" << 0 << qint64(3);
        QTest::newRow("UTF-16, a lone surrogate on line 2") << utf16FileBytes(QStringLiteral("[S]\r\nk=v")) +
                                                                   QByteArray("\x00\xDC", 2)
                                                            << 1 << qint64(2);
        QTest::newRow("UTF-16, a byte left over") << utf16FileBytes(head, true) + "x" << 1 << qint64(3);
    }
    void namesTheLineThatIsNoText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(qint64, line);
        QCOMPARE(Gbk::brokenLine(bytes), line);
        const QString path = write(QStringLiteral("stray.txt"), bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ProfileLookup lookup(file, nullptr, ProfileLookup::Values::WholeJoined);
        QVERIFY(lookup.notText());
        QCOMPARE(lookup.notTextLine(), line);
        QCOMPARE(Gbk::isUtf16(lookup.encoding()), encoding == 1);
        if (encoding == 1)
            QVERIFY(!lookup.keptAny());
        QVERIFY(!lookup.damage());
        TrickleDevice device(bytes, 3, true);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup inPieces(device);
        QCOMPARE(inPieces.notTextLine(), line);
        QCOMPARE(FileReading::notTextRefusal(path, lookup.encoding(), line),
                 FileReading::refusalText(path, QStringLiteral("第%1行").arg(line) +
                                                    (encoding == 1 ? FileReading::NotUtf16 : FileReading::NotText)));
        QByteArray read;
        QString refusal;
        QVERIFY(!FileReading::readAll(path, read, &refusal));
        QCOMPARE(refusal, FileReading::notTextRefusal(path, lookup.encoding(), line));
        QVERIFY(!FileReading::readAllWithin(path, 1000, read, &refusal));
        QCOMPARE(refusal, FileReading::notTextRefusal(path, lookup.encoding(), line));
    }

    // A settings file read as UTF-8 or UTF-16, or with a mark, whose text GBK holds is saved in GBK without the mark,
    // the same text.
    void savesEditorsFilesInGbk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString file = QStringLiteral("[程序信息]\r\n名称=方案一\r\n;注释\r\n[S]\r\nk=v\r\n");
        QTest::newRow("GBK with a mark") << "\xEF\xBB\xBF" + Gbk::encode(file);
        QTest::newRow("UTF-8") << file.toUtf8();
        QTest::newRow("UTF-8 with a mark") << "\xEF\xBB\xBF" + file.toUtf8();
        QTest::newRow("UTF-16LE") << utf16FileBytes(file);
        QTest::newRow("UTF-16BE") << utf16FileBytes(file, true);
    }
    void savesEditorsFilesInGbk()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(QStringLiteral("saved.ini"), bytes);
        IniFile ini(path);
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("新"));
        QVERIFY(ini.save());
        QCOMPARE(fileBytes(path),
                 Gbk::encode(QStringLiteral("[程序信息]\r\n名称=方案一\r\n;注释\r\n[S]\r\nk=新\r\n")));
    }

    void keepsOnlyWantedKeys()
    {
        const ProfileLookup::Wanted wanted = [](const QString& section, const QString& key) {
            return section == QStringLiteral("s") && (key.isEmpty() || key == QStringLiteral("k"));
        };
        QByteArray bytes("[S]\r\nK=1\r\nother=2\r\n[T]\r\nk=3\r\n");
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup lookup(device, &wanted);
        QCOMPARE(lookup.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("1"));
        QCOMPARE(lookup.readInteger(QStringLiteral("S"), QStringLiteral("K"), 0), 1);
        // A key that was not wanted is a reader's mistake: it says so.
        QTest::ignoreMessage(QtWarningMsg, "ProfileLookup: T/k is read but was not kept");
        QCOMPARE(lookup.readString(QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    }

    // A whole read with a bound of 10 bytes, in pieces of every size: a value counts from its first byte that is no
    // blank to its last, the blanks and quotes inside it included; the first value kept past the bound refuses the
    // file, named as the file spells it, and nothing is kept.
    void wholeValuesWithinABound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section"); // of the refused value; empty when nothing is refused
        QTest::addColumn<QString>("key");
        const QByteArray ten("0123456789");
        QTest::newRow("at the bound") << "[S]\r\nk=" + ten + "\r\n" << QString() << QString();
        QTest::newRow("past the bound") << "[S]\r\nk=" + ten + "x\r\n"
                                        << "S"
                                        << "k";
        QTest::newRow("blanks around") << "[S]\r\nk= \t " + ten + " \t \t  \r\nl=1\r\n" << QString() << QString();
        QTest::newRow("blanks inside") << QByteArray("[S]\r\nk=0123 \t 789\r\n") << QString() << QString();
        QTest::newRow("blanks inside past it") << QByteArray("[S]\r\nk=01234 \t \t789\r\n")
                                               << "S"
                                               << "k";
        QTest::newRow("many blanks after") << "[S]\r\nk=" + ten + QByteArray(" \t").repeated(500) + "\r\nl=2\r\n"
                                           << QString() << QString();
        QTest::newRow("many blanks, then a byte") << "[S]\r\nk=1" + QByteArray(" \t").repeated(500) + "2\r\n"
                                                  << "S"
                                                  << "k";
        QTest::newRow("quotes count") << QByteArray("[S]\r\nk=\"01234567\"\r\nl=\"012345678\"\r\n")
                                      << "S"
                                      << "l";
        QTest::newRow("as the file spells them") << "[Sec]\r\nk=1\r\n[Sec2]\r\nKeY=" + ten + ten + "\r\n"
                                                 << "Sec2"
                                                 << "KeY";
        QTest::newRow("gbk names") << Gbk::encode(QStringLiteral("[余数模式]\r\n模式=一二三四五六\r\n")) << "余数模式"
                                   << "模式";
        QTest::newRow("long name shown cut") << "[S]\r\n" + QByteArray(100, 'k') + "=" + ten + ten + "\r\n"
                                             << "S" << QString(64, u'k') + QChar(0x2026);
        QTest::newRow("only the first counts") << "[S]\r\nk=1\r\nk=" + ten + ten + "\r\n[s]\r\nl=" + ten + ten + "\r\n"
                                               << QString() << QString();
        QTest::newRow("no section") << "k=" + ten + ten + "\r\n[S]\r\nk=1\r\n" << QString() << QString();
    }

    void wholeValuesWithinABound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        QFETCH(QString, key);
        const IniFile ini = IniFile::fromBytes(bytes);
        for (qint64 step : {1, 3, 7, 4096}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::Whole, 10);
            QCOMPARE(lookup.longValue().has_value(), !section.isEmpty());
            if (lookup.longValue()) {
                QCOMPARE(lookup.longValue()->section, section);
                QCOMPARE(lookup.longValue()->key, key);
            }
            for (const QString& s : ini.sections()) {
                for (const QString& k : ini.keys(s)) {
                    QCOMPARE(lookup.readString(s, k, QStringLiteral("def")),
                             section.isEmpty() ? ini.readWholeString(s, k, QStringLiteral("def")).value_or(QString())
                                               : QStringLiteral("def"));
                }
            }
        }
    }

    // A joining whole read, in pieces of every size, against the plain reading of the lines (joinedValues): the
    // value of a key, the lists read whole from later lines, the lines passed over below lists, and every key of the
    // file alike. Every key but "on" and 启用 holds a list here.
    void joinsTheLinesThatContinueAList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key"); // "section/key"
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("joined");
        QTest::addColumn<QStringList>("passed"); // "section/key line: text"
        const QStringList sk{"S/k"};
        const QStringList none;
        QTest::newRow("list on three lines") << QByteArray("[S]\r\nk=110222\r\n000101\r\n120120\r\nl=1\r\n") << "S/k"
                                             << "110222 000101 120120" << sk << none;
        QTest::newRow("every line end") << QByteArray("[S]\nk=1\n2\r3\r\n") << "S/k"
                                        << "1 2 3" << sk << none;
        QTest::newRow("blanks around the lines") << QByteArray("[S]\r\nk= 1 \t\r\n\t 2  3 \r\n") << "S/k"
                                                 << "1 2  3" << sk << none;
        QTest::newRow("commas") << Gbk::encode(QStringLiteral("[S]\r\nk=1\r\n2,3，4、5\r\n")) << "S/k"
                                << QStringLiteral("1 2,3，4、5") << sk << none;
        QTest::newRow("U+3000, - / ; between the numbers")
            << Gbk::encode(QStringLiteral("[S]\r\nk=1\r\n6\u30008-9/10;11\r\n")) << "S/k"
            << QStringLiteral("1 6\u30008-9/10;11") << sk << none;
        QTest::newRow("separators only") << QByteArray("[S]\r\nk=1\r\n - ,\r\n2\r\n") << "S/k"
                                         << "1 - , 2" << sk << none;
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n1\r\n") << "S/k"
                                     << "1" << sk << none;
        QTest::newRow("after the file's last key") << QByteArray("[S]\r\nj=0\r\nk=1\r\n2") << "S/k"
                                                   << "1 2" << sk << none;
        // A note says something of the list: its digits are none of its items, and it is named.
        QTest::newRow("notes pass over")
            << Gbk::encode(QStringLiteral("[S]\r\nk=424242\r\n# note: v2 2024-05-01\r\n备注：第3版\r\n"
                                          "[not a section 888\r\ngarbage 123\r\n ;2=x\r\n131313\r\n"))
            << "S/k" << "424242 131313" << none
            << QStringList{"S/k 3: # note: v2 2024-05-01", QStringLiteral("S/k 4: 备注：第3版"),
                           "S/k 5: [not a section 888", "S/k 6: garbage 123", "S/k 7: ;2=x"};
        QTest::newRow("a blank line does not end the list") << QByteArray("[S]\r\nk=1\r\n\r\n2\r\n") << "S/k"
                                                            << "1 2" << sk << none;
        QTest::newRow("nor blanks and tabs") << QByteArray("[S]\r\nk=1\r\n \t\r\n2\r\n") << "S/k"
                                             << "1 2" << sk << none;
        QTest::newRow("nor an ideographic blank") << Gbk::encode(QStringLiteral("[S]\r\nk=1\r\n\t\u3000 \r\n2\r\n"))
                                                  << "S/k" << "1 2" << sk << none;
        QTest::newRow("a note, then a blank line") << QByteArray("[S]\r\nk=1\r\n#2\r\n2\r\n\r\n3\r\n") << "S/k"
                                                   << "1 2 3" << none << QStringList{"S/k 3: #2"};
        // Below a value that is no list every line but a blank one is passed over and named, numbers too.
        QTest::newRow("a value that is no list") << Gbk::encode(QStringLiteral("[S]\r\n启用=Yes\r\n\u3000\r\n1\r\n"))
                                                 << QStringLiteral("S/启用") << "Yes" << none
                                                 << QStringList{QStringLiteral("S/启用 4: 1")};
        QTest::newRow("nor a key without a list")
            << QByteArray("[S]\r\non=Yes\r\n# 2024\r\n1\r\n") << "S/on" << "Yes" << none
            << QStringList{"S/on 3: # 2024", "S/on 4: 1"};
        QTest::newRow("an empty value that is no list")
            << QByteArray("[S]\r\non=\r\n100\r\nk=1\r\n") << "S/on" << "" << none << QStringList{"S/on 3: 100"};
        // A key no reader wants (here one beginning with "#") ends the list above it, not the naming of the lines,
        // and its own line is named with them.
        QTest::newRow("a # key between the lines")
            << Gbk::encode(QStringLiteral("[S]\r\nk=1 2 4 5\r\n#备注=去掉7\r\n6 8 9 10 11 12\r\nl=0 1\r\n")) << "S/k"
            << "1 2 4 5" << none << QStringList{QStringLiteral("S/k 3: #备注=去掉7"), "S/k 4: 6 8 9 10 11 12"};
        QTest::newRow("a list on lines, then a # key")
            << QByteArray("[S]\r\nk=1\r\n2\r\n#x=y\r\n\r\n3\r\n[T]\r\nk=4\r\n") << "S/k" << "1 2" << none
            << QStringList{"S/k 4: #x=y", "S/k 6: 3"};
        QTest::newRow("a # key below a value that is no list")
            << QByteArray("[S]\r\non=Yes\r\n#x=y\r\n3\r\n") << "S/on" << "Yes" << none
            << QStringList{"S/on 3: #x=y", "S/on 4: 3"};
        QTest::newRow("a long key line not kept, cut")
            << "[S]\r\nk=1\r\n #x=" + QByteArray(100, 'y') + " \r\n" << "S/k" << "1" << none
            << QStringList{"S/k 3: #x=" + QString(61, u'y') + QChar(0x2026)};
        // A comment is known by its first character after blanks of either width.
        QTest::newRow("a ; comment after U+3000")
            << Gbk::encode(QStringLiteral("[S]\r\nk=1 2 4 5\r\n\u3000;6 8\r\n9 10\r\nl=0\r\n")) << "S/k"
            << "1 2 4 5 9 10" << none << QStringList{QStringLiteral("S/k 3: \u3000;6 8")};
        QTest::newRow("a ; comment with = after U+3000")
            << Gbk::encode(QStringLiteral("[S]\r\nk=1\r\n \u3000\t;a=b\r\n2\r\n")) << "S/k" << "1 2" << none
            << QStringList{QStringLiteral("S/k 3: \u3000\t;a=b")};
        // A closing quote may be followed by blanks of either width.
        QTest::newRow("U+3000 after the closing quote")
            << Gbk::encode(QStringLiteral("[S]\r\nk=\"1 2 4 5\r\n6 8 9 10 11 12\"\u3000\r\nl=0 1\r\n")) << "S/k"
            << "1 2 4 5 6 8 9 10 11 12" << sk << none;
        QTest::newRow("blanks of both widths after it")
            << Gbk::encode(QStringLiteral("[S]\r\nk=\u3000'1\r\n2' \u3000\t\u3000\r\n3\r\n")) << "S/k"
            << QStringLiteral("\u3000'1 2' \u3000\t\u3000 3") << sk << none;
        QTest::newRow("section right after") << QByteArray("[S]\r\nk=1\r\n2\r\n[T]\r\n3\r\nk=4\r\n") << "T/k"
                                             << "4" << sk << none;
        QTest::newRow("key right after") << QByteArray("[S]\r\nk=1\r\nl=2\r\n3\r\n") << "S/k"
                                         << "1" << QStringList{"S/l"} << none;
        QTest::newRow("quotes over the lines") << QByteArray("[S]\r\nk=\"1\r\n2\"\r\n") << "S/k"
                                               << "1 2" << sk << none;
        QTest::newRow("a closing quote alone") << QByteArray("[S]\r\nk='1\r\n2\r\n'\r\n") << "S/k"
                                               << "1 2 " << sk << none;
        QTest::newRow("numbers after the closing quote") << QByteArray("[S]\r\nk=\"1\r\n2\"\r\n3\r\n") << "S/k"
                                                         << "\"1 2\" 3" << sk << none;
        QTest::newRow("a quote the value did not open") << QByteArray("[S]\r\nk=1\r\n2\"\r\n") << "S/k"
                                                        << "1" << none << QStringList{"S/k 3: 2\""};
        QTest::newRow("quotes of one line") << QByteArray("[S]\r\nk=\"1\"\r\n2\"\r\n") << "S/k"
                                            << "1" << none << QStringList{"S/k 3: 2\""};
        QTest::newRow("bracket without its end") << QByteArray("[S]\r\nk=1\r\n[2 \r\n") << "S/k"
                                                 << "1" << none << QStringList{"S/k 3: [2"};
        // A repeated key is not kept: it and the line below it stay under the key kept above; a repeated section's
        // are under none.
        QTest::newRow("lines of keys not kept") << QByteArray("[S]\r\nk=1\r\nK=2\r\n3\r\n[s]\r\nk=4\r\n5\r\n") << "S/k"
                                                << "1" << none << QStringList{"S/k 3: K=2", "S/k 4: 3"};
        QTest::newRow("a repeated key right below a list on lines")
            << QByteArray("[S]\r\nk=1\r\n2\r\nk=7\r\nl=3\r\n") << "S/k" << "1 2" << none
            << QStringList{"S/k 4: k=7"};
        QTest::newRow("right below a section") << QByteArray("[S]\r\n1\r\nk=2\r\n") << "S/k" << "2" << none << none;
        QTest::newRow("before any section") << QByteArray("k=1\r\n2\r\n[S]\r\nk=3\r\n") << "S/k"
                                            << "3" << none << none;
        QTest::newRow("gbk, as the file spells the names")
            << Gbk::encode(QStringLiteral("[余数模式]\r\n模式=1\r\n2\r\n[Sec]\r\nKeY=1\r\n2\r\n")) << "余数模式/模式"
            << QStringLiteral("1 2") << QStringList{"余数模式/模式", "Sec/KeY"} << none;
        QTest::newRow("broken character at a line's end")
            << QByteArray("[S]\r\nk=1\xcb\r\n\xcb\r\n2\r\n") << "S/k" << QStringLiteral("1\ufffd 2") << none
            << QStringList{QStringLiteral("S/k 3: \ufffd")};
        QTest::newRow("a long note, cut")
            << "[S]\r\nk=1\r\n#" + QByteArray(100, 'x') + "  \r\n" << "S/k" << "1" << none
            << QStringList{"S/k 3: #" + QString(63, u'x') + QChar(0x2026)};
    }

    void joinsTheLinesThatContinueAList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QStringList, joined);
        QFETCH(QStringList, passed);
        const QStringList names = key.split(u'/');
        const JoinedValues reference = joinedValues(bytes, m_lists, ProfileLookup::MaxWholeValueBytes, m_wanted);
        QCOMPARE(reference.read(names[0], names[1], QString()), value);
        QCOMPARE(shownValues(reference.joined), joined);
        QCOMPARE(shownPassed(reference.passedOver), passed);
        const IniFile ini = IniFile::fromBytes(bytes);
        for (qint64 step : {1, 3, 7, 4096}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            const ProfileLookup lookup(device, &m_wanted, ProfileLookup::Values::WholeJoined,
                                       ProfileLookup::MaxWholeValueBytes, &m_lists);
            QVERIFY(!lookup.longValue());
            QCOMPARE(lookup.readString(names[0], names[1]), value);
            QCOMPARE(shownValues(lookup.joinedValues()), joined);
            QCOMPARE(shownPassed(lookup.passedOver()), passed);
            for (const QString& s : ini.sections()) {
                for (const QString& k : ini.keys(s)) {
                    if (m_wanted(ProfileLookup::folded(s), ProfileLookup::folded(k)))
                        QCOMPARE(lookup.readString(s, k, QStringLiteral("def")),
                                 reference.read(s, k, QStringLiteral("def")));
                }
            }
        }
    }

    // Below a list, the lines passed over are kept up to PassedLinesKept, and all are counted.
    void countsEveryLinePassedOver()
    {
        QByteArray bytes("[S]\r\nk=1\r\n");
        for (int i = 0; i < 30; ++i)
            bytes += "# " + QByteArray::number(i) + "\r\n\r\n";
        bytes += "2\r\nl=3\r\n";
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::WholeJoined,
                                   ProfileLookup::MaxWholeValueBytes, &m_lists);
        QCOMPARE(lookup.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("1 2"));
        QCOMPARE(lookup.passedOver().size(), 1);
        const ProfileLookup::PassedOver& passed = lookup.passedOver().first();
        QCOMPARE(passed.count, 30);
        QCOMPARE(passed.lines.size(), ProfileLookup::PassedLinesKept);
        QCOMPARE(passed.lines.last().line, 3 + 2 * (ProfileLookup::PassedLinesKept - 1));
        QCOMPARE(passed.lines.last().text, QStringLiteral("# 19"));
        QCOMPARE(shownPassed(joinedValues(bytes, m_lists).passedOver), shownPassed(lookup.passedOver()));
    }

    // The plain reading and the reader agree on files made at random (a fixed seed) of every kind of line below
    // lists and other keys: the values, the lists read whole, the lines passed over.
    void agreesWithThePlainReadingOnGeneratedFiles()
    {
        const QStringList kinds{
            QString(), QStringLiteral(" \t "), QStringLiteral("\u3000\u3000"), QStringLiteral("1 2 3"),
            QStringLiteral("4\u30005\u30006"), QStringLiteral("7-8/9;10"), QStringLiteral("11,12，13、14"),
            QStringLiteral("  15\t16  "), QStringLiteral(" - / "), QStringLiteral("备注：第3版 2024"),
            QStringLiteral("# 17 18"), QStringLiteral("; 19"), QStringLiteral("[20 21"), QStringLiteral("22 23\""),
            QStringLiteral("24'"), QStringLiteral("\""), QStringLiteral("x 25"), QStringLiteral("[T]"),
            QStringLiteral("[S]"), QStringLiteral("k=26 27"), QStringLiteral("k=\"28"), QStringLiteral("l='29 30"),
            QStringLiteral("l=\"31\""), QStringLiteral("on=Yes"), QStringLiteral("启用=32"),
            QStringLiteral(" ;k=33"), QStringLiteral("m = 34 "), QStringLiteral("#k=35")};
        const QStringList ends{QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
        QRandomGenerator random(20261216);
        for (int file = 0; file < 150; ++file) {
            QString text;
            const int lines = random.bounded(1, 40);
            for (int i = 0; i < lines; ++i)
                text += kinds.at(random.bounded(int(kinds.size()))) + ends.at(random.bounded(int(ends.size())));
            if (random.bounded(4) == 0)
                text.chop(1);
            const QByteArray bytes = Gbk::encode(text);
            const JoinedValues reference = joinedValues(bytes, m_lists);
            const IniFile ini = IniFile::fromBytes(bytes);
            TrickleDevice device(bytes, random.bounded(1, 9));
            QVERIFY(device.open(QIODevice::ReadOnly));
            const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::WholeJoined,
                                       ProfileLookup::MaxWholeValueBytes, &m_lists);
            const QByteArray shownFile = text.toUtf8().replace('\r', "\\r").replace('\n', "\\n");
            QVERIFY2(shownValues(lookup.joinedValues()) == shownValues(reference.joined), shownFile.constData());
            QVERIFY2(shownPassed(lookup.passedOver()) == shownPassed(reference.passedOver), shownFile.constData());
            for (const QString& s : ini.sections()) {
                for (const QString& k : ini.keys(s))
                    QVERIFY2(lookup.readString(s, k, QStringLiteral("def")) ==
                                 reference.read(s, k, QStringLiteral("def")),
                             shownFile.constData());
            }
        }
    }

    // The bound counts the joined value: each line from its first byte that is no blank to its last and one blank
    // between them; lines passed over and the blanks around a line cost nothing.
    void joinedValuesWithinABound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key"); // of the refused value; empty when nothing is refused
        const QByteArray blanks = QByteArray(" \t").repeated(500);
        QTest::newRow("at the bound") << QByteArray("[S]\r\nk=01234\r\n5678\r\n") << QString();
        QTest::newRow("past the bound") << QByteArray("[S]\r\nk=01234\r\n56789\r\nl=1\r\n") << "k";
        QTest::newRow("past it with the file's end") << QByteArray("[S]\r\nk=0\r\n1\r\n2\r\n3\r\n4\r\n5") << "k";
        QTest::newRow("comments and notes") << "[S]\r\nk=01234\r\n" + QByteArray(";x\r\n#9 9\r\n").repeated(500) +
                                                   "5678\r\n"
                                            << QString();
        QTest::newRow("blanks around the lines")
            << "[S]\r\nk=01234" + blanks + "\r\n" + blanks + "5678" + blanks << QString();
        QTest::newRow("no blank before the first line") << QByteArray("[S]\r\nk=\r\n0123456789\r\n") << QString();
        QTest::newRow("after a blank line") << QByteArray("[S]\r\nk=01234\r\n\r\n56789\r\n") << "k";
        QTest::newRow("blank lines cost nothing") << QByteArray("[S]\r\nk=01234\r\n\r\n \r\n5678\r\n") << QString();
        QTest::newRow("a later value") << QByteArray("[S]\r\nk=1\r\n2\r\nl=0123456789\r\n0\r\n") << "l";
        QTest::newRow("a long line that is a key") << "[S]\r\nk=1\r\n" + QByteArray(20, 'x') + "=2\r\n" << QString();
        QTest::newRow("a long line that is a section") << "[S]\r\nk=1\r\n[" + QByteArray(20, 'x') + "]\r\n"
                                                       << QString();
        QTest::newRow("a long note") << "[S]\r\nk=1\r\n[" + QByteArray(20, '9') + "\r\n" << QString();
        QTest::newRow("a long line of items") << "[S]\r\nk=1\r\n" + QByteArray(20, '9') + "\r\n" << "k";
    }

    void joinedValuesWithinABound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        const JoinedValues reference = joinedValues(bytes, m_lists, 10);
        QCOMPARE(reference.longValue ? reference.longValue->key : QString(), key);
        const IniFile ini = IniFile::fromBytes(bytes);
        for (qint64 step : {1, 3, 7, 4096}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::WholeJoined, 10, &m_lists);
            QCOMPARE(lookup.longValue() ? lookup.longValue()->key : QString(), key);
            if (lookup.longValue())
                QCOMPARE(lookup.longValue()->section, QStringLiteral("S"));
            QVERIFY(!lookup.longValue() || lookup.joinedValues().isEmpty());
            for (const QString& s : ini.sections()) {
                for (const QString& k : ini.keys(s))
                    QCOMPARE(lookup.readString(s, k, QStringLiteral("def")),
                             reference.read(s, k, QStringLiteral("def")));
            }
        }
    }

    // A reader that names no lists joins nothing: a line below any key is passed over.
    void joinsNothingWithoutLists()
    {
        QByteArray bytes("[S]\r\nk=1\r\n2\r\n");
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::WholeJoined);
        QCOMPARE(lookup.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("1"));
        QVERIFY(lookup.joinedValues().isEmpty());
    }

    // Lines are read within the bounds of a text file, counted as they come whatever the line is: the first line
    // past them refuses the file at that line, in pieces of every size, and nothing is kept; a file within them is
    // read whole.
    void refusesALinePastTheBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line"); // 0: read whole
        QTest::addColumn<int>("kind");
        const int longLine = int(TextDamage::Kind::LongLine);
        const int largeFile = int(TextDamage::Kind::LargeFile);
        const int manyLines = int(TextDamage::Kind::ManyLines);
        QTest::newRow("within") << QByteArray("[S]\r\nk=123456\r\nl=1\r\n") << qint64(0) << 0;
        QTest::newRow("a value") << QByteArray("[S]\r\nk=1234567\r\n") << qint64(2) << longLine;
        QTest::newRow("zeros after a head") << "[S]\r\nk=1\r\n" + QByteArray(100, '\0') << qint64(3) << longLine;
        QTest::newRow("blanks after a value") << QByteArray("[S]\r\nk=1      \r\n") << qint64(2) << longLine;
        QTest::newRow("a name") << QByteArray("[S]\r\n1234567=1\r\n") << qint64(2) << longLine;
        QTest::newRow("a section") << QByteArray("[1234567]\r\nk=1\r\n") << qint64(1) << longLine;
        QTest::newRow("a comment") << QByteArray("[S]\r\n;12345678\r\n") << qint64(2) << longLine;
        QTest::newRow("a line of items") << QByteArray("[S]\r\nk=1\r\n123456789\r\n") << qint64(3) << longLine;
        QTest::newRow("a note") << QByteArray("[S]\r\nk=1\r\n#23456789\r\n") << qint64(3) << longLine;
        QTest::newRow("the file") << QByteArray("[S]\r\nk=11\r\nl=22\r\nm=33\r\nn=44\r\no=55\r\n") << qint64(6)
                                << largeFile;
        QTest::newRow("its lines") << QByteArray("[S]\r\n\r\n\r\n\r\n\r\n\r\nk=1\r\n") << qint64(7) << manyLines;
    }

    void refusesALinePastTheBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(int, kind);
        TextBounds bounds;
        bounds.lineBytes = 8;
        bounds.fileBytes = 32;
        bounds.fileLines = 6;
        const std::optional<TextDamage> expected = findTextDamage(bytes, bounds);
        QCOMPARE(expected ? expected->line : 0, line);
        for (qint64 step : {1, 3, 7, 4096}) {
            for (const ProfileLookup::Values values :
                 {ProfileLookup::Values::Held, ProfileLookup::Values::Whole, ProfileLookup::Values::WholeJoined}) {
                TrickleDevice device(bytes, step);
                QVERIFY(device.open(QIODevice::ReadOnly));
                const ProfileLookup lookup(device, nullptr, values, ProfileLookup::MaxWholeValueBytes, &m_lists,
                                           bounds);
                QCOMPARE(lookup.damage(), expected);
                if (expected) {
                    QCOMPARE(int(lookup.damage()->kind), kind);
                    QCOMPARE(lookup.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("def")),
                             QStringLiteral("def"));
                    QVERIFY(lookup.joinedValues().isEmpty());
                } else {
                    QCOMPARE(lookup.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("123456"));
                }
            }
        }
    }

    // The bound the program reads with: a value of MaxWholeValueBytes is read, one byte more is not, also when
    // only the device's end ends it; blanks after a value cost nothing towards it, but count with their line towards
    // the line's bound, past which the file is refused.
    void wholeValuesUpToMaxWholeValueBytes()
    {
        const QByteArray most(ProfileLookup::MaxWholeValueBytes, '7');
        const auto read = [](const QByteArray& bytes) {
            QByteArray data = bytes;
            QBuffer device(&data);
            device.open(QIODevice::ReadOnly);
            return std::make_unique<ProfileLookup>(device, nullptr, ProfileLookup::Values::Whole);
        };
        const QByteArray blanks(TextBounds::MaxLineBytes - 2 - most.size(), ' ');
        const auto atTheBound = read("[S]\r\nk=" + most + blanks + "\r\n");
        QVERIFY(!atTheBound->longValue() && !atTheBound->damage());
        QCOMPARE(atTheBound->readString(QStringLiteral("S"), QStringLiteral("k")).size(), most.size());
        const auto pastTheLine = read("[S]\r\nk=" + most + blanks + " \r\n");
        QCOMPARE(pastTheLine->damage(), (TextDamage{TextDamage::Kind::LongLine, 2, 5}));
        QCOMPARE(pastTheLine->readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("def")),
                 QStringLiteral("def"));
        const auto pastIt = read("[S]\r\nl=1\r\nk=" + most + "7");
        QVERIFY(pastIt->longValue());
        QCOMPARE(pastIt->longValue()->key, QStringLiteral("k"));
        QCOMPARE(pastIt->readString(QStringLiteral("S"), QStringLiteral("l"), QStringLiteral("def")),
                 QStringLiteral("def"));
        // A value joined from its lines, to the byte.
        const auto joined = [this](const QByteArray& bytes) {
            QByteArray data = bytes;
            QBuffer device(&data);
            device.open(QIODevice::ReadOnly);
            return std::make_unique<ProfileLookup>(device, nullptr, ProfileLookup::Values::WholeJoined,
                                                   ProfileLookup::MaxWholeValueBytes, &m_lists);
        };
        const QByteArray head = "[S]\r\nk=" + most.first(most.size() - 2) + "\r\n";
        const auto joinedAtTheBound = joined(head + "#\r\n7\r\n");
        QVERIFY(!joinedAtTheBound->longValue());
        QCOMPARE(joinedAtTheBound->readString(QStringLiteral("S"), QStringLiteral("k")).size(), most.size());
        QVERIFY(joined(head + "77\r\n")->longValue());
        QCOMPARE(ProfileLookup::longValueMessage(QStringLiteral("/tmp/c.txt"), *pastIt->longValue()),
                 QStringLiteral("[S]的“k”长于%1字节，文件未予读入，未作任何改动：/tmp/c.txt")
                     .arg(ProfileLookup::MaxWholeValueBytes));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ProfileLookup)
#include "tst_ProfileLookup.moc"
