#include "core/numberText.h"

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
        for (int n : {0, 7, 10, 99, 100, 999, 1000, 2026001, -1, -12, -999, -1000})
            QTest::addRow("%d", n) << n << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) << QString::number(n);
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

    void changedCopyLeavesTheSharedTextAlone()
    {
        QString text = NumberText(42);
        text += u'!';
        text[0] = u'x';
        QCOMPARE(text, QStringLiteral("x2!"));
        QCOMPARE(NumberText(42), QStringLiteral("42"));
    }
};

QTEST_GUILESS_MAIN(tst_numberText)
#include "tst_numberText.moc"
