/*
 * Tests MainSettings, which carries eighteen persisted options and moves them to and from an
 * IniFile. read() fills every field. It substitutes defaults for missing, blank or out-of-range
 * values, and when any of the four colours cannot be parsed it resets the colours and the FB keys
 * Red, Blue, ST and SS, reporting that through an optional flag. write() updates only its own keys
 * in the given IniFile and leaves other sections, keys and comment lines alone; save() then puts
 * the file on disk. Each test starts without a settings file, and iniWith creates one from given
 * lines via Gbk::writeLines.
 */
#include "core/mainSettings.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_mainSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartDefaults();
    void missingKeysOfAnExistingFile();
    void badColourResetsTheDistributionSettings_data();
    void badColourResetsTheDistributionSettings();
    void colourTexts();
    void indexOutsideItsList_data();
    void indexOutsideItsList();
    void blankEditTextsGetTheirDefaults_data();
    void blankEditTextsGetTheirDefaults();
    void urlsExitBoxAndLayout();
    void writesTheEighteenKeysInOrder();
    void writeKeepsOtherSectionsAndComments();
    void writeTrimsTheOwnOrderOnly();
    void roundTrip();

private:
    IniFile iniWith(const QStringList& lines);

    // One temporary directory serves every test of the object; init() deletes the file inside it
    // before each test, so no test sees another's settings.
    QTemporaryDir m_dir;
    QString m_path;
};

// Writes the lines to m_path and loads them as an IniFile. qFatal is used because QVERIFY cannot
// return from a function with a non-void result, so a failed write ends the run instead of testing
// a stale file.
IniFile tst_mainSettings::iniWith(const QStringList& lines)
{
    if (!Gbk::writeLines(m_path, lines))
        qFatal("cannot write %s", qPrintable(m_path));
    return IniFile(m_path);
}

void tst_mainSettings::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("YarvSet.ini"));
    // QtTest runs init() before every test slot; removing the file makes each test start as a
    // first start unless it writes one through iniWith.
    QFile::remove(m_path);
}

void tst_mainSettings::firstStartDefaults()
{
    // defaults() is the state with no settings file at all; the other tests go through read() on a
    // file.
    const MainSettings s = MainSettings::defaults();
    QCOMPARE(s.FBRed, 1);
    QCOMPARE(s.FBBlue, 0);
    QCOMPARE(s.FBST, 0);
    QCOMPARE(s.RedAreaScheme, 0);
    QCOMPARE(s.FBSS, QString());
    // Colours are plain ints: 16051967 is 0xF4EEFF, which write() saves as $00F4EEFF.
    QCOMPARE(s.RedColor1, 16051967);
    QCOMPARE(s.RedColor2, 15915519);
    QCOMPARE(s.BlueColor1, 16512219);
    QCOMPARE(s.BlueColor2, 16702917);
    QCOMPARE(s.CTPC, 0);
    QCOMPARE(s.HotSpan, QStringLiteral("6"));
    QCOMPARE(s.HotMin, QStringLiteral("2"));
    QCOMPARE(s.ColdSpan, QStringLiteral("6"));
    QCOMPARE(s.FrequencyDraws, QStringLiteral("8"));
    QCOMPARE(s.ExitBoxShow, QString());
    QCOMPARE(s.RedPanelArrangement, 0);
    QCOMPARE(s.FXArea, 6);
    QCOMPARE(s.FXDivR, 6);
    for (const QString& url : s.UrlList)
        QVERIFY(url.isEmpty());
}

void tst_mainSettings::missingKeysOfAnExistingFile()
{
    const IniFile ini = iniWith({QStringLiteral("[MyPos]"), QStringLiteral("X=1")});
    // reset starts true so the test proves that read() clears it when no colour is bad.
    bool reset = true;
    const MainSettings s = MainSettings::read(ini, &reset);
    QVERIFY(!reset);
    QCOMPARE(s.FBRed, 1);
    QCOMPARE(s.FBBlue, 0);
    QCOMPARE(s.RedColor1, MainSettings::DefaultRedColor1);
    QCOMPARE(s.BlueColor2, MainSettings::DefaultBlueColor2);
    // These two differ from a first start without a file.
    QCOMPARE(s.FrequencyDraws, QStringLiteral("10"));
    QCOMPARE(s.ExitBoxShow, QStringLiteral("0"));
    QCOMPARE(s.FXArea, 6);
    QCOMPARE(s.FXDivR, 6);
}

void tst_mainSettings::badColourResetsTheDistributionSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("RedColor1") << QStringLiteral("RedColor1");
    QTest::newRow("RedColor2") << QStringLiteral("RedColor2");
    QTest::newRow("blueColor1") << QStringLiteral("blueColor1");
    QTest::newRow("blueColor2") << QStringLiteral("blueColor2");
}

void tst_mainSettings::badColourResetsTheDistributionSettings()
{
    QFETCH(QString, key);
    QStringList lines{QStringLiteral("[FB]"),
                      QStringLiteral("Red=5"),
                      QStringLiteral("Blue=3"),
                      QStringLiteral("ST=5"),
                      QStringLiteral("SA=2"),
                      QStringLiteral("SS=3 2 1"),
                      QStringLiteral("RedColor1=clWhite"),
                      QStringLiteral("RedColor2=clAqua"),
                      QStringLiteral("blueColor1=$00112233"),
                      QStringLiteral("blueColor2=clLime"),
                      QStringLiteral("[CT]"),
                      QStringLiteral("PC=4"),
                      QStringLiteral("[HC]"),
                      QStringLiteral("H1=9")};
    // Only the selected colour key gets a value that is neither a colour name nor a number; the
    // other three stay valid.
    for (QString& line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            line = key + QStringLiteral("=xyz");
    }
    bool reset = false;
    const MainSettings s = MainSettings::read(iniWith(lines), &reset);
    // One bad colour is enough: all four colours and Red, Blue, ST and SS return to their defaults
    // and reset is set, even though those keys held valid values.
    QVERIFY(reset);
    QCOMPARE(s.FBRed, 1);
    QCOMPARE(s.FBBlue, 0);
    QCOMPARE(s.FBST, 0);
    QCOMPARE(s.FBSS, QString());
    QCOMPARE(s.RedColor1, MainSettings::DefaultRedColor1);
    QCOMPARE(s.RedColor2, MainSettings::DefaultRedColor2);
    QCOMPARE(s.BlueColor1, MainSettings::DefaultBlueColor1);
    QCOMPARE(s.BlueColor2, MainSettings::DefaultBlueColor2);
    // Read before the colours, so they stay; read after them, so they are read as usual.
    QCOMPARE(s.RedAreaScheme, 2);
    QCOMPARE(s.CTPC, 4);
    QCOMPARE(s.HotSpan, QStringLiteral("9"));
}

void tst_mainSettings::colourTexts()
{
    const IniFile ini =
        iniWith({QStringLiteral("[FB]"), QStringLiteral("RedColor1=clWhite"), QStringLiteral("RedColor2=$00112233"),
                 QStringLiteral("blueColor1=255"), QStringLiteral("Red=4"), QStringLiteral("SS=1 2 3")});
    bool reset = true;
    const MainSettings s = MainSettings::read(ini, &reset);
    QVERIFY(!reset);
    // Three notations are accepted: a colour name (clWhite gives 0xFFFFFF), $ with hex digits
    // ($00112233 gives 0x112233) and a decimal number (255).
    QCOMPARE(s.RedColor1, 0xFFFFFF);
    QCOMPARE(s.RedColor2, 0x112233);
    QCOMPARE(s.BlueColor1, 255);
    // blueColor2 is absent, so it takes its default without setting reset.
    QCOMPARE(s.BlueColor2, MainSettings::DefaultBlueColor2);
    QCOMPARE(s.FBRed, 4);
    QCOMPARE(s.FBSS, QStringLiteral("1 2 3"));
}

void tst_mainSettings::indexOutsideItsList_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    // Each row sets one key alone in its section. A value outside the key's list, negative or not
    // a number falls back to that key's default: Red accepts up to 9 (default 1), Blue up to 6, ST
    // up to 7 and PC up to 8 (default 0), and FX/Area and FX/DivR fall back to 6 at 10 and 12.
    QTest::newRow("FB/Red last") << "FB"
                                 << "Red"
                                 << "9" << 9;
    QTest::newRow("FB/Red too large") << "FB"
                                      << "Red"
                                      << "10" << 1;
    QTest::newRow("FB/Red negative") << "FB"
                                     << "Red"
                                     << "-1" << 1;
    QTest::newRow("FB/Red not a number") << "FB"
                                         << "Red"
                                         << "abc" << 1;
    QTest::newRow("FB/Blue last") << "FB"
                                  << "Blue"
                                  << "6" << 6;
    QTest::newRow("FB/Blue too large") << "FB"
                                       << "Blue"
                                       << "7" << 0;
    QTest::newRow("FB/ST last") << "FB"
                                << "ST"
                                << "7" << 7;
    QTest::newRow("FB/ST too large") << "FB"
                                     << "ST"
                                     << "8" << 0;
    QTest::newRow("CT/PC last") << "CT"
                                << "PC"
                                << "8" << 8;
    QTest::newRow("CT/PC too large") << "CT"
                                     << "PC"
                                     << "9" << 0;
    QTest::newRow("FX/Area first") << "FX"
                                   << "Area"
                                   << "0" << 0;
    QTest::newRow("FX/Area too large") << "FX"
                                       << "Area"
                                       << "10" << 6;
    // DivR also accepts $ followed by hex digits, as the colours do.
    QTest::newRow("FX/DivR hex") << "FX"
                                 << "DivR"
                                 << "$3" << 3;
    QTest::newRow("FX/DivR too large") << "FX"
                                       << "DivR"
                                       << "12" << 6;
    // SA keeps -1 and any value up to 2147483646; 2147483647, -2147483648 and -2 fall back to 0.
    QTest::newRow("FB/SA none chosen") << "FB"
                                       << "SA"
                                       << "-1" << -1;
    QTest::newRow("FB/SA large") << "FB"
                                 << "SA"
                                 << "2147483646" << 2147483646;
    QTest::newRow("FB/SA largest integer") << "FB"
                                           << "SA"
                                           << "2147483647" << 0;
    QTest::newRow("FB/SA smallest integer") << "FB"
                                            << "SA"
                                            << "-2147483648" << 0;
    QTest::newRow("FB/SA -2") << "FB"
                              << "SA"
                              << "-2" << 0;
}

void tst_mainSettings::indexOutsideItsList()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, expected);
    // read() is called here without the reset flag.
    const MainSettings s =
        MainSettings::read(iniWith({QLatin1Char('[') + section + QLatin1Char(']'), key + '=' + value}));
    const QString name = section + QLatin1Char('/') + key;
    // Maps the row's section/key to the field it fills; any name not listed, here only FX/DivR,
    // falls through to FXDivR.
    const int actual = name == QLatin1String("FB/Red")    ? s.FBRed
                       : name == QLatin1String("FB/Blue") ? s.FBBlue
                       : name == QLatin1String("FB/ST")   ? s.FBST
                       : name == QLatin1String("CT/PC")   ? s.CTPC
                       : name == QLatin1String("FX/Area") ? s.FXArea
                       : name == QLatin1String("FB/SA")   ? s.RedAreaScheme
                                                          : s.FXDivR;
    QCOMPARE(actual, expected);
}

void tst_mainSettings::blankEditTextsGetTheirDefaults_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("H1") << "HC"
                        << "H1"
                        << "6";
    QTest::newRow("H2") << "HC"
                        << "H2"
                        << "2";
    QTest::newRow("H3") << "HC"
                        << "H3"
                        << "6";
    QTest::newRow("V") << "FT"
                       << "V"
                       << "10";
}

void tst_mainSettings::blankEditTextsGetTheirDefaults()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const MainSettings s =
        MainSettings::read(iniWith({QLatin1Char('[') + section + QLatin1Char(']'), key + QStringLiteral("=    ")}));
    const QString actual = key == QLatin1String("H1")   ? s.HotSpan
                           : key == QLatin1String("H2") ? s.HotMin
                           : key == QLatin1String("H3") ? s.ColdSpan
                                                        : s.FrequencyDraws;
    QCOMPARE(actual, expected);
}

void tst_mainSettings::urlsExitBoxAndLayout()
{
    // U1 to U9 fill UrlList[0] to [8] and unset ones stay empty; ExitBox/Show is kept as text and
    // Rtype/atype becomes RedPanelArrangement.
    const MainSettings s = MainSettings::read(
        iniWith({QStringLiteral("[urls]"), QStringLiteral("U1=http://a/"), QStringLiteral("U5=http://b/"),
                 QStringLiteral("U9=c"), QStringLiteral("U10=ignored"), QStringLiteral("[ExitBox]"),
                 QStringLiteral("Show=1"), QStringLiteral("[Rtype]"), QStringLiteral("atype=3")}));
    QCOMPARE(s.UrlList[0], QStringLiteral("http://a/"));
    QCOMPARE(s.UrlList[4], QStringLiteral("http://b/"));
    QCOMPARE(s.UrlList[8], QStringLiteral("c"));
    QCOMPARE(s.UrlList[1], QString());
    QCOMPARE(s.ExitBoxShow, QStringLiteral("1"));
    QCOMPARE(s.RedPanelArrangement, 3);
}

void tst_mainSettings::writesTheEighteenKeysInOrder()
{
    IniFile ini(m_path);
    // Writing into an IniFile over a missing file creates the sections in a fixed order: FB, HC,
    // FT, CT, ExitBox, Rtype, FX.
    MainSettings::defaults().write(ini);
    QVERIFY(ini.save());

    const IniFile saved(m_path);
    QCOMPARE(saved.sections(), (QStringList{"FB", "HC", "FT", "CT", "ExitBox", "Rtype", "FX"}));
    QCOMPARE(saved.keys(QStringLiteral("FB")),
             (QStringList{"Red", "Blue", "ST", "SS", "SA", "RedColor1", "RedColor2", "blueColor1", "blueColor2"}));
    QCOMPARE(saved.keys(QStringLiteral("HC")), (QStringList{"H1", "H2", "H3"}));
    QCOMPARE(saved.keys(QStringLiteral("FX")), (QStringList{"Area", "DivR"}));
    int keys = 0;
    for (const QString& section : saved.sections())
        keys += int(saved.keys(section).size());
    // Nine FB keys, three HC keys, one each in FT, CT, ExitBox and Rtype, and two in FX make 18;
    // UrlList is not written.
    QCOMPARE(keys, 18);

    QCOMPARE(saved.readString("FB", "Red"), QStringLiteral("1"));
    // Colours are saved as $00 followed by six upper-case hex digits.
    QCOMPARE(saved.readString("FB", "RedColor1"), QStringLiteral("$00F4EEFF"));
    QCOMPARE(saved.readString("FB", "RedColor2"), QStringLiteral("$00F2D9FF"));
    QCOMPARE(saved.readString("FB", "blueColor1"), QStringLiteral("$00FBF4DB"));
    QCOMPARE(saved.readString("FB", "blueColor2"), QStringLiteral("$00FEDDC5"));
    QCOMPARE(saved.readString("FT", "V"), QStringLiteral("8"));
    // The empty ExitBoxShow is still written as a key with an empty value, so readString returns
    // that instead of the fallback "missing".
    QCOMPARE(saved.readString("ExitBox", "Show", QStringLiteral("missing")), QString());
    QVERIFY(saved.valueExists("ExitBox", "Show"));
    QCOMPARE(saved.readString("FX", "DivR"), QStringLiteral("6"));
}

void tst_mainSettings::writeKeepsOtherSectionsAndComments()
{
    // The file mixes a comment line, sections write() does not own, an unknown key inside FB and a
    // section after FB.
    IniFile ini = iniWith({QStringLiteral("; kept"), QStringLiteral("[URLs]"), QStringLiteral("U1=http://x/"),
                           QStringLiteral("[Update]"), QStringLiteral("Date=2026-01-02"), QStringLiteral("[FB]"),
                           QStringLiteral("Red=3"), QStringLiteral("Own=yes"), QStringLiteral("[MyPos]"),
                           QStringLiteral("Left=5")});
    MainSettings s = MainSettings::read(ini);
    s.FBRed = 7;
    s.write(ini);
    QVERIFY(ini.save());

    const IniFile saved(m_path);
    // Only FB/Red changed; everything else, including the FB key write() does not know, survives
    // write() and save().
    QCOMPARE(saved.readString("URLs", "U1"), QStringLiteral("http://x/"));
    QCOMPARE(saved.readString("Update", "Date"), QStringLiteral("2026-01-02"));
    QCOMPARE(saved.readString("FB", "Own"), QStringLiteral("yes"));
    QCOMPARE(saved.readString("FB", "Red"), QStringLiteral("7"));
    QCOMPARE(saved.readString("MyPos", "Left"), QStringLiteral("5"));
    QVERIFY(saved.lines().contains(QStringLiteral("; kept")));
}

void tst_mainSettings::writeTrimsTheOwnOrderOnly()
{
    MainSettings s;
    // FBSS is written without its outer blanks but keeps the inner ones; the checks read the
    // IniFile in memory, before any save.
    s.FBSS = QStringLiteral("  1 2 3  ");
    s.HotSpan = QStringLiteral("7");
    IniFile ini(m_path);
    s.write(ini);
    QCOMPARE(ini.readString("FB", "SS"), QStringLiteral("1 2 3"));
    QVERIFY(ini.lines().contains(QStringLiteral("SS=1 2 3")));
}

void tst_mainSettings::roundTrip()
{
    // Every field gets a non-default value, several at an end of their accepted lists (Red 9, Blue
    // 6, PC 8, Area 0), so the round trip also proves those bounds come back unchanged.
    MainSettings s;
    s.FBRed = 9;
    s.FBBlue = 6;
    s.FBST = 4;
    s.RedAreaScheme = 3;
    s.FBSS = QStringLiteral("33 32 31");
    s.RedColor1 = 0x0000FF;
    s.RedColor2 = 0x123456;
    s.BlueColor1 = 0xFFFFFF;
    s.BlueColor2 = 0x00FF00;
    s.CTPC = 8;
    s.HotSpan = QStringLiteral("12");
    s.HotMin = QStringLiteral("3");
    s.ColdSpan = QStringLiteral("15");
    s.FrequencyDraws = QStringLiteral("20");
    s.ExitBoxShow = QStringLiteral("1");
    s.RedPanelArrangement = 2;
    s.FXArea = 0;
    s.FXDivR = 9;
    IniFile ini(m_path);
    s.write(ini);
    QVERIFY(ini.save());

    // The values are read back from a fresh IniFile on the saved file, not from the object that
    // was written.
    const MainSettings r = MainSettings::read(IniFile(m_path));
    QCOMPARE(r.FBRed, s.FBRed);
    QCOMPARE(r.FBBlue, s.FBBlue);
    QCOMPARE(r.FBST, s.FBST);
    QCOMPARE(r.RedAreaScheme, s.RedAreaScheme);
    QCOMPARE(r.FBSS, s.FBSS);
    QCOMPARE(r.RedColor1, s.RedColor1);
    QCOMPARE(r.RedColor2, s.RedColor2);
    QCOMPARE(r.BlueColor1, s.BlueColor1);
    QCOMPARE(r.BlueColor2, s.BlueColor2);
    QCOMPARE(r.CTPC, s.CTPC);
    QCOMPARE(r.HotSpan, s.HotSpan);
    QCOMPARE(r.HotMin, s.HotMin);
    QCOMPARE(r.ColdSpan, s.ColdSpan);
    QCOMPARE(r.FrequencyDraws, s.FrequencyDraws);
    QCOMPARE(r.ExitBoxShow, s.ExitBoxShow);
    QCOMPARE(r.RedPanelArrangement, s.RedPanelArrangement);
    QCOMPARE(r.FXArea, s.FXArea);
    QCOMPARE(r.FXDivR, s.FXDivR);
}

TAVRIN_TEST_GUILESS_MAIN(tst_mainSettings)
#include "tst_mainSettings.moc"
