#include "../BindingTable.h"
#include "../ScriptFixture.h"
#include "expr/ui/GraphicBindings.h"
#include "expr/ui/GraphicClasses.h"
#include "expr/value/EngineResources.h"
#include "platform/AtomicFile.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestMain.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>

using namespace expr;

namespace {

// A script fixture with the painting classes and a few more variables.
struct PaintScripts : Scripts
{
    PaintScripts()
    {
        for (const char* name : {"Bm", "B2", "Cv", "Br", "Pn", "Fn", "Pic", "Ic", "Ms", "Y", "V", "U"})
            variables.Add(name);
    }
    int pixel(int x, int y) { return evaluate(QString("Cv.Pixels(%1, %2)").arg(x).arg(y)).intValue(); }
    template <class T> T& object(const char* name) { return dynamic_cast<T&>(ObjectOf(variable(name))); }
};

constexpr int Red = 0x0000FF;
constexpr int White = 0xFFFFFF;
constexpr int Black = 0;

} // namespace

class tst_GraphicClasses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallGraphicClasses(); }

    // With the painting layer the whole table of the class lists is there.
    void tableMatchesTheClassLists()
    {
        const BindingLines want = ExpectedBindings();
        TEPVCLClasses registry;
        const BindingLines have = RegisteredBindings(registry);
        QCOMPARE(have.byClass, want.byClass);
        QCOMPARE(have.classes, 74);
        QCOMPARE(have.members, 566);
        QCOMPARE(registry.AllMembers().Count(), 566);
    }

    // A rectangle takes the brush inside and the pen on its edge, up to but not including its right and bottom.
    void rectangleReadBackByPixels()
    {
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.Width := 40; Bm.Height := 30; Cv := Bm.Canvas; Br := Cv.Brush; "
                   "Br.Color := 255; X := Cv.Rectangle(5, 5, 15, 10)");
        QCOMPARE(s.pixel(10, 7), Red);
        QCOMPARE(s.pixel(5, 5), Black);
        QCOMPARE(s.pixel(14, 9), Black);
        QCOMPARE(s.pixel(15, 7), White);
        QCOMPARE(s.pixel(10, 10), White);
        QCOMPARE(s.pixel(0, 0), White);
        // Outside the image: the invalid colour; a write there changes nothing.
        QCOMPARE(s.pixel(-1, 0), -1);
        QCOMPARE(s.pixel(40, 0), -1);
        s.evaluate("Cv.Pixels(2, 3) := 65280; Cv.Pixels(99, 3) := 0");
        QCOMPARE(s.pixel(2, 3), 0x00FF00);
        QVERIFY(s.object<BitmapObject>("Bm").modified);
        // A clear pen leaves only the brush, over the whole rectangle.
        s.evaluate("Pn := Cv.Pen; Pn.Style := 5; Br.Color := 16711680; X := Cv.Rectangle(20, 20, 25, 25)");
        QCOMPARE(s.pixel(20, 20), 0xFF0000);
        QCOMPARE(s.pixel(24, 24), 0xFF0000);
        QCOMPARE(s.pixel(25, 24), White);
    }

    void textMeasuresAndPaints()
    {
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.Width := 200; Bm.Height := 40; Cv := Bm.Canvas; "
                   "W := Cv.TextWidth(\"Tavrin 红球\"); H := Cv.TextHeight(\"Tavrin\")");
        QVERIFY(s.variable("W").intValue() > 0);
        QVERIFY(s.variable("H").intValue() > 0);
        s.evaluate("Fn := Cv.Font; Fn.Size := 20; V := Cv.TextWidth(\"Tavrin 红球\")");
        QVERIFY(s.variable("V").intValue() > s.variable("W").intValue());
        // The text is drawn in the font's colour over the brush's.
        s.evaluate("Fn.Color := 255; Br := Cv.Brush; Br.Color := 65535; X := Cv.TextOut(2, 2, \"HH\")");
        const QImage& image = s.object<BitmapObject>("Bm").image();
        bool red = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red = red || ColorOfPixel(image.pixel(x, y)) == Red;
        QVERIFY(red);
        QCOMPARE(s.pixel(2, 2), 0x00FFFF);
        QCOMPARE(s.pixel(150, 30), White);
    }

    // A picture the system will not take says why, in the engine's words with the system's.
    void saveToFileNamesItsCause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing folder") << QStringLiteral("none/p.bmp") << 0
                                        << QStringLiteral("No such file or directory");
        QTest::newRow("full disk") << QStringLiteral("p.bmp") << ENOSPC << QStringLiteral("No space left on device");
    }
    void saveToFileNamesItsCause()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.Width := 4; Bm.Height := 4");
        QString told;
        {
            std::optional<AtomicFile::InjectedFault> fault;
            if (error != 0)
                fault.emplace(AtomicFile::Stage::Write, error);
            told = s.errorOf(QStringLiteral("X := Bm.SaveToFile(\"%1\")").arg(path));
        }
        QCOMPARE(told, QStringLiteral("Cannot create file \"%1\". ").arg(path) + cause);
    }

    // Saved and loaded again, through a file and through a stream, the pixels are the same; two bitmaps
    // written one after the other into a stream come back one by one.
    void bitmapSavesAndLoadsEqual()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.bmp");
        PaintScripts s;
        s.evaluate(QString("Bm := [TBitmap].Create; Bm.PixelFormat := 6; Bm.Width := 17; Bm.Height := 9; "
                           "Cv := Bm.Canvas; Br := Cv.Brush; Br.Color := 4227327; X := Cv.Ellipse(1, 1, 16, 8); "
                           "X := Bm.SaveToFile(\"%1\"); B2 := [TBitmap].Create; X := B2.LoadFromFile(\"%1\")")
                       .arg(path));
        QCOMPARE(s.object<BitmapObject>("B2").image().convertToFormat(QImage::Format_RGB32),
                 s.object<BitmapObject>("Bm").image().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(s.show("B2.PixelFormat"), QString("6"));
        s.evaluate("Ms := [TMemoryStream].Create; X := Bm.SaveToStream(Ms); B2.Width := 3; X := B2.SaveToStream(Ms); "
                   "Ms.Position := 0; X := Bm.LoadFromStream(Ms); P := Ms.Position; U := [TBitmap].Create; "
                   "X := U.LoadFromStream(Ms)");
        QCOMPARE(s.show("Bm.Width"), QString("17"));
        QCOMPARE(s.show("U.Width"), QString("3"));
        QVERIFY(toBoolean(s.evaluate("Ms.Position = Ms.Size")));
        QVERIFY(s.variable("P").intValue() < s.evaluate("Ms.Size").intValue());
        QFile::resize(path, 20);
        QCOMPARE(s.errorOf(QString("B2.LoadFromFile(\"%1\")").arg(path)), QString("Invalid object reference"));
        QCOMPARE(s.show("B2.Width"), QString("3"));
        // A device that tells no size and never ends is read up to the largest block a run may make, no further.
        RunLimits limits{1000000, 1024, false};
        RunLimitsScope scope(limits);
        QCOMPARE(s.errorOf("B2.LoadFromFile(\"/dev/zero\")"), QString("Invalid object reference"));
        QCOMPARE(s.show("B2.Width"), QString("3"));
    }

    // An eight-bit bitmap whose pixels name colours beyond its palette (here index 16 of two colours, its pixel
    // rows starting inside the header): the pixel shows black, and still does once saved and loaded again.
    void bitmapIndexBeyondPaletteKeepsItsColour()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("beyond.bmp");
        const QString copy = dir.filePath("copy.bmp");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromBase64("Qk1GAAAAAAAAADIAAAAoAAAAAgAAAAIAAAABAAgAAAAAABAAEwsyAAAAKAAAAAIAAAACAAAAAQAIAAAAAA"
                                          "AQABMLAAAAYQUBAAAAAAABAAAAAAAAAABhBQEAAAAAAAEAAAAAAAATAAAAAAAAAADIKADIUADIAAAA"));
        file.close();
        PaintScripts s;
        s.evaluate(QString("Bm := [TBitmap].Create; X := Bm.LoadFromFile(\"%1\"); X := Bm.SaveToFile(\"%2\"); "
                           "B2 := [TBitmap].Create; X := B2.LoadFromFile(\"%2\")")
                       .arg(path, copy));
        const QImage loaded = s.object<BitmapObject>("Bm").image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(loaded.size(), QSize(2, 2));
        QCOMPARE(loaded.pixel(0, 1), qRgb(0, 0, 0));
        QCOMPARE(loaded.pixel(0, 0), qRgb(8, 0, 1));
        QCOMPARE(s.object<BitmapObject>("B2").image().convertToFormat(QImage::Format_RGB32), loaded);
    }

    // A pixel row is lent as a handle onto the bitmap's bytes; it goes stale once the image is resized.
    void scanLineViewsTheRowUntilAResize()
    {
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.PixelFormat := 6; Bm.Width := 4; Bm.Height := 2; Cv := Bm.Canvas; "
                   "Cv.Pixels(0, 1) := 255; W := Bm.ScanLine(1); Ms := [TMemoryStream].Create; N := Ms.Write(W, 3)");
        QCOMPARE(s.variable("N").intValue(), 3);
        const std::span<uint8_t> row = EngineResources::bytes(s.variable("W"), 3);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(row.data()), 3), QByteArray("\x00\x00\xff", 3));
        // Written through the handle, the pixel changes.
        row[1] = 0xFF;
        QCOMPARE(s.pixel(0, 1), 0x00FFFF);
        QCOMPARE(s.errorOf("Bm.ScanLine(1) := 5"), QString("The object property is not writeable: TBitmap.ScanLine"));
        QCOMPARE(s.errorOf("Bm.ScanLine(2)"), QString("Invalid object reference"));
        s.evaluate("Bm.Width := 8");
        QCOMPARE(s.errorOf("Ms.Write(W, 3)"), QString("Invalid object reference"));
        s.evaluate("W := Bm.ScanLine(0); X := Bm.Free");
        QCOMPARE(s.errorOf("Ms.Write(W, 1)"), QString("Invalid object reference"));
        // The bitmap's canvas went with it.
        QCOMPARE(s.errorOf("Cv.Rectangle(0, 0, 1, 1)"), QString("Invalid object reference"));
    }

    void publishedProperties()
    {
        PaintScripts s;
        s.evaluate("Fn := [TFont].Create; Fn.Size := 12; H := Fn.Height; Fn.Name := \"宋体\"; Fn.Style := 3; "
                   "Fn.PixelsPerInch := 120; Fn.Height := -20; S := Fn.Size");
        QCOMPARE(s.variable("H").intValue(), -16);
        QCOMPARE(s.variable("S").intValue(), 12);
        QCOMPARE(s.show("Fn.Name"), QString("宋体"));
        // A set property reads empty and takes no writes.
        QVERIFY(s.evaluate("Fn.Style").isEmpty());
        QCOMPARE(s.object<FontObject>("Fn").style, 0);
        s.evaluate("Pn := [TPen].Create; Pn.Width := 3; Pn.Mode := 14; Pn.Color := 255; Br := [TBrush].Create; "
                   "Br.Style := 1; Bm := [TBitmap].Create; Cv := Bm.Canvas; Cv.Pen := Pn; Cv.Font := Fn; "
                   "Cv.Brush := Br; V := Cv.Pen; U := Cv.Font");
        // The canvas copied the settings into its own objects.
        QVERIFY(s.variable("V").intValue() != s.variable("Pn").intValue());
        QCOMPARE(s.show("V.Width + V.Mode"), QString("17"));
        QCOMPARE(s.show("U.Height"), QString("-20"));
        QCOMPARE(s.show("Cv.Brush.Style"), QString("1"));
        QCOMPARE(s.errorOf("Cv.Pen := Br"), QString("Invalid object reference"));
    }

    // Xor draws and undoes; a border fill stops at the outline's colour.
    void penModesAndFloodFill()
    {
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.Width := 30; Bm.Height := 30; Cv := Bm.Canvas; Pn := Cv.Pen; "
                   "Pn.Mode := 14; Pn.Color := 16777215; X := Cv.MoveTo(0, 3); X := Cv.LineTo(29, 3)");
        QCOMPARE(s.pixel(10, 3), Black);
        s.evaluate("X := Cv.MoveTo(0, 3); X := Cv.LineTo(29, 3)");
        QCOMPARE(s.pixel(10, 3), White);
        s.evaluate("Pn.Mode := 4; Pn.Color := 0; Br := Cv.Brush; Br.Style := 1; X := Cv.Rectangle(5, 5, 20, 20); "
                   "Br.Style := 0; Br.Color := 255; X := Cv.FloodFill(10, 10, 0, 0)");
        QCOMPARE(s.pixel(10, 10), Red);
        QCOMPARE(s.pixel(5, 10), Black);
        QCOMPARE(s.pixel(2, 2), White);
        // The surface fill takes the area of one colour only.
        s.evaluate("Br.Color := 65280; X := Cv.FloodFill(0, 0, 16777215, 1)");
        QCOMPARE(s.pixel(2, 2), 0x00FF00);
        QCOMPARE(s.pixel(10, 10), Red);
    }

    void pictureHoldsTheGraphicItsFileNames()
    {
        QTemporaryDir dir;
        QImage square(5, 4, QImage::Format_ARGB32);
        square.fill(Qt::blue);
        QVERIFY(square.save(dir.filePath("blue.png")));
        QVERIFY(QImageWriter(dir.filePath("blue.ico"), "ico").write(square));
        QFile junk(dir.filePath("junk.xyz"));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("x") == 1);
        junk.close();
        PaintScripts s;
        s.evaluate(QString("Pic := [TPicture].Create; X := Pic.LoadFromFile(\"%1\"); W := Pic.Width; G := Pic.Graphic")
                       .arg(dir.filePath("blue.png")));
        QCOMPARE(s.variable("W").intValue(), 5);
        QCOMPARE(s.show("G.ClassName"), QString("TBitmap"));
        s.evaluate(QString("X := Pic.LoadFromFile(\"%1\"); G := Pic.Graphic; H := Pic.Height").arg(dir.filePath("blue.ico")));
        QCOMPARE(s.show("G.ClassName"), QString("TIcon"));
        QCOMPARE(s.variable("H").intValue(), 4);
        QCOMPARE(s.errorOf("G.Width := 9"), QString("Invalid object reference"));
        // A file that does not load leaves the picture as it was.
        QCOMPARE(s.errorOf(QString("Pic.LoadFromFile(\"%1\")").arg(dir.filePath("junk.xyz"))),
                 QString("Invalid object reference"));
        QCOMPARE(s.errorOf(QString("Pic.LoadFromFile(\"%1\")").arg(dir.filePath("drawing.wmf"))),
                 QString("TMetafile is not available on this platform"));
        QVERIFY(toBoolean(s.evaluate("Pic.Graphic = G")));
        // Asking for a bitmap turns the picture into one; the icon it held is gone.
        s.evaluate("Bm := Pic.Bitmap; V := Bm.Width");
        QCOMPARE(s.variable("V").intValue(), 0);
        QCOMPARE(s.errorOf("G.Height"), QString("Invalid object reference"));
        // A graphic the script frees is forgotten by its picture.
        s.evaluate("X := Bm.Free; G := Pic.Graphic");
        QCOMPARE(s.variable("G").intValue(), 0);
        s.evaluate("B2 := [TBitmap].Create; B2.Width := 6; B2.Height := 2; Pic.Graphic := B2; W := Pic.Width");
        QCOMPARE(s.variable("W").intValue(), 6);
        QVERIFY(s.evaluate("Pic.Graphic").intValue() != s.variable("B2").intValue());
    }

    // Parts a script frees are made afresh; locks count.
    void canvasPartsAndLocks()
    {
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.Width := 4; Bm.Height := 4; Cv := Bm.Canvas; Br := Cv.Brush; "
                   "X := Br.Free; X := Cv.Rectangle(0, 0, 4, 4); V := Cv.Brush; Y := V.Color");
        QCOMPARE(s.variable("Y").intValue(), White);
        QCOMPARE(s.errorOf("Br.Color"), QString("Invalid object reference"));
        s.evaluate("X := Cv.Lock; A := Cv.TryLock; X := Cv.UnLock; B := Cv.TryLock; N := Cv.LockCount; "
                   "Cv.TextFlags := 7; T := Cv.TextFlags; G := Cv.CanvasOrientation");
        QVERIFY(!toBoolean(s.variable("A")));
        QVERIFY(toBoolean(s.variable("B")));
        QCOMPARE(s.variable("N").intValue(), 1);
        QCOMPARE(s.variable("T").intValue(), 7);
        QCOMPARE(s.variable("G").intValue(), 0);
        // A canvas made on its own has nothing to paint on.
        s.evaluate("Cv := [TCanvas].Create");
        QCOMPARE(s.errorOf("Cv.Rectangle(0, 0, 1, 1)"), QString("Invalid object reference"));
        QCOMPARE(s.errorOf("Cv.TextWidth(\"a\")"), QString("Invalid object reference"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        const QString na = " is not available on this platform";
        QTest::newRow("abstract graphic") << "[TGraphic].Create" << "Invalid class reference";
        QTest::newRow("metafile") << "[TMetafile].Create" << "Create" + na;
        QTest::newRow("picture's metafile") << "Pic.Metafile" << "Metafile" + na;
        QTest::newRow("font handle") << "Fn.Handle" << "Handle" + na;
        QTest::newRow("brush handle write") << "Br.Handle := 1" << "Handle" + na;
        QTest::newRow("canvas handle") << "Cv.Handle" << "Handle" + na;
        QTest::newRow("bitmap handle") << "Bm.Handle" << "Handle" + na;
        QTest::newRow("mask handle") << "Bm.MaskHandle" << "MaskHandle" + na;
        QTest::newRow("palette") << "Bm.Palette" << "Palette" + na;
        QTest::newRow("release handle") << "Bm.ReleaseHandle" << "ReleaseHandle" + na;
        QTest::newRow("release palette") << "Bm.ReleasePalette" << "ReleasePalette" + na;
        QTest::newRow("resource name") << "Bm.LoadFromResourceName(0, \"x\")" << "LoadFromResourceName" + na;
        QTest::newRow("resource id") << "Bm.LoadFromResourceID(0, 1)" << "LoadFromResourceID" + na;
        QTest::newRow("clipboard load") << "Pic.LoadFromClipboardFormat(2, 0, 0)" << "LoadFromClipboardFormat" + na;
        QTest::newRow("clipboard save") << "A := 2; B := 0; X := 0; Y := Ic.SaveToClipboardFormat(A, B, X)"
                                        << "SaveToClipboardFormat" + na;
        QTest::newRow("negative size") << "Bm.Width := -1" << "Invalid object reference";
        QTest::newRow("size over the cap") << "Bm.Width := 100000; Bm.Height := 100000" << "Invalid object reference";
    }

    void refusals()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        PaintScripts s;
        s.evaluate("Fn := [TFont].Create; Br := [TBrush].Create; Cv := [TCanvas].Create; Bm := [TBitmap].Create; "
                   "Pic := [TPicture].Create; Ic := [TIcon].Create");
        QCOMPARE(s.errorOf(script), message);
    }

    // A size is checked against the run's limit before any pixel is allocated; a zero side keeps the other.
    void sizesAreCheckedFirst()
    {
        BitmapObject bitmap(BitmapClass());
        bitmap.setWidth(100000);
        QCOMPARE(bitmap.width(), 100000);
        QVERIFY(bitmap.empty());
        QVERIFY_THROWS_EXCEPTION(EOutOfMemory, bitmap.setHeight(100000));
        QVERIFY_THROWS_EXCEPTION(EMathError, bitmap.setHeight(-1));
        QCOMPARE(bitmap.height(), 0);
    }

    // A GIF's screen may give 0 rows, and its decoder then makes the picture as high as the frame reaches: each
    // frame is checked with the screen before anything is decoded. The file: a screen 64,513 × 0 with a frame
    // at row 1 and 514 high, which would make a picture of 133 MB.
    void gifFramesAreCheckedFirst_data()
    {
        QTest::addColumn<QByteArray>("screenWidth");
        QTest::addColumn<bool>("refused");
        QTest::newRow("frame past the limit") << QByteArray::fromHex("01fc") << true;
        QTest::newRow("frame within it") << QByteArray::fromHex("0800") << false;
    }
    void gifFramesAreCheckedFirst()
    {
        QFETCH(QByteArray, screenWidth);
        QFETCH(bool, refused);
        const QByteArray gif = "GIF89a" + screenWidth + QByteArray::fromHex("0000800000000000010000"
                                                                             "2c000001000000020244"
                                                                             "01024401003b");
        RunLimits limits{0, size_t(16) << 20, false};
        const RunLimitsScope scope(limits);
        BitmapObject bitmap(BitmapClass());
        if (refused) {
            const PeakMemory peak;
            QVERIFY_THROWS_EXCEPTION(EOutOfMemory, bitmap.load(gif));
            QVERIFY(bitmap.empty());
            // Refused before decoding: no picture was made.
            if (peak.growth() >= 0)
                QVERIFY2(peak.growth() < (16 << 20), qPrintable(QString::number(peak.growth())));
        } else {
            bitmap.load(gif);
            QCOMPARE(bitmap.width(), 8);
            QCOMPARE(bitmap.height(), 515);
        }
    }

    // Dormant and FreeImage keep the image; a mask is white where the colour was.
    void bitmapOperations()
    {
        PaintScripts s;
        s.evaluate("Bm := [TBitmap].Create; Bm.Width := 3; Bm.Height := 2; Cv := Bm.Canvas; Cv.Pixels(1, 0) := 255; "
                   "X := Bm.Dormant; X := Bm.FreeImage; Y := Cv.Pixels(1, 0); T := Bm.TransparentColor; V := Bm.Monochrome");
        QCOMPARE(s.variable("Y").intValue(), Red);
        QCOMPARE(s.variable("T").intValue(), White);
        QVERIFY(!toBoolean(s.variable("V")));
        s.evaluate("Bm.TransparentColor := 255; U := Bm.TransparentMode; X := Bm.Mask(255); V := Bm.Monochrome");
        QCOMPARE(s.variable("U").intValue(), 1);
        QVERIFY(toBoolean(s.variable("V")));
        QCOMPARE(s.pixel(1, 0), White);
        QCOMPARE(s.pixel(0, 0), Black);
        s.evaluate("B2 := [TBitmap].Create; X := B2.Assign(Bm); Bm.Width := 1");
        QCOMPARE(s.show("B2.Width"), QString("3"));
        QVERIFY(!toBoolean(s.evaluate("B2.Empty")));
        s.evaluate("B2.Assign(0)");
        QVERIFY(toBoolean(s.evaluate("B2.Empty")));
    }
};

TAVRIN_TEST_MAIN(tst_GraphicClasses)
#include "tst_GraphicClasses.moc"
