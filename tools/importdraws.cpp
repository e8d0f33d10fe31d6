// Builds the draw database of the program folder from the draw text file: importdraws <draws.txt> <ball.db>.
#include "core/DrawStore.h"
#include "core/drawText.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int failWith(const QString& message, const QString& partialFile)
{
    std::fprintf(stderr, "importdraws: %s\n", qPrintable(message));
    if (!partialFile.isEmpty())
        QFile::remove(partialFile);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: importdraws <draws.txt> <ball.db>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    // Built under a temporary name and renamed at the end, so a failed run never leaves a half database.
    const QString temporary = target + QStringLiteral(".tmp");

    std::vector<DrawRecord> draws;
    QString error;
    if (!readDrawTextFile(source, draws, &error))
        return failWith(error, QString());
    if (draws.empty())
        return failWith(QStringLiteral("%1 holds no draw").arg(source), QString());

    if (QFile::exists(temporary) && !QFile::remove(temporary))
        return failWith(QStringLiteral("cannot remove %1").arg(temporary), QString());
    {
        DrawStore store;
        if (!store.open(temporary, true) || !store.storeMany(draws))
            error = store.lastError();
        else if (store.count() != static_cast<int>(draws.size()))
            error = QStringLiteral("%1 holds a period twice").arg(source);
    }
    if (!error.isEmpty())
        return failWith(error, temporary);
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return failWith(QStringLiteral("cannot rename %1 to %2").arg(temporary, target), temporary);
    std::printf("importdraws: %zu draws into %s\n", draws.size(), qPrintable(target));
    return 0;
}
