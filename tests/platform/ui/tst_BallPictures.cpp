/*
 * Writes the ball pictures once into a temporary folder and checks each file: a BMP header, a 48
 * by 48 size, white corners, a rim that is mostly red or mostly blue, and white strokes only on
 * the numbered balls. A second test asks for a folder below an ordinary file and expects failure
 * with an error text.
 */
#include "platform/gui/BallPictures.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool nearWhite(QRgb pixel)
{
    // All three channels must reach 235, so light antialiased edge pixels count as well as pure
    // white.
    return qRed(pixel) >= 235 && qGreen(pixel) >= 235 && qBlue(pixel) >= 235;
}

// Near-white pixels well inside the ball: the number's strokes.
int whiteInside(const QImage& image)
{
    int count = 0;
    // Scans x 10..37 and y 14..33, a 28 by 20 window clear of the corners and of the rim sampled
    // at (30, 40).
    for (int y = 14; y < 34; ++y) {
        for (int x = 10; x < 38; ++x)
            count += nearWhite(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace

class tst_BallPictures : public QObject
{
    Q_OBJECT

private slots:
    void writesEveryPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("numbered");
        for (int n = 1; n <= 33; ++n)
            QTest::addRow("r%d", n) << QStringLiteral("r%1.bmp").arg(n) << true << true;
        for (int n = 1; n <= 16; ++n)
            QTest::addRow("b%d", n) << QStringLiteral("b%1.bmp").arg(n) << false << true;
        QTest::newRow("red") << QStringLiteral("red.bmp") << true << false;
        QTest::newRow("blue") << QStringLiteral("blue.bmp") << false << false;
    }

    void writesEveryPicture()
    {
        QFETCH(QString, name);
        QFETCH(bool, red);
        QFETCH(bool, numbered);
        // Static, so the folder and its pictures outlive one data row: the first row writes every
        // picture and later rows only read them.
        static QTemporaryDir dir;
        static const QString balls = dir.filePath(QStringLiteral("balls"));
        static bool written = false;
        if (!written) {
            QString error;
            QVERIFY2(writeBallPictures(balls, &error), qPrintable(error));
            written = true;
        }
        QByteArray format;
        {
            QFile file(balls + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A BMP file starts with the two bytes BM.
            format = file.read(2);
        }
        QCOMPARE(format, QByteArray("BM"));
        const QImage image(balls + QLatin1Char('/') + name);
        QCOMPARE(image.size(), QSize(48, 48));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(47, 47), qRgb(255, 255, 255));
        const QRgb rim = image.pixel(30, 40);
        if (red)
            QVERIFY(qRed(rim) > 2 * qBlue(rim) && qRed(rim) > 2 * qGreen(rim));
        else
            QVERIFY(qBlue(rim) > 2 * qRed(rim));
        if (numbered)
            QVERIFY(whiteInside(image) > 20);
        else
            QCOMPARE(whiteInside(image), 0);
    }

    void failsWhenFolderCannotBeMade()
    {
        QTemporaryDir dir;
        // A plain file stands where the folder's parent must be, so creating the folder below it
        // cannot succeed.
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString error;
        QVERIFY(!writeBallPictures(blocker + QStringLiteral("/balls"), &error));
        QVERIFY(!error.isEmpty());
    }
};

TAVRIN_TEST_MAIN(tst_BallPictures)
#include "tst_BallPictures.moc"
