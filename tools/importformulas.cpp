// Builds the matrix-formula database of the program folder from the formula table:
// importformulas <formulas.txt> <master.db>.
#include "betting/cast/MasterStore.h"
#include "betting/cast/formulaTable.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Prints the message and returns exit code 1; when a partial file is named, it is deleted first.
// Bad usage returns 2 instead.
int failWith(const QString& message, const QString& partialFile)
{
    std::fprintf(stderr, "importformulas: %s\n", qPrintable(message));
    if (!partialFile.isEmpty())
        QFile::remove(partialFile);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: importformulas <formulas.txt> <master.db>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    // Built under a temporary name and renamed at the end, so a failed run never leaves a half database.
    const QString temporary = target + QStringLiteral(".tmp");

    std::vector<FormulaCell> cells;
    QString error;
    if (!readFormulaTable(source, cells, &error))
        return failWith(error, QString());
    std::vector<MasterFormula> formulas;
    // Each key is compared with every formula gathered so far, so the first repeated key stops the
    // run before any file is touched.
    for (const FormulaCell& cell : cells) {
        for (const MasterFormula& seen : formulas)
            if (seen.key == cell.key)
                return failWith(QStringLiteral("%1 holds %2 twice").arg(source, masterKeyText(cell.key)), QString());
        formulas.push_back({cell.key, formulaText(cell.lines)});
    }

    // A temporary left by an earlier run is removed first; if that fails, nothing is written.
    if (QFile::exists(temporary) && !QFile::remove(temporary))
        return failWith(QStringLiteral("cannot remove %1").arg(temporary), QString());
    {
        // The store lives in a block of its own, so it is destroyed before the temporary file is
        // renamed.
        MasterStore store;
        if (!store.open(temporary, true) || !store.storeMany(formulas))
            error = store.lastError();
    }
    if (!error.isEmpty())
        return failWith(error, temporary);
    // std::rename takes the names in the file system's encoding; if it fails, the temporary is
    // deleted and the target stays as it was.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return failWith(QStringLiteral("cannot rename %1 to %2").arg(temporary, target), temporary);
    std::printf("importformulas: %zu formulas into %s\n", formulas.size(), qPrintable(target));
    return 0;
}
