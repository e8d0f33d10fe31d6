/*
 * Exercises reading, writing and saving the detail window's settings against INI files in a
 * temporary folder. Missing files and bad values give defaults, and writing keeps unrelated
 * sections, comments and keys. Keys come out in a fixed order, and saved window bounds are checked
 * before use. Fixtures are written line by line through writeFixture, so each case starts from
 * exactly the text it lists.
 */
#include "stats/detail/detailSettings.h"

#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_detailSettings : public QObject
{
    Q_OBJECT

private slots:
    // Every fixture lives in m_dir, which is removed with the test object, so an invalid folder
    // stops the run before any case.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void freshDefaults();
    void roundTripKeepsOtherSections();
    void writeOrder();
    void outOfRange_data();
    void outOfRange();
    void bounds_data();
    void bounds();
    void unwritableFile();

private:
    QString writeFixture(const QString& name, const QStringList& lines)
    {
        const QString file = m_dir.filePath(name);
        // qFatal aborts the run, since a fixture that cannot be written would make every later
        // comparison meaningless.
        if (!Gbk::writeLines(file, lines))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    QTemporaryDir m_dir;
};

void tst_detailSettings::freshDefaults()
{
    // A path that does not exist reads as having no keys, so every field keeps its default.
    const IniFile ini(m_dir.filePath(QStringLiteral("missing.ini")));
    const DetailIntegerSettings s = ReadDetailIntegerSettings(ini);
    QVERIFY(s == DetailIntegerSettings());
    QCOMPARE(s.SelfLX, QStringLiteral("1"));
    QCOMPARE(s.SelfDX, QStringLiteral("10"));
    QCOMPARE(s.SelfYS, QStringLiteral("5"));
    QCOMPARE(s.SelfQJ, QStringLiteral("3"));
    QCOMPARE(s.NextLX, QStringLiteral("1"));
    QCOMPARE(s.NextQJ, QStringLiteral("3"));
    QCOMPARE(s.SelfLineQS, QStringLiteral("30"));
    QCOMPARE(s.NextBarQS, QStringLiteral("30"));
    QCOMPARE(s.SelfZD, QString());
    QVERIFY(!s.SelfY1);
    QCOMPARE(s.PageIdx1, 0);

    IniFile out(m_dir.filePath(QStringLiteral("fresh.ini")));
    WriteDetailIntegerSettings(out, s);
    // Default colours are written as a $ followed by eight hex digits, and false booleans as 0.
    QCOMPARE(out.readString(DetailNextSection, QStringLiteral("SelfColor1")), QStringLiteral("$00C9FEEA"));
    QCOMPARE(out.readString(DetailNextSection, QStringLiteral("SelfColor2")), QStringLiteral("$00F2FDDF"));
    QCOMPARE(out.readString(DetailNextSection, QStringLiteral("SelfY1")), QStringLiteral("0"));
}

void tst_detailSettings::roundTripKeepsOtherSections()
{
    // Another section before and after, a comment line and an unknown key in the same section
    // surround the one value read back.
    const QString file = writeFixture(QStringLiteral("round.ini"),
                                      {QStringLiteral("[HC]"), QStringLiteral("H1=6"), QStringLiteral("; 注释"),
                                       QStringLiteral("[Next]"), QStringLiteral("SelfLX=7"),
                                       QStringLiteral("Extra=kept"), QStringLiteral("[CT]"), QStringLiteral("PC=3")});
    DetailIntegerSettings s = ReadDetailIntegerSettings(IniFile(file));
    QCOMPARE(s.SelfLX, QStringLiteral("7"));
    s.Top = 120;
    s.Left = 80;
    s.Width = 800;
    s.Height = 500;
    s.SelfY1 = true;
    s.NextShowAVG = true;
    // These text fields take any string, so a non-numeric value round-trips unchanged.
    s.SelfDX = QStringLiteral("abc");
    s.SelfZD = QStringLiteral("1 3 5");
    s.NextZD = QStringLiteral("2,4");
    s.SelfAIdx = 8;
    s.NextAIdx = 6;
    s.SelfSort = 1;
    s.NextSort = 1;
    s.SelfBarQS = QStringLiteral("15");
    s.SelfBar3D = true;
    s.NextBarTimer = true;
    s.SelfYL = true;
    // 0xFFFFFF is saved under the name clWhite rather than in hex, yet reads back as the same
    // number.
    s.SelfColor1 = 0xFFFFFF;
    s.SelfColor2 = 0x123456;
    s.SelfSortType = 4;
    s.PageIdx1 = 4;
    s.PageIdx2 = 2;
    QVERIFY(SaveDetailIntegerSettings(file, s));

    const IniFile back(file);
    QVERIFY(ReadDetailIntegerSettings(back) == s);
    QCOMPARE(back.readString(DetailNextSection, QStringLiteral("SelfColor1")), QStringLiteral("clWhite"));
    QCOMPARE(back.readString(QStringLiteral("HC"), QStringLiteral("H1")), QStringLiteral("6"));
    QCOMPARE(back.readString(QStringLiteral("CT"), QStringLiteral("PC")), QStringLiteral("3"));
    QCOMPARE(back.readString(DetailNextSection, QStringLiteral("Extra")), QStringLiteral("kept"));
    QVERIFY(back.lines().contains(QStringLiteral("; 注释")));
    QCOMPARE(back.keys(DetailPosSection).size(), 4);
    // The 32 written keys plus the kept Extra make 33 in the Next section; the position section
    // holds exactly its four keys.
    QCOMPARE(back.keys(DetailNextSection).size(), 33);
}

void tst_detailSettings::writeOrder()
{
    IniFile ini(m_dir.filePath(QStringLiteral("order.ini")));
    WriteDetailIntegerSettings(ini, DetailIntegerSettings());
    // Position section first, then Next; the exact spelling is expected, including lowercase
    // width, ShowAVG with no prefix, and PageIdx2 before PageIdx1.
    QCOMPARE(ini.sections(), (QStringList{DetailPosSection, DetailNextSection}));
    QCOMPARE(ini.keys(DetailPosSection), (QStringList{"Left", "Top", "width", "Height"}));
    const QStringList next{"SelfAIdx",   "SelfLX",   "SelfDX",     "SelfYS",     "SelfQJ",       "SelfZD",
                           "SelfLineQS", "SelfY1",   "SelfSort",   "SelfBarQS",  "SelfBar3D",    "SelfBarTimer",
                           "ShowAVG",    "SelfYL",   "SelfColor1", "SelfColor2", "SelfSortType", "NextAIdx",
                           "NextLX",     "NextDX",   "NextYS",     "NextQJ",     "NextZD",       "NextLineQS",
                           "NextY1",     "NextSort", "NextBarQS",  "NextBar3D",  "NextBarTimer", "NextShowAVG",
                           "PageIdx2",   "PageIdx1"};
    QCOMPARE(ini.keys(DetailNextSection), next);
}

void tst_detailSettings::outOfRange_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row sets one key just past its accepted range or to an unreadable value; the round-trip
    // test shows 8, 1, 4, 4 and 2 are accepted for SelfAIdx, SelfSort, SelfSortType, PageIdx1 and
    // PageIdx2.
    QTest::newRow("transform 9") << "SelfAIdx"
                                 << "9";
    QTest::newRow("transform -1") << "NextAIdx"
                                  << "-1";
    QTest::newRow("order 2") << "SelfSort"
                             << "2";
    QTest::newRow("distribution order 5") << "SelfSortType"
                                          << "5";
    QTest::newRow("page 5") << "PageIdx1"
                            << "5";
    QTest::newRow("next page 3") << "PageIdx2"
                                 << "3";
    QTest::newRow("no index") << "NextSort"
                              << "x";
    QTest::newRow("no colour") << "SelfColor1"
                               << "pink";
    QTest::newRow("box 2") << "SelfY1"
                           << "2";
    QTest::newRow("box text") << "ShowAVG"
                              << "yes";
}

void tst_detailSettings::outOfRange()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString file =
        writeFixture(QStringLiteral("range.ini"), {QStringLiteral("[Next]"), key + QLatin1Char('=') + value});
    // Only one key is set, so equality with the defaults proves that key alone fell back to its
    // default.
    QVERIFY(ReadDetailIntegerSettings(IniFile(file)) == DetailIntegerSettings());
}

void tst_detailSettings::bounds_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("usable");
    // The rows place the limits: top and left must be above 0, and width and height above 100.
    QTest::newRow("saved") << 10 << 20 << 800 << 500 << true;
    QTest::newRow("width 100") << 10 << 20 << 100 << 500 << false;
    QTest::newRow("width 101") << 10 << 20 << 101 << 101 << true;
    QTest::newRow("height 100") << 10 << 20 << 800 << 100 << false;
    QTest::newRow("top 0") << 0 << 20 << 800 << 500 << false;
    QTest::newRow("left 0") << 10 << 0 << 800 << 500 << false;
    QTest::newRow("never saved") << 0 << 0 << 0 << 0 << false;
}

void tst_detailSettings::bounds()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, usable);
    const QString file =
        writeFixture(QStringLiteral("bounds.ini"),
                     {QStringLiteral("[MyPos]"), QStringLiteral("Top=%1").arg(top), QStringLiteral("Left=%1").arg(left),
                      QStringLiteral("width=%1").arg(width), QStringLiteral("Height=%1").arg(height)});
    const DetailIntegerSettings s = ReadDetailIntegerSettings(IniFile(file));
    // Width is read as written even when the bounds are then judged unusable.
    QCOMPARE(s.Width, width);
    QCOMPARE(DetailBoundsUsable(s), usable);
}

void tst_detailSettings::unwritableFile()
{
    // A folder named like an INI file cannot be written as a file, so saving must report failure.
    const QString folder = m_dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!SaveDetailIntegerSettings(folder, DetailIntegerSettings()));
}

TAVRIN_TEST_GUILESS_MAIN(tst_detailSettings)
#include "tst_detailSettings.moc"
