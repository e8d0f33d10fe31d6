/*
 * Checks the streak analysis on small made-up histories. It covers the pass mask of each
 * condition, the runs, averages and content found for a number group, and reading groups from text
 * within the file bounds. It also covers row and export texts, and the marks set on rows. A pool
 * of workers must give each group the same result as analysing the groups one by one. The runner
 * must report when it finishes and stay silent once cancelled. The random histories and groups
 * come from fixed seeds, so every call builds the same data and the pool and the one-by-one
 * results can be compared.
 */
#include "core/DrawHistory.h"
#include "schemes/streak/TautoAnalysisThread.h"
#include "schemes/streak/streakAnalysis.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A draw whose count in the group {1, 2, 3} is `count` (0..3).
DrawRecord drawWithCount(int period, int count)
{
    // Index 0 is the period, 1 to 6 the reds and 7 the blue. The loop overwrites the first count
    // reds with 1 up to count, so a count of 2 gives reds 1, 2, 12, 13, 14, 15.
    DrawRecord d = {period, 10, 11, 12, 13, 14, 15, 1};
    for (int i = 0; i < count; ++i)
        d[std::size_t(i + 1)] = i + 1;
    return d;
}

// One draw per count in list order, with periods 2020001 upward.
StreakDraws drawsWithCounts(const QList<int>& counts)
{
    std::vector<DrawRecord> records;
    for (int i = 0; i < counts.size(); ++i)
        records.push_back(drawWithCount(2020001 + i, counts[i]));
    return StreakDraws::fromHistory(DrawHistoryData::build(records));
}

// InGroup is indexed by number minus one, so 33 sets index 32.
myNoStru groupOf(const QList<int>& numbers)
{
    myNoStru g;
    for (int n : numbers)
        g.InGroup[std::size_t(n - 1)] = 1;
    return g;
}

// The fixed seed makes each call return the same groups. Eight draws from 33 may repeat, so a
// group can hold fewer than eight numbers.
std::vector<myNoStru> randomGroups(int count)
{
    QRandomGenerator random(38);
    std::vector<myNoStru> groups;
    for (int k = 0; k < count; ++k) {
        myNoStru g;
        for (int i = 0; i < 8; ++i)
            g.InGroup[std::size_t(random.bounded(33))] = 1;
        groups.push_back(g);
    }
    return groups;
}

// Six distinct reds from 1 to 33, in the order drawn and not sorted, with blue 1 and periods from
// 2000001.
StreakDraws randomDraws(int count)
{
    QRandomGenerator random(7);
    std::vector<DrawRecord> records;
    for (int k = 0; k < count; ++k) {
        DrawRecord d{2000001 + k, 0, 0, 0, 0, 0, 0, 1};
        QList<int> reds;
        while (reds.size() < 6) {
            const int r = int(random.bounded(33)) + 1;
            if (!reds.contains(r))
                reds << r;
        }
        for (int i = 0; i < 6; ++i)
            d[std::size_t(i + 1)] = reds[i];
        records.push_back(d);
    }
    return StreakDraws::fromHistory(DrawHistoryData::build(records));
}

} // namespace

class tst_streakAnalysis : public QObject
{
    Q_OBJECT
private slots:
    void conditions_data();
    void conditions();
    void streaks_data();
    void streaks();
    void averagesTakeTheLastValues();
    void aRepeatedRedCountsTwice();
    void groupFile();
    void groupFileWithinTheBounds();
    void rowTexts();
    void exportLines();
    void exportName_data();
    void exportName();
    void marks();
    void poolMatchesOneByOne_data();
    void poolMatchesOneByOne();
    void runnerReportsAndCancels();
};

void tst_streakAnalysis::conditions_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("passing");
    // The passing column lists the red counts, 0 to 6, whose bits the mask sets. In these rows 合数
    // passes 0 and 1 as well as 4 and 6.
    QTest::newRow("有出号") << 0 << 0 << "123456";
    QTest::newRow("未出号") << 1 << 0 << "0";
    QTest::newRow("至少2") << 2 << 2 << "23456";
    QTest::newRow("最多2") << 3 << 2 << "012";
    QTest::newRow("开出0") << 4 << 0 << "0";
    QTest::newRow("奇数") << 5 << 0 << "135";
    QTest::newRow("偶数") << 6 << 0 << "0246";
    QTest::newRow("质数") << 7 << 0 << "235";
    QTest::newRow("合数") << 8 << 0 << "0146";
}

void tst_streakAnalysis::conditions()
{
    QFETCH(int, condition);
    QFETCH(int, n);
    QFETCH(QString, passing);
    // Bit r stands for a draw holding r numbers of the group; for example, 至少2 with n 2 sets bits
    // 2 to 6.
    const std::uint8_t mask = streakPassMask(condition, n);
    QString got;
    for (int r = 0; r <= 6; ++r) {
        if ((mask >> r) & 1)
            got += QString::number(r);
    }
    QCOMPARE(got, passing);
}

void tst_streakAnalysis::streaks_data()
{
    QTest::addColumn<QList<int>>("counts"); // of each draw in the group {1, 2, 3}
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("maxRun");
    QTest::addColumn<int>("currentRun");
    QTest::addColumn<double>("average");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("listed");
    // 连续未出号: runs of 2 and then 3 draws without 1, 2 or 3; the open run is not folded into the longest.
    QTest::newRow("none drawn, beaten") << QList<int>{1, 0, 0, 1, 0, 0, 0} << 0 << 1 << 2 << 3 << 2.0 / 7 << "---"
                                        << true;
    // A closed run of 3, then a hit, then an open run of 1: the longest is 3, and the one red
    // drawn over five draws gives the 1/5 average. In every row here, a row is listed exactly
    // where the current run passes the longest.
    QTest::newRow("none drawn, short") << QList<int>{0, 0, 0, 1, 0} << 0 << 1 << 3 << 1 << 1.0 / 5 << "---" << false;
    QTest::newRow("ends on a failure") << QList<int>{0, 0, 1} << 0 << 1 << 2 << 0 << 1.0 / 3 << "---" << false;
    // 两期走势: only the draws after a 0 then a 1 (the second-latest and latest counts) form the sequence.
    QTest::newRow("two steps") << QList<int>{0, 1, 2, 0, 1, 2, 0, 1} << 2 << 0 << 0 << 2 << 2.0 << "0→1" << true;
    // The latest count is 3. The draws after earlier 3s have counts 2, 0, 1. Under the odd
    // condition (5), only the last value passes, so the current run is 1, no closed run passes,
    // and the mean is 1.0.
    QTest::newRow("one step") << QList<int>{3, 2, 3, 0, 3, 1, 3} << 1 << 5 << 0 << 1 << 1.0 << "3" << true;
    // Two draws cannot have three predecessors: an empty sequence.
    QTest::newRow("three steps, two draws") << QList<int>{1, 2} << 3 << 0 << 0 << 0 << 0.0 << "-1→1→2" << false;
    QTest::newRow("no draws") << QList<int>{} << 0 << 0 << 0 << 0 << 0.0 << "---" << false;
}

void tst_streakAnalysis::streaks()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, mode);
    QFETCH(int, condition);
    myNoStru g = groupOf({1, 2, 3});
    analyseGroup(drawsWithCounts(counts), g, mode, condition, 0);
    QTEST(g.MaxRun, "maxRun");
    QTEST(g.CurrentRun, "currentRun");
    QFETCH(double, average);
    // QCOMPARE on doubles compares with a tolerance, so 2.0 / 7 need not match to the last bit.
    QCOMPARE(g.Average, average);
    QTEST(g.Content, "content");
    QTEST(streakRowListed(g), "listed");
}

void tst_streakAnalysis::averagesTakeTheLastValues()
{
    QList<int> counts(30, 0);
    for (int i = 25; i < 30; ++i)
        counts[i] = 1;
    // Counts of 3, then 24 zeros, then five 1s: 8 over 30 draws in all. The last 11 and last 22
    // draws both hold the five 1s, giving 5/11 and 5/22.
    counts[0] = 3;
    myNoStru g = groupOf({1, 2, 3});
    analyseGroup(drawsWithCounts(counts), g, 0, 0, 0);
    QCOMPARE(g.Average, 8.0 / 30);
    QCOMPARE(g.AverageLast11, 5.0 / 11);
    QCOMPARE(g.AverageLast22, 5.0 / 22);
    // Fewer values than eleven: the mean of those there are.
    myNoStru short3 = groupOf({1, 2, 3});
    // Three draws with counts 1, 2, 3: the last-11 and last-22 means are both 2.0.
    analyseGroup(drawsWithCounts({1, 2, 3}), short3, 0, 0, 0);
    QCOMPARE(short3.AverageLast11, 2.0);
    QCOMPARE(short3.AverageLast22, 2.0);
}

void tst_streakAnalysis::aRepeatedRedCountsTwice()
{
    // The first draw holds red 1 twice, so group {1} counts 2 there and 1 in the second draw.
    const StreakDraws draws = StreakDraws::fromHistory(DrawHistoryData::build(
        {{2020001, 1, 1, 10, 11, 12, 13, 1}, {2020002, 1, 9, 10, 11, 12, 13, 1}}));
    myNoStru g = groupOf({1});
    // 至少2 with n 2: the first draw passes and the second fails, so the longest run is 1, the
    // current run is 0, and the average is (2 + 1) / 2.
    analyseGroup(draws, g, 0, 2, 2);
    QCOMPARE(g.MaxRun, 1);
    QCOMPARE(g.CurrentRun, 0);
    QCOMPARE(g.Average, 1.5);
}

void tst_streakAnalysis::groupFile()
{
    const std::vector<myNoStru> groups =
        numberGroupsFromBytes("  1 2 3\r\nno numbers\n05,40,33;0\n\n34 0\n07-07\n");
    QCOMPARE(groups.size(), std::size_t(3));
    QCOMPARE(streakGroupText(groups[0]), QStringLiteral("01 02 03"));
    QCOMPARE(streakGroupText(groups[1]), QStringLiteral("05 33"));
    QCOMPARE(streakGroupText(groups[2]), QStringLiteral("07"));

    // GBK text: a full-width digit is no number, a broken character only separates, the last line needs no end.
    const std::vector<myNoStru> gbk = numberGroupsFromBytes("\x81" "1\xfe" "2\r\n\xa3\xb1\xa3\xac" "3\xa3\xac" "33\xb0");
    QCOMPARE(gbk.size(), std::size_t(2));
    QCOMPARE(streakGroupText(gbk[0]), QStringLiteral("01 02"));
    QCOMPARE(streakGroupText(gbk[1]), QStringLiteral("03 33"));
}

// The first line past the bounds of a text file refuses the file at that line: a line too long, or one past the
// file's bytes or lines, those without numbers counted too.
void tst_streakAnalysis::groupFileWithinTheBounds()
{
    // Copies the bytes into a buffer and reads them through a device, as a file would be read. The
    // damage found is written through the pointer.
    const auto read = [](const QByteArray& bytes, std::optional<TextDamage>& damage) {
        QByteArray data = bytes;
        QBuffer device(&data);
        device.open(QIODevice::ReadOnly);
        return readNumberGroups(device, &damage);
    };
    std::optional<TextDamage> damage;
    const QByteArray head("1 2\r\n3\r\n");
    // A line of exactly MaxLineBytes passes; one byte more refuses the file.
    QVERIFY(read(head + QByteArray(TextBounds::MaxLineBytes, ' ') + "\r\n4\r\n", damage));
    QVERIFY(!damage);
    QVERIFY(!read(head + QByteArray(TextBounds::MaxLineBytes + 1, '\0') + "\r\n4\r\n", damage));
    QCOMPARE(damage, (TextDamage{TextDamage::Kind::LongLine, 3, head.size()}));
    // Exactly MaxFileLines lines of "1" read whole, one group per line.
    const QByteArray groups = QByteArray("1\n").repeated(TextBounds::MaxFileLines);
    const std::optional<std::vector<myNoStru>> most = read(groups, damage);
    QVERIFY(most && !damage);
    QCOMPARE(most->size(), std::size_t(TextBounds::MaxFileLines));
    QVERIFY(!read(groups + "2\n", damage));
    QCOMPARE(damage, (TextDamage{TextDamage::Kind::ManyLines, TextBounds::MaxFileLines + 1, groups.size()}));
    // Lines without numbers count as well: a file of nothing else is not read to its end.
    QVERIFY(!read(groups + "\n\r\nno numbers\n", damage));
    QCOMPARE(damage, (TextDamage{TextDamage::Kind::ManyLines, TextBounds::MaxFileLines + 1, groups.size()}));
    // A file of newlines alone still counts every line.
    const QByteArray blank(TextBounds::MaxFileLines, '\n');
    QVERIFY(!read(blank + "\n", damage));
    QCOMPARE(damage, (TextDamage{TextDamage::Kind::ManyLines, TextBounds::MaxFileLines + 1, blank.size()}));
    const qint64 lineCount = TextBounds::MaxFileBytes / 1024;
    // Lines of 1024 bytes (1023 letters and a newline) fill the byte bound. The "1\n" that follows
    // is the line the refusal names, and its offset is MaxFileBytes.
    QByteArray letters = (QByteArray(1023, 'x') + '\n').repeated(lineCount);
    QVERIFY(!read(letters.append("1\n"), damage));
    QCOMPARE(damage, (TextDamage{TextDamage::Kind::LargeFile, lineCount + 1, TextBounds::MaxFileBytes}));
}

void tst_streakAnalysis::rowTexts()
{
    myNoStru g = groupOf({33, 4, 12});
    g.MaxRun = 3;
    g.CurrentRun = 5;
    g.Average = 1.0 / 3;
    g.AverageLast11 = 0.125;
    g.AverageLast22 = 0.3;
    g.Content = "0→1";
    // The numbers are shown sorted and two digits wide. "2" is the current run minus the longest
    // (5 − 3). Each partial mean is followed by its difference from the whole mean: 0.125 − 0.333
    // gives -0.21, and 0.3 − 0.333 gives -0.03. Everything is rounded to two places.
    QCOMPARE(streakRowTexts(g), (QStringList{"1", "04 12 33", "3", "5", "2", "0.33", "0.13", "-0.21", "0.30",
                                             "-0.03", "0→1"}));
}

void tst_streakAnalysis::exportLines()
{
    const std::vector<std::pair<QString, QString>> rows = {
        {"1", "01 02 03 "}, {"0", "04 05"}, {"", "06"}, {"1", " 07 08"}};
    // Only rows marked exactly "1" are exported, numbered F1, F2 in order. Numbers and the shared
    // counts are trimmed.
    QCOMPARE(streakExportLines(rows, " 0 1 2 "),
             (QStringList{"[F1]", "号码=01 02 03", "个数=0 1 2", "[F2]", "号码=07 08", "个数=0 1 2"}));
    // A mark with a leading blank is not "1", so nothing is exported.
    QVERIFY(streakExportLines({{"0", "01"}, {" 1", "02"}}, "1").isEmpty());
    // Values in quotes keep them when read back.
    QCOMPARE(streakExportLines({{"1", "01"}}, "'0 1'"), (QStringList{"[F1]", "号码=01", "个数=\"'0 1'\""}));
}

void tst_streakAnalysis::exportName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    // ".TXT" is added unless the name already ends in ".txt" in any case; ".ini" is kept and still
    // gets the suffix.
    QTest::newRow("plain") << "/tmp/a" << "/tmp/a.TXT";
    QTest::newRow("lower") << "/tmp/a.txt" << "/tmp/a.txt";
    QTest::newRow("mixed") << "/tmp/a.TxT" << "/tmp/a.TxT";
    QTest::newRow("other") << "/tmp/a.ini" << "/tmp/a.ini.TXT";
}

void tst_streakAnalysis::exportName()
{
    QFETCH(QString, chosen);
    QTEST(streakExportName(chosen), "name");
}

void tst_streakAnalysis::marks()
{
    const QStringList groups = {"01", "", "03", "04"};
    QStringList marks = {"1", "1", "1", "1"};
    // Row 1 has an empty group and keeps its mark, so the first call changes rows 0 and 2.
    setStreakMarks(marks, groups, 3, true, "0");
    QCOMPARE(marks, (QStringList{"0", "1", "0", "1"}));
    // The second call changes only the last two rows.
    setStreakMarks(marks, groups, 2, false, "x");
    QCOMPARE(marks, (QStringList{"0", "1", "x", "x"}));
}

void tst_streakAnalysis::poolMatchesOneByOne_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("workers");
    QTest::newRow("history, some drawn, ten") << 0 << 0 << 10;
    QTest::newRow("two steps, at least 2, two") << 2 << 2 << 2;
    QTest::newRow("three steps, prime, one") << 3 << 7 << 1;
}

// Twelve groups on ten workers: the last two are taken as workers free up; every result sits at its group's
// index as if the groups had been analysed one by one.
void tst_streakAnalysis::poolMatchesOneByOne()
{
    QFETCH(int, mode);
    QFETCH(int, condition);
    QFETCH(int, workers);
    // Fixed seeds give the pool the same 300 draws and 12 groups that the one-by-one results were
    // made from.
    const StreakDraws draws = randomDraws(300);
    std::vector<myNoStru> expected = randomGroups(12);
    for (myNoStru& g : expected)
        analyseGroup(draws, g, mode, condition, 2);
    StreakAnalysisRun run(draws, randomGroups(12), mode, condition, 2);
    runStreakAnalysis(run, workers);
    // Once the call returns, no worker is still busy.
    QCOMPARE(run.busyCount(), 0);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        QCOMPARE(run.Groups[k].MaxRun, expected[k].MaxRun);
        QCOMPARE(run.Groups[k].CurrentRun, expected[k].CurrentRun);
        QCOMPARE(run.Groups[k].Average, expected[k].Average);
        QCOMPARE(run.Groups[k].AverageLast22, expected[k].AverageLast22);
        QCOMPARE(run.Groups[k].Content, expected[k].Content);
    }
}

void tst_streakAnalysis::runnerReportsAndCancels()
{
    StreakRunner runner;
    QSignalSpy finished(&runner, &StreakRunner::finished);
    StreakAnalysisRun run(randomDraws(100), randomGroups(40), 0, 1, 0);
    runner.start(run);
    // wait returns true only if finished arrives within ArrivalWaitMs.
    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY(!runner.running());
    QCOMPARE(run.busyCount(), 0);
    // Every one of the 40 groups was started.
    QCOMPARE(run.startedCount(), 40);

    // A run with no group reports as well.
    StreakAnalysisRun none(randomDraws(10), {}, 0, 0, 0);
    runner.start(none);
    QVERIFY(finished.wait(ArrivalWaitMs));
    QCOMPARE(finished.size(), 2);

    // Cancelled: it returns with every worker ended and says nothing afterwards.
    StreakAnalysisRun big(randomDraws(3000), randomGroups(20000), 0, 0, 0);
    runner.start(big);
    runner.cancel();
    QVERIFY(!runner.running());
    QCOMPARE(big.busyCount(), 0);
    // Delivers any queued finished signal, so the unchanged count shows none was sent after the
    // cancel.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 2);
}

TAVRIN_TEST_GUILESS_MAIN(tst_streakAnalysis)
#include "tst_streakAnalysis.moc"
