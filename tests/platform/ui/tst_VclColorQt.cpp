/*
 * Checks both directions of the conversion between integer colours and QColor: table rows map
 * integers (plain colours and named system colours) to expected QColors, and fromQColor is checked
 * on fixed values and on round trips through toQColor.
 */
#include "platform/VclColor.h"
#include "tests/support/TestMain.h"

#include <QColor>
#include <QtTest>

using namespace VclColor;

class tst_VclColorQt : public QObject
{
    Q_OBJECT

private slots:
    void toQColor_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red is the low byte") << clRed << QColor(255, 0, 0);
        QTest::newRow("blue is the third byte") << clBlue << QColor(0, 0, 255);
        // 16051967 is 0x00F4EEFF, so red takes the low byte 0xFF, green 0xEE and blue 0xF4.
        QTest::newRow("00BBGGRR") << 16051967 << QColor(0xFF, 0xEE, 0xF4);
        QTest::newRow("another default") << 16702917 << QColor(0xC5, 0xDD, 0xFE);
        QTest::newRow("white") << clWhite << QColor(255, 255, 255);
        // System colour names resolve to fixed RGB values here, not to the running desktop's
        // palette.
        QTest::newRow("window") << clWindow << QColor(255, 255, 255);
        QTest::newRow("window text") << clWindowText << QColor(0, 0, 0);
        QTest::newRow("btn face") << clBtnFace << QColor(240, 240, 240);
        QTest::newRow("info bk") << clInfoBk << QColor(255, 255, 225);
        QTest::newRow("default") << clDefault << QColor(255, 255, 255);
        QTest::newRow("none") << clNone << QColor(Qt::transparent);
    }
    void toQColor()
    {
        QFETCH(int, color);
        QFETCH(QColor, expected);
        QCOMPARE(VclColor::toQColor(color), expected);
    }

    void fromQColor()
    {
        QCOMPARE(VclColor::fromQColor(QColor(0xFF, 0xEE, 0xF4)), 16051967);
        QCOMPARE(VclColor::fromQColor(QColor(255, 0, 0)), clRed);
        // An invalid, default-built QColor converts back to clNone.
        QCOMPARE(VclColor::fromQColor(QColor()), clNone);
        // Each colour must survive toQColor followed by fromQColor unchanged.
        for (int color : {clBlack, clMaroon, clSkyBlue, 15915519, 16512219})
            QCOMPARE(VclColor::fromQColor(VclColor::toQColor(color)), color);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_VclColorQt)
#include "tst_VclColorQt.moc"
