#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_TextWriting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The lines are written as the program always wrote its text files: the same bytes, whatever line ends a line
    // holds within it.
    void sameBytesAsBefore()
    {
        const QStringList lines{QStringLiteral("双色球"), QString(), QStringLiteral("a\rb\nc\r\nd")};
        const QString before = m_dir.filePath(QStringLiteral("before.txt"));
        const QString after = m_dir.filePath(QStringLiteral("after.txt"));
        QVERIFY(Gbk::writeLines(before, lines));
        QString refusal = QStringLiteral("stale");
        QVERIFY(writeTextLines(after, lines, &refusal));
        QVERIFY(refusal.isEmpty());
        QCOMPARE(fileBytes(after), fileBytes(before));
        QVERIFY(writeTextLines(after, {}));
        QCOMPARE(fileBytes(after), QByteArray());
    }

    // Lines whose read would stop before their end are not written: the file keeps its bytes, and the refusal names
    // the line, the bound, the file and what to shorten. Lines just within the bounds are written.
    void writeStaysWithinTheReadBounds_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QStringList>("within");
        const QStringList most(TextBounds::MaxFileLines, QStringLiteral("1"));
        QTest::newRow("one line too many") << (most + QStringList{QStringLiteral("2")})
                                           << int(TextDamage::Kind::ManyLines) << TextBounds::MaxFileLines + 1 << most;
        // A line break inside a line makes two lines of the file.
        QStringList broken = most;
        broken.last() += QStringLiteral("\r2");
        QTest::newRow("a line break inside a line")
            << broken << int(TextDamage::Kind::ManyLines) << TextBounds::MaxFileLines + 1 << most;
        const QString longest(TextBounds::MaxLineBytes, u'1');
        QTest::newRow("a line too long") << QStringList{QStringLiteral("a"), longest + u'2'}
                                         << int(TextDamage::Kind::LongLine) << qint64(2)
                                         << QStringList{QStringLiteral("a"), longest};
    }

    void writeStaysWithinTheReadBounds()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, kind);
        QFETCH(qint64, line);
        QFETCH(QStringList, within);
        const QString file = writeFileBytes(m_dir.filePath(QStringLiteral("bounds.txt")), "before\r\n");
        const QString shorten = QStringLiteral("请缩短列表。");
        QString refusal;
        QVERIFY(!writeTextLines(file, lines, &refusal, shorten));
        QCOMPARE(refusal, textWriteRefusal(file, TextDamage{TextDamage::Kind(kind), line, 0}, shorten));
        QVERIFY(refusal.endsWith(u'：' + file + u'\n' + shorten));
        QVERIFY(!writeTextLines(file, lines));
        QCOMPARE(fileBytes(file), QByteArray("before\r\n"));
        QVERIFY(writeTextLines(file, within, &refusal, shorten));
        QVERIFY(refusal.isEmpty());
        std::optional<TextDamage> damage;
        QByteArray read;
        QVERIFY(Gbk::readTextBytes(file, read, &damage));
        QVERIFY(!damage);
        QCOMPARE(read.size(), fileBytes(file).size());
    }

    // A file that cannot be written is no refusal: the caller names the failure.
    void failedWriteIsNoRefusal()
    {
        const QString blocker = writeFileBytes(m_dir.filePath(QStringLiteral("blocker")), "x");
        QString refusal = QStringLiteral("stale");
        QVERIFY(!writeTextLines(blocker + QStringLiteral("/out.txt"), {QStringLiteral("a")}, &refusal));
        QVERIFY(refusal.isEmpty());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_TextWriting)
#include "tst_TextWriting.moc"
