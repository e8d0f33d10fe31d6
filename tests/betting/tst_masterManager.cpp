/*
 * Checks through data-driven Qt tests that masterKeyFromText reads a choose, hit and guaranteed
 * triple from text, and that masterLineCount counts lines across LF and CRLF breaks. Each test
 * slot fetches, by column name, the rows its _data slot adds.
 */
#include "betting/cast/masterManager.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_masterManager : public QObject
{
    Q_OBJECT

private slots:
    void keyFromText_data();
    void keyFromText();
    void lineCount_data();
    void lineCount();
};

void tst_masterManager::keyFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("choose"); // -1: no key
    QTest::addColumn<int>("hit");
    QTest::addColumn<int>("guaranteed");
    QTest::newRow("listed") << "(选择=12) (选中=6) (保中=5)" << 12 << 6 << 5;
    // Round trip: the text masterKeyText writes for a key must parse back to that same key.
    QTest::newRow("key text") << masterKeyText({33, 4, 4}) << 33 << 4 << 4;
    // Text that lacks a part, or holds a non-digit value, gives no key at all rather than a key
    // with zero fields.
    QTest::newRow("no 保中") << "(选择=12) (选中=6)" << -1 << 0 << 0;
    QTest::newRow("not a digit") << "(选择=12) (选中=x) (保中=5)" << -1 << 0 << 0;
}

void tst_masterManager::keyFromText()
{
    QFETCH(QString, text);
    QFETCH(int, choose);
    QFETCH(int, hit);
    QFETCH(int, guaranteed);
    const auto key = masterKeyFromText(text);
    // A negative choose marks a row that must yield no key, and the hit and guaranteed columns
    // then go unchecked.
    QCOMPARE(key.has_value(), choose >= 0);
    if (key)
        QCOMPARE(*key, (MasterKey{choose, hit, guaranteed}));
}

void tst_masterManager::lineCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one") << "1 2 3 4 5 6" << 1;
    QTest::newRow("crlf") << "1 2 3 4 5 6\r\n2 3 4 5 6 7" << 2;
    // A trailing break adds no line, but an empty line between two others still counts, so
    // "1\n\n2" gives 3.
    QTest::newRow("trailing break") << "1 2 3 4 5 6\r\n" << 1;
    QTest::newRow("blank line") << "1\n\n2" << 3;
}

void tst_masterManager::lineCount()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QCOMPARE(masterLineCount(text), lines);
}

TAVRIN_TEST_GUILESS_MAIN(tst_masterManager)
#include "tst_masterManager.moc"
