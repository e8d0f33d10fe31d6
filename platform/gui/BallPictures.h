#pragma once

#include <QString>

// Writes the ball pictures into ballsDir (created when missing): r1.bmp … r33.bmp, b1.bmp … b16.bmp and the
// blank red.bmp and blue.bmp, each a 48 × 48 shaded ball on white with its number in bold white.
// Needs a QGuiApplication. False with a reason in error when a picture cannot be written.
bool writeBallPictures(const QString& ballsDir, QString* error = nullptr);
