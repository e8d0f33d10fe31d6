#pragma once

#include "core/DrawRecord.h"

#include <QString>
#include <QTemporaryDir>

#include <vector>

// The draws of data/draws.txt of the source tree; empty, with a warning, when the file cannot be read.
std::vector<DrawRecord> loadRealDraws();

// A temporary program folder: DB/ball.db holding the given draws, balls/ with the ball pictures (copied from
// the build's program folder), UserSet/ and temp/. Removed with the object.
class TempAppDir
{
public:
    // The whole real history.
    TempAppDir();
    explicit TempAppDir(const std::vector<DrawRecord>& draws);
    TempAppDir(const TempAppDir&) = delete;
    TempAppDir& operator=(const TempAppDir&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // The folder with a trailing "/".
    QString path() const;
    QString filePath(const QString& relative) const { return path() + relative; }
    QString dbPath() const { return filePath(QStringLiteral("DB/ball.db")); }

private:
    void create(const std::vector<DrawRecord>& draws);
    void copyBallPictures();

    QTemporaryDir m_dir;
    QString m_error;
};
