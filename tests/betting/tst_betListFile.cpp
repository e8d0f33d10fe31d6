/*
 * Tests reading, merging, saving and exporting bet-list text files. readBetListLine reduces a line
 * to its digit runs, counting those in 1..33 as six reds and an optional blue, and the loader
 * applies it line by line, stopping at the first bad line with an error that names the line and
 * its kind. Loads read the file in pieces, so cases place numbers and CR LF pairs across piece
 * edges and check that a line past TextBounds::MaxLineBytes stops the read early. mergeBetListFile
 * appends a file to a present list, optionally dropping bets already present, and writeDeletedBets
 * stores the bets it drops.
 */
#include "betting/betTexts.h"
#include "betting/list/betListFile.h"

#include "core/Constants.h"
#include "platform/Gbk.h"
#include "platform/TextBounds.h"
#include "platform/TypedText.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fills the reds in the order given, so callers pass six reds; any red not given keeps Bet's
// default.
Bet listedBet(std::initializer_list<int> reds, int blue)
{
    Bet bet;
    int i = 0;
    for (int red : reds)
        bet.reds[i++] = std::uint8_t(red);
    bet.blue = std::uint8_t(blue);
    return bet;
}

// True only if the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives the same LF-ended, one-bet-per-line text as BetList::toText, so a vector of bets can be
// compared with a list.
QString textOf(const std::vector<Bet>& bets)
{
    QString text;
    for (const Bet& bet : bets)
        text += formatBetLine(bet) + u'\n';
    return text;
}

} // namespace

class tst_betListFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString fileWith(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        if (!writeBytes(path, bytes))
            qFatal("cannot write the fixture");
        return path;
    }

private slots:
    void readLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("bet");
        // The rows show the rules. Numbers outside 1..33 are skipped, the first six kept are the
        // reds, and a seventh is the blue, which must lie in 1..16, with blue 1 used when there is
        // none. More or fewer numbers give WrongCount, and any run of digits past the integer
        // range gives NumberTooLarge.
        const int ok = int(BetLineRead::Ok);
        const int count = int(BetLineRead::WrongCount);
        const int blue = int(BetLineRead::BlueOutOfRange);
        const int tooLarge = int(BetLineRead::NumberTooLarge);
        QTest::newRow("bet text") << "02-10-19-22-24-32+14" << ok << "02-10-19-22-24-32+14";
        QTest::newRow("six numbers") << "01 02 03 04 05 06" << ok << "01-02-03-04-05-06+01";
        QTest::newRow("order kept") << "6 5 4 3 2 1 9" << ok << "06-05-04-03-02-01+09";
        QTest::newRow("draw text") << "2004088:02-10-19-22-24-32-14" << ok << "02-10-19-22-24-32+14";
        QTest::newRow("seventh 40 skipped") << "01 02 03 04 05 06 40" << ok << "01-02-03-04-05-06+01";
        QTest::newRow("repeats kept") << "3,3,3,3,3,3" << ok << "03-03-03-03-03-03+01";
        QTest::newRow("blanks and text") << "  x07y08z09 10 11 12 +16  " << ok << "07-08-09-10-11-12+16";
        QTest::newRow("leading zeros") << "001 002 003 004 005 006 0016" << ok << "01-02-03-04-05-06+16";
        QTest::newRow("full-width digits skipped") << "１ 1 2 3 4 5 6" << ok << "01-02-03-04-05-06+01";
        QTest::newRow("seventh 20") << "01 02 03 04 05 06 20" << blue << "";
        QTest::newRow("eight numbers") << "1 2 3 4 5 6 7 8" << count << "";
        QTest::newRow("eight, seventh 20") << "1 2 3 4 5 6 20 8" << count << "";
        QTest::newRow("five numbers") << "1 2 3 4 5" << count << "";
        QTest::newRow("empty") << "" << count << "";
        // 00 and 34 are skipped like any number outside 1..33, so 07 moves up to be the sixth red
        // and the blue falls back to 1.
        QTest::newRow("bet text, red 00") << "00-02-03-04-05-06+07" << ok << "02-03-04-05-06-07+01";
        QTest::newRow("bet text, red 34") << "01-02-03-04-05-34+07" << ok << "01-02-03-04-05-07+01";
        QTest::newRow("bet text, reds 33 and 1") << "33-01-33-01-33-01+16" << ok << "33-01-33-01-33-01+16";
        QTest::newRow("bet text, blue 00") << "01-02-03-04-05-06+00" << ok << "01-02-03-04-05-06+01";
        QTest::newRow("bet text, blue 17") << "01-02-03-04-05-06+17" << blue << "";
        QTest::newRow("bet text, blue 33") << "01-02-03-04-05-06+33" << blue << "";
        QTest::newRow("bet text, other separators") << "01+02-03-04-05-06-07" << ok << "01-02-03-04-05-06+07";
        QTest::newRow("bet text, letter") << "01-02-03-04-05-0a+07" << ok << "01-02-03-04-05-07+01";
        // A number past the integer range refuses the line even though the other seven make a good
        // bet.
        QTest::newRow("number over 32 bits") << "01 02 03 04 05 06 07 99999999999" << tooLarge << "";
        QTest::newRow("huge run first") << "99999999999999999999 1 2 3 4 5 6" << tooLarge << "";
        // With eight numbers already read, the too-large number is what gets reported, not the
        // wrong count.
        QTest::newRow("too large after eight") << "1 2 3 4 5 6 7 8 2147483648" << tooLarge << "";
        // 2147483647 still fits in an int, so it is only skipped as lying outside 1..33.
        QTest::newRow("largest integer skipped") << "2147483647 1 2 3 4 5 6" << ok << "01-02-03-04-05-06+01";
        QTest::newRow("leading zeros of a small number")
            << "0000000000000000000005 1 2 3 4 5" << ok << "05-01-02-03-04-05+01";
        // A line is read whatever its length: only the numbers count.
        QTest::newRow("bet before 4,077 x") << "01 02 03 04 05 06 07" + QString(4077, u'x') << ok
                                            << "01-02-03-04-05-06+07";
        QTest::newRow("bet before 5,000 blanks") << "01 02 03 04 05 06 07" + QString(5000, u' ') << ok
                                                 << "01-02-03-04-05-06+07";
        QTest::newRow("long comment before the bet")
            << QStringLiteral("第一注：").repeated(3000) + "1 2 3 4 5 6 9" << ok << "01-02-03-04-05-06+09";
        // Blanks do not end the line, so the 8 after them is an eighth number.
        QTest::newRow("eighth number after 5,000 blanks") << "1 2 3 4 5 6 7" + QString(5000, u' ') + "8" << count
                                                           << "";
        QTest::newRow("too large after 5,000 x") << "1 2 3 4 5 6 7" + QString(5000, u'x') + "99999999999"
                                                 << tooLarge << "";
    }

    void readLine()
    {
        QFETCH(QString, line);
        QFETCH(int, result);
        QFETCH(QString, bet);
        Bet read;
        QCOMPARE(int(readBetListLine(line, read)), result);
        if (result == int(BetLineRead::Ok))
            QCOMPARE(formatBetLine(read), bet);

        // The same line as the second line of a file.
        const QString path = fileWith(QStringLiteral("line.txt"), "1 2 3 4 5 6\r\n" + Gbk::encode(line) + "\r\n");
        const BetListLoad load = loadBetListFile(path);
        if (result == int(BetLineRead::Ok)) {
            QVERIFY(!load.error);
            QCOMPARE(load.bets.text(1), bet);
        } else {
            // Maps each line result to the matching file error kind.
            const BetListFileError::Kind kind =
                result == int(BetLineRead::WrongCount)       ? BetListFileError::Kind::WrongCount
                : result == int(BetLineRead::BlueOutOfRange) ? BetListFileError::Kind::BlueOutOfRange
                                                             : BetListFileError::Kind::NumberTooLarge;
            QCOMPARE(int(load.error.kind), int(kind));
            QCOMPARE(load.error.line, 2);
        }
    }

    void load()
    {
        // The four lines end in CR LF, LF, a lone CR and no line end at all, and each still counts
        // as one line.
        const QString path = fileWith(QStringLiteral("mixed.txt"), "6 5 4 3 2 1 9\r\n2004088:02-10-19-22-24-32-14\n"
                                                                   "01-02-03-04-05-06+07\r01 02 03 04 05 06 40");
        const BetListLoad load = loadBetListFile(path);
        QVERIFY(!load.error);
        QCOMPARE(load.lineCount, 4);
        QCOMPARE(load.bets.toText(), QStringLiteral("06-05-04-03-02-01+09\n02-10-19-22-24-32+14\n"
                                                    "01-02-03-04-05-06+07\n01-02-03-04-05-06+01\n"));
        // The storage holds exactly the four bets, with no spare room.
        QCOMPARE(load.bets.storageBytes(), 4 * qint64(sizeof(Bet)));
    }

    void loadStopsAtFirstBadLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        auto countMessage = [](int line) {
            return QStringLiteral("第%1注的候选号码个数不正确！\r\n\r\n可被载入的投注列表是每行七个数字。\r\n"
                                  "前六个为红球，最后一个为蓝球，且不在1～33间的数字会被忽略！")
                .arg(line);
        };
        const QByteArray good = "01-02-03-04-05-06+07\r\n1 2 3 4 5 6\r\n";
        QTest::newRow("eight numbers") << good + "1 2 3 4 5 6 7 8\r\n1 2 3 4 5 6 20\r\n"
                                       << 3 << countMessage(3) << QStringLiteral("错误的投注列表格式！");
        // An empty line holds no number, so it is refused for its count.
        QTest::newRow("empty line") << good + "\r\n1 2 3 4 5 6\r\n"
                                    << 3 << countMessage(3) << QStringLiteral("错误的投注列表格式！");
        QTest::newRow("blue 20") << good + "1 2 3 4 5 6 20\r\n"
                                 << 3 << QStringLiteral("第3注的蓝球号码不在1～16间！")
                                 << QStringLiteral("第3注的蓝球号码不在1～16间！");
        QTest::newRow("blank line at the end") << good + "1 2 3 4 5 6\r\n\r\n"
                                               << 4 << countMessage(4) << QStringLiteral("错误的投注列表格式！");
        // Longer lines are refused unread (longLineRefusedUnread).
        QTest::newRow("8 MiB without a number")
            << good + QByteArray(TextBounds::MaxLineBytes, 'x') << 3 << countMessage(3)
            << QStringLiteral("错误的投注列表格式！");
        // A run of digits too large is shown up to its 64th digit.
        const QString sevens = QString(64, u'7') + QStringLiteral("…");
        // The overflow is what is reported, not the line's length. The message quotes the first 64
        // digits followed by an ellipsis.
        QTest::newRow("12 MB of digits") << good + QByteArray(12 << 20, '7') << 3
                                         << QStringLiteral("第3注的号码“%1”超出整数范围！").arg(sevens)
                                         << QStringLiteral("第3注的号码“%1”超出整数范围！").arg(sevens);
        const QString zeros = QString(64, u'0') + QStringLiteral("…");
        // Leading zeros count among the 64 digits shown, so 100 zeros show as 64 zeros and an
        // ellipsis.
        QTest::newRow("too large after many zeros") << good + "1 2 " + QByteArray(100, '0') + "99999999999\r\n" << 3
                                                    << QStringLiteral("第3注的号码“%1”超出整数范围！").arg(zeros)
                                                    << QStringLiteral("第3注的号码“%1”超出整数范围！").arg(zeros);
        // A run of exactly 64 digits is shown whole, without an ellipsis.
        const QString digits64 = QString(54, u'0') + QStringLiteral("9999999999");
        QTest::newRow("too large of 64 digits") << good + QByteArray(54, '0') + "9999999999" << 3
                                                << QStringLiteral("第3注的号码“%1”超出整数范围！").arg(digits64)
                                                << QStringLiteral("第3注的号码“%1”超出整数范围！").arg(digits64);
        // The number is quoted as written, with its leading zero.
        QTest::newRow("number over 32 bits") << good + "01 02 03 04 05 06 07 099999999999\r\n1 2 3 4 5 6\r\n"
                                             << 3 << QStringLiteral("第3注的号码“099999999999”超出整数范围！")
                                             << QStringLiteral("第3注的号码“099999999999”超出整数范围！");
    }

    void longLinesLoadAcrossPieces()
    {
        // Lines longer than the reader's pieces (4 MB each), a number split between two pieces, and a CR LF pair
        // split between the next two.
        constexpr int Piece = 4 << 20;
        // Lines are added until the text is about 1000 bytes short of a piece. canonical counts
        // them, so the long line that follows is bet number canonical.
        QByteArray bytes;
        qint64 canonical = 0;
        for (; bytes.size() < Piece - 1000; ++canonical)
            bytes += "01-02-03-04-05-06+07\r\n";
        bytes += " 1 2 3 4 5 ";
        // Blanks pad the text so that "1" of "12" is the last byte of the first piece and "2" the
        // first of the second.
        bytes += QByteArray(Piece - 1 - bytes.size(), ' ') + "12";
        // The x run holds no digits, so 9 becomes this line's blue, and the bet reads
        // 01-02-03-04-05-12+09.
        bytes += QByteArray(Piece - 20, 'x') + " 9";
        // The padding ends the x run so that CR is the last byte of the second piece and LF the
        // first of the third; split this way, they still end just one line.
        bytes += QByteArray(2 * Piece - 1 - bytes.size(), 'x') + "\r\n02-03-04-05-06-07+08";
        const BetListLoad load = loadBetListFile(fileWith(QStringLiteral("long.txt"), bytes));
        QVERIFY2(!load.error, qPrintable(load.error.message()));
        QCOMPARE(load.lineCount, canonical + 2);
        QCOMPARE(load.bets.count(), canonical + 2);
        QCOMPARE(load.bets.text(canonical), QStringLiteral("01-02-03-04-05-12+09"));
        QCOMPARE(load.bets.text(canonical + 1), QStringLiteral("02-03-04-05-06-07+08"));
    }

    // A line longer than a line of text may be is refused as soon as it passes that bound, and the rest of the file,
    // here gigabytes of zeros as a crash leaves them, is not read. A line just at the bound still reads.
    void longLineRefusedUnread_data()
    {
        // head is written and then, where size is set, grown with zeros to size bytes. line is the
        // line refused and lineStart is its first byte.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("line"); // the line refused, 0 for none
        QTest::addColumn<qint64>("lineStart");
        QTest::addColumn<int>("bets"); // read when none is refused
        const QByteArray bets = "01 02 03 04 05 06 07\r\n02-03-04-05-06-07+08\n";
        // Exactly MaxLineBytes long: 14 bytes of "1 2 3 4 5 6 9 " followed by x. One more byte
        // pushes it past the bound.
        const QByteArray note = "1 2 3 4 5 6 9 " + QByteArray(TextBounds::MaxLineBytes - 14, 'x');
        const qint64 huge = qint64(4) << 30;
        QTest::newRow("zeros") << QByteArray() << huge << qint64(1) << qint64(0) << 0;
        QTest::newRow("bets, then zeros") << bets << huge << qint64(3) << qint64(bets.size()) << 0;
        QTest::newRow("12 MB without a number") << bets + QByteArray(12 << 20, 'x') << qint64(0) << qint64(3)
                                                << qint64(bets.size()) << 0;
        QTest::newRow("bet and note past the bound")
            << bets + note + "y\r\n1 2 3 4 5 6\r\n" << qint64(0) << qint64(3) << qint64(bets.size()) << 0;
        // The note at exactly the bound is read, and it gives the third of the four bets.
        QTest::newRow("bet and note at the bound")
            << bets + note + "\r\n1 2 3 4 5 6\r\n" << qint64(0) << qint64(0) << qint64(0) << 4;
        QTest::newRow("last line at the bound, no line end") << bets + note << qint64(0) << qint64(0) << qint64(0) << 3;
    }
    void longLineRefusedUnread()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(qint64, line);
        QFETCH(qint64, lineStart);
        QFETCH(int, bets);
        const QString path = fileWith(QStringLiteral("long-line.txt"), head);
        if (size > 0) {
            QFile grown(path);
            QVERIFY(grown.resize(size)); // sparse: zeros that take no room on the disk
        }
        // The difference in bytesReadSoFar counts only what this load read, before the merge runs.
        const qint64 before = bytesReadSoFar();
        const BetListLoad load = loadBetListFile(path);
        const qint64 read = bytesReadSoFar() - before;
        BetList present;
        present.append(listedBet({20, 21, 22, 23, 24, 25}, 2));
        // The merge must fail the same way and leave the present list untouched.
        const BetListMerge merge = mergeBetListFile(present, path, false);
        if (line == 0) {
            QVERIFY2(!load.error, qPrintable(load.error.message()));
            QCOMPARE(load.bets.count(), bets);
            QCOMPARE(load.bets.text(2), QStringLiteral("01-02-03-04-05-06+09"));
            QVERIFY(!merge.error);
            // The merged list holds the present bet followed by every bet of the file.
            QCOMPARE(merge.merged.count(), bets + 1);
            return;
        }
        // The same refusal text is expected from the load's message, its status and the merge.
        const QString refusal = textDamageRefusal(path, TextDamage{TextDamage::Kind::LongLine, line, lineStart});
        QCOMPARE(int(load.error.kind), int(BetListFileError::Kind::Unreadable));
        QCOMPARE(load.error.message(), refusal);
        QCOMPARE(load.error.statusText(), refusal);
        QCOMPARE(load.error.line, line);
        QVERIFY(load.bets.isEmpty());
        QCOMPARE(merge.error.message(), refusal);
        QVERIFY(merge.merged.isEmpty());
        QCOMPARE(present.count(), 1);
        // Up to the bound and a piece of the reader's past it, not the gigabytes behind.
        QVERIFY(before >= 0);
        QVERIFY2(read < 3 * TextBounds::MaxLineBytes, qPrintable(QString::number(read)));
    }

    void loadStopsAtFirstBadLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, message);
        QFETCH(QString, status);
        const QString path = fileWith(QStringLiteral("bad.txt"), bytes);
        const BetListLoad load = loadBetListFile(path);
        QVERIFY(load.error);
        QCOMPARE(load.error.line, line);
        // The message names the file, which the load left whole.
        QCOMPARE(load.error.message(), message + QStringLiteral("\r\n\r\n") + BetTexts::ListFileUnchanged + path);
        QCOMPARE(load.error.statusText(), status);
        // No bet is kept, not even those read before the bad line.
        QVERIFY(load.bets.isEmpty());
    }

    void loadShortLines()
    {
        // Lines shorter than the program's own need more room than the file size suggests.
        QByteArray bytes;
        // 500 lines of 12 bytes each make only 6000 bytes.
        for (int i = 0; i < 500; ++i)
            bytes += "1 2 3 4 5 6\n";
        const BetListLoad load = loadBetListFile(fileWith(QStringLiteral("short.txt"), bytes));
        QVERIFY(!load.error);
        QCOMPARE(load.bets.count(), 500);
        QCOMPARE(load.bets.text(499), QStringLiteral("01-02-03-04-05-06+01"));
        // The storage holds exactly 500 bets, no more and no less.
        QCOMPARE(load.bets.storageBytes(), 500 * qint64(sizeof(Bet)));
    }

    // An empty file holds no bet: its load, its merge and the look before the merge's question refuse it by name.
    void loadFileWithoutLines()
    {
        // An empty file is NoBets rather than a read error, and its status repeats the message in
        // full.
        const QString path = fileWith(QStringLiteral("empty.txt"), QByteArray());
        const BetListLoad load = loadBetListFile(path);
        QCOMPARE(int(load.error.kind), int(BetListFileError::Kind::NoBets));
        QCOMPARE(load.error.message(), BetTexts::NoBetsRead + path);
        QCOMPARE(load.error.statusText(), load.error.message());
        QCOMPARE(load.lineCount, 0);
        QVERIFY(load.bets.isEmpty());
        BetList present;
        present.append(listedBet({20, 21, 22, 23, 24, 25}, 2));
        const BetListMerge merge = mergeBetListFile(present, path, true);
        QCOMPARE(int(merge.error.kind), int(BetListFileError::Kind::NoBets));
        QVERIFY(merge.merged.isEmpty());
        // betListFileOpens refuses the empty file but accepts a one-byte file that is no valid
        // bet, so it does not read the lines.
        QCOMPARE(int(betListFileOpens(path).kind), int(BetListFileError::Kind::NoBets));
        QCOMPARE(int(betListFileOpens(fileWith(QStringLiteral("one.txt"), "1")).kind),
                 int(BetListFileError::Kind::None));
        // A file that is not there is Unreadable, not NoBets.
        const BetListLoad missing = loadBetListFile(m_dir.filePath(QStringLiteral("missing.txt")));
        QCOMPARE(int(missing.error.kind), int(BetListFileError::Kind::Unreadable));
    }

    void loadAcrossReadPieces()
    {
        // Several megabytes of lines of mixed length and line ends, so that lines and CR LF pairs are split
        // between the pieces the reader takes.
        QRandomGenerator random(7);
        // The fixed seed gives the same file on every run. Line ends are picked among CR LF, LF
        // and CR, and the file grows past 9 MiB so that it spans several pieces.
        QByteArray bytes;
        std::vector<Bet> expected;
        const char* const ends[] = {"\r\n", "\n", "\r"};
        while (bytes.size() < 9 * 1024 * 1024 + 17) {
            const Bet bet = listedBet({int(1 + random.bounded(33)), int(1 + random.bounded(33)), 3, 4, 5, 6},
                                    int(1 + random.bounded(16)));
            expected.push_back(bet);
            const QByteArray text = formatBetLine(bet).toLatin1();
            // About one line in four replaces each - with two blanks and + with one, which must
            // read as the same bet.
            bytes += random.bounded(4) == 0 ? QByteArray(text).replace('-', "  ").replace('+', ' ') : text;
            bytes += ends[random.bounded(3)];
        }
        const BetListLoad load = loadBetListFile(fileWith(QStringLiteral("large.txt"), bytes));
        QVERIFY(!load.error);
        QCOMPARE(load.lineCount, qint64(expected.size()));
        QCOMPARE(load.bets.toText(), textOf(expected));
    }

    void mergeTwiceWithDedup()
    {
        QTemporaryDir appDir;
        // The folder is passed without temp/ in it, and writeDeletedBets makes the temp folder
        // itself.
        const QString app = appDir.path() + u'/'; // without temp/: the writer makes it
        const QString path = fileWith(QStringLiteral("merge.txt"), "1 2 3 4 5 6 7\r\n8 9 10 11 12 13 1\r\n"
                                                                   "1 2 3 4 5 6 7\r\n");
        BetList list;
        list.append(listedBet({20, 21, 22, 23, 24, 25}, 2));
        // The file's third line repeats its first. A repeat counts against bets merged earlier
        // from the same file as well as the present list, so only that third line is dropped.
        BetListMerge first = mergeBetListFile(list, path, true);
        QVERIFY(!first.error);
        QCOMPARE(first.merged.toText(), QStringLiteral("20-21-22-23-24-25+02\n01-02-03-04-05-06+07\n"
                                                       "08-09-10-11-12-13+01\n"));
        QCOMPARE(textOf(first.dropped), QStringLiteral("01-02-03-04-05-06+07\n"));

        // Every line of the file is already there, so all three are dropped and the list returned
        // shares the first merge's storage.
        const BetListMerge second = mergeBetListFile(first.merged, path, true);
        QVERIFY(!second.error);
        QCOMPARE(second.merged.count(), 3);
        QVERIFY(second.merged.sharesStorageWith(first.merged));
        QCOMPARE(second.dropped.size(), std::size_t(3));
        QCOMPARE(writeDeletedBets(app, second.dropped), QString());
        QCOMPARE(fileBytes(app + QStringLiteral("temp/Deleted.txt")),
                 QByteArray("01-02-03-04-05-06+07\r\n08-09-10-11-12-13+01\r\n01-02-03-04-05-06+07\r\n"));

        // Without dropping, all three lines are appended to a new list of 6 bets, and first.merged
        // keeps its 3.
        const BetListMerge plain = mergeBetListFile(first.merged, path, false);
        QCOMPARE(plain.merged.count(), 6);
        QVERIFY(plain.dropped.empty());
        QVERIFY(plain.merged.sharesStorageWith(first.merged) == false);
        QCOMPARE(first.merged.count(), 3);
    }

    void mergeDedupMatchesPairwiseRule()
    {
        // Few numbers, many repeats, in the present list as well as the file.
        QRandomGenerator random(3);
        // Drawing from only 1..3 for two reds and the blue forces many repeats.
        auto randomBet = [&] {
            return listedBet({int(1 + random.bounded(3)), int(1 + random.bounded(3)), 1, 1, 1, 1},
                           int(1 + random.bounded(3)));
        };
        BetList present;
        for (int i = 0; i < 20; ++i)
            present.append(randomBet());
        std::vector<Bet> fileBets;
        QByteArray bytes;
        for (int i = 0; i < 300; ++i) {
            fileBets.push_back(randomBet());
            bytes += formatBetLine(fileBets.back()).toLatin1() + "\r\n";
        }
        // Each file bet, in order, is dropped if it equals any bet already in merged, whether
        // present or taken from the file; otherwise it is appended.
        std::vector<Bet> merged(present.begin(), present.end());
        std::vector<Bet> dropped;
        for (const Bet& bet : fileBets) {
            const bool there = std::any_of(merged.begin(), merged.end(), [&](const Bet& m) { return sameBet(m, bet); });
            (there ? dropped : merged).push_back(bet);
        }
        const BetListMerge merge = mergeBetListFile(present, fileWith(QStringLiteral("pairs.txt"), bytes), true);
        QCOMPARE(merge.merged.toText(), textOf(merged));
        QCOMPARE(textOf(merge.dropped), textOf(dropped));
    }

    void mergeBadLineTakesNothing()
    {
        BetList list;
        list.append(listedBet({1, 2, 3, 4, 5, 6}, 7));
        QList<qint64> progress;
        const QString path = fileWith(QStringLiteral("badmerge.txt"), "1 2 3 4 5 6\r\n1 2 3 4 5 6 17\r\n");
        const BetListMerge merge = mergeBetListFile(list, path, true, [&](qint64 i) { progress.append(i); });
        QCOMPARE(int(merge.error.kind), int(BetListFileError::Kind::BlueOutOfRange));
        QCOMPARE(merge.error.line, 2);
        QVERIFY(merge.merged.isEmpty());
        QVERIFY(merge.dropped.empty());
        // Progress index 0 is shown as the first bet, 第1注.
        QCOMPARE(mergeProgressText(0), QStringLiteral("合并投注列表...第1注...请稍候..."));
    }

    void mergeProgressEvery1000Lines()
    {
        QByteArray bytes;
        for (int i = 0; i < 2500; ++i)
            bytes += "1 2 3 4 5 6\r\n";
        QList<qint64> progress;
        mergeBetListFile(BetList(), fileWith(QStringLiteral("progress.txt"), bytes), true,
                         [&](qint64 i) { progress.append(i); });
        QCOMPARE(progress, (QList<qint64>{0, 1000, 2000}));
    }

    void save()
    {
        BetList list;
        list.append(listedBet({6, 5, 4, 3, 2, 1}, 9));
        list.append(listedBet({6, 5, 4, 3, 2, 1}, 9));
        const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
        // Duplicates are kept, and each bet is written in its canonical form with CR LF; loading
        // the file back gives the same list.
        QVERIFY(writeBetListFile(path, list));
        QCOMPARE(fileBytes(path), QByteArray("06-05-04-03-02-01+09\r\n06-05-04-03-02-01+09\r\n"));
        QCOMPARE(loadBetListFile(path).bets.toText(), list.toText());
        QVERIFY(!writeBetListFile(m_dir.filePath(QStringLiteral("missing/saved.txt")), list));
    }

    void deletedFileWriteFailure()
    {
        QTemporaryDir appDir;
        const QString app = appDir.path() + u'/';
        // A file named temp stands where the folder should be.
        QVERIFY(writeBytes(app + QStringLiteral("temp"), "x"));
        // With a file named temp blocking the folder, writing one bet fails and returns the text
        // naming the path.
        const std::vector<Bet> dropped{listedBet({1, 2, 3, 4, 5, 6}, 7)};
        const QString path = app + QStringLiteral("temp/Deleted.txt");
        QCOMPARE(writeDeletedBets(app, dropped), QStringLiteral("文件无法写入（所在的文件夹不存在）：") + path);
        // An empty set of dropped bets writes nothing and returns no text, even with temp blocked.
        QCOMPARE(writeDeletedBets(app, {}), QString());
    }

    void exportFormatted_data()
    {
        QTest::addColumn<QString>("red");
        QTest::addColumn<QString>("blue");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<bool>("redsOnly");
        QTest::addColumn<QByteArray>("bytes");
        // exportSeparator takes the first character of an entry; 空格 and blank text give a space.
        // With several bets a line, each bet is followed by a TAB, and CR LF comes after every
        // perLine bets and after a last row that is not full.
        QTest::newRow("+ and |竖线") << "+"
                                     << "|竖线" << 1 << false
                                     << QByteArray("01+02+03+04+05+06|07\r\n08+09+10+11+12+13|16\r\n"
                                                   "01+02+03+04+05+06|07\r\n");
        QTest::newRow("reds only with 空格") << "空格"
                                             << "|竖线" << 1 << true
                                             << QByteArray("01 02 03 04 05 06\r\n08 09 10 11 12 13\r\n"
                                                           "01 02 03 04 05 06\r\n");
        QTest::newRow("2 a line, unchanged separators")
            << "-"
            << "+" << 2 << false
            << QByteArray("01-02-03-04-05-06+07\t08-09-10-11-12-13+16\t\r\n01-02-03-04-05-06+07\t\r\n");
        QTest::newRow("3 a line with TABs") << ",逗号"
                                            << "|竖线" << 3 << false
                                            << QByteArray("01,02,03,04,05,06|07\t08,09,10,11,12,13|16\t"
                                                          "01,02,03,04,05,06|07\t\r\n");
        // A full-width separator is written in GBK.
        QTest::newRow("blank text, full-width typed")
            << "  "
            << "，" << 1 << false
            << QByteArray("01 02 03 04 05 06") + Gbk::encode(QStringLiteral("，")) +
                   QByteArray("07\r\n08 09 10 11 12 13") + Gbk::encode(QStringLiteral("，")) +
                   QByteArray("16\r\n01 02 03 04 05 06") + Gbk::encode(QStringLiteral("，")) + QByteArray("07\r\n");
    }

    void exportFormatted()
    {
        QFETCH(QString, red);
        QFETCH(QString, blue);
        QFETCH(int, perLine);
        QFETCH(bool, redsOnly);
        QFETCH(QByteArray, bytes);
        BetList list;
        list.append(listedBet({1, 2, 3, 4, 5, 6}, 7));
        list.append(listedBet({8, 9, 10, 11, 12, 13}, 16));
        list.append(listedBet({1, 2, 3, 4, 5, 6}, 7));
        const QString path = m_dir.filePath(QStringLiteral("export.txt"));
        QVERIFY(ExportBetListFormatted(list, exportSeparator(red), exportSeparator(blue), perLine, redsOnly, path));
        QCOMPARE(fileBytes(path), bytes);
    }

    void exportSeparators()
    {
        // The red entries number 11, and each list of entries begins with its separator character.
        QCOMPARE(RedSeparatorEntries.size(), 11);
        QCOMPARE(RedSeparatorEntries.first(), QStringLiteral(",逗号"));
        QCOMPARE(BlueSeparatorEntries.first(), QStringLiteral("|竖线"));
        QCOMPARE(exportSeparator(QStringLiteral("空格")), QChar(u' '));
        QCOMPARE(exportSeparator(QStringLiteral("")), QChar(u' '));
        QCOMPARE(exportSeparator(QStringLiteral("\\")), QChar(u'\\'));
        QCOMPARE(exportSeparator(QStringLiteral("#abc")), QChar(u'#'));
        // Writing into a folder that is not there returns false.
        QVERIFY(!ExportBetListFormatted(BetList(), u',', u'|', 1, false, m_dir.filePath(QStringLiteral("no/x.txt"))));
        // Only the separator counts, named whole.
        const QString f = QStringLiteral("红球之间的间隔符");
        // Only the separator character is checked, so text after it is ignored. A leading blank
        // gives a space. A character GBK lacks is refused and named by its code point and glyph,
        // with a surrogate pair named as one character.
        QCOMPARE(exportSeparatorUnencodable(QStringLiteral(",逗号"), f), QString());
        QCOMPARE(exportSeparatorUnencodable(QStringLiteral(" 🎯"), f), QString());
        QCOMPARE(exportSeparatorUnencodable(QStringLiteral("#🎯"), f), QString());
        QCOMPARE(exportSeparatorUnencodable(QStringLiteral("🎯#"), f),
                 TypedText::GbkSaveRefusedText.arg(f, QStringLiteral("U+1F3AF（🎯）")));
        QCOMPARE(exportSeparatorUnencodable(QStringLiteral("방"), f),
                 TypedText::GbkSaveRefusedText.arg(f, QStringLiteral("U+BC29（방）")));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_betListFile)
#include "tst_betListFile.moc"
