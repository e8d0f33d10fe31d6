#pragma once

#include <QString>

class QPixmap;

// Writes the ball pictures into ballsDir (created when missing): r1.bmp … r33.bmp, b1.bmp … b16.bmp and the
// blank red.bmp and blue.bmp, each a 48 × 48 shaded ball on white with its number in bold white.
// Needs a QGuiApplication. False with a reason in error when a picture cannot be written.
bool writeBallPictures(const QString& ballsDir, QString* error = nullptr);

// Loads a picture of the program folder; false, the picture null, when it cannot, or when a folder, a pipe or a
// device stands there: the read of a pipe would hold the window for ever.
bool loadBallPicture(QPixmap& picture, const QString& path);
