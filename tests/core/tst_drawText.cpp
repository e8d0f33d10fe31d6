/*
 * Exercises the draw-line text format and the checks on an entered draw through data-driven Qt
 * tests, each *_data slot feeding rows to the slot of the same name. A draw holds a period, six
 * reds and one blue. formatDrawLine and parseDrawLine must undo each other on good records, and
 * parseDrawLine must refuse lines whose fixed columns are broken. CheckEnteredDraw reports the
 * first rule a draw breaks and may sort its reds in place. readDrawTextFile parses and checks a
 * file line by line and empties its output on any failure.
 */
#include "core/drawText.h"

#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

// Registered so DrawRecord and DrawCheck can be used as QTest data columns; addColumn and QFETCH
// need a metatype for any custom type.
Q_DECLARE_METATYPE(DrawRecord)
Q_DECLARE_METATYPE(DrawCheck)

class tst_drawText : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<DrawRecord>("draw");
        QTest::addColumn<QString>("line");
        // Each red and the blue is written with two digits, so 2 becomes 02 and every formatted
        // line is 28 characters: seven-digit period, colon, then seven two-digit fields joined by
        // dashes.
        QTest::newRow("example") << DrawRecord{2004088, 2, 10, 19, 22, 24, 32, 14}
                                 << QStringLiteral("2004088:02-10-19-22-24-32-14");
        QTest::newRow("first") << DrawRecord{2003001, 10, 11, 12, 13, 26, 28, 11}
                               << QStringLiteral("2003001:10-11-12-13-26-28-11");
        QTest::newRow("small numbers") << DrawRecord{2005001, 1, 2, 3, 4, 5, 6, 7}
                                       << QStringLiteral("2005001:01-02-03-04-05-06-07");
    }

    void format()
    {
        QFETCH(DrawRecord, draw);
        QFETCH(QString, line);
        // Round trip: the text must match the expected line, and parsing that line must give back
        // the same record, so format and parse stay inverse on well-formed draws.
        QCOMPARE(formatDrawLine(draw), line);
        const std::optional<DrawRecord> parsed = parseDrawLine(line);
        QVERIFY(parsed);
        QCOMPARE(*parsed, draw);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<DrawRecord>("draw");
        const DrawRecord example{2004088, 2, 10, 19, 22, 24, 32, 14};
        QTest::newRow("example") << QStringLiteral("2004088:02-10-19-22-24-32-14") << true << example;
        // Parsing keeps the reds in the order written; the sorting seen in the check rows is done
        // by CheckEnteredDraw, not by parseDrawLine.
        QTest::newRow("reds kept in text order")
            << QStringLiteral("2004088:32-10-19-22-24-02-14") << true << DrawRecord{2004088, 32, 10, 19, 22, 24, 2, 14};
        // Fields are read by column, so any non-digit at the colon and dash positions is accepted:
        // here a blank, x, +, /, comma and full stop.
        QTest::newRow("separators not looked at") << QStringLiteral("2004088 02x10+19/22 24,32.14") << true << example;
        // A blank followed by text that is not a number is accepted, while text glued to the blue
        // or a number after a blank fails (rows below).
        QTest::newRow("text after the blue") << QStringLiteral("2004088:02-10-19-22-24-32-14 abc") << true << example;
        QTest::newRow("note with numbers after a tab")
            << QStringLiteral("2004088:02-10-19-22-24-32-14\t第88期 3注") << true << example;
        QTest::newRow("blanks after the blue") << QStringLiteral("2004088:02-10-19-22-24-32-14   ") << true << example;
        // A blank in the tens place reads as that field's single digit, so " 2" gives red 2;
        // compare the shifted line below, where every later column moves.
        QTest::newRow("blank in a field") << QStringLiteral("2004088: 2-10-19-22-24-32-14") << true << example;
        // A draw that runs on, or whose separator columns hold digits, is another draw than its columns give.
        QTest::newRow("a ninth number") << QStringLiteral("2026097:01-02-03-04-05-06-07-08") << false << DrawRecord{};
        QTest::newRow("text glued to the blue")
            << QStringLiteral("2026097:01-02-03-04-05-06-07xyz 99 garbage") << false << DrawRecord{};
        QTest::newRow("a number after a blank")
            << QStringLiteral("2026097:01-02-03-04-05-06-07 08") << false << DrawRecord{};
        QTest::newRow("red 6 and the blue run together")
            << QStringLiteral("2026101:01-02-03-04-05-0607") << false << DrawRecord{};
        QTest::newRow("digit for the colon") << QStringLiteral("2004088002-10-19-22-24-32-14") << false << DrawRecord{};
        QTest::newRow("digit for a dash") << QStringLiteral("2004088:02-10-19-22-24032-14") << false << DrawRecord{};
        // Cut inside a number: every figure it has left must not become a number of its own.
        const QString whole = QStringLiteral("2026095:04-06-14-21-22-33-16");
        const char* const names[] = {"period", "red 1", "red 2", "red 3", "red 4", "red 5", "red 6", "blue"};
        // end starts at 7 and steps by 3, the column just past each field, and left(end - 1) drops
        // that field's last digit: for i = 0, left(6) is "202609", a period one digit short; for i
        // = 7, end = 28 and left(27) leaves the blue as the single figure 1.
        for (int i = 0, end = 7; i < 8; end += 3, ++i) {
            QTest::addRow("cut inside the %s", names[i]) << whole.left(end - 1) << false << DrawRecord{};
            // The same cut with a trailing blank must still fail, although blanks after a complete
            // blue are accepted.
            QTest::addRow("cut inside the %s, blank after", names[i])
                << whole.left(end - 1) + QLatin1Char(' ') << false << DrawRecord{};
        }
        QTest::newRow("empty") << QString() << false << DrawRecord{};
        QTest::newRow("blue missing") << QStringLiteral("2004088:02-10-19-22-24-32") << false << DrawRecord{};
        QTest::newRow("period only") << QStringLiteral("2004088") << false << DrawRecord{};
        QTest::newRow("letter in a red") << QStringLiteral("2004088:0a-10-19-22-24-32-14") << false << DrawRecord{};
        QTest::newRow("letter in the period")
            << QStringLiteral("200408x:02-10-19-22-24-32-14") << false << DrawRecord{};
        // Each red must fill both digits of its columns; a lone "2" shifts every later field by
        // one and the line fails.
        QTest::newRow("shifted by one") << QStringLiteral("2004088:2-10-19-22-24-32-14") << false << DrawRecord{};
        // Only ASCII digits count: a full-width zero in the tens place of red 1 fails the line.
        QTest::newRow("full-width digits") << QStringLiteral("2004088:０2-10-19-22-24-32-14") << false << DrawRecord{};
    }

    void parse()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        QFETCH(DrawRecord, draw);
        const std::optional<DrawRecord> parsed = parseDrawLine(line);
        // For invalid rows only the absence of a value is checked; their DrawRecord{} column is
        // never compared.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, draw);
    }

    void check_data()
    {
        QTest::addColumn<DrawRecord>("draw");
        QTest::addColumn<DrawCheck>("result");
        QTest::addColumn<DrawRecord>("after");
        // The rows set the order of the checks: reds out of range, then the blue, then sorting the
        // reds in place, then repeated reds, then the period. A draw failing a range check comes
        // back unsorted; one failing on a repeat or on the period comes back sorted.
        QTest::newRow("ok, reds sorted") << DrawRecord{2004088, 32, 10, 19, 22, 24, 2, 14} << DrawCheck::Ok
                                         << DrawRecord{2004088, 2, 10, 19, 22, 24, 32, 14};
        QTest::newRow("red 0") << DrawRecord{2004088, 32, 0, 19, 22, 24, 2, 14} << DrawCheck::RedOutOfRange
                               << DrawRecord{2004088, 32, 0, 19, 22, 24, 2, 14};
        QTest::newRow("red 34") << DrawRecord{2004088, 1, 2, 3, 4, 5, 34, 14} << DrawCheck::RedOutOfRange
                                << DrawRecord{2004088, 1, 2, 3, 4, 5, 34, 14};
        // Red 34 and blue 17 are both wrong; the red error is the one reported.
        QTest::newRow("red before blue") << DrawRecord{2004088, 1, 2, 3, 4, 5, 34, 17} << DrawCheck::RedOutOfRange
                                         << DrawRecord{2004088, 1, 2, 3, 4, 5, 34, 17};
        QTest::newRow("blue 0") << DrawRecord{2004088, 6, 2, 3, 4, 5, 1, 0} << DrawCheck::BlueOutOfRange
                                << DrawRecord{2004088, 6, 2, 3, 4, 5, 1, 0};
        QTest::newRow("blue 17") << DrawRecord{2004088, 1, 2, 3, 4, 5, 6, 17} << DrawCheck::BlueOutOfRange
                                 << DrawRecord{2004088, 1, 2, 3, 4, 5, 6, 17};
        // Red 5 appears twice and the blue is 17; the blue error wins over the repeat.
        QTest::newRow("blue before repeat") << DrawRecord{2004088, 5, 2, 3, 4, 5, 6, 17} << DrawCheck::BlueOutOfRange
                                            << DrawRecord{2004088, 5, 2, 3, 4, 5, 6, 17};
        QTest::newRow("red repeated") << DrawRecord{2004088, 9, 2, 9, 4, 5, 6, 16} << DrawCheck::RedRepeated
                                      << DrawRecord{2004088, 2, 4, 5, 6, 9, 9, 16};
        // Period 2005 is also invalid, yet the repeated red is reported first.
        QTest::newRow("repeat before period") << DrawRecord{2005, 1, 1, 3, 4, 5, 6, 16} << DrawCheck::RedRepeated
                                              << DrawRecord{2005, 1, 1, 3, 4, 5, 6, 16};
        // The period must have seven digits: 1000000 and 9999999 pass, 2005 and 20050001 fail.
        QTest::newRow("period of four digits")
            << DrawRecord{2005, 6, 5, 4, 3, 2, 1, 1} << DrawCheck::BadPeriod << DrawRecord{2005, 1, 2, 3, 4, 5, 6, 1};
        QTest::newRow("period of eight digits") << DrawRecord{20050001, 1, 2, 3, 4, 5, 6, 1} << DrawCheck::BadPeriod
                                                << DrawRecord{20050001, 1, 2, 3, 4, 5, 6, 1};
        QTest::newRow("smallest period") << DrawRecord{1000000, 1, 2, 3, 4, 5, 6, 1} << DrawCheck::Ok
                                         << DrawRecord{1000000, 1, 2, 3, 4, 5, 6, 1};
        QTest::newRow("largest numbers") << DrawRecord{9999999, 33, 32, 31, 30, 29, 28, 16} << DrawCheck::Ok
                                         << DrawRecord{9999999, 28, 29, 30, 31, 32, 33, 16};
    }

    void check()
    {
        QFETCH(DrawRecord, draw);
        QFETCH(DrawCheck, result);
        QFETCH(DrawRecord, after);
        // CheckEnteredDraw changes the record it is given, so the record is compared afterwards as
        // well, catching both the sorting and any change on a failed check.
        QCOMPARE(CheckEnteredDraw(draw), result);
        QCOMPARE(draw, after);
    }

    void messages_data()
    {
        QTest::addColumn<DrawCheck>("result");
        QTest::addColumn<QString>("message");
        // Ok maps to an empty message; every other result has its own fixed text.
        QTest::newRow("ok") << DrawCheck::Ok << QString();
        QTest::newRow("red") << DrawCheck::RedOutOfRange << QStringLiteral("未先给开奖号码赋值!");
        QTest::newRow("blue") << DrawCheck::BlueOutOfRange << QStringLiteral("蓝色球的号码超出范围!");
        QTest::newRow("repeat") << DrawCheck::RedRepeated << QStringLiteral("红色球的号码中有重复!");
        QTest::newRow("period") << DrawCheck::BadPeriod << QStringLiteral("期号必须是7位数字!");
    }

    void messages()
    {
        QFETCH(DrawCheck, result);
        QFETCH(QString, message);
        QCOMPARE(drawCheckMessage(result), message);
    }

    void readFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("draws.txt"));
        QVERIFY(Gbk::writeLines(
            path, {QStringLiteral("2004088:32-10-19-22-24-02-14"), QStringLiteral("2004089:01-05-07-08-30-33-01")}));
        std::vector<DrawRecord> draws;
        QString error;
        // QVERIFY2 prints the reader's error text if the read fails.
        QVERIFY2(readDrawTextFile(path, draws, &error), qPrintable(error));
        // Draws come back in file order, each already sorted as CheckEnteredDraw leaves it: the
        // first line's reds 32 … 02 are stored as 2 … 32.
        QCOMPARE(draws,
                 (std::vector<DrawRecord>{{2004088, 2, 10, 19, 22, 24, 32, 14}, {2004089, 1, 5, 7, 8, 30, 33, 1}}));
    }

    void readFileStopsAtBadLine_data()
    {
        QTest::addColumn<QString>("third");
        // An empty line, a line that does not parse and a line that parses but fails the check all
        // stop the read.
        QTest::newRow("empty line") << QString();
        QTest::newRow("not a number") << QStringLiteral("2004090:xx-05-07-08-30-33-01");
        QTest::newRow("red repeated") << QStringLiteral("2004090:05-05-07-08-30-33-01");
    }

    void readFileStopsAtBadLine()
    {
        QFETCH(QString, third);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("draws.txt"));
        QVERIFY(Gbk::writeLines(path, {QStringLiteral("2004088:02-10-19-22-24-32-14"),
                                       QStringLiteral("2004089:01-05-07-08-30-33-01"), third,
                                       QStringLiteral("2004091:01-05-07-08-30-33-01")}));
        std::vector<DrawRecord> draws;
        QString error;
        // Failure is all or nothing: the two good draws read before the bad line are dropped, and
        // the error names the file line as ":3:", counting from one.
        QVERIFY(!readDrawTextFile(path, draws, &error));
        QVERIFY(draws.empty());
        QVERIFY2(error.contains(QStringLiteral(":3:")), qPrintable(error));
    }

    void readMissingFile()
    {
        // The vector starts with a draw to show that the reader empties it even when the file
        // cannot be opened.
        std::vector<DrawRecord> draws{{2004088, 2, 10, 19, 22, 24, 32, 14}};
        QString error;
        QVERIFY(!readDrawTextFile(QStringLiteral("/nonexistent/draws.txt"), draws, &error));
        QVERIFY(draws.empty());
        QVERIFY(!error.isEmpty());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_drawText)
#include "tst_drawText.moc"
