/*
 * Lays out a temporary program folder for tests. create makes the subfolders, stores the draws in
 * a new database and copies the built ball pictures, stopping at the first failure. That failure's
 * message is kept in m_error, which isValid reports. The constructor without arguments fills the
 * database with the draws read from the source tree's data file.
 */
#include "tests/support/TempAppDir.h"

#include "core/DrawStore.h"
#include "core/drawText.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

std::vector<DrawRecord> loadRealDraws()
{
    std::vector<DrawRecord> draws;
    QString error;
    // A failed read is only warned about; the draws are returned as they stand.
    if (!readDrawTextFile(QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt"), draws, &error))
        qWarning("loadRealDraws: %s", qPrintable(error));
    return draws;
}

TempAppDir::TempAppDir()
{
    create(loadRealDraws());
}

TempAppDir::TempAppDir(const std::vector<DrawRecord>& draws)
{
    create(draws);
}

QString TempAppDir::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

void TempAppDir::create(const std::vector<DrawRecord>& draws)
{
    // QTemporaryDir makes its folder when constructed, so an invalid one has already failed.
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    const QDir root(m_dir.path());
    for (const char* folder : {"DB", "balls", "UserSet", "temp"}) {
        if (!root.mkpath(QString::fromLatin1(folder))) {
            m_error = QStringLiteral("cannot create %1").arg(root.filePath(QString::fromLatin1(folder)));
            return;
        }
    }
    {
        // The store lives only in this block, so it is destroyed before the pictures are copied.
        DrawStore store;
        if (!store.open(dbPath(), true) || !store.storeMany(draws)) {
            m_error = store.lastError();
            return;
        }
    }
    copyBallPictures();
}

// The pictures the build drew into its program folder: drawing them here would start the image threads of the
// painting library in every test that lays out a folder, and they are the same pictures.
void TempAppDir::copyBallPictures()
{
    const QDir built(QStringLiteral(TAVRIN_BUILT_BALLS));
    // The names are sorted, so the copy order does not depend on how the folder lists them.
    const QStringList pictures = built.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    if (pictures.isEmpty()) {
        m_error = QStringLiteral("no ball pictures in %1").arg(built.path());
        return;
    }
    for (const QString& name : pictures) {
        const QString target = filePath(QStringLiteral("balls/") + name);
        // QFile::copy does not overwrite an existing file, so each target must not exist yet.
        if (!QFile::copy(built.filePath(name), target)) {
            m_error = QStringLiteral("cannot copy %1 to %2").arg(built.filePath(name), target);
            return;
        }
    }
}
