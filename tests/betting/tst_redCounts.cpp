/*
 * Tests the red-number counter: counting the reds of a bet list or a text file into 33 counts,
 * ordering those counts, laying them out as a grid and copying from it, and the notices for
 * targets that cannot be counted. A RedCountTarget picks the list or a file. redCountTargetValid
 * and countRedTarget take the list and a path, and redCountRunNotice turns the run's status into a
 * notice, with none when the status is Ok. Each text line is counted by countLineReds, and list
 * bets count as their formatted lines. Test files are written to temporary folders and cover GBK
 * text, mixed line ends, lines past TextBounds::MaxLineBytes and sparse files of gigabytes.
 */
#include "betting/check/redCounts.h"

#include "betting/betTexts.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/TextBounds.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

using CountMap = QMap<int, qint64>;

Bet countedBet(std::array<std::uint8_t, 6> reds, std::uint8_t blue)
{
    return Bet{reds, blue, 0};
}

// The counts as a map from number to count, leaving out zeros.
QMap<int, qint64> nonZero(const RedCounts& counts)
{
    QMap<int, qint64> map;
    for (int n = 1; n <= 33; ++n)
        if (counts.count[n])
            map.insert(n, counts.count[n]);
    return map;
}

QList<int> numbers(const RedCountOrder& order)
{
    QList<int> list;
    for (const RedCountEntry& entry : order)
        list << entry.number;
    return list;
}

QList<int> listFrom(int first, int last)
{
    QList<int> list;
    for (int n = first; n <= last; ++n)
        list << n;
    return list;
}

} // namespace

class tst_redCounts : public QObject
{
    Q_OBJECT

private slots:
    void oneBet()
    {
        const BetList bets(std::vector<Bet>{countedBet({1, 2, 3, 4, 5, 6}, 7)});
        QVERIFY(redCountTargetValid(RedCountTarget::BetList, bets, {}));
        const RedCountRun run = countRedTarget(RedCountTarget::BetList, bets, {});
        QCOMPARE(run.status, RedCountRun::Status::Ok);
        QVERIFY(!redCountRunNotice(run, {}));
        // Only the reds are counted; the blue 7 is not.
        QCOMPARE(nonZero(run.counts), (QMap<int, qint64>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));
        // Counts are 1 for 1 to 6 and 0 for the rest, already in descending order, so ordering by
        // count leaves the numbers as they are.
        QCOMPARE(numbers(redCountsByCount(run.counts)), listFrom(1, 33));
        QCOMPARE(numbers(redCountsByNumber(run.counts)), listFrom(1, 33));
    }

    void emptyListOrMissingFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty list") << int(RedCountTarget::BetList) << QString();
        QTest::newRow("no file named") << int(RedCountTarget::File) << QString();
        QTest::newRow("missing file") << int(RedCountTarget::File) << QStringLiteral("/nonexistent/list.txt");
        // A folder exists but is not a file that can be counted.
        QTest::newRow("a folder") << int(RedCountTarget::File) << QDir::tempPath();
    }
    void emptyListOrMissingFile()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        const BetList empty;
        // The check and the run agree: an invalid target counts nothing and gives the warning.
        QVERIFY(!redCountTargetValid(RedCountTarget(target), empty, path));
        const RedCountRun run = countRedTarget(RedCountTarget(target), empty, path);
        QCOMPARE(run.status, RedCountRun::Status::InvalidTarget);
        const std::optional<BetNotice> notice = redCountRunNotice(run, path);
        QVERIFY(notice);
        QCOMPARE(notice->text, QStringLiteral("统计目标无效，请重新选择！"));
        QCOMPARE(notice->caption, QStringLiteral("提醒"));
        QCOMPARE(notice->icon, DialogService::Icon::Warning);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("counted"); // the numbers that gain 1, repeats gaining more
        QTest::newRow("six") << QStringLiteral("01 02 03 04 05 06") << QList<int>{1, 2, 3, 4, 5, 6};
        // Seven numbers count only their first six.
        QTest::newRow("seven: the first six") << QStringLiteral("1,2,3,4,5,6,7") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("bet text") << QStringLiteral("33-21-10-09-08-07+16") << QList<int>{33, 21, 10, 9, 8, 7};
        QTest::newRow("five") << QStringLiteral("01-02-03-04-05") << QList<int>{};
        // Eight numbers in bounds do not make a bet, so nothing counts.
        QTest::newRow("eight") << QStringLiteral("1 2 3 4 5 6 7 8") << QList<int>{};
        // 34 and 00 are outside 1 to 33 and are dropped before the numbers are counted, which
        // leaves six.
        QTest::newRow("out of bounds left out") << QStringLiteral("34 00 1 2 3 4 5 6") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("repeats") << QStringLiteral("01-01-01-01-01-01+05") << QList<int>{1, 1, 1, 1, 1, 1};
        // The 1 in the words is a number too, so 1 to 6 count and the blue 07 is the seventh
        // number.
        QTest::newRow("digits in words count")
            << QStringLiteral("第1注：02 03 04 05 06+07") << QList<int>{1, 2, 3, 4, 5, 6};
        // A run of digits far past 33, here too large even for a 32-bit int, is dropped like any
        // out-of-bounds number.
        QTest::newRow("huge run") << QStringLiteral("99999999999 1 2 3 4 5 6") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("empty") << QString() << QList<int>{};
    }
    void lines()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, counted);
        RedCounts counts;
        countLineReds(line, counts);
        QMap<int, qint64> expected;
        // Repeats in counted add up, so the repeats row expects 1 six times.
        for (int n : counted)
            ++expected[n];
        QCOMPARE(nonZero(counts), expected);
    }

    void listBetsCountAsTheirTexts()
    {
        // Bets with a red out of bounds follow the rule of their text: 00-02-03-04-05-06+07 has six numbers, the
        // blue among them.
        const std::vector<Bet> bets{countedBet({1, 2, 3, 4, 5, 6}, 7),   countedBet({0, 2, 3, 4, 5, 6}, 7),
                                    countedBet({0, 2, 3, 4, 5, 6}, 0),   countedBet({34, 40, 3, 4, 5, 6}, 7),
                                    countedBet({9, 9, 9, 33, 33, 1}, 1), countedBet({2, 3, 5, 7, 11, 13}, 16)};
        // Following the line rule, the third and fourth bets have only five numbers in bounds and
        // count nothing. The fifth counts 9 three times and 33 twice.
        RedCounts fromTexts;
        for (const Bet& b : bets)
            countLineReds(formatBetLine(b), fromTexts);
        QCOMPARE(fromTexts.count[7], 2); // the blue of the second bet and the red of the last
        // Counting the list directly must give the same 33 counts as counting each bet's text.
        QCOMPARE(countListReds(BetList(std::vector<Bet>(bets))).count, fromTexts.count);
    }

    void file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        // GBK text, CR LF, a lone CR and LF, and no line end after the last line.
        QVERIFY(Gbk::writeText(path, QStringLiteral("注：\r\n01-02-03-04-05-06+07\n1 2 3 4 5\r"
                                                    "10 11 12 13 14 15\r\n33 32 31 30 29 28 16")));
        // Raw bytes are appended after the GBK text: a lone CR ends the line written last, and the
        // final line has no line end.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("\r07 07 07 07 07 07");
        file.close();
        QVERIFY(redCountTargetValid(RedCountTarget::File, BetList(), path));
        const RedCountRun run = countRedTarget(RedCountTarget::File, BetList(), path);
        QCOMPARE(run.status, RedCountRun::Status::Ok);
        QMap<int, qint64> expected;
        // The 07 on the second line is its seventh number and is not counted, so 7 counts only
        // from the last line, six times. The note line and the five-number line count nothing.
        for (int n : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 33, 32, 31, 30, 29, 28})
            expected[n] = 1;
        expected[7] = 6;
        QCOMPARE(nonZero(run.counts), expected);
    }

    // A file no line of which is a bet counts nothing: it is refused by name, also on the status line, rather than
    // shown as 33 counts of 0.
    void fileWithoutBetIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("a selection file") << QStringLiteral("=红球=\r\n03\r\n09\r\n14\r\n=蓝球=\r\n09\r\n");
        QTest::newRow("a condition file") << QStringLiteral("[红球和值]\r\n启用=Yes\r\n最小=80\r\n最大=120\r\n");
        QTest::newRow("five numbers a line") << QStringLiteral("1 2 3 4 5\r\n6 7 8 9 10\r\n");
    }
    void fileWithoutBetIsRefused()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.txt"));
        QVERIFY(Gbk::writeText(path, text));
        // The file itself is a valid target; only counting it finds no bet.
        QVERIFY(redCountTargetValid(RedCountTarget::File, BetList(), path));
        const RedCountRun run = countRedTarget(RedCountTarget::File, BetList(), path);
        QCOMPARE(int(run.status), int(RedCountRun::Status::NoBets));
        const std::optional<BetNotice> notice = redCountRunNotice(run, path);
        QVERIFY(notice);
        // The notice names the file with native separators, and the status line shows the same
        // text.
        QCOMPARE(notice->text, BetTexts::NoBetsRead + QDir::toNativeSeparators(path));
        QCOMPARE(notice->statusText, notice->text);
    }

    void largeFile()
    {
        // Over 4 MiB: lines cross the boundaries of the pieces the file is read in.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        constexpr int Lines = 250000;
        QByteArray text;
        for (int i = 0; i < Lines; ++i)
            text += i % 2 ? "01-02-03-04-05-06+07\r\n" : "33 22 11 9 8 7 6\r\n";
        QCOMPARE(file.write(text), text.size());
        file.close();
        const RedCountRun run = countRedTarget(RedCountTarget::File, BetList(), path);
        QMap<int, qint64> expected;
        // 07 on the first kind of line and 06 on the second are seventh numbers, so 7 and 6 each
        // count only from the other kind. Every listed number counts once per pair of lines: Lines
        // / 2 = 125000 times.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 22, 33})
            expected[n] = Lines / 2;
        QCOMPARE(nonZero(run.counts), expected);
    }

    // A line longer than a line of text may be holds no bet: the file is refused there, as the list's 载入 refuses
    // it, and the rest of it (here gigabytes of zeros) is not read. A line just at the bound still counts.
    void longLineRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("line"); // the line refused, 0 for none
        QTest::addColumn<qint64>("lineStart");
        const QByteArray bets = "01 02 03 04 05 06 07\r\n02-03-04-05-06-07+08\r";
        // Fourteen bytes of numbers plus MaxLineBytes - 14 bytes of x make a line exactly
        // MaxLineBytes long. Its first six numbers form a bet.
        const QByteArray note = "1 2 3 4 5 6 9 " + QByteArray(TextBounds::MaxLineBytes - 14, 'x');
        // 4 GiB.
        const qint64 huge = qint64(4) << 30;
        QTest::newRow("zeros") << QByteArray() << huge << qint64(1) << qint64(0);
        QTest::newRow("bets, then zeros") << bets << huge << qint64(3) << qint64(bets.size());
        // One more byte takes the note past the bound.
        QTest::newRow("bet and note past the bound") << bets + note + "y\n1 2 3 4 5 6" << qint64(0) << qint64(3)
                                                     << qint64(bets.size());
        // At the bound, the note still counts.
        QTest::newRow("bet and note at the bound") << bets + note + "\n1 2 3 4 5 6" << qint64(0) << qint64(0)
                                                   << qint64(0);
    }
    void longLineRefusedUnread()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(qint64, line);
        QFETCH(qint64, lineStart);
        QTemporaryDir dir;
        const QString path = writeFileBytes(dir.filePath(QStringLiteral("long-line.txt")), head);
        if (size > 0) {
            QFile grown(path);
            QVERIFY(grown.resize(size)); // sparse: zeros that take no room on the disk
        }
        // bytesReadSoFar is a running total, so the difference is what this count read.
        const qint64 before = bytesReadSoFar();
        const RedCountRun run = countRedTarget(RedCountTarget::File, BetList(), path);
        const qint64 read = bytesReadSoFar() - before;
        // In the at-the-bound case, 1 counts from the first line, the note and the last line,
        // three times in all. 7 counts only from the second line, since it is the seventh number
        // of the first line.
        if (line == 0) {
            QCOMPARE(run.status, RedCountRun::Status::Ok);
            QCOMPARE(run.counts.count[7], qint64(1));
            QCOMPARE(run.counts.count[1], qint64(3));
            return;
        }
        QCOMPARE(int(run.status), int(RedCountRun::Status::Unreadable));
        // The refusal gives the kind, the line number and the line's starting byte. Counts from
        // the bet lines before it are not kept.
        QCOMPARE(run.refusal, textDamageRefusal(path, TextDamage{TextDamage::Kind::LongLine, line, lineStart}));
        QCOMPARE(nonZero(run.counts), CountMap());
        const std::optional<BetNotice> notice = redCountRunNotice(run, path);
        QVERIFY(notice);
        QCOMPARE(notice->text, run.refusal);
        QCOMPARE(notice->statusText, notice->text);
        // Up to the bound and a piece of the reader's past it, not the gigabytes behind.
        QVERIFY(before >= 0);
        QVERIFY2(read < 3 * TextBounds::MaxLineBytes, qPrintable(QString::number(read)));
    }

    void exchangeSort_data()
    {
        QTest::addColumn<CountMap>("counts");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("none") << CountMap{} << listFrom(1, 33);
        // Equal counts are never exchanged with each other, but an exchange with a larger count moves them.
        QTest::newRow("third largest") << CountMap{{1, 1}, {2, 1}, {3, 2}} << QList<int>{3, 2, 1} + listFrom(4, 33);
        QTest::newRow("only the last") << CountMap{{33, 5}} << QList<int>{33} + listFrom(2, 32) + QList<int>{1};
        // Starting from 1 to 33 in order: place 1 takes 2 (8) and then 4 (9). Place 2, now holding
        // 1, takes 2. Place 3, holding 3, takes 17 (7). That leaves 3 at 17's old place and 1 at
        // place 4.
        QTest::newRow("descending") << CountMap{{4, 9}, {17, 7}, {2, 8}}
                                    << QList<int>{4, 2, 17, 1} + listFrom(5, 16) + QList<int>{3} + listFrom(18, 33);
    }
    void exchangeSort()
    {
        QFETCH(CountMap, counts);
        QFETCH(QList<int>, order);
        RedCounts c;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            c.count[it.key()] = it.value();
        const RedCountOrder sorted = redCountsByCount(c);
        QCOMPARE(numbers(sorted), order);
        // Whatever the exchanges, the counts never rise along the order.
        for (int i = 1; i < 33; ++i)
            QVERIFY(sorted[i - 1].count >= sorted[i].count);
    }

    void gridAndCopy()
    {
        RedCounts c;
        for (int n = 1; n <= 33; ++n)
            c.count[n] = 100 + n;
        // Row 0 is the header. Rows 1 to 11 hold three number-and-count groups, for numbers 1–11,
        // 12–22 and 23–33, with empty separator columns 2 and 5.
        const std::vector<QStringList> grid = redCountGrid(redCountsByNumber(c));
        QCOMPARE(int(grid.size()), RedCountGridRows);
        QCOMPARE(grid[0], (QStringList{"号码", "次数", "", "号码", "次数", "", "号码", "次数"}));
        QCOMPARE(grid[1], (QStringList{"1", "101", "", "12", "112", "", "23", "123"}));
        QCOMPARE(grid[11], (QStringList{"11", "111", "", "22", "122", "", "33", "133"}));
        QVERIFY(isRedCountSeparatorColumn(2) && isRedCountSeparatorColumn(5) && !isRedCountSeparatorColumn(3));

        // Column 7 holds the counts of 23 to 33. The selection spans rows 1 to 11 and leaves the
        // header out.
        const GridRect column = redCountColumnSelection(7);
        QCOMPARE(column, (GridRect{7, 1, 7, 11}));
        QStringList counts;
        for (int n = 23; n <= 33; ++n)
            counts << QString::number(100 + n);
        // Rows are joined by CR LF, with no line end after the last row.
        QCOMPARE(redCountCopyText(grid, column), counts.join(QStringLiteral("\r\n")));
        // GridRect{1, 2, 3, 3} covers columns 1 to 3 of rows 2 and 3: a count, a separator and a
        // number. Cells are joined by tabs, so the empty separator leaves two tabs in a row.
        QCOMPARE(redCountCopyText(grid, GridRect{1, 2, 3, 3}), QStringLiteral("102\t\t13\r\n103\t\t14"));
    }

    // A file that opens and fails as it is read counts nothing and is refused with why, also on the status line.
    void unreadableNotice()
    {
        // On Linux, /proc/self/mem opens, but reading from its start fails with EIO because that
        // address is not mapped.
        const QString path = QStringLiteral("/proc/self/mem");
        // The target is valid; the failure appears only while reading.
        QVERIFY(redCountTargetValid(RedCountTarget::File, BetList(), path));
        const RedCountRun run = countRedTarget(RedCountTarget::File, BetList(), path);
        QCOMPARE(int(run.status), int(RedCountRun::Status::Unreadable));
        const std::optional<BetNotice> notice = redCountRunNotice(run, path);
        QVERIFY(notice);
        // The notice gives the path and the system's text for EIO.
        QCOMPARE(notice->text, FileReading::refusalText(path, qt_error_string(EIO)));
        QCOMPARE(notice->statusText, notice->text);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_redCounts)
#include "tst_redCounts.moc"
