#include "betting/filter/batchFilterFile.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/QuotedValue.h"
#include "platform/TypedText.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(BatchFilterFileData)

class tst_batchFilterFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheGoldenFile();
    void quotedValuesSurvive();
    void lineBreaksStayInTheirValue_data();
    void lineBreaksStayInTheirValue();
    void valuesOnSeveralLinesReadWhole();
    void linePastTheBoundsIsRefused();
    void longValuesReadBackWhole_data();
    void longValuesReadBackWhole();
    void unencodableTextsAreNamed_data();
    void unencodableTextsAreNamed();
    void reads_data();
    void reads();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void unreadableFile();
    void valueTooLongToRead_data();
    void valueTooLongToRead();
    void failedWrite();

private:
    QString write(const QByteArray& bytes);
    QTemporaryDir m_dir;
    int m_files = 0;
};

QString tst_batchFilterFile::write(const QByteArray& bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1.txt").arg(++m_files));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

void tst_batchFilterFile::writesTheGoldenFile()
{
    const BatchFilterFileData data{{{QStringLiteral("01,2 3"), QStringLiteral("1 2")}, {QStringLiteral("33"), QStringLiteral("0")}},
                                   true, QStringLiteral("1"), QString()};
    const QString path = m_dir.filePath(QStringLiteral("golden.txt"));
    QVERIFY(writeBatchFilterFile(path, data));
    QByteArray bytes;
    QVERIFY(Gbk::readBytes(path, bytes));
    QCOMPARE(bytes, Gbk::encode(QStringLiteral("[F1]\r\n号码=01,2 3\r\n个数=1 2\r\n[F2]\r\n号码=33\r\n个数=0\r\n"
                                              "[容错]\r\n启用=Yes\r\n个数一=1\r\n个数二=\r\n")));
    const auto back = readBatchFilterFile(path);
    QVERIFY(back);
    QCOMPARE(back->conditions, data.conditions);
    QVERIFY(back->toleranceOn);
    QCOMPARE(back->toleranceMin, QStringLiteral("1"));
    QCOMPARE(back->toleranceMax, QString());
}

// The read strips one pair of quotes around a value, so a value typed with its own quotes is written in another
// pair; a quote on one side only is written as it is.
void tst_batchFilterFile::quotedValuesSurvive()
{
    const BatchFilterFileData data{
        {{QStringLiteral("\"1,2\""), QStringLiteral("'0'")}, {QStringLiteral("\"3"), QStringLiteral("1")}},
        true,
        QStringLiteral("\"\""),
        QStringLiteral("'2'")};
    const QString path = m_dir.filePath(QStringLiteral("quoted.txt"));
    QVERIFY(writeBatchFilterFile(path, data));
    const auto back = readBatchFilterFile(path);
    QVERIFY(back);
    QCOMPARE(back->conditions, data.conditions);
    QCOMPARE(back->toleranceMin, data.toleranceMin);
    QCOMPARE(back->toleranceMax, data.toleranceMax);
}

void tst_batchFilterFile::lineBreaksStayInTheirValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read"); // what the file gives back
    QTest::newRow("CRLF") << "01 02 03\r\n04 05 06" << "01 02 03 04 05 06";
    QTest::newRow("LF, CR, CR CR") << "1\n2\r3\r\r4" << "1 2 3  4";
    QTest::newRow("a section") << "0 1\r\n[容错]\r\n启用=Yes" << "0 1 [容错] 启用=Yes";
    QTest::newRow("a condition") << "1\n[F2]\n号码=5\n个数=0" << "1 [F2] 号码=5 个数=0";
    QTest::newRow("at the ends") << "\r\n1 2\n" << "1 2";
}

// Every value stays on its key's line: a line break adds no line, no condition and no section.
void tst_batchFilterFile::lineBreaksStayInTheirValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    const BatchFilterFileData data{{{typed, typed}, {QStringLiteral("7"), QStringLiteral("0")}}, false, typed, typed};
    const QString path = m_dir.filePath(QStringLiteral("breaks.txt"));
    QVERIFY(writeBatchFilterFile(path, data));
    QByteArray bytes;
    QVERIFY(Gbk::readBytes(path, bytes));
    QCOMPARE(bytes.count('\n'), 2 * 3 + 4);
    QCOMPARE(bytes.count('\r'), 2 * 3 + 4);
    const auto back = readBatchFilterFile(path);
    QVERIFY(back);
    QCOMPARE(back->conditions, (std::vector<BatchCondition>{{read, read}, {QStringLiteral("7"), QStringLiteral("0")}}));
    QVERIFY(!back->toleranceOn);
    // A condition as 加入 keeps it is what the file gives back.
    QCOMPARE(batchConditionText(typed), read.trimmed());
}

// A file of an earlier version, which wrote a line break typed into a condition as it stood: the lines of numbers
// after a condition's key go on with its list up to the next key, blank lines, notes and lines under other keys are
// passed over, the lists read whole are named, and so are the lines passed over below a value read, with their lines;
// 保存 writes each value on one line.
void tst_batchFilterFile::valuesOnSeveralLinesReadWhole()
{
    const QString path = write(Gbk::encode(QStringLiteral("[F1]\r\n号码=01 02 03\r\n# 2024-05-01\r\n04 05 06\r\n"
                                                          "个数=1\n2\n\n3\n[F2]\r\n号码=7\r\n个数=0\r\n"
                                                          "[容错]\r\n启用=Yes\r\n个数一=1\r\n个数二=2\r\n3\r\n")));
    const auto data = readBatchFilterFile(path);
    QVERIFY(data);
    QCOMPARE(data->conditions,
             (std::vector<BatchCondition>{{QStringLiteral("01 02 03 04 05 06"), QStringLiteral("1 2 3")},
                                          {QStringLiteral("7"), QStringLiteral("0")}}));
    QCOMPARE(data->joined, (QStringList{BatchFilterFields::counts(1)}));
    QCOMPARE(data->passedOver.named, (QStringList{QStringLiteral("第3行（第1个条件的号码组合）：# 2024-05-01"),
                                                  QStringLiteral("第16行（容错设置的最大值）：3")}));
    QCOMPARE(data->passedOver.count, 2);
    QVERIFY(data->toleranceOn);
    QCOMPARE(data->toleranceMin, QStringLiteral("1"));
    QCOMPARE(data->toleranceMax, QStringLiteral("2"));
    QVERIFY(writeBatchFilterFile(path, *data));
    QByteArray bytes;
    QVERIFY(Gbk::readBytes(path, bytes));
    QCOMPARE(bytes,
             Gbk::encode(QStringLiteral("[F1]\r\n号码=01 02 03 04 05 06\r\n个数=1 2 3\r\n[F2]\r\n号码=7\r\n个数=0\r\n"
                                        "[容错]\r\n启用=Yes\r\n个数一=1\r\n个数二=2\r\n")));
    const auto again = readBatchFilterFile(path);
    QVERIFY(again && again->joined.isEmpty() && again->passedOver.isEmpty());
}

// A line past the bounds of a text file refuses the file at that line, whatever it holds.
void tst_batchFilterFile::linePastTheBoundsIsRefused()
{
    const QByteArray head = Gbk::encode(QStringLiteral("[F1]\r\n号码=01 02 03\r\n个数=1\r\n"));
    for (const QByteArray& bytes : {head + QByteArray(TextBounds::MaxLineBytes + 1, '\0'),
                                    head + QByteArray(TextBounds::MaxLineBytes + 1, '7') + "\r\n[F2]\r\n"}) {
        std::optional<ProfileLookup::LongValue> longValue;
        std::optional<TextDamage> damage;
        QVERIFY(!readBatchFilterFile(write(bytes), &longValue, nullptr, nullptr, &damage));
        QVERIFY(!longValue);
        QCOMPARE(damage, (TextDamage{TextDamage::Kind::LongLine, 4, head.size()}));
    }
}

void tst_batchFilterFile::longValuesReadBackWhole_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("numbers past 2047 bytes") << QStringLiteral("01 02 03 ").repeated(300).trimmed();
    QTest::newRow("two-byte text past 2047 bytes") << QStringLiteral("区间").repeated(600) + QStringLiteral(" 1");
    QTest::newRow("cut inside a character") << QStringLiteral("1") + QStringLiteral("号").repeated(1100);
    QTest::newRow("quoted") << u'"' + QStringLiteral("5 ").repeated(1500) + u'"';
}

// A value longer than its box takes (an earlier version's) is read whole, not cut at 2047 bytes into another value:
// each is named by its beginning and left out, the condition with it; the condition after it still loads.
void tst_batchFilterFile::longValuesReadBackWhole()
{
    QFETCH(QString, value);
    const BatchFilterFileData data{
        {{value, QStringLiteral("1")}, {QStringLiteral("2"), value}, {QStringLiteral("3"), QStringLiteral("1")}},
        true,
        value,
        value};
    const QString path = m_dir.filePath(QStringLiteral("long.txt"));
    QVERIFY(writeBatchFilterFile(path, data));
    QStringList unusable;
    const auto back = readBatchFilterFile(path, nullptr, nullptr, &unusable);
    QVERIFY(back);
    QCOMPARE(back->conditions, (std::vector<BatchCondition>{{QStringLiteral("3"), QStringLiteral("1")}}));
    QVERIFY(back->toleranceMin.isEmpty() && back->toleranceMinPastLimit);
    QVERIFY(back->toleranceMax.isEmpty() && back->toleranceMaxPastLimit);
    const QStringList keys{"[F1]号码=", "[F2]个数=", "[容错]个数一=", "[容错]个数二="};
    QCOMPARE(unusable.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        QVERIFY2(unusable[i].startsWith(keys[i] + quotedValue(value) + u'：'), qPrintable(unusable[i]));
}

void tst_batchFilterFile::unencodableTextsAreNamed_data()
{
    const auto refused = [](const QString& field, const char* named) {
        return TypedText::SaveRefusedText.arg(field, QString::fromUtf8(named));
    };
    QTest::addColumn<BatchFilterFileData>("data");
    QTest::addColumn<QString>("refusal"); // empty: the data can be written as it is
    const BatchCondition plain{QStringLiteral("01 02 区间"), QStringLiteral("0 1")};
    QTest::newRow("nothing lacking") << BatchFilterFileData{{plain}, true, QStringLiteral("1"), QStringLiteral("2")}
                                     << QString();
    // The file keeps a character GBK lacks (it is written in UTF-8); one that stands for broken bytes is refused.
    QTest::newRow("characters GBK lacks")
        << BatchFilterFileData{{{QStringLiteral("方案🎯"), QStringLiteral("방")}}, true, QStringLiteral("🎯"), {}}
        << QString();
    QTest::newRow("in a later condition's numbers")
        << BatchFilterFileData{{plain, {QStringLiteral("方案🎯\uFFFD"), QStringLiteral("1")}}, false, {}, {}}
        << refused(QStringLiteral("第2个条件的号码组合"), "U+FFFD（\uFFFD）");
    QTest::newRow("in counts and tolerance, each field named")
        << BatchFilterFileData{{{QStringLiteral("1"), QStringLiteral("방\uFFFD \uFFFD")}},
                               false,
                               QString(QChar(0xD83C)),
                               QStringLiteral("\uFFFD방")}
        << refused(QStringLiteral("第1个条件的开出个数"), "U+FFFD（\uFFFD）") + u'\n' +
               refused(QStringLiteral("容错设置的最小值"), "U+D83C") + u'\n' +
               refused(QStringLiteral("容错设置的最大值"), "U+FFFD（\uFFFD）");
}

void tst_batchFilterFile::unencodableTextsAreNamed()
{
    QFETCH(BatchFilterFileData, data);
    QFETCH(QString, refusal);
    QCOMPARE(batchFilterFileUnencodable(data), refusal);
}

// What the file gives, and the values it holds that the window cannot use, named with their fields: a condition
// written empty, which ends them, a 启用 other than Yes or No, a tolerance bound that is no integer.
void tst_batchFilterFile::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<bool>("toleranceOn");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("F1 F2 F4: the gap ends them") << "[F1]\n号码=1\n个数=1\n[F2]\n号码=2\n个数=1\n[F4]\n号码=4\n个数=1\n"
                                                 << 2 << false << QStringList();
    QTest::newRow("F1 with empty counts")
        << "[F1]\n号码=1\n个数= \n[F2]\n号码=2\n个数=1\n"
        << 0 << false << QStringList{"[F1]个数=：第1个条件的开出个数不应为空，第1个条件及其后的条件未载入"};
    QTest::newRow("F2 with empty numbers")
        << "[F1]\n号码=1\n个数=1\n[F2]\n号码=\n个数=1\n[F3]\n号码=3\n个数=1\n"
        << 1 << false << QStringList{"[F2]号码=：第2个条件的号码组合不应为空，第2个条件及其后的条件未载入"};
    QTest::newRow("any section order, names in any case")
        << "[容错]\n启用=Yes\n个数一= 1 \n个数二=2\n[f2]\n号码=2\n个数=1\n[F1]\n号码=1\n个数=1\n"
        << 2 << true << QStringList();
    QTest::newRow("tolerance bounds left empty") << "[F1]\n号码=1\n个数=1\n[容错]\n启用=Yes\n个数一=1\n"
                                                 << 1 << true << QStringList{"[容错]个数二=：容错设置的最大值应为整数"};
    QTest::newRow("tolerance bound no integer")
        << "[容错]\n启用=Yes\n个数一=x\n个数二=1-2\n"
        << 0 << true
        << QStringList{"[容错]个数一=x：容错设置的最小值应为整数", "[容错]个数二=1-2：容错设置的最大值应为整数"};
    QTest::newRow("a repeated section: the first counts") << "[F1]\n号码=1\n个数=1\n[F1]\n号码=9\n个数=9\n"
                                                          << 1 << false << QStringList();
    QTest::newRow("启用=yes leaves tolerance off")
        << "[F1]\n号码=1\n个数=1\n[容错]\n启用=yes\n个数一=1\n"
        << 1 << false << QStringList{"[容错]启用=yes：“容错设置”复选框应为Yes或No"};
}

void tst_batchFilterFile::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // %1: the file
    const QString nothing = BatchFilterFileTexts::NothingRead + QStringLiteral("%1");
    QTest::newRow("no sections") << QByteArray("nothing here\n") << nothing;
    QTest::newRow("empty") << QByteArray() << nothing;
    QTest::newRow("a bet list") << QByteArray("01 02 03 04 05 06 07\r\n") << nothing;
    QTest::newRow("neither UTF-8 nor GBK") << Gbk::encode(QStringLiteral("[F1]\n号码=1\n个数=1\n")) + "\x81 \n"
                                           << FileReading::refusalText(QStringLiteral("%1"),
                                                                       QStringLiteral("第4行") + FileReading::NotText);
    QTest::newRow("broken UTF-16") << utf16FileBytes(QStringLiteral("[F1]\n号码=1\n个数=1")) + "x"
                                   << FileReading::refusalText(QStringLiteral("%1"),
                                                               QStringLiteral("第3行") + FileReading::NotUtf16);
}

// Refused by name, nothing read: loaded, the file would empty the grid and praise the load.
void tst_batchFilterFile::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const QString path = write(bytes);
    QString said;
    QVERIFY(!readBatchFilterFile(path, nullptr, &said));
    QCOMPARE(said, refusal.arg(QDir::toNativeSeparators(path)));
}

void tst_batchFilterFile::reads()
{
    QFETCH(QString, text);
    QFETCH(int, conditions);
    QFETCH(bool, toleranceOn);
    QFETCH(QStringList, named);
    QStringList unusable;
    const auto data = readBatchFilterFile(write(Gbk::encode(text)), nullptr, nullptr, &unusable);
    QVERIFY(data);
    QCOMPARE(int(data->conditions.size()), conditions);
    QCOMPARE(data->toleranceOn, toleranceOn);
    if (conditions > 0)
        QCOMPARE(data->conditions[0].numbers, QStringLiteral("1"));
    if (!toleranceOn)
        QVERIFY(data->toleranceMin.isEmpty());
    QCOMPARE(unusable, named);
}

void tst_batchFilterFile::unreadableFile()
{
    QVERIFY(!readBatchFilterFile(m_dir.filePath(QStringLiteral("missing.txt"))));
    QVERIFY(!readBatchFilterFile(m_dir.path())); // a folder
}

// A value longer than a whole read takes is refused and named, as the file spells it; one of that length is read.
void tst_batchFilterFile::valueTooLongToRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section"); // empty: read
    QTest::addColumn<QString>("key");
    const QByteArray most(ProfileLookup::MaxWholeValueBytes, '1');
    const QByteArray counts = Gbk::encode(QStringLiteral("个数=1\r\n"));
    const QByteArray numbers = Gbk::encode(QStringLiteral("号码="));
    QTest::newRow("numbers at the bound") << "[F1]\r\n" + counts + numbers + most + "\r\n" << QString() << QString();
    QTest::newRow("numbers past it") << "[f1]\r\n" + counts + numbers + most + "2\r\n"
                                     << "f1"
                                     << "号码";
    QTest::newRow("tolerance past it") << Gbk::encode(QStringLiteral("[容错]\r\n启用=Yes\r\n个数二=")) + most + "2"
                                       << "容错"
                                       << "个数二";
}

void tst_batchFilterFile::valueTooLongToRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    std::optional<ProfileLookup::LongValue> longValue;
    const auto data = readBatchFilterFile(write(bytes), &longValue);
    QCOMPARE(data.has_value(), section.isEmpty());
    QCOMPARE(longValue.has_value(), !section.isEmpty());
    if (longValue) {
        QCOMPARE(longValue->section, section);
        QCOMPARE(longValue->key, key);
    } else {
        // Read whole, then left out as past the 33 reds its box takes.
        QCOMPARE(data->conditions.size(), size_t(0));
        QStringList unusable;
        QVERIFY(readBatchFilterFile(write(bytes), nullptr, nullptr, &unusable));
        QCOMPARE(unusable.size(), 1);
        QVERIFY(unusable[0].startsWith(QStringLiteral("[F1]号码=") + QString(80, u'1') + u'…'));
    }
}

void tst_batchFilterFile::failedWrite()
{
    QVERIFY(!writeBatchFilterFile(m_dir.filePath(QStringLiteral("no/such/folder/x.txt")), {}));
}

TAVRIN_TEST_GUILESS_MAIN(tst_batchFilterFile)
#include "tst_batchFilterFile.moc"
