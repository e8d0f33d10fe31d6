/*
 * Draws numbered, shaded balls with QPainter into 48-pixel images and saves them as BMP files, and
 * loads such a picture back. writeBallPictures checks for a GUI application, makes the folder,
 * then writes red balls 1 to 33, blue balls 1 to 16 and one unnumbered ball of each colour. It
 * stops at the first picture that fails to save. loadBallPicture refuses any path that
 * FileReading::standsNotRegular flags before it reads anything.
 */
#include "platform/gui/BallPictures.h"

#include "platform/FileReading.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace {

constexpr int Size = 48;

struct BallColours
{
    QColor light;
    QColor middle;
    QColor dark;
};

const BallColours Red{QColor(255, 190, 190), QColor(222, 30, 30), QColor(120, 0, 0)};
const BallColours Blue{QColor(190, 210, 255), QColor(30, 80, 220), QColor(0, 20, 110)};

// A number of 0 or less draws the ball without text. Format_RGB32 has no alpha, so the white fill
// is what shows around the round ball.
QImage drawBall(const BallColours& colours, int number)
{
    QImage image(Size, Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The ball is inset one pixel on each side so antialiased edges stay inside the image.
    const QRectF ball(1, 1, Size - 2, Size - 2);
    // The light falls from the upper left.
    QRadialGradient gradient(ball.center(), ball.width() / 2, QPointF(Size * 0.36, Size * 0.32));
    // Light at the focal point, the middle colour just past halfway out, and dark at the rim.
    gradient.setColorAt(0.0, colours.light);
    gradient.setColorAt(0.55, colours.middle);
    gradient.setColorAt(1.0, colours.dark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(ball);

    if (number > 0) {
        QFont font(QStringLiteral("Sans"));
        font.setBold(true);
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, Size, Size), Qt::AlignCenter, QString::number(number));
    }
    painter.end();
    return image;
}

// On failure, error is filled only when a pointer was given; the message names the path.
bool save(const QImage& image, const QString& path, QString* error)
{
    if (image.save(path, "BMP"))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

} // namespace

bool writeBallPictures(const QString& ballsDir, QString* error)
{
    // Fonts and text drawing need a QGuiApplication, so this check runs before any folder or file
    // is touched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (error)
            *error = QStringLiteral("drawing the ball pictures needs a QGuiApplication");
        return false;
    }
    QDir dir(ballsDir);
    // mkpath(".") creates ballsDir and any missing parents, and also succeeds when the folder
    // already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(ballsDir);
        return false;
    }
    // A failed save returns at once; pictures written before it stay on disk.
    for (int n = 1; n <= 33; ++n) {
        if (!save(drawBall(Red, n), dir.filePath(QStringLiteral("r%1.bmp").arg(n)), error))
            return false;
    }
    for (int n = 1; n <= 16; ++n) {
        if (!save(drawBall(Blue, n), dir.filePath(QStringLiteral("b%1.bmp").arg(n)), error))
            return false;
    }
    // The && short-circuits: blue.bmp is not written when red.bmp fails.
    return save(drawBall(Red, 0), dir.filePath(QStringLiteral("red.bmp")), error) &&
           save(drawBall(Blue, 0), dir.filePath(QStringLiteral("blue.bmp")), error);
}

bool loadBallPicture(QPixmap& picture, const QString& path)
{
    // The picture is reset so a caller never keeps an earlier image after this refusal.
    if (FileReading::standsNotRegular(path)) {
        picture = QPixmap();
        return false;
    }
    return picture.load(path);
}
