#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "tests/support/TestMain.h"
#include "tests/support/TrickleDevice.h"
#include "tests/support/fileBytes.h"
#include "tests/support/joinedValues.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_ProfileLookup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The keys that hold lists in the joining reads: every key but "on" and 启用.
    const ProfileLookup::Wanted m_lists = [](const QString&, const QString& key) {
        return key != u"on" && key != u"启用";
    };

    QString write(const QString& name, const QByteArray& bytes) { return writeFileBytes(m_dir.filePath(name), bytes); }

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
    // value of a key, the lists that went on over later lines, and every key of the file alike. Every key but "on"
    // and 启用 holds a list here.
    void joinsTheLinesThatContinueAList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key"); // "section/key"
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("joined");
        const QStringList sk{"S/k"};
        const QStringList none;
        QTest::newRow("list on three lines") << QByteArray("[S]\r\nk=110222\r\n000101\r\n120120\r\nl=1\r\n") << "S/k"
                                             << "110222 000101 120120" << sk;
        QTest::newRow("every line end") << QByteArray("[S]\nk=1\n2\r3\r\n") << "S/k"
                                        << "1 2 3" << sk;
        QTest::newRow("blanks around the lines") << QByteArray("[S]\r\nk= 1 \t\r\n\t 2  3 \r\n") << "S/k"
                                                 << "1 2  3" << sk;
        QTest::newRow("commas") << Gbk::encode(QStringLiteral("[S]\r\nk=1\r\n2,3，4、5\r\n")) << "S/k"
                                << QStringLiteral("1 2,3，4、5") << sk;
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n1\r\n") << "S/k"
                                     << "1" << sk;
        QTest::newRow("after the file's last key") << QByteArray("[S]\r\nj=0\r\nk=1\r\n2") << "S/k"
                                                   << "1 2" << sk;
        // A note says something of the list: its digits are none of its items.
        QTest::newRow("notes pass over")
            << Gbk::encode(QStringLiteral("[S]\r\nk=424242\r\n# note: v2 2024-05-01\r\n备注：第3版\r\n"
                                          "[not a section 888\r\ngarbage 123\r\n ;2=x\r\n131313\r\n"))
            << "S/k" << "424242 131313" << sk;
        QTest::newRow("a blank line ends the list") << QByteArray("[S]\r\nk=1\r\n\r\n2\r\n") << "S/k"
                                                    << "1" << none;
        QTest::newRow("blanks and tabs end it") << QByteArray("[S]\r\nk=1\r\n \t\r\n2\r\n") << "S/k"
                                                << "1" << none;
        QTest::newRow("an ideographic blank ends it") << Gbk::encode(QStringLiteral("[S]\r\nk=1\r\n\t\u3000 \r\n2\r\n"))
                                                      << "S/k" << "1" << none;
        QTest::newRow("a note, then a blank line") << QByteArray("[S]\r\nk=1\r\n#2\r\n2\r\n\r\n3\r\n") << "S/k"
                                                   << "1 2" << sk;
        QTest::newRow("a value that is no list") << Gbk::encode(QStringLiteral("[S]\r\n启用=Yes\r\n\u3000\r\n1\r\n"))
                                                 << QStringLiteral("S/启用") << "Yes" << none;
        QTest::newRow("nor a key without a list")
            << QByteArray("[S]\r\non=Yes\r\n# 2024\r\n1\r\n") << "S/on" << "Yes" << none;
        QTest::newRow("section right after") << QByteArray("[S]\r\nk=1\r\n2\r\n[T]\r\n3\r\nk=4\r\n") << "T/k"
                                             << "4" << sk;
        QTest::newRow("key right after") << QByteArray("[S]\r\nk=1\r\nl=2\r\n3\r\n") << "S/k"
                                         << "1" << QStringList{"S/l"};
        QTest::newRow("quotes over the lines") << QByteArray("[S]\r\nk=\"1\r\n2\"\r\n") << "S/k"
                                               << "\"1" << none;
        QTest::newRow("bracket without its end") << QByteArray("[S]\r\nk=1\r\n[2 \r\n") << "S/k"
                                                 << "1" << none;
        QTest::newRow("lines of keys not kept") << QByteArray("[S]\r\nk=1\r\nK=2\r\n3\r\n[s]\r\nk=4\r\n5\r\n") << "S/k"
                                                << "1" << none;
        QTest::newRow("before any section") << QByteArray("k=1\r\n2\r\n[S]\r\nk=3\r\n") << "S/k"
                                            << "3" << none;
        QTest::newRow("gbk, as the file spells the names")
            << Gbk::encode(QStringLiteral("[余数模式]\r\n模式=1\r\n2\r\n[Sec]\r\nKeY=1\r\n2\r\n")) << "余数模式/模式"
            << QStringLiteral("1 2") << QStringList{"余数模式/模式", "Sec/KeY"};
        QTest::newRow("broken character at a line's end")
            << QByteArray("[S]\r\nk=1\xcb\r\n\xcb\r\n2\r\n") << "S/k" << QStringLiteral("1\ufffd 2") << sk;
    }

    void joinsTheLinesThatContinueAList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QStringList, joined);
        const QStringList names = key.split(u'/');
        const auto shown = [](const QList<ProfileLookup::ValueName>& values) {
            QStringList out;
            for (const ProfileLookup::ValueName& v : values)
                out << v.section + u'/' + v.key;
            return out;
        };
        const JoinedValues reference = joinedValues(bytes, m_lists);
        QCOMPARE(reference.read(names[0], names[1], QString()), value);
        QCOMPARE(shown(reference.joined), joined);
        const IniFile ini = IniFile::fromBytes(bytes);
        for (qint64 step : {1, 3, 7, 4096}) {
            TrickleDevice device(bytes, step);
            QVERIFY(device.open(QIODevice::ReadOnly));
            const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::WholeJoined,
                                       ProfileLookup::MaxWholeValueBytes, &m_lists);
            QVERIFY(!lookup.longValue());
            QCOMPARE(lookup.readString(names[0], names[1]), value);
            QCOMPARE(shown(lookup.joinedValues()), joined);
            for (const QString& s : ini.sections()) {
                for (const QString& k : ini.keys(s))
                    QCOMPARE(lookup.readString(s, k, QStringLiteral("def")),
                             reference.read(s, k, QStringLiteral("def")));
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
        QTest::newRow("after a blank line") << QByteArray("[S]\r\nk=01234\r\n\r\n56789\r\n") << QString();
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
