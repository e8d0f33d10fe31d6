/*
 * Checks the number-to-text helpers. TwoDigitText pads to at least two digits and NumberText gives
 * plain decimal, both matching what QString itself produces, negatives included. Further slots
 * check that texts for −999 … 99999 share one buffer across calls. SharedNumberTextIndex must
 * recognise only an unchanged share of such a buffer, and writing to a copy must leave the shared
 * text intact.
 */
#include "core/numberText.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_numberText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("twoDigits");
        QTest::addColumn<QString>("plain");
        // The list crosses each edge of the shared range (−999/−1000 and 99999/100000), so both
        // shared and newly built texts are compared.
        for (int n : {0, 7, 10, 99, 100, 999, 1000, 1999, 9999, 10000, 34930, 99999, 100000, 2026001, -1, -12, -999, -1000})
            QTest::addRow("%d", n) << n << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) << QString::number(n);
    }

    // The plain texts of −999 … 99999 are made once: every call hands out the same characters.
    void plainTextsShared_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("shared");
        for (int n : {-999, 0, 999, 1000, 9999, 10000, 56789, 99999})
            QTest::addRow("%d", n) << n << true;
        for (int n : {-1000, 100000, 2026001})
            QTest::addRow("%d", n) << n << false;
    }

    void plainTextsShared()
    {
        QFETCH(int, number);
        QFETCH(bool, shared);
        // Two separate calls giving equal data pointers means both hand out the same stored
        // characters, while texts outside the range are built anew each time.
        QCOMPARE(NumberText(number).constData() == NumberText(number).constData(), shared);
    }

    void texts()
    {
        QFETCH(int, number);
        QFETCH(QString, twoDigits);
        QFETCH(QString, plain);
        const QString two = TwoDigitText(number);
        const QString decimal = NumberText(number);
        QCOMPARE(two, twoDigits);
        QCOMPARE(decimal, plain);
        // Shared texts still end in a NUL for code that reads the characters directly.
        QCOMPARE(two.constData()[two.size()], QChar(u'\0'));
        QCOMPARE(decimal.constData()[decimal.size()], QChar(u'\0'));
    }

    void sharedIndexKnowsOnlyTheSharedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // The expected index is the number plus 999, so −999 maps to 0 and 42 to 1041.
        QTest::newRow("-999") << NumberText(-999) << 0;
        QTest::newRow("0") << NumberText(0) << 999;
        QTest::newRow("999") << NumberText(999) << 1998;
        // A plain QString copy shares the buffer under implicit sharing, so it is still
        // recognised.
        QTest::newRow("a copy of 42") << QString(NumberText(42)) << 1041;
        QTest::newRow("1000, a text of its own") << NumberText(1000) << -1;
        QTest::newRow("42 made apart") << QString::number(42) << -1;
        // Appending gives a new buffer, as do left and mid below, so none of these is recognised
        // even though the characters start the same.
        QTest::newRow("42 changed") << NumberText(42) + QString() + u'!' << -1;
        QTest::newRow("the front of 123") << NumberText(123).left(2) << -1;
        QTest::newRow("the back of 123") << NumberText(123).mid(1) << -1;
        // TwoDigitText(7) gives 07, which is not one of the shared plain texts.
        QTest::newRow("two digits of 7") << TwoDigitText(7) << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void sharedIndexKnowsOnlyTheSharedTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(SharedNumberTextIndex(text), index);
    }

    void changedCopyLeavesTheSharedTextAlone()
    {
        QString text = NumberText(42);
        text += u'!';
        // The append already gave the copy its own buffer, so changing its first character cannot
        // reach the shared 42 that the next call returns.
        text[0] = u'x';
        QCOMPARE(text, QStringLiteral("x2!"));
        QCOMPARE(NumberText(42), QStringLiteral("42"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_numberText)
#include "tst_numberText.moc"
