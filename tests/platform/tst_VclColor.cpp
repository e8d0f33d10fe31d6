/*
 * Tests VclColor conversion between integer colour values and their text. toText gives a cl name
 * for a known value and otherwise $ and eight upper-case hex digits; fromText accepts names in any
 * case with surrounding blanks, $ hex, 0x hex and signed decimal. Each toText row is also read
 * back through fromText and must yield the same integer, and fromText leaves its output untouched
 * when it returns false.
 */
#include "platform/VclColor.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace VclColor;

class tst_VclColor : public QObject
{
    Q_OBJECT

private slots:
    void toText_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("text");
        // 16051967 is 0x00F4EEFF, so a value with no name is written as zero-padded hex.
        QTest::newRow("default 1") << 16051967 << "$00F4EEFF";
        QTest::newRow("default 2") << 15915519 << "$00F2D9FF";
        QTest::newRow("default 3") << 16512219 << "$00FBF4DB";
        QTest::newRow("default 4") << 16702917 << "$00FEDDC5";
        // Small values are padded to eight hex digits.
        QTest::newRow("small") << 0x0A << "$0000000A";
        QTest::newRow("high byte") << 0x02123456 << "$02123456";
        // System colours run from 0x80000000 to 0x80000018, so index 0x19 has no name and falls
        // back to hex.
        QTest::newRow("system colour out of table") << int(0x80000019u) << "$80000019";
        QTest::newRow("black") << clBlack << "clBlack";
        QTest::newRow("maroon") << clMaroon << "clMaroon";
        QTest::newRow("green") << clGreen << "clGreen";
        QTest::newRow("olive") << clOlive << "clOlive";
        QTest::newRow("navy") << clNavy << "clNavy";
        QTest::newRow("purple") << clPurple << "clPurple";
        QTest::newRow("teal") << clTeal << "clTeal";
        QTest::newRow("gray") << clGray << "clGray";
        QTest::newRow("silver") << clSilver << "clSilver";
        // 0x0000FF is red and 0xFF0000 blue: red sits in the low byte.
        QTest::newRow("red") << 0x0000FF << "clRed";
        QTest::newRow("lime") << clLime << "clLime";
        QTest::newRow("yellow") << clYellow << "clYellow";
        QTest::newRow("blue") << 0xFF0000 << "clBlue";
        QTest::newRow("fuchsia") << clFuchsia << "clFuchsia";
        QTest::newRow("aqua") << clAqua << "clAqua";
        QTest::newRow("white") << 0xFFFFFF << "clWhite";
        QTest::newRow("money green") << clMoneyGreen << "clMoneyGreen";
        QTest::newRow("sky blue") << clSkyBlue << "clSkyBlue";
        QTest::newRow("cream") << clCream << "clCream";
        QTest::newRow("med gray") << clMedGray << "clMedGray";
        QTest::newRow("scroll bar") << int(0x80000000u) << "clScrollBar";
        QTest::newRow("background") << int(0x80000001u) << "clBackground";
        QTest::newRow("window") << int(0x80000005u) << "clWindow";
        QTest::newRow("window text") << int(0x80000008u) << "clWindowText";
        QTest::newRow("highlight") << int(0x8000000Du) << "clHighlight";
        QTest::newRow("btn face") << int(0x8000000Fu) << "clBtnFace";
        QTest::newRow("btn text") << int(0x80000012u) << "clBtnText";
        QTest::newRow("3d dk shadow") << int(0x80000015u) << "cl3DDkShadow";
        QTest::newRow("3d light") << int(0x80000016u) << "cl3DLight";
        QTest::newRow("info text") << int(0x80000017u) << "clInfoText";
        QTest::newRow("info bk") << int(0x80000018u) << "clInfoBk";
        // clNone and clDefault are the values just below and at 0x20000000.
        QTest::newRow("none") << 0x1FFFFFFF << "clNone";
        QTest::newRow("default") << 0x20000000 << "clDefault";
    }
    void toText()
    {
        QFETCH(int, color);
        QFETCH(QString, text);
        QCOMPARE(VclColor::toText(color), text);
        // back starts at -1 so that a successful read of a value other than -1 has to write it.
        int back = -1;
        QVERIFY(VclColor::fromText(text, back));
        QCOMPARE(back, color);
    }

    // System colour names follow 0x80000000 plus their index in this list of 25 names, in both
    // directions.
    void systemColoursInOrder()
    {
        const QStringList names{"clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu",
                                "clWindow", "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText",
                                "clActiveBorder", "clInactiveBorder", "clAppWorkSpace", "clHighlight",
                                "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText", "clBtnText",
                                "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight",
                                "clInfoText", "clInfoBk"};
        for (int index = 0; index < names.size(); ++index) {
            const int color = int(0x80000000u | quint32(index));
            QCOMPARE(VclColor::toText(color), names.at(index));
            int back = 0;
            QVERIFY(VclColor::fromText(names.at(index), back));
            QCOMPARE(back, color);
        }
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("color");
        QTest::newRow("name lower case") << "clwhite" << true << clWhite;
        QTest::newRow("name upper case") << "CLBTNFACE" << true << clBtnFace;
        // Blanks around a name are trimmed.
        QTest::newRow("name with blanks") << " clRed " << true << clRed;
        QTest::newRow("dollar hex") << "$00F4EEFF" << true << 16051967;
        QTest::newRow("dollar hex lower") << "$00f2d9ff" << true << 15915519;
        QTest::newRow("decimal") << "16512219" << true << 16512219;
        QTest::newRow("0x hex") << "0xFEDDC5" << true << 16702917;
        // A negative decimal value is accepted as is.
        QTest::newRow("negative") << "-16777201" << true << -16777201;
        // Hex for a system colour gives the same value as its name.
        QTest::newRow("system colour as hex") << "$8000000F" << true << clBtnFace;
        QTest::newRow("unknown word") << "xyz" << false << 7;
        QTest::newRow("unknown name") << "clLightPink" << false << 7;
        QTest::newRow("empty") << "" << false << 7;
        // Six hex digits without a prefix are neither decimal nor a name, so they are refused.
        QTest::newRow("hex without prefix") << "FFFFFF" << false << 7;
        QTest::newRow("name with suffix") << "clRed2" << false << 7;
        // Nine hex digits exceed 32 bits and are refused.
        QTest::newRow("too long hex") << "$100000000" << false << 7;
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, color);
        // result starts at 7, and every refused row expects 7, so a failed read must not write it.
        int result = 7;
        QCOMPARE(VclColor::fromText(text, result), ok);
        QCOMPARE(result, color);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_VclColor)
#include "tst_VclColor.moc"
