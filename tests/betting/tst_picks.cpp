/*
 * Tests the pick logic. It covers bet counts and cost text, quick-pick toggles, typed numbers,
 * ball panel layout, and selection files written and read back in GBK. It also covers the refusal
 * of damaged or unreadable files while memory stays bounded, the .txt suffix rule and the matrix
 * distribution thresholds. Reading goes through readSelectionLines or readSelectionFile into a
 * SelectionFileRead whose status, picks, damage and message are checked. applySelectionRead then
 * decides whether the shown picks change. setOf builds the NumberSet values the comparisons use.
 */
#include "betting/betTexts.h"
#include "betting/cast/picks.h"

#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

// Sets one bit per listed number, so bit n stands for ball n.
NumberSet setOf(std::initializer_list<int> numbers)
{
    NumberSet set;
    for (int n : numbers)
        set.set(n);
    return set;
}

} // namespace

class tst_picks : public QObject
{
    Q_OBJECT

private slots:
    void countAndCost_data()
    {
        QTest::addColumn<int>("reds");
        QTest::addColumn<int>("blues");
        QTest::addColumn<bool>("castable");
        QTest::addColumn<qint64>("bets");
        QTest::addColumn<QString>("info");
        // Worked counts: bets are C(reds, 6) times blues, so 7 reds and 2 blues give 7 × 2 = 14.
        // 33 reds and 16 blues give 1107568 × 16 = 17721088. Fewer than 6 reds or no blues give 0
        // bets and no cast.
        QTest::newRow("5R/16B") << 5 << 16 << false << qint64(0)
                                << QStringLiteral("红球 5 个　　蓝球 16 个　　不足以组成1注　　『投注』按钮不可用");
        QTest::newRow("6R/0B") << 6 << 0 << false << qint64(0)
                               << QStringLiteral("红球 6 个　　蓝球 0 个　　不足以组成1注　　『投注』按钮不可用");
        QTest::newRow("6R/1B") << 6 << 1 << true << qint64(1)
                               << QStringLiteral("红球 6 个　　蓝球 1 个　　可组成 1 注　　需投入 2 元");
        QTest::newRow("7R/2B") << 7 << 2 << true << qint64(14)
                               << QStringLiteral("红球 7 个　　蓝球 2 个　　可组成 14 注　　需投入 28 元");
        QTest::newRow("33R/16B") << 33 << 16 << true << qint64(17721088)
                                 << QStringLiteral(
                                        "红球 33 个　　蓝球 16 个　　可组成 17721088 注　　需投入 35442176 元");
    }

    void countAndCost()
    {
        QFETCH(int, reds);
        QFETCH(int, blues);
        QFETCH(bool, castable);
        QFETCH(qint64, bets);
        QFETCH(QString, info);
        const SelectionCount count = selectionCount(reds, blues);
        QCOMPARE(count.castable, castable);
        QCOMPARE(count.bets, bets);
        // Each bet costs 2 yuan.
        QCOMPARE(count.yuan, 2 * bets);
        QCOMPARE(selectionInfoText(reds, blues), info);
    }

    void primeThenNotPrime()
    {
        Picks picks;
        QuickPickToggles toggles;
        // Prime selects the 11 primes up to 33, and NotPrime then adds the rest, giving all 33.
        // Clicking Prime again turns it off and removes only the primes, leaving the 22 non-primes
        // including 1, with NotPrime still on.
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::Prime);
        QCOMPARE(picks.reds, setOf({2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31}));
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::NotPrime);
        QCOMPARE(picks.reds, allNumbers(BallColour::Red));
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::Prime);
        QVERIFY(!toggles.isOn(BallColour::Red, QuickPick::Prime));
        QVERIFY(toggles.isOn(BallColour::Red, QuickPick::NotPrime));
        QCOMPARE(picks.reds.count(), std::size_t(22));
        QVERIFY(picks.reds.test(1));
        // Memo text zero-pads each number to two digits and separates them with a blank.
        QCOMPARE(selectionMemoText(picks.reds).left(8), QStringLiteral("01 04 06"));
        QVERIFY(picks.blues.none());
        // Blue numbers run 1..16, so the blue non-primes are computed from that range without
        // touching any picks.
        QCOMPARE(quickPickNumbers(BallColour::Blue, QuickPick::NotPrime), setOf({1, 4, 6, 8, 9, 10, 12, 14, 15, 16}));
    }

    void allOffClearsClickedPicks()
    {
        Picks picks;
        QuickPickToggles toggles;
        // Turning All off clears the whole colour, including numbers set by hand between the
        // clicks, such as 4 and 9 here.
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::All); // on
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::All); // off
        picks.reds = setOf({4, 9});
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::All); // on again
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::All); // off
        QVERIFY(picks.reds.none());
    }

    void invert()
    {
        Picks picks;
        QuickPickToggles toggles;
        // Inverting an empty selection selects the whole range, and for blues that range stops at
        // 16, so bits 0 and 17 stay clear. Inverting {2, 16} then leaves 14.
        quickPickClick(picks, toggles, BallColour::Red, QuickPick::Invert);
        quickPickClick(picks, toggles, BallColour::Blue, QuickPick::Invert);
        QCOMPARE(picks.reds, allNumbers(BallColour::Red));
        QCOMPARE(picks.blues, allNumbers(BallColour::Blue));
        QVERIFY(!picks.blues.test(17) && !picks.blues.test(0));
        picks.blues = setOf({2, 16});
        quickPickClick(picks, toggles, BallColour::Blue, QuickPick::Invert);
        QCOMPARE(picks.blues.count(), std::size_t(14));
        QVERIFY(!picks.blues.test(2) && !picks.blues.test(16));
    }

    void typedNumbers()
    {
        Picks picks;
        picks.reds = setOf({1, 2, 3});
        // Typed numbers replace the selection. Commas, blanks and line breaks all separate them,
        // and numbers out of range (40 red, 17 blue) are dropped. A text with no usable number,
        // such as "40 0 abc", returns false and leaves the picks as they were.
        QVERIFY(applyTypedNumbers(picks, BallColour::Red, QStringLiteral("5, 12 33 40")));
        QCOMPARE(picks.reds, setOf({5, 12, 33}));
        QCOMPARE(selectionMemoText(picks.reds), QStringLiteral("05 12 33"));
        QVERIFY(applyTypedNumbers(picks, BallColour::Blue, QStringLiteral("3\r\n16\n17")));
        QCOMPARE(picks.blues, setOf({3, 16}));
        const Picks before = picks;
        QVERIFY(!applyTypedNumbers(picks, BallColour::Red, QStringLiteral("40 0 abc")));
        QCOMPARE(picks, before);
    }

    void layouts()
    {
        // Worked positions: in layout 0, red 1 sits at (20, 20) and red 8 at (20, 46). In layout
        // 1, red 33 sits at (110, 126). Layout 7 places red 8 exactly where layout 0 does.
        QCOMPARE(redPanelPosition(0, 1), QPoint(20, 20));
        QCOMPARE(redPanelPosition(0, 8), QPoint(20, 46));
        QCOMPARE(redPanelPosition(1, 33), QPoint(20 + 2 * 45, 16 + 5 * 22));
        QCOMPARE(redPanelPosition(4, 12), QPoint(10, 65));
        QCOMPARE(redPanelPosition(7, 8), redPanelPosition(0, 8));
        QCOMPARE(QString::fromUtf8(redPanelLayout(3).caption), QStringLiteral("排列四( 4 x 10 )"));
        QCOMPARE(bluePanelPosition(1), QPoint(20, 20));
        QCOMPARE(bluePanelPosition(16), QPoint(125, 116));
        QCOMPARE(ballPanelHint(BallColour::Blue, 7), QStringLiteral("蓝色球号码：7"));
        QCOMPARE(ballPanelLook(BallColour::Red, true).background, 0x00C4C4FF);
        QCOMPARE(ballPanelLook(BallColour::Blue, true).background, 0x00FFD9B3);
    }

    void selectionFileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picks.txt"));
        Picks picks;
        picks.reds = setOf({1, 9, 33});
        QVERIFY(writeSelectionFile(path, picks));
        // Expected format: GBK text with CRLF lines, a red header, one red per line, then the blue
        // header even when no blues are picked.
        QCOMPARE(fileBytes(path), Gbk::encode(QStringLiteral("=红球=\r\n1\r\n9\r\n33\r\n=蓝球=\r\n")));
        const SelectionFileRead read = readSelectionFile(path);
        QCOMPARE(int(read.status), int(SelectionFileRead::Status::Ok));
        QCOMPARE(read.picks, picks);
        // Writing into a directory that does not exist reports failure.
        QVERIFY(!writeSelectionFile(dir.filePath(QStringLiteral("missing/picks.txt")), picks));
    }

    void selectionFileRead_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("reds");
        QTest::addColumn<QList<int>>("blues");
        const int ok = int(SelectionFileRead::Status::Ok);
        const int wrong = int(SelectionFileRead::Status::WrongFirstLine);
        const int bad = int(SelectionFileRead::Status::BadLine);
        QTest::newRow("blues 3 and 16") << QStringList{"=红球=", "2", "=蓝球=", "3", "16"} << ok << QList<int>{2}
                                        << QList<int>{3, 16};
        QTest::newRow("empty file") << QStringList{} << wrong << QList<int>{} << QList<int>{};
        QTest::newRow("wrong first line") << QStringList{"=蓝球=", "3"} << wrong << QList<int>{} << QList<int>{};
        // Reading stops at the first bad line: numbers before it stay, and numbers after it (6
        // here) are not read.
        QTest::newRow("red 40") << QStringList{"=红球=", "5", "40", "6"} << bad << QList<int>{5} << QList<int>{};
        QTest::newRow("blue 17") << QStringList{"=红球=", "5", "=蓝球=", "2", "17"} << bad << QList<int>{5}
                                 << QList<int>{2};
        QTest::newRow("red 0") << QStringList{"=红球=", "0"} << bad << QList<int>{} << QList<int>{};
        // A value too large to convert is a bad line rather than a wrapped number.
        QTest::newRow("red too large") << QStringList{"=红球=", "5", "99999999999", "6"} << bad << QList<int>{5}
                                       << QList<int>{};
        QTest::newRow("empty line") << QStringList{"=红球=", "5", ""} << bad << QList<int>{5} << QList<int>{};
        // A second red header counts as a bad line rather than starting the section again.
        QTest::newRow("second red header")
            << QStringList{"=红球=", "5", "=红球=", "6"} << bad << QList<int>{5} << QList<int>{};
        // A number line is what trimming and converting it gives: blanks of any kind around, a sign, leading zeros.
        QTest::newRow("signs, blanks and zeros")
            << QStringList{"=红球=", "+5", " \t7\u3000", "0012", "=蓝球=", "\u3000+016 "} << ok << QList<int>{5, 7, 12}
            << QList<int>{16};
        QTest::newRow("minus") << QStringList{"=红球=", "5", "-6"} << bad << QList<int>{5} << QList<int>{};
        QTest::newRow("two numbers") << QStringList{"=红球=", "5", "6 7"} << bad << QList<int>{5} << QList<int>{};
        QTest::newRow("sign alone") << QStringList{"=红球=", "5", "+"} << bad << QList<int>{5} << QList<int>{};
        QTest::newRow("blank after the sign") << QStringList{"=红球=", "5", "+ 6"} << bad << QList<int>{5}
                                              << QList<int>{};
        // Full-width blanks are trimmed, but a full-width digit is not read as a number.
        QTest::newRow("full-width digit") << QStringList{"=红球=", "５"} << bad << QList<int>{} << QList<int>{};
        // The header is compared exactly, so a trailing blank turns it into a wrong first line.
        QTest::newRow("header with a blank") << QStringList{"=红球= ", "5"} << wrong << QList<int>{} << QList<int>{};
        // The conversion stops at a NUL character: what follows it does not count, ASCII blanks before it do.
        const QChar nul(0);
        QTest::newRow("NUL after the number") << QStringList{"=红球=", "5" + QString(nul) + "\t3", "7 \t" + QString(nul) + "x",
                                                             "=蓝球=", "+2" + QString(nul)}
                                              << ok << QList<int>{5, 7} << QList<int>{2};
        QTest::newRow("NUL before the number") << QStringList{"=红球=", "5", " " + QString(nul) + "6"} << bad
                                               << QList<int>{5} << QList<int>{};
        QTest::newRow("wide blank before a NUL") << QStringList{"=红球=", "5", "6\u3000" + QString(nul)} << bad
                                                 << QList<int>{5} << QList<int>{};
        // Thousands of blanks or leading zeros around a number are still accepted, while a
        // trailing run of letters makes a bad line. That bad line falls in the blue section, so no
        // blues are kept.
        QTest::newRow("long lines") << QStringList{"=红球=", QString(5000, u' ') + "7" + QString(5000, u'\u3000'),
                                                   QString(5000, u'0') + "12", "=蓝球=", "3" + QString(5000, u'x')}
                                    << bad << QList<int>{7, 12} << QList<int>{};
    }

    void selectionFileRead()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, status);
        QFETCH(QList<int>, reds);
        QFETCH(QList<int>, blues);
        // The same from the lines and from a file that holds them, which a wrong first line's refusal names.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picks.txt"));
        QVERIFY(Gbk::writeLines(path, lines));
        // Each row is read once from the lines and once from a GBK file written from them, and
        // both reads must agree. Only the file read adds its path to the wrong-format message.
        const std::pair<SelectionFileRead, QString> reads[] = {{readSelectionLines(lines), QString()},
                                                               {readSelectionFile(path), path}};
        for (const auto& [read, file] : reads) {
            const QString message =
                status == int(SelectionFileRead::Status::Ok)        ? QString()
                : status == int(SelectionFileRead::Status::BadLine) ? BetTexts::SelectionBadLine
                : BetTexts::SelectionWrongFormat + u'\n' + BetTexts::SelectionNotPicks + file;
            QCOMPARE(int(read.status), status);
            QCOMPARE(numbersOf(read.picks.reds), reds);
            QCOMPARE(numbersOf(read.picks.blues), blues);
            QCOMPARE(read.message(), message);
            // Applied to picks shown, a file whose first line is wrong leaves them; any other takes its own.
            Picks shown;
            shown.reds.set(20);
            const Picks before = shown;
            QCOMPARE(applySelectionRead(read, shown), status != int(SelectionFileRead::Status::WrongFirstLine));
            QCOMPARE(shown, status == int(SelectionFileRead::Status::WrongFirstLine) ? before : read.picks);
        }
    }

    // The file is read line by line, each line as it comes: a huge one takes almost nothing. A line past the bounds
    // of a text file is a bad line, named: the lines before it stay applied.
    void hugeSelectionFileTakesLittleMemory_data()
    {
        QTest::addColumn<QByteArray>("middle");
        QTest::addColumn<QList<int>>("reds");
        QTest::addColumn<QList<int>>("blues"); // none: the read stopped at a bad line
        QTest::addColumn<int>("damage");      // -1: none
        const QByteArray pair("7\r\n 12 \r\n");
        const QList<int> both{7, 12};
        // With N the line bound, the first row writes N − 4 number lines plus three more lines, N
        // − 1 in all. The second row writes N + 3 lines, so it is cut with ManyLines after the
        // reds read so far. " 12 " is trimmed to 12.
        QTest::newRow("many lines") << pair.repeated(TextBounds::MaxFileLines / 2 - 2) << both << QList<int>{5} << -1;
        QTest::newRow("past the lines' bound") << pair.repeated(TextBounds::MaxFileLines / 2) << both << QList<int>{}
                                               << int(TextDamage::Kind::ManyLines);
        // 32 MiB of blanks on each side of 12 exceed the line bound, so no reds are read and the 7
        // after them is never reached.
        QTest::newRow("one huge line") << QByteArray(32 << 20, ' ') + "12" + QByteArray(32 << 20, '\t') + "\r\n7\r\n"
                                       << QList<int>{} << QList<int>{} << int(TextDamage::Kind::LongLine);
        // A NUL tail with no line break forms one over-long line, and the pair before it stays
        // applied.
        QTest::newRow("a tail of zeros") << pair + QByteArray(32 << 20, '\0') << both << QList<int>{}
                                         << int(TextDamage::Kind::LongLine);
    }
    void hugeSelectionFileTakesLittleMemory()
    {
        QFETCH(QByteArray, middle);
        QFETCH(QList<int>, reds);
        QFETCH(QList<int>, blues);
        QFETCH(int, damage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.txt"));
        QByteArray bytes = Gbk::encode(QStringLiteral("=红球=\r\n")) + middle;
        // This slot's copies of the large buffers are dropped before the peak is taken, so the
        // measured growth is the read's own.
        middle = QByteArray();
        bytes += Gbk::encode(QStringLiteral("=蓝球=\r\n5\r\n"));
        const qint64 size = bytes.size();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
        }
        bytes = QByteArray();
        const PeakMemory peak;
        const SelectionFileRead read = readSelectionFile(path);
        QCOMPARE(read.damage.has_value(), damage >= 0);
        if (read.damage) {
            QCOMPARE(int(read.damage->kind), damage);
            QCOMPARE(int(read.status), int(SelectionFileRead::Status::BadLine));
            // A damaged read's message adds the damage text on its own line after the bad-line
            // text.
            QCOMPARE(read.message(), BetTexts::SelectionBadLine + u'\n' + textDamageText(*read.damage));
        } else {
            QCOMPARE(int(read.status), int(SelectionFileRead::Status::Ok));
        }
        QCOMPARE(numbersOf(read.picks.reds), reds);
        QCOMPARE(numbersOf(read.picks.blues), blues);
        if (peak.growth() < 0)
            QSKIP("no peak memory to compare here");
        // The file is over 64 MiB in the large rows, yet the read may grow the peak by at most 8
        // MiB.
        QVERIFY2(peak.growth() <= 8 << 20, qPrintable(QString::number(peak.growth())));
    }

    // A file that cannot be opened, or fails as it is read, is refused with why: it gives no picks to apply.
    void unreadableFileIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/picks.txt") << FileReading::Missing;
        // This path opens, and is then expected to fail with EIO as it is read.
        QTest::newRow("fails as it is read") << QStringLiteral("/proc/self/mem") << qt_error_string(EIO);
    }
    void unreadableFileIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, why);
        const SelectionFileRead read = readSelectionFile(path);
        QCOMPARE(int(read.status), int(SelectionFileRead::Status::Unreadable));
        QCOMPARE(read.message(), FileReading::refusalText(path, why));
    }

    void txtSuffix()
    {
        // An existing .txt suffix is kept whatever its case, and any other suffix has .txt
        // appended.
        QCOMPARE(withTxtSuffix(QStringLiteral("/a/list")), QStringLiteral("/a/list.txt"));
        QCOMPARE(withTxtSuffix(QStringLiteral("/a/LIST.TXT")), QStringLiteral("/a/LIST.TXT"));
        QCOMPARE(withTxtSuffix(QStringLiteral("/a/list.csv")), QStringLiteral("/a/list.csv.txt"));
    }

    void matrixDistribution_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        // Thresholds: 0 gives Nothing, up to 600 opens directly, 601 to 1000 asks first, and above
        // 1000 is refused as too large.
        QTest::newRow("empty") << 0 << int(MatrixDistribution::Nothing);
        QTest::newRow("600") << 600 << int(MatrixDistribution::Open);
        QTest::newRow("601") << 601 << int(MatrixDistribution::Ask);
        QTest::newRow("1000") << 1000 << int(MatrixDistribution::Ask);
        QTest::newRow("1001") << 1001 << int(MatrixDistribution::TooLarge);
    }

    void matrixDistribution()
    {
        QFETCH(int, count);
        QFETCH(int, result);
        QCOMPARE(int(matrixDistributionCheck(count)), result);
    }

    void matrixScheme()
    {
        // A value within the count is kept, -1 and 4 against a count of 3 both give 1, and a count
        // of 0 gives 0.
        QCOMPARE(matrixDistributionScheme(2, 3), 2);
        QCOMPARE(matrixDistributionScheme(-1, 3), 1);
        QCOMPARE(matrixDistributionScheme(4, 3), 1);
        QCOMPARE(matrixDistributionScheme(1, 0), 0);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_picks)
#include "tst_picks.moc"
