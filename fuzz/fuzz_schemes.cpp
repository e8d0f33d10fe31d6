// The user's scheme files: intervals, matrices and expressions, each loaded, written back and loaded again.
#include "fuzz/FuzzSupport.h"
#include "fuzz/SchemeChecks.h"

#include <QDir>
#include <QFile>

using namespace SchemeLoading;

namespace {

// Each load's outcome is kept beside the schemes so that its found flag and used value can be
// compared after the second load.
struct Loaded
{
    UserSchemes schemes;
    LoadOutcome areas;
    LoadOutcome matrices;
    LoadOutcome expressions;
};

// All three loads fill the same UserSchemes, and the expressions also get the settings file's
// path, built from appDir.
Loaded loadAll(const QString& appDir)
{
    Loaded l;
    l.areas = LoadAreaSchemes(appDir, l.schemes);
    l.matrices = LoadMatrixSchemes(appDir, l.schemes);
    l.expressions = LoadExpressions(appDir, appDir + QStringLiteral("YarvSet.ini"), l.schemes);
    return l;
}

// Clearing the directory first keeps files from an earlier input out of this load. The trailing
// slash lets callers append file names directly, as in copy + AreasFile.
QString freshAppDir(const QString& name)
{
    const QString dir = fuzz::scratchPath(name) + QLatin1Char('/');
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir + QStringLiteral("UserSet")))
        fuzz::fail("scheme-write", dir);
    return dir;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Areas.txt, Matrix.txt, Expression.txt and the settings file (read for expressions when there is no
    // Expression.txt); an empty part is a missing file.
    const QList<QByteArray> files = fuzz::parts(fuzz::bytesOf(data, size), 4);
    const QString appDir = freshAppDir(QStringLiteral("app"));
    // The names follow the order of the four input parts, so files[i] is written under names[i].
    const QStringList names{AreasFile, MatrixFile, ExpressionFile, QStringLiteral("YarvSet.ini")};
    for (int i = 0; i < 4; ++i)
        if (!files[i].isEmpty())
            fuzz::writeScratch(QStringLiteral("app/") + names[i], files[i]);

    const Loaded first = loadAll(appDir);
    fuzz::checkLoadedSchemes(first.schemes, first.areas, first.matrices);
    // The used value may equal the count, so the upper bound is inclusive. It is checked only when
    // the expressions were found.
    const int expressionCount = int(first.schemes.Expressions.size());
    FUZZ_CHECK("scheme-values",
               !first.expressions.found || (first.expressions.used >= 0 && first.expressions.used <= expressionCount),
               QString::number(first.expressions.used));

    // Written as the managers write them, the schemes load again as they were.
    if (!fuzz::writableSchemes(first.schemes))
        return 0;
    // The copy is a separate fresh directory with no settings file, so the second load sees only
    // the three files written here.
    const QString copy = freshAppDir(QStringLiteral("copy"));
    if (!WriteAreaFile(copy + AreasFile, first.schemes.AreaSchemes, first.areas.used) ||
        !WriteMatrixFile(copy + MatrixFile, first.schemes.MatrixSchemes, first.matrices.used) ||
        !WriteExpressionFile(copy + ExpressionFile, first.schemes.ExpressionNames, first.schemes.Expressions,
                             first.expressions.used))
        fuzz::fail("scheme-write", copy);
    const Loaded second = loadAll(copy);
    FUZZ_CHECK("scheme-round-trip",
               fuzz::sameList(first.schemes.AreaSchemes, second.schemes.AreaSchemes, fuzz::sameArea) &&
                   first.areas.used == second.areas.used,
               fuzz::areaDifference(first.schemes.AreaSchemes, second.schemes.AreaSchemes));
    FUZZ_CHECK("scheme-round-trip",
               fuzz::sameList(first.schemes.MatrixSchemes, second.schemes.MatrixSchemes, fuzz::sameMatrix) &&
                   first.matrices.used == second.matrices.used,
               fuzz::matrixDifference(first.schemes.MatrixSchemes, second.schemes.MatrixSchemes));
    // The expressions' used values are compared only when the first load found them; names and
    // texts are always compared.
    FUZZ_CHECK("scheme-round-trip",
               first.schemes.ExpressionNames == second.schemes.ExpressionNames &&
                   first.schemes.Expressions == second.schemes.Expressions &&
                   (!first.expressions.found || first.expressions.used == second.expressions.used),
               QStringLiteral("expressions differ after a save"));
    return 0;
}
